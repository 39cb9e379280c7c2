#pragma once

#include "bank/sound_bank.h"

#include <QString>

#include <optional>

namespace sondrel {

struct BankReadResult {
    std::optional<SoundBank> bank;
    QString error; // the message to show when bank is empty
};

// Reads the index file and its description file (from programFolder). Writes nothing.
BankReadResult ReadBank(const QString &sdtPath, const QString &programFolder);

// The data file's path as derived from the index file's path: the last four characters become
// ".raw".
QString DerivedRawPath(const QString &sdtPath);

} // namespace sondrel
