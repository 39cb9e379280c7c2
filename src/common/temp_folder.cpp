#include "common/temp_folder.h"

#include "common/messages.h"

#include <QDir>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sondrel {

namespace {

QString withSeparator(const QString &folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

#ifndef Q_OS_WIN
bool isOurPrivateFolder(const QByteArray &path) {
    struct stat info {};
    return lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}
#endif

} // namespace

ResultOf<QString> privateTempFolder() {
#ifdef Q_OS_WIN
    return withSeparator(QDir::tempPath());
#else
    const QString folder =
        QDir::tempPath() + QStringLiteral("/sondrel-") + QString::number(geteuid());
    const QByteArray native = QFile::encodeName(folder);
    mkdir(native.constData(), 0700);
    if (isOurPrivateFolder(native))
        return withSeparator(folder);
    return Failure{FailureKind::AccessDenied, tempFolderRefusedMessage(folder)};
#endif
}

} // namespace sondrel
