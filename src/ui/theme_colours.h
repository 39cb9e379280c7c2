#pragma once

#include <QColor>
#include <QPalette>

namespace sondrel {

bool isDark(const QPalette &palette);

// The theme's colour for what needs the user's attention, readable on its window colour.
QColor warningColour(const QPalette &palette);

// The theme's highlight for marks drawn on its base colour, as the loop points are. A dark
// theme's highlight is often nearly as dark as its base: such a one is lightened (on a light
// base darkened) until it stands out.
QColor markColour(const QPalette &palette);

} // namespace sondrel
