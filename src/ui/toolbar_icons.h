#pragma once

#include <QIcon>
#include <QPalette>
#include <QString>

namespace sondrel {

// The toolbar's picture for an image key ("open", "loop", ...), drawn for the palette: in its
// button-text colour with an accent that reads on its window colour, and all grey and faded when
// disabled. A null icon for an unknown key.
QIcon toolbarIcon(const QString &imageKey, const QPalette &palette);

} // namespace sondrel
