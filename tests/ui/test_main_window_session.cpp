/*
 * Drives the main window by clicks, keys and triggered actions and checks action states, list
 * rows, status panels, the toolbar and stored settings. Tests of the list first write a sound bank
 * to disk and open it. Playing is observed through the file at PlayWavPath, so a test that checks
 * it more than once removes that file in between. Auto Play is on at the start and answers a click
 * on a sound by playing it, so tests that click sounds for another purpose switch it off first.
 */
#include "settings/settings_store.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <array>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

class MainWindowSession : public WindowTest {
protected:
    // A GTA2 bank whose sounds have distinct sizes, rates and loop points.
    void openGta2() {
        // The loop below gives variation ranges 300, 200, 100, 0, loop starts 0, 10, 20, 30 and
        // loop ends 500, -1, 502, 503, where -1 means the end of the sound. No column repeats a
        // value, so each sort has one right order. Sizes and rates sort differently as text than
        // as numbers: 900 and 8000 would come last.
        std::vector<TestRecord> records = backToBack({1200, 900, 10000000, 2000});
        const int32_t rates[] = {22050, 11025, 44100, 8000};
        for (std::size_t i = 0; i < records.size(); ++i) {
            records[i].sampleRate = rates[i];
            records[i].variationRange = int32_t(300 - 100 * i);
            records[i].loopStart = int32_t(10 * i);
            records[i].loopEnd = i == 1 ? -1 : int32_t(500 + i);
        }
        open(games.writeBank(u"bil.sdt"_s, records));
    }
    // Column 8 shows each sound's number in the bank, counted from 1, and the sound keeps it when
    // rows move; read from top to bottom it tells the order of the list.
    QStringList indexColumn() {
        QStringList indexes;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            indexes.append(list()->model()->index(row, 8).data().toString());
        return indexes;
    }
    // The sound commands that work so far, by name.
    std::map<QString, bool> enabledStates() {
        std::map<QString, bool> states;
        for (const char *name : {"mnuSoundPlay", "mnuSoundPlayLoop", "mnuSoundExport",
                                 "mnuSoundImport", "mnuSoundClear"})
            states[QString::fromLatin1(name)] = action(QString::fromLatin1(name))->isEnabled();
        return states;
    }
    // A played sound is written to this file, so its existence stands for playing. A file left by
    // an earlier sound would count too.
    bool playFileWritten() { return QFile::exists(window().state().PlayWavPath); }
};

