#pragma once

#include "store/history.h"

#include <QByteArray>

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
// Empty when the bytes are not a log of ours.
std::optional<std::pair<int, std::vector<HistoryEntry>>> decodeLog(const QByteArray &bytes);

} // namespace sondrel
