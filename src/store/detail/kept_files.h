#pragma once

#include "bank/sdt_record.h"
#include "common/result.h"
#include "store/bank_change.h"
#include "store/history.h"

#include <QFile>

#include <memory>
#include <vector>

namespace sondrel {

// What one history entry keeps, unpacked into temporary files of the history folder (a data file
// kept by a second name is read as it is).
struct KeptFiles {
    // Unset for sounds kept in one file, whose raw holds their records too.
    std::unique_ptr<QIODevice> sdt;
    std::unique_ptr<QIODevice> raw;
    // For a change of sounds, per sound of the entry: its kept record, and where its kept data
    // starts in raw (-1 when only the record is kept).
    std::vector<SdtRecord> records;
    std::vector<qint64> dataAt;
};

// The zstd file at path decompressed, read from its start: in memory when it holds a few MB at
// most (a sound or two, undone at once), else into a temporary file of folder.
ResultOf<std::unique_ptr<QIODevice>> unpackedFile(const QString &folder, const QString &path);

// A kept file that does not hold what the entry says is a file error.
ResultOf<KeptFiles> unpackKept(const QString &folder, const HistoryEntry &entry, GameKind kind);

// The change that gives a sound the fields of record and, when given, its data, whose length the
// record tells.
SoundChange changeBack(GameKind kind, int index, const SdtRecord &record,
                       std::optional<SampleData> data);

} // namespace sondrel
