#include "settings/options_values.h"

#include "settings/setting_keys.h"
#include "settings/settings_store.h"

namespace sondrel {

OptionsValues loadOptions(const SettingsStore &settings) {
    OptionsValues values;
    values.BackupDir = settings.get(settings::BackupDir);
    values.BackupDir2 = settings.get(settings::BackupDir2);
    values.BackupDir3 = settings.get(settings::BackupDir3);
    values.GTAProgFile = settings.get(settings::GTAProgFile);
    values.GTAProgFile2 = settings.get(settings::GTAProgFile2);
    values.externalEditor = settings.getNumber(settings::Editor) != 0;
    values.EditorProgram = settings.get(settings::EditorProgram);
    const int doubleClick = settings.getNumber(settings::DoubleClick);
    values.doubleClick = doubleClick >= 0 && doubleClick <= 2
                             ? static_cast<DoubleClickChoice>(doubleClick)
                             : DoubleClickChoice::PlayLoop;
    values.writeLoopPoints = settings.getNumber(settings::WriteLoopPoints) != 0;
    values.historyLimit = historyLimitOf(settings.get(settings::HistorySizeLimit));
    return values;
}

void saveOptions(SettingsStore &settings, const OptionsValues &values) {
    settings.save(settings::BackupDir, values.BackupDir);
    settings.save(settings::BackupDir2, values.BackupDir2);
    settings.save(settings::BackupDir3, values.BackupDir3);
    settings.save(settings::GTAProgFile, values.GTAProgFile);
    settings.save(settings::GTAProgFile2, values.GTAProgFile2);
    settings.save(settings::Editor,
                  values.externalEditor ? QStringLiteral("1") : QStringLiteral("0"));
    settings.save(settings::EditorProgram, values.EditorProgram);
    settings.save(settings::DoubleClick, QString::number(static_cast<int>(values.doubleClick)));
    settings.save(settings::WriteLoopPoints,
                  values.writeLoopPoints ? QStringLiteral("1") : QStringLiteral("0"));
    settings.save(settings::HistorySizeLimit, QString::number(values.historyLimit));
}

} // namespace sondrel
