/*
 * Checks the trip of the options between their struct and the stored settings. loadOptions turns
 * stored texts into typed values and falls back on defaults, and saveOptions writes them back as
 * texts; the tests fill or read the store directly to see each side alone. What is stored outlives
 * a SettingsStore object, so the tests clear it before they begin.
 */
#include "settings/options_values.h"

#include "settings/setting_keys.h"
#include "settings/settings_store.h"
#include "support/bank_fixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace sondrel {

namespace {

TEST(OptionsValues, LoadReadsEachKeyAndItsDefault) {
    // A number other than 0 turns Editor on, so "-3" does too, while a text that is no number
    // falls back on the default. DoubleClick takes numbers outside its range, such as 7 and -1, as
    // PlayLoop and not as the default.
    const struct {
        const char *key;
        const char *stored; // nullptr: missing
        bool externalEditor;
        DoubleClickChoice doubleClick;
    } cases[] = {
        {"Editor", nullptr, false, DoubleClickChoice::OpenSound},
        {"Editor", "1", true, DoubleClickChoice::OpenSound},
        {"Editor", "-3", true, DoubleClickChoice::OpenSound},
        {"Editor", "yes", false, DoubleClickChoice::OpenSound},
        {"DoubleClick", "0", false, DoubleClickChoice::Nothing},
        {"DoubleClick", "2", false, DoubleClickChoice::PlaySound},
        {"DoubleClick", "3", false, DoubleClickChoice::PlayLoop},
        {"DoubleClick", "7", false, DoubleClickChoice::PlayLoop},
        {"DoubleClick", "-1", false, DoubleClickChoice::PlayLoop},
        {"DoubleClick", "twice", false, DoubleClickChoice::OpenSound},
    };
    for (const auto &c : cases) {
        clearSettings();
        SettingsStore settings;
        if (c.stored)
            settings.save(settings::OptionsSection, QString::fromLatin1(c.key),
                          QString::fromLatin1(c.stored));
        const OptionsValues values = loadOptions(settings);
        EXPECT_EQ(values.externalEditor, c.externalEditor) << c.key << " " << c.stored;
        EXPECT_EQ(values.doubleClick, c.doubleClick) << c.key << " " << c.stored;
        // Storing one key must leave the others at their defaults, here empty texts.
        EXPECT_TRUE(values.BackupDir.isEmpty() && values.GTAProgFile2.isEmpty() &&
                    values.EditorProgram.isEmpty());
    }
}

TEST(OptionsValues, SaveWritesTextsAsTypedAndChoicesAsNumbers) {
    clearSettings();
    SettingsStore settings;
    OptionsValues values;
    values.BackupDir = uR"(D:\Backups)"_s;
    values.BackupDir2 = u"/home/me/gta2 backups/"_s;
    values.BackupDir3 = u"/home/me/vc backups/"_s;
    values.GTAProgFile = u"/games/gta/GTA.exe"_s;
    // A lone space shows that texts are not trimmed.
    values.GTAProgFile2 = u" "_s;
    values.externalEditor = false;
    values.EditorProgram = u"/usr/bin/audacity"_s;
    values.doubleClick = DoubleClickChoice::PlaySound;
    saveOptions(settings, values);
    const std::pair<settings::Key, QString> stored[] = {
        {settings::BackupDir, uR"(D:\Backups)"_s},
        {settings::BackupDir2, u"/home/me/gta2 backups/"_s},
        {settings::BackupDir3, u"/home/me/vc backups/"_s},
        {settings::GTAProgFile, u"/games/gta/GTA.exe"_s},
        {settings::GTAProgFile2, u" "_s},
        {settings::Editor, u"0"_s},
        {settings::EditorProgram, u"/usr/bin/audacity"_s},
        {settings::DoubleClick, u"2"_s},
    };
    // The fallback differs from every stored text, so a key that was never written shows up as a
    // failure.
    for (const auto &[key, value] : stored)
        EXPECT_EQ(settings.get(key.section, key.name, u"missing"_s), value)
            << key.name.toStdString();
    EXPECT_EQ(loadOptions(settings), values);

    values.externalEditor = true;
    values.doubleClick = DoubleClickChoice::PlayLoop;
    saveOptions(settings, values);
    EXPECT_EQ(settings.get(settings::Editor), u"1"_s);
    EXPECT_EQ(settings.get(settings::DoubleClick), u"3"_s);
}

TEST(OptionsValues, TheHistoryLimitIsReadInBytesByTheOptionsAndTheStoreAlike) {
    // The limit 5000000000 does not fit in 32 bits, and spaces around a number are allowed; a
    // negative number or a unit gives the default.
    const struct {
        const char *stored; // nullptr: missing
        qint64 limit;
    } cases[] = {
        {nullptr, DefaultHistoryLimit}, {"5000000000", 5000000000},    {" 0 ", 0},
        {"-1", DefaultHistoryLimit},    {"2 GB", DefaultHistoryLimit},
    };
    for (const auto &c : cases) {
        clearSettings();
        SettingsStore settings;
        if (c.stored)
            settings.save(settings::HistorySizeLimit, QString::fromLatin1(c.stored));
        EXPECT_EQ(loadOptions(settings).historyLimit, c.limit) << c.stored;
        // Takes no store and reads the saved settings itself, so the two readers could drift
        // apart.
        EXPECT_EQ(historyLimit(), c.limit) << c.stored;
    }
    SettingsStore settings;
    OptionsValues values;
    // 300 MiB, which is 314,572,800 bytes.
    values.historyLimit = qint64(300) << 20;
    saveOptions(settings, values);
    EXPECT_EQ(historyLimit(), qint64(300) << 20);
    // Otherwise the limit saved here would stay for tests that run later.
    clearSettings();
}

} // namespace

} // namespace sondrel
