#pragma once

#include "bank/sound_bank.h"

#include <QString>

namespace sondrel {

// The bank as the window reads it; fails the test (and gives an empty bank) when it does not open.
SoundBank openBankOrFail(const QString &sdtPath, const QString &programFolder);

} // namespace sondrel
