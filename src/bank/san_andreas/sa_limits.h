#pragma once

#include "bank/bank_check.h"
#include "bank/game_limits.h"
#include "bank/row_texts.h"
#include "bank/san_andreas/sa_folder.h"

#include <vector>

namespace sondrel {

// Every limit of San Andreas the bank passes, its size against its slot first (the one
// BankSlot.dat names it in, or else the largest) and then sound by sound (a breach's index is the
// sound's). The bank may be one a change would make.
std::vector<LimitBreach> saLimitsBroken(const SaFolder &folder, const SaBank &bank,
                                        const NumberFormat &format = NumberFormat());

// Every limit each bank of the folder passes, then what is strange or unreadable: the samples of
// a bank running into another bank, a loop start past its sound's end. Each finding names its bank.
std::vector<Finding> checkSaFolder(const SaFolder &folder,
                                   const NumberFormat &format = NumberFormat());

} // namespace sondrel
