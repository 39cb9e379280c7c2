#pragma once

#include "bank/san_andreas/sa_folder.h"
#include "common/progress.h"
#include "common/prompter.h"
#include "common/result.h"
#include "store/file_ops.h"

namespace sondrel {

// Compact Pak: after a question saying how many bytes it reclaims, rewrites the pak without its
// unused space in one change. A pak without any says so and writes nothing. The notes say what
// was reclaimed.
ResultOf<Notes> compactSaPakAfterQuestion(SaFolder &folder, int pak, Prompter &prompter,
                                          FileOps &ops, Progress *progress = nullptr);

} // namespace sondrel
