/*
 * Stages a file's new content in a temporary beside the target and renames it over the target. The
 * order is open, write through device, finish, then commit; the later steps use the temporary that
 * open creates.
 */
#include "edit/staged_file.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace sondrel {

StagedFile::StagedFile(QString target) : target(std::move(target)) {}

StagedFile::~StagedFile() {
    if (staging && !committed)
        staging->remove();
}

bool StagedFile::open() {
    const QFileInfo info(target);
    // Sharing the target's folder keeps the rename within one file system.
    staging = std::make_unique<QTemporaryFile>(
        info.dir().filePath(u'.' + info.fileName() + QStringLiteral(".XXXXXX")));
    // The destructor does the removal instead, and only when commit has not succeeded.
    staging->setAutoRemove(false);
    if (staging->open())
        return true;
    denied = staging->error() == QFileDevice::PermissionsError ||
             staging->error() == QFileDevice::OpenError;
    return false;
}

QFileDevice &StagedFile::device() {
    return *staging;
}

bool StagedFile::finish() {
    // Qt's buffer must reach the system before the sync can push it to disk.
    if (!staging->flush())
        return false;
#ifdef Q_OS_WIN
    const bool synced = _commit(staging->handle()) == 0;
#else
    const bool synced = fsync(staging->handle()) == 0;
#endif
    staging->close();
    return synced && staging->error() == QFileDevice::NoError;
}

bool StagedFile::commit() {
    // Set before the rename, so the target never appears with the temporary's permissions.
    QFile::setPermissions(staging->fileName(), QFile::permissions(target));
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(staging->fileName().toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), error);
    committed = !error;
    denied = error == std::errc::permission_denied;
    return committed;
}

} // namespace sondrel
