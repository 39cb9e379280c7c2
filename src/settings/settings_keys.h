/*
 * Bare section and key names, without defaults, for calls that take section, key and default
 * separately. Nothing here ties a key to its section, so the caller must pair them.
 */
#pragma once

#include <QString>

namespace sondrel {

// Sections and keys of the settings store.
namespace Settings {

// The sections; each group of keys below belongs to one of them, in the same order.
inline const QString Options = QStringLiteral("Options");
inline const QString Play = QStringLiteral("Play");
inline const QString Directories = QStringLiteral("Directories");

inline const QString BackupDir = QStringLiteral("BackupDir");
inline const QString BackupDir2 = QStringLiteral("BackupDir2");
inline const QString BackupDir3 = QStringLiteral("BackupDir3");
inline const QString DoubleClick = QStringLiteral("DoubleClick");
inline const QString Toolbar = QStringLiteral("Toolbar");

inline const QString AutoPlay = QStringLiteral("AutoPlay");
inline const QString Synchronous = QStringLiteral("Synchronous");
inline const QString Random = QStringLiteral("Random");
inline const QString CutOff = QStringLiteral("CutOff");

// These name the last folders' keys within Directories, not actions.
inline const QString Open = QStringLiteral("Open");
inline const QString Import = QStringLiteral("Import");
inline const QString Export = QStringLiteral("Export");

} // namespace Settings

} // namespace sondrel
