/*
 * Checks the defaults bound to the setting keys, where values land in QSettings, the saved window
 * placement and the first-start wizards. These tests share a fixture that clears the settings and
 * work through its one store. A placement goes from a pixel rectangle to twip texts and back;
 * keptOnScreens, tested apart, needs no settings and fits a rectangle to a list of screens.
 */
#include "settings/first_start.h"
#include "settings/window_placement.h"

#include "support/bank_fixture.h"

#include <QSettings>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace sondrel {
namespace {

class SettingsKeysTest : public testing::Test {
protected:
    void SetUp() override { clearSettings(); }
    SettingsStore store;
};

TEST_F(SettingsKeysTest, EveryKeyReadsItsDefaultWhenMissing) {
    const std::pair<const settings::Key *, const char *> defaults[] = {
        {&settings::RunWizard, "1"},   {&settings::RunWizard2, "1"},
        {&settings::RunWizard3, "1"},  {&settings::BackupDir, ""},
        {&settings::BackupDir2, ""},   {&settings::BackupDir3, ""},
        {&settings::GTAProgFile, ""},  {&settings::GTAProgFile2, ""},
        {&settings::Editor, "0"},      {&settings::EditorProgram, ""},
        {&settings::DoubleClick, "1"}, {&settings::Toolbar, "1"},
        {&settings::AutoPlay, "1"},    {&settings::Synchronous, "0"},
        {&settings::Random, "1"},      {&settings::CutOff, "1"},
        {&settings::OpenFolder, ""},   {&settings::ImportFolder, ""},
        {&settings::ExportFolder, ""}, {&settings::WindowLeft, ""},
        {&settings::WindowTop, ""},    {&settings::WindowWidth, ""},
        {&settings::WindowHeight, ""},
    };
    for (const auto &[key, value] : defaults)
        EXPECT_EQ(store.get(*key), QString::fromLatin1(value)) << key->name.toStdString();
}

TEST_F(SettingsKeysTest, ValuesLiveUnderTheApplicationSectionAndKeyNames) {
    store.save(settings::BackupDir2, u"/backups/gta2"_s);
    store.save(settings::WindowLeft, u"1500"_s);
    // Reading through a separate QSettings pins the stored names: a renamed section or key would
    // lose what users have already saved. QSettings objects on one location in the same process
    // see each other's changes at once.
    QSettings raw(u"Sondrel"_s, u"Sondrel"_s);
    EXPECT_EQ(raw.value(u"Options/BackupDir2"_s).toString(), u"/backups/gta2"_s);
    EXPECT_EQ(raw.value(u"Window/Left"_s).toString(), u"1500"_s);
    // Addresses are compared, so the lookup must return the very key object and not an equal copy.
    EXPECT_EQ(&settings::backupDirOf(GameKind::Gta3), &settings::BackupDir3);
    EXPECT_EQ(&settings::runWizardOf(GameKind::Gta), &settings::RunWizard);
}

TEST_F(SettingsKeysTest, PlacementRoundTripsInTwipsAndMaximizedRemovesIt) {
    // One pixel is stored as 15 twips: left 10 becomes 150 and height 370 becomes 5550. Loading
    // divides again.
    saveWindowPlacement(store, QRect(10, 20, 736, 370), false);
    EXPECT_EQ(store.get(settings::WindowLeft), u"150"_s);
    EXPECT_EQ(store.get(settings::WindowHeight), u"5550"_s);
    const WindowPlacement loaded = loadWindowPlacement(store);
    EXPECT_EQ(loaded.left, 10);
    EXPECT_EQ(loaded.top, 20);
    EXPECT_EQ(loaded.width, 736);
    EXPECT_EQ(loaded.height, 370);

    saveWindowPlacement(store, {}, true);
    saveWindowPlacement(store, {}, true); // the keys already gone: nothing to report
    const WindowPlacement none = loadWindowPlacement(store);
    EXPECT_FALSE(none.left || none.top || none.width || none.height);
    // QSettings lists a group only while it holds a key, so this shows that all four placement
    // keys are gone.
    EXPECT_EQ(QSettings(u"Sondrel"_s, u"Sondrel"_s).childGroups().contains(u"Window"_s), false);
}

TEST_F(SettingsKeysTest, HandEditedPlacementAppliesOnlyNumbers) {
    store.save(settings::WindowLeft, u"-3000"_s);
    store.save(settings::WindowTop, u"wide"_s);
    store.save(settings::WindowWidth, u"99999999999999"_s);
    // -3000 twips divided by 15 is -200 pixels. The text "wide", a number too large for an int and
    // the height that was not stored each leave their value unset, without spoiling the valid
    // left.
    const WindowPlacement loaded = loadWindowPlacement(store);
    EXPECT_EQ(loaded.left, -200); // off the screen is allowed
    EXPECT_FALSE(loaded.top);
    EXPECT_FALSE(loaded.width);
    EXPECT_FALSE(loaded.height);
}

TEST_F(SettingsKeysTest, FirstStartRunsTheGtaThenTheGta2WizardWhileTheirFlagsAreOne) {
    // A missing flag counts as 1 and " 1" still reads as 1, but "2" starts no wizard: the flag
    // must equal one, not just differ from zero.
    const struct {
        const char *gta;
        const char *gta2;
        std::vector<GameKind> expected;
    } cases[] = {
        {nullptr, nullptr, {GameKind::Gta, GameKind::Gta2}},
        {"0", nullptr, {GameKind::Gta2}},
        {"2", "1", {GameKind::Gta2}},
        {"1", "0", {GameKind::Gta}},
        {" 1", "0", {GameKind::Gta}},
    };
    for (const auto &c : cases) {
        clearSettings();
        if (c.gta)
            store.save(settings::RunWizard, QString::fromLatin1(c.gta));
        if (c.gta2)
            store.save(settings::RunWizard2, QString::fromLatin1(c.gta2));
        store.save(settings::RunWizard3, u"1"_s); // never consulted at start
        std::vector<GameKind> shown;
        runFirstStartCheck(store, [&](GameKind game) { shown.push_back(game); });
        EXPECT_EQ(shown, c.expected) << (c.gta ? c.gta : "-") << (c.gta2 ? c.gta2 : "-");
    }
}

TEST(KeptOnScreens, APlaceOffEveryScreenComesWhollyOntoTheNearest) {
    const QList<QRect> screens{QRect(0, 0, 1600, 1000), QRect(1600, 0, 1280, 1024)};
    // In the fourth row 636 of the 736 columns lie on the second screen; left is raised to 1600
    // and top becomes 1024 - 370 = 654. In the fifth, left becomes 1600 + 1280 - 736 = 2144.
    const struct {
        QRect place;
        QRect kept;
    } cases[] = {
        {{100, 100, 736, 370}, {100, 100, 736, 370}},    // on a screen: as it was
        {{2000, 200, 736, 370}, {2000, 200, 736, 370}},  // on the second
        {{-5000, 50, 736, 370}, {0, 50, 736, 370}},      // a lost monitor to the left
        {{1500, 900, 736, 370}, {1600, 654, 736, 370}},  // across an edge, nearer the second
        {{3000, 3000, 736, 370}, {2144, 654, 736, 370}}, // far beyond the second
        {{10, 10, 3000, 2000}, {0, 0, 1600, 1000}},      // larger than any: shrunk to fit
    };
    for (const auto &c : cases)
        EXPECT_EQ(keptOnScreens(c.place, screens), c.kept)
            << c.place.x() << "," << c.place.y() << " " << c.place.width();
    // With no screens to fit, the rectangle comes back unchanged.
    EXPECT_EQ(keptOnScreens(QRect(5, 5, 10, 10), {}), QRect(5, 5, 10, 10));
}

} // namespace
} // namespace sondrel