TEST_F(MainWindowSession, MenusAndToolbarStartAsDesigned) {
    const struct {
        const char *name;
        const char *caption;
        const char *shortcut;
        bool enabled, checked;
    } items[] = {
        {"mnuFileOpen", "&Open...", "Ctrl+O", true, false},
        {"mnuFileClose", "&Close", "Ctrl+C", false, false},
        {"mnuFileBackup3", "GTA&3 Backup Wizard...", "", true, false},
        {"mnuFileBackupSA", "&San Andreas Backup Wizard...", "", true, false},
        {"mnuEditSelectAll", "Select &All", "Ctrl+A", false, false},
        {"mnuEditToolbar", "&Toolbar", "", true, true},
        {"mnuSoundLoopPos", "Loop Start/End Poi&nts...", "", false, false},
        {"mnuSoundHeadroom", "&Headroom...", "", false, false},
        {"mnuFileCompact", "Com&pact Pak...", "", false, false},
        {"mnuSoundRestoreAll", "Restore &All", "", false, false},
        {"mnuPlayAutoPlay", "&Auto Play", "", true, true},
        {"mnuPlaySynchronous", "&Synchronous", "", true, false},
        {"mnuPlayCutOff", "&Cut Off", "", true, true},
        {"mnuSoundPlay", "&Play", "Space", false, false},
        {"mnuSoundPlayLoop", "Play &Loop", "Shift+Space", false, false},
        {"mnuSoundPlayOriginal", "Play Ori&ginal", "Ctrl+Space", false, false},
        {"mnuSoundDescribe", "&Describe...", "F2", false, false},
        {"mnuPlayStop", "S&top Playing", "Esc", true, false},
        {"mnuEditRunGTA", "&Run GTA", "", true, false},
        {"mnuEditOptions", "&Options...", "", true, false},
        {"mnuSoundOpen", "&Open", "", false, false},
        {"mnuHelpReadme", "&View ReadMe.txt", "", true, false},
        {"mnuHelpAbout", "&About...", "", true, false},
    };
    for (const auto &item : items) {
        QAction *a = action(QString::fromLatin1(item.name));
        ASSERT_TRUE(a) << item.name;
        EXPECT_EQ(a->text(), QString::fromLatin1(item.caption)) << item.name;
        EXPECT_EQ(a->shortcut().toString(), QString::fromLatin1(item.shortcut)) << item.name;
        EXPECT_EQ(a->isEnabled(), item.enabled) << item.name;
        EXPECT_EQ(a->isChecked(), item.checked) << item.name;
    }
    EXPECT_TRUE(action(u"mnuSoundSeparator3"_s)->isSeparator());

    // Button keys in toolbar order; an empty entry stands for a separator.
    const QStringList keys{u"open"_s,
                           u"rungta"_s,
                           u"rungta2"_s,
                           {},
                           u"edit"_s,
                           u"play"_s,
                           u"playloop"_s,
                           u"playoriginal"_s,
                           {},
                           u"clear"_s,
                           u"pitch"_s,
                           u"variation"_s,
                           u"looppos"_s,
                           {},
                           u"import"_s,
                           u"export"_s,
                           {},
                           u"restore"_s,
                           u"restoreall"_s,
                           {},
                           u"autoplay"_s,
                           u"random"_s,
                           u"synchronous"_s,
                           u"cutoff"_s,
                           {},
                           u"stop"_s};
    const QList<QAction *> buttons = window().findChild<QToolBar *>(u"tlbToolbar"_s)->actions();
    ASSERT_EQ(buttons.size(), 26);
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(buttons[i]->isSeparator(), keys[i].isEmpty()) << i;
        if (!keys[i].isEmpty()) {
            EXPECT_EQ(buttons[i]->property("toolbarKey").toString(), keys[i]) << i;
        }
    }
    // The buttons of some games only name them.
    for (const auto &[key, tip] :
         {std::pair(u"variation"_s, u"Change Pitch Variation Range - GTA2 only"_s),
          std::pair(u"looppos"_s, u"Change Loop Start/End Points - GTA2, GTA3 and San Andreas"_s),
          std::pair(u"random"_s, u"Random Pitch Variation - GTA2 only"_s)})
        EXPECT_EQ(button(key)->toolTip(), tip) << key.toStdString();
    EXPECT_EQ(button(u"cutoff"_s)->toolTip(),
              u"Cut Off - Don't wait for current sound to finish"_s);
    EXPECT_TRUE(button(u"autoplay"_s)->isChecked());
    EXPECT_FALSE(button(u"synchronous"_s)->isChecked());
    EXPECT_FALSE(button(u"play"_s)->isEnabled());
}

TEST_F(MainWindowSession, SelectionDrivesPanelsAndCommands) {
    trigger(commands().mnuPlayAutoPlay); // keep clicks quiet
    openGta2();
    for (const auto &[name, enabled] : enabledStates())
        EXPECT_FALSE(enabled) << name.toStdString();

    clickRow(1);
    EXPECT_EQ(panel(1), u"1 sound(s) selected"_s);
    EXPECT_EQ(panel(2), u"900 bytes"_s);
    for (const auto &[name, enabled] : enabledStates())
        EXPECT_TRUE(enabled) << name.toStdString();
    EXPECT_TRUE(button(u"import"_s)->isEnabled());

    clickRow(0, Qt::ControlModifier);
    EXPECT_EQ(panel(1), u"2 sound(s) selected"_s);
    // Row 1 stays selected under Ctrl, so the panel adds both sizes: 900 + 1,200 = 2,100.
    EXPECT_EQ(panel(2), u"2,100 bytes"_s);
    auto states = enabledStates();
    for (const char *off : {"mnuSoundExport", "mnuSoundImport"})
        EXPECT_FALSE(states[QString::fromLatin1(off)]) << off;
    EXPECT_TRUE(states[u"mnuSoundClear"_s]);

    trigger(commands().mnuEditSelectAll);
    EXPECT_EQ(panel(1), u"4 sound(s) selected"_s);
    clickRow(2);
    trigger(commands().mnuEditInvert);
    EXPECT_EQ(panel(1), u"3 sound(s) selected"_s);
    EXPECT_FALSE(list()->selectionModel()->isRowSelected(2, {}));
    // Two inversions cancel out and leave the same three rows selected, so it is clearSelection()
    // that empties the selection; the panel then gives the total without "selected".
    trigger(commands().mnuEditInvert);
    trigger(commands().mnuEditInvert);
    list()->clearSelection();
    EXPECT_EQ(panel(1), u"4 sound(s)"_s);
    EXPECT_FALSE(commands().mnuSoundPlay->isEnabled());
}

