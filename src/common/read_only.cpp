#include "common/read_only.h"

#include <QFileInfo>

bool IsReadOnly(const QString &path)
{
    const QFileInfo info(path);
    return !info.permission(QFileDevice::WriteOwner) || !info.isWritable();
}
