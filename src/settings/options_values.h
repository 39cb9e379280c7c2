#pragma once

#include "store/history.h"

#include <QString>

namespace sondrel {

class SettingsStore;

// What a double click on a sound does, in the order of the Options dialog's choices.
enum class DoubleClickChoice { Nothing = 0, OpenSound = 1, PlaySound = 2, PlayLoop = 3 };

// The settings the Options dialog edits, as it shows them.
struct OptionsValues {
    QString BackupDir;
    QString BackupDir2;
    QString BackupDir3;
    QString GTAProgFile;
    QString GTAProgFile2;
    bool externalEditor = false;
    QString EditorProgram;
    DoubleClickChoice doubleClick = DoubleClickChoice::OpenSound;
    bool writeLoopPoints = false;
    qint64 historyLimit = DefaultHistoryLimit; // bytes

    bool operator==(const OptionsValues &) const = default;
};

// Hand-edited text where a number belongs reads as the key's default.
OptionsValues loadOptions(const SettingsStore &settings);
// Saves every value, in the dialog's order, exactly as given.
void saveOptions(SettingsStore &settings, const OptionsValues &values);

} // namespace sondrel
