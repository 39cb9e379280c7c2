#pragma once

#include "cli/command.h"

namespace sondrel {

// edit: the sound goes to a private WAV file, the editor (--editor, else the "EditorProgram"
// setting) runs on it until it exits, and a changed file is taken back after the question.
int runEdit(CommandRun &run);

} // namespace sondrel
