#pragma once

#include "bank/sound_bank.h"
#include "common/result.h"
#include "store/detail/change_plan.h"
#include "store/file_ops.h"
#include "store/history.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace sondrel {

// The index file as a change finds it under the bank's lock.
struct IndexRead {
    // Its whole records, when another program changed them since the bank was read.
    std::optional<QByteArray> changed;
    QByteArray before; // the digest of its records
    QByteArray after;  // of the records as the plan leaves them; empty when changed
};

// Reads the index file against the bank's records, a piece at a time, each piece digested (with
// hash) as it is and as plan, made on the bank's records, leaves it: a change of a few sounds holds
// neither the whole index nor a copy of it. Records that differ are read whole again.
ResultOf<IndexRead> readIndex(FileOps &ops, const QString &sdtFile, const SoundBank &bank,
                              const ChangePlan *plan, IdentityHash hash);

// The records of the bytes another program wrote; refused when one does not decode, as the
// reader refuses it.
ResultOf<std::vector<SdtRecord>> decodedRecords(QByteArrayView bytes, GameKind kind);

// The digest of the records' bytes with the plan's new records in place of theirs.
QByteArray digestAfter(QByteArrayView bytes, const ChangePlan &plan, int recordSize);

} // namespace sondrel
