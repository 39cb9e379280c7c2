#pragma once

#include "bank/san_andreas/sa_folder.h"
#include "common/prompter.h"
#include "common/result.h"
#include "store/file_ops.h"

#include <QString>

namespace sondrel {

// Replaces sound index of the bank by a 16-bit mono WAV file at the file's rate, after asking;
// through the all-or-nothing change of the bank.
Result importSaSound(SaFolder &folder, int bank, int index, Prompter &prompter, const QString &path,
                     FileOps &ops);

} // namespace sondrel
