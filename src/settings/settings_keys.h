#pragma once

#include <QString>

// Sections and keys of the settings store.
namespace Settings {

inline const QString Options = QStringLiteral("Options");
inline const QString Directories = QStringLiteral("Directories");

inline const QString BackupDir = QStringLiteral("BackupDir");
inline const QString BackupDir2 = QStringLiteral("BackupDir2");
inline const QString BackupDir3 = QStringLiteral("BackupDir3");
inline const QString Open = QStringLiteral("Open");

} // namespace Settings
