/*
 * Sends real key presses to the sound list and checks selection, playback, looping and menus.
 * Playback is detected by the WAV file it writes, which played() looks for and then deletes, so
 * each call reports on what happened since the previous one. Auto Play starts switched on; tests
 * that need silent moves trigger its command once after opening the bank.
 */
#include "settings/setting_keys.h"
#include "settings/settings_store.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

class ListKeyboard : public WindowTest {
protected:
    void openBank() {
        std::vector<TestRecord> records = backToBack({1200, 900, 2000, 500});
        for (TestRecord &record : records)
            record.loopEnd = -1;
        open(games.writeBank(u"bil.sdt"_s, records));
        window().activateWindow();
        // Without an active window, QApplication::focusWidget() is null and the focus checks would
        // fail.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }
    // Asking also resets the answer: a second call with no playback in between returns false.
    bool played() {
        const bool written = QFile::exists(window().state().PlayWavPath);
        QFile::remove(window().state().PlayWavPath);
        return written;
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        list()->setFocus();
        QTest::keyClick(list(), key, modifiers);
    }
    // The pop-up menu a key opens, or none.
    QString popupAfter(Qt::Key pressed, Qt::KeyboardModifiers modifiers) {
        QString shown;
        // Queued before the key press because an open menu may hold keyClick until it closes. If
        // no menu opened, the result stays empty.
        QTimer::singleShot(0, [&] {
            if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                shown = popup->objectName();
                popup->close();
            }
        });
        key(pressed, modifiers);
        return shown;
    }
};

TEST_F(ListKeyboard, TheListHasTheFocusAfterOpenAndArrowsPlayWithAutoPlay) {
    openBank();
    EXPECT_EQ(QApplication::focusWidget(), list());
    // The focus marks the first row without selecting it; the next row is one key away.
    EXPECT_EQ(list()->currentIndex().row(), 0);
    // The panel gives the bank's total while nothing is selected, which shows that the current row
    // is merely marked.
    EXPECT_EQ(panel(1), u"4 sound(s)"_s);
    key(Qt::Key_Down);
    EXPECT_EQ(list()->currentIndex().row(), 1);
    EXPECT_EQ(panel(1), u"1 sound(s) selected"_s);
    EXPECT_TRUE(played());
    key(Qt::Key_Down);
    EXPECT_TRUE(played());
    key(Qt::Key_End);
    EXPECT_EQ(list()->currentIndex().row(), 3);
    EXPECT_TRUE(played());
    // Two selected: nothing plays, as with a click.
    key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_FALSE(played());

    // Switches Auto Play off, so the move to the first row is silent.
    trigger(commands().mnuPlayAutoPlay);
    key(Qt::Key_Home);
    EXPECT_FALSE(played());
}

TEST_F(ListKeyboard, SpacePlaysShiftSpaceLoopsEscStops) {
    openBank();
    trigger(commands().mnuPlayAutoPlay); // keep moves quiet
    key(Qt::Key_Down);
    // Confirms that Auto Play is off and that no earlier WAV file is left to be mistaken for the
    // one Space writes.
    ASSERT_FALSE(played());
    key(Qt::Key_Space);
    EXPECT_TRUE(played());
    EXPECT_EQ(list()->currentIndex().row(), 1); // Space did not move or toggle the selection
    EXPECT_EQ(panel(1), u"1 sound(s) selected"_s);

    key(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_TRUE(played());
    EXPECT_TRUE(window().state().LoopPlaying);
    key(Qt::Key_Escape);
    EXPECT_FALSE(window().state().LoopPlaying);

    // Tooltips name the keys.
    EXPECT_EQ(button(u"play"_s)->toolTip(), u"Play Sound (Space)"_s);
    EXPECT_EQ(button(u"stop"_s)->toolTip(), u"Stop Playing (Esc)"_s);
}

TEST_F(ListKeyboard, EnterDoesWhatADoubleClickDoes) {
    openBank();
    trigger(commands().mnuPlayAutoPlay);
    key(Qt::Key_Down);
    for (const auto &[setting, plays, loops] :
         {std::tuple{"2", true, false}, std::tuple{"3", true, true},
          std::tuple{"0", false, false}}) {
        // Saved while the bank is already open, so Enter has to follow the setting as it stands at
        // the key press: "2" plays once, "3" loops and "0" does nothing.
        SettingsStore().save(settings::DoubleClick, QString::fromLatin1(setting));
        key(Qt::Key_Return);
        EXPECT_EQ(played(), plays) << setting;
        EXPECT_EQ(window().state().LoopPlaying, loops) << setting;
        // Ends the loop started by "3"; LoopPlaying would otherwise still be true when "0" is
        // checked.
        trigger(commands().mnuPlayStop);
    }
}

TEST_F(ListKeyboard, ShiftF10OpensTheSoundOrPlayMenu) {
    openBank();
    // With no sound selected the key opens the Play menu; after Down selects one, it opens the
    // Sound menu.
    EXPECT_EQ(popupAfter(Qt::Key_F10, Qt::ShiftModifier), u"mnuPlay"_s);
    trigger(commands().mnuPlayAutoPlay);
    key(Qt::Key_Down);
    EXPECT_EQ(popupAfter(Qt::Key_F10, Qt::ShiftModifier), u"mnuSound"_s);
}

TEST_F(ListKeyboard, EscBelongsToAnExternalEditWhileOneRuns) {
    openBank();
    trigger(commands().mnuPlayAutoPlay);
    key(Qt::Key_Down);
    trigger(commands().mnuSoundPlayLoop);
    // state() gives read-only access, so the cast sets the flag directly and no editor has to run.
    const_cast<AppState &>(window().state()).ExternalEditing = true;
    key(Qt::Key_Escape);
    EXPECT_TRUE(window().state().LoopPlaying); // the key went to the list, not to Stop
    // With the flag cleared, the same key stops the loop, so it was the edit that held Esc back.
    const_cast<AppState &>(window().state()).ExternalEditing = false;
    key(Qt::Key_Escape);
    EXPECT_FALSE(window().state().LoopPlaying);
}

} // namespace

} // namespace sondrel
