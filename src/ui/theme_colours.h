#pragma once

#include <QColor>
#include <QPalette>

namespace sondrel {

bool isDark(const QPalette &palette);

// The theme's colour for what needs the user's attention, readable on its window colour.
QColor warningColour(const QPalette &palette);

} // namespace sondrel
