#pragma once

#include "edit/replace_sound.h"

#include <vector>

namespace sondrel {

// The question before count sounds are cleared, the first of them named.
QString clearQuestion(const QString &first, int count);

// After one question, empties the sounds in one pass. Without backups the warning comes before
// the first sound and again before each next one while it is cancelled; a cancelled warning
// leaves that sound out. A refusal or failure changes nothing.
ResultOf<ChangeOutcome> clearSounds(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                                    std::vector<int> indexes);

} // namespace sondrel
