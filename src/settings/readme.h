#pragma once

#include "common/result.h"

#include <QString>

namespace sondrel {

// Who shows ReadMe.txt.
enum class ReadMeShown {
    ByDesktop, // the desktop's text viewer has it
    InWindow,  // the window must show it itself
};

// Shows ReadMe.txt from the program's folder in the desktop's text viewer. The window shows it
// itself when there is no viewer, when the viewer runs in a terminal, or when it cannot be
// started or ends at once with a failure. Fails only when the file is missing.
ResultOf<ReadMeShown> showReadMe(const QString &programFolder);

// ReadMe.txt's text for the window's own viewer: the start of a file too large to show whole,
// with a note saying so. A file that is missing or not text fails with its message.
struct ReadMeText {
    QString text;
    QString note;
};
ResultOf<ReadMeText> readReadMe(const QString &programFolder);

} // namespace sondrel
