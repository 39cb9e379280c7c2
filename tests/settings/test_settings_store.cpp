/*
 * Checks reading, saving and removing settings through SettingsStore, by section and key name. The
 * tests write to the same lasting storage, so the fixture empties it before each one.
 */
#include "settings/settings_store.h"

#include "support/bank_fixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

class SettingsStoreTest : public testing::Test {
protected:
    void SetUp() override { clearSettings(); }
};

TEST_F(SettingsStoreTest, ReturnsDefaultsForMissingKeys) {
    const SettingsStore store;
    EXPECT_EQ(store.get(u"Options"_s, u"BackupDir"_s), QString());
    // The number given as default comes back as text, since get returns strings.
    EXPECT_EQ(store.get(u"Options"_s, u"DoubleClick"_s, 1), u"1"_s);
    EXPECT_EQ(store.get(u"Nowhere"_s, u"Nothing"_s, u"fallback"_s), u"fallback"_s);
}

TEST_F(SettingsStoreTest, SavesReplacesAndRemovesAcrossInstances) {
    // Each call uses a temporary store that is gone by the next line, so the value must reach
    // storage shared between instances.
    SettingsStore().save(u"Options"_s, u"BackupDir2"_s, u"C:\\Backup"_s);
    EXPECT_EQ(SettingsStore().get(u"Options"_s, u"BackupDir2"_s), u"C:\\Backup"_s);
    SettingsStore().save(u"Options"_s, u"BackupDir2"_s, u"/backups/gta2"_s);
    EXPECT_EQ(SettingsStore().get(u"Options"_s, u"BackupDir2"_s), u"/backups/gta2"_s);

    SettingsStore store;
    store.remove(u"Options"_s, u"BackupDir2"_s);
    store.remove(u"Options"_s, u"BackupDir2"_s); // already gone: nothing to report
    EXPECT_EQ(store.get(u"Options"_s, u"BackupDir2"_s, u"none"_s), u"none"_s);
}

TEST_F(SettingsStoreTest, ReadsHandEditedNumbersAsTheNearestSensibleValue) {
    SettingsStore store;
    const struct {
        // Spaces around a number are ignored, so " 2 " reads as 2, while "x" and "maybe" yield the
        // default 1 passed to getNumber.
        QString stored;
        int expected;
    } cases[] = {{u"0"_s, 0}, {u" 2 "_s, 2}, {u"x"_s, 1}, {u""_s, 1}, {u"maybe"_s, 1}};
    for (const auto &c : cases) {
        store.save(u"Options"_s, u"DoubleClick"_s, c.stored);
        EXPECT_EQ(store.getNumber(u"Options"_s, u"DoubleClick"_s, 1), c.expected)
            << c.stored.toStdString();
    }
}

} // namespace

} // namespace sondrel
