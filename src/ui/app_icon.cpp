/*
 * Builds the program's icon from five square PNG resources, 16 to 128 pixels.
 */
#include "ui/app_icon.h"

namespace sondrel {

QIcon appIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/icons/sondrel-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace sondrel
