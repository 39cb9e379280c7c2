#pragma once

#include <QIcon>

namespace sondrel {

// Sondrel's own icon, at every size it ships in.
QIcon appIcon();

} // namespace sondrel
