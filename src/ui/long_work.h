#pragma once

#include "common/progress.h"
#include "common/prompter.h"

#include <functional>

class QWidget;

namespace sondrel {

// Work that runs on a thread of its own while the window goes on painting. It talks to the user
// through the prompter it is given, whose boxes open on the window's thread, and reports through
// the progress it is given, which a progress dialog shows once the work has begun counting bytes.
using BackgroundWork = std::function<void(Prompter &prompter, Progress &progress)>;

// Runs the work and returns when it has ended; the window's events are handled meanwhile. The
// caller keeps its commands disabled for that time and gives the work state of its own. True when
// the user pressed Cancel.
bool runInBackground(QWidget *window, Prompter &prompter, const BackgroundWork &work);

} // namespace sondrel
