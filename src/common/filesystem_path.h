#pragma once

#include <QFile>
#include <QString>

#include <filesystem>

namespace sondrel {

// Paths across the platform layer's boundary, in the file name encoding Qt uses everywhere else.
inline QString fromFilesystemPath(const std::filesystem::path &path) {
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

inline std::filesystem::path toFilesystemPath(const QString &path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

} // namespace sondrel
