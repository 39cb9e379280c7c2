#pragma once

#include "bank/game_limits.h"
#include "bank/sound_bank.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace sondrel {

// One thing wrong with a bank, as the check reports it.
struct Finding {
    int index = -1; // the sound it is about, or -1 for the whole bank
    QString text;
    bool breaksGame = true; // false for what is only strange, such as unused bytes
    int bank = -1;          // in a San Andreas folder, the bank it is about
};

// The fields of the bank's records that do not decode, sound by sound, when any does (the bank
// cannot be opened, and nothing else is checked); else every limit of the games the bank passes,
// then, sound by sound, what makes it unreadable or strange: sounds past the end of the data file,
// overlapping or out of order, unused bytes after the last sound, loop points outside the sound,
// out of order or between frames, a rate of 0, a GTA2 variation range not below the rate.
std::vector<Finding> checkBank(const BankShape &bank, const NumberFormat &format = NumberFormat());

// The open bank, with its data file's size as it is now.
std::vector<Finding> checkBank(const SoundBank &bank, const NumberFormat &format = NumberFormat());

// The report's lines: one per finding, then "No problems found.", "1 problem found." or
// "N problems found.".
QStringList checkReport(const std::vector<Finding> &findings,
                        const NumberFormat &format = NumberFormat());

bool breaksGame(const std::vector<Finding> &findings);

} // namespace sondrel
