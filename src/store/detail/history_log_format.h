#pragma once

#include "store/history.h"

#include <QByteArray>
#include <QStringList>

#include <optional>
#include <vector>

namespace sondrel {

// The history's log and the headers of its kept files, in a binary form (QDataStream) read and
// written at each change: a JSON log took more than a change of 100 sounds once it held a few
// dozen entries, and grew with each.

// Whether an entry read from any form is one of ours: an id, a time, a known step, sounds that
// can be in a bank.
bool wellFormed(const HistoryEntry &entry);

QByteArray encodeEntry(const HistoryEntry &entry);
// Empty when the bytes are not an entry of ours.
std::optional<HistoryEntry> decodeEntry(const QByteArray &bytes);

QByteArray encodeLog(int dropped, const std::vector<HistoryEntry> &entries);
// What a change appends to a log: the entries it removed by their ids, and those it added or
// changed.
QByteArray encodeLogUpdate(int dropped, const QStringList &removed,
                           const std::vector<HistoryEntry> &put);

struct DecodedLog {
    int dropped = 0;
    std::vector<HistoryEntry> entries;
    qsizetype wholeLength = 0; // of the log and the updates read whole
    int updates = 0;           // appended after it
    bool appendable = true;    // nothing after them: an update may be appended
};
// Empty when the bytes are not a log of ours.
std::optional<DecodedLog> decodeLog(const QByteArray &bytes);

} // namespace sondrel
