/*
 * Takes a file's stamp for comparison; a missing file gives exists false, size -1.
 */
#include "extedit/file_stamp.h"

#include <QFileInfo>

namespace sondrel {

FileStamp stampOf(const QString &path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {true, info.lastModified(), info.metadataChangeTime(), info.size()};
}

} // namespace sondrel
