/*
 * Tests the owner's write bit as well as real access, and makes a file writable by adding that bit
 * to the permissions it has.
 */
#include "common/read_only.h"

#include <QFile>
#include <QFileInfo>

namespace sondrel {

bool isReadOnly(const QString &path) {
    const QFileInfo info(path);
    return !info.permission(QFileDevice::WriteOwner) || !info.isWritable();
}

bool makeWritable(const QString &path) {
    return QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
}

} // namespace sondrel