TEST_F(MainWindowSession, EachGameOffersItsSoundCommandsForOneOrSeveralSounds) {
    trigger(commands().mnuPlayAutoPlay); // keep clicks quiet
    // Commands in the order play, export, import and open, clear and pitch, variation, loop
    // points, restore.
    const char *const names[][2] = {
        {"mnuSoundPlay", "mnuSoundPlayLoop"},       {"mnuSoundExport", "mnuSoundExport"},
        {"mnuSoundImport", "mnuSoundOpen"},         {"mnuSoundClear", "mnuSoundPitch"},
        {"mnuSoundVariation", "mnuSoundVariation"}, {"mnuSoundLoopPos", "mnuSoundLoopPos"},
        {"mnuSoundRestore", "mnuSoundRestore"}};
    // enabled[i] belongs to names[i]: the two commands of a pair share one state, and a command
    // without a partner is listed twice. For two sounds of level001.sdt this means that they can
    // be played and cleared, but not exported, imported or opened.
    const struct {
        const char *bank;
        int selected;
        std::array<bool, 7> enabled;
    } cases[] = {
        {"level001.sdt", 1, {true, true, true, true, false, false, true}},
        {"level001.sdt", 2, {true, false, false, true, false, false, true}},
        {"bil.sdt", 1, {true, true, true, true, true, true, true}},
        {"bil.sdt", 2, {true, false, false, true, true, true, true}},
        {"sfx.sdt", 1, {true, true, true, true, false, true, true}},
        {"sfx.sdt", 2, {true, false, false, true, false, true, true}},
        {"sfx.sdt", 0, {false, false, false, false, false, false, false}},
    };
    for (const auto &c : cases) {
        // The records are the same in each case, so the differences follow from the bank's file
        // name: level001.sdt offers neither variation nor loop points, bil.sdt both, sfx.sdt loop
        // points only.
        open(games.writeBank(QString::fromLatin1(c.bank), backToBack({10, 20, 30})));
        // The state comes from this selection alone, whatever the one before offered.
        trigger(commands().mnuEditSelectAll);
        list()->clearSelection();
        for (int row = 0; row < c.selected; ++row)
            clickRow(row, Qt::ControlModifier);
        for (std::size_t i = 0; i < c.enabled.size(); ++i)
            for (const char *name : names[i])
                EXPECT_EQ(action(QString::fromLatin1(name))->isEnabled(), c.enabled[i])
                    << c.bank << ", " << c.selected << " selected: " << name;
    }
}

