/*
 * Decides by a ReadMe.txt beside the executable, then by whether the folder at
 * SONDREL_DATA_FROM_BIN exists, and falls back to the executable's own folder.
 */
#include "common/program_folder.h"

#include <QDir>
#include <QFileInfo>

namespace sondrel {

QString programDataFolder(const QString &executableFolder) {
    const QDir own(executableFolder);
    if (own.exists(QStringLiteral("ReadMe.txt")))
        return executableFolder;
    const QString installed = QDir::cleanPath(own.filePath(QStringLiteral(SONDREL_DATA_FROM_BIN)));
    return QFileInfo(installed).isDir() ? installed : executableFolder;
}

} // namespace sondrel