TEST_F(MainWindowSession, SortsEveryColumnBothWaysAndKeepsTheSelection) {
    openGta2();
    // Row 3 holds sound 4 as long as the list is in bank order. Sorting moves it, so the checks
    // below look for the index text "4" and not for a row.
    list()->selectionModel()->select(list()->model()->index(3, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const struct {
        int section;
        QStringList ascending;
    } cases[] = {
        {1, {u"2"_s, u"1"_s, u"4"_s, u"3"_s}}, // Size: 900, 1,200, 2,000, 10,000,000
        {2, {u"4"_s, u"2"_s, u"1"_s, u"3"_s}}, // Sample Rate
        {3, {u"4"_s, u"3"_s, u"2"_s, u"1"_s}}, // Variation
        {4, {u"1"_s, u"2"_s, u"3"_s, u"4"_s}}, // Loop Start
        {5, {u"2"_s, u"1"_s, u"3"_s, u"4"_s}}, // Loop End: end of sound first
        {8, {u"1"_s, u"2"_s, u"3"_s, u"4"_s}}, // Index
    };
    QHeaderView *header = list()->header();
    for (const auto &c : cases) {
        const QPoint at(header->sectionViewportPosition(c.section) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(indexColumn(), c.ascending) << c.section;
        // The first click on another column sorts it ascending, a second one on the same column
        // reverses it. With no equal values the descending order is the exact mirror, so the
        // expected list can simply be turned round.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QStringList descending = c.ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(indexColumn(), descending) << c.section;
        // The selected sound is still the selected one.
        const QModelIndexList selected = list()->selectionModel()->selectedRows(8);
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected[0].data().toString(), u"4"_s);
    }
    // Cells show their texts, not sort keys.
    EXPECT_EQ(list()->model()->index(0, 1).data().toString(), u"2,000 bytes"_s);
    EXPECT_EQ(list()->model()->index(2, 5).data().toString(), u"end of sound"_s);
}

TEST_F(MainWindowSession, SwitchesToolbarAndTheirSettings) {
    // These values are stored before the first call of window() in this test, so that the window
    // starts with them.
    SettingsStore().save(u"Options"_s, u"Toolbar"_s, u"maybe"_s);
    SettingsStore().save(u"Play"_s, u"Synchronous"_s, u"1"_s);
    SettingsStore().save(u"Play"_s, u"CutOff"_s, u"0"_s);
    auto *toolbar = window().findChild<QToolBar *>(u"tlbToolbar"_s);
    EXPECT_TRUE(toolbar->isVisible()); // not a number: the default
    EXPECT_TRUE(commands().mnuPlaySynchronous->isChecked());
    EXPECT_FALSE(commands().mnuPlayCutOff->isChecked());
    // Synchronous is on, which disables Cut Off but leaves its tick as stored.
    EXPECT_FALSE(commands().mnuPlayCutOff->isEnabled());
    EXPECT_FALSE(button(u"cutoff"_s)->isEnabled());

    const std::pair<const char *, const char *> switches[] = {
        {"autoplay", "mnuPlayAutoPlay"},
        {"random", "mnuPlayRandom"},
        {"synchronous", "mnuPlaySynchronous"}};
    // Each button must flip its menu item once. All three are on before, so all three read "0"
    // from the store at the end of the test.
    for (const auto &[key, item] : switches) {
        const QString name = QString::fromLatin1(key);
        const bool before = action(QString::fromLatin1(item))->isChecked();
        QTest::mouseClick(button(name), Qt::LeftButton);
        EXPECT_NE(action(QString::fromLatin1(item))->isChecked(), before) << key;
        EXPECT_EQ(button(name)->isChecked(), action(QString::fromLatin1(item))->isChecked()) << key;
    }
    // Synchronous is off again: Cut Off comes back with its own tick.
    EXPECT_TRUE(button(u"cutoff"_s)->isEnabled());
    EXPECT_FALSE(commands().mnuPlayCutOff->isChecked());
    trigger(commands().mnuPlayCutOff);
    EXPECT_TRUE(button(u"cutoff"_s)->isChecked());

    // Hiding the toolbar gives its space to the list, whose top edge then moves to a smaller y.
    // The layout is redone when events are processed, hence processEvents() before the comparison.
    const int listTop = list()->mapTo(&window(), QPoint()).y();
    trigger(commands().mnuEditToolbar);
    EXPECT_FALSE(toolbar->isVisible());
    QApplication::processEvents();
    EXPECT_LT(list()->mapTo(&window(), QPoint()).y(), listTop);
    trigger(commands().mnuEditToolbar);
    EXPECT_TRUE(toolbar->isVisible());
    trigger(commands().mnuEditToolbar);

    window().close();
    // Read after close(), by which time all the settings must have been written. Cut Off started
    // as "0" and was ticked above, so it ends as "1".
    const SettingsStore store;
    EXPECT_EQ(store.get(u"Options"_s, u"Toolbar"_s), u"0"_s);
    EXPECT_EQ(store.get(u"Play"_s, u"AutoPlay"_s), u"0"_s);
    EXPECT_EQ(store.get(u"Play"_s, u"Random"_s), u"0"_s);
    EXPECT_EQ(store.get(u"Play"_s, u"Synchronous"_s), u"0"_s);
    EXPECT_EQ(store.get(u"Play"_s, u"CutOff"_s), u"1"_s);
}

TEST_F(MainWindowSession, DoubleClickFollowsItsSetting) {
    trigger(commands().mnuPlayAutoPlay);
    openGta2();
    clickRow(1);
    const struct {
        const char *setting;
        bool plays;
    } cases[] = {{"0", false}, {"1", false}, {"2", true}, {"3", true}, {"x", false}, {"9", false}};
    // The setting is stored while the window is open and counts for the very next double click, so
    // it cannot be read just once at startup. "2" plays once, "3" loops, and the others play
    // nothing, including "x" and "9", which are no valid choice.
    for (const auto &c : cases) {
        QFile::remove(window().state().PlayWavPath);
        SettingsStore().save(u"Options"_s, u"DoubleClick"_s, QString::fromLatin1(c.setting));
        const QRect rect = list()->visualRect(list()->model()->index(1, 0));
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
        EXPECT_EQ(playFileWritten(), c.plays) << c.setting;
        EXPECT_EQ(window().state().LoopPlaying, QByteArray(c.setting) == "3") << c.setting;
        trigger(commands().mnuPlayStop);
    }
}

TEST_F(MainWindowSession, AutoPlayPlaysASingleClickedSound) {
    openGta2();
    clickRow(1);
    EXPECT_TRUE(playFileWritten());
    QFile::remove(window().state().PlayWavPath);
    clickRow(0, Qt::ControlModifier); // two selected: nothing plays
    EXPECT_FALSE(playFileWritten());
    trigger(commands().mnuPlayAutoPlay);
    clickRow(3);
    EXPECT_FALSE(playFileWritten());
}

TEST_F(MainWindowSession, KeyboardShortcutsReachTheirCommands) {
    openGta2();
    window().activateWindow();
    // Window shortcuts fire only in the active window, so the keys below would have no effect
    // without this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(panel(1), u"4 sound(s) selected"_s);
    // Ctrl+C closes the bank here instead of copying, and the title goes back to the bare program
    // name. The bank is then opened again because Ctrl+W has to close it too.
    QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(window().state().session.bank.isOpen());
    EXPECT_EQ(window().windowTitle(), u"Sondrel"_s);
    openGta2();
    QTest::keyClick(list(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window().state().session.bank.isOpen());
}

TEST_F(MainWindowSession, EveryItemOfAMenuHasItsOwnAccessKey) {
    // findChildren() searches all levels, so submenus are checked as well. The map is new for each
    // menu: a key has to be unique within its menu, not within the window.
    for (QMenu *menu : window().findChildren<QMenu *>()) {
        std::map<QChar, QString> keys;
        for (const QAction *item : menu->actions()) {
            const QString text = item->text();
            const qsizetype marker = text.indexOf(u'&');
            if (item->isSeparator() || marker < 0)
                continue;
            // The access key is the letter after '&', compared without regard to case: "Com&pact
            // Pak..." gives p.
            const QChar key = text.at(marker + 1).toLower();
            // emplace() keeps the first item under a key and reports false for a second one, so
            // keys[key] names the other item of the clash.
            EXPECT_TRUE(keys.emplace(key, text).second)
                << menu->objectName().toStdString() << ": " << text.toStdString() << " and "
                << keys[key].toStdString();
        }
    }
}

TEST_F(MainWindowSession, RightClickShowsTheSoundOrPlayMenu) {
    openGta2();
    trigger(commands().mnuPlayAutoPlay);
    const struct {
        const char *setting;
        bool selectFirst;
        const char *menu;
        const char *defaultItem;
    } cases[] = {
        {"3", true, "mnuSound", "mnuSoundPlayLoop"},
        {"1", true, "mnuSound", "mnuSoundOpen"},
        {"0", true, "mnuSound", nullptr},
        {"2", false, "mnuPlay", nullptr},
    };
    // The DoubleClick setting also picks the bold item of the Sound menu: Play Loop for "3", Open
    // for "1", none for "0". A click beside the sounds brings up the Play menu, which has no bold
    // item even with "2" set.
    for (const auto &c : cases) {
        SettingsStore().save(u"Options"_s, u"DoubleClick"_s, QString::fromLatin1(c.setting));
        list()->clearSelection();
        if (c.selectFirst)
            clickRow(0);
        QString shown;
        QString bold;
        // Queued before the click because an open menu may hold up mouseClick() until it is
        // closed; the timer can then run from the menu's own event loop, note the names and close
        // it. If no popup is open, both strings stay empty and the check of the menu name fails.
        QTimer::singleShot(0, [&] {
            auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!popup)
                return;
            shown = popup->objectName();
            bold = popup->defaultAction() ? popup->defaultAction()->objectName() : QString();
            popup->close();
        });
        // Below the last row when nothing is to be selected.
        const QRect rect = list()->visualRect(list()->model()->index(c.selectFirst ? 0 : 3, 0));
        // Row 3 is the last one, so three row heights below its centre is empty space.
        const QPoint at =
            c.selectFirst ? rect.center() : rect.center() + QPoint(0, 3 * rect.height());
        QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, at);
        EXPECT_EQ(shown, QString::fromLatin1(c.menu)) << c.setting;
        // A missing default item is expected as an empty text, which compares equal to the null
        // QString noted for a menu without one.
        EXPECT_EQ(bold, QString::fromLatin1(c.defaultItem ? c.defaultItem : "")) << c.setting;
    }
    // The menu bar's Sound menu has no bold item afterwards.
    EXPECT_EQ(window().findChild<QMenu *>(u"mnuSound"_s)->defaultAction(), nullptr);
}

} // namespace

} // namespace sondrel
