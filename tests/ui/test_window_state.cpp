/*
 * Exercises the main window through its actions and checks the state a user would see: menu ticks,
 * toolbar pictures, the least height, the status bar text and the window's place. Most tests drive
 * the fixture's window by triggering its actions and clicking list rows, then read the widgets
 * back. The tests on the window's place build further MainWindow objects from the fixture's
 * prompter, chooser and program folder, and there the saved settings carry the state from one
 * window to the next.
 */
#include "settings/settings_store.h"
#include "settings/window_placement.h"
#include "support/stand_in_program.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Reads a menu item's style option as the menu paints it.
class MenuProbe : public QMenu {
public:
    using QMenu::initStyleOption;
};

class WindowState : public WindowTest {};

TEST_F(WindowState, EveryCheckableItemShowsItsTickInEveryStyle) {
    for (const QString &styleName : QStyleFactory::keys()) {
        // setStyle does not take ownership, so the style must outlive each probe that uses it.
        // Here the probe dies at the end of the inner loop body, before the style does.
        std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
        for (QMenu *menu : {commands().mnuPlay, commands().mnuEdit}) {
            // The window's own actions in a menu whose style option can be read.
            MenuProbe probe;
            probe.setStyle(style.get());
            // The probe shares these actions without owning them, so setChecked below changes the
            // window's own actions. It emits toggled but not triggered.
            probe.addActions(menu->actions());
            for (QAction *action : probe.actions()) {
                if (!action->isCheckable())
                    continue;
                for (bool ticked : {true, false}) {
                    action->setChecked(ticked);
                    QStyleOptionMenuItem option;
                    probe.initStyleOption(&option, action);
                    // A picture would take the tick's place.
                    EXPECT_TRUE(option.icon.isNull()) << qPrintable(action->objectName());
                    EXPECT_EQ(option.checkType, QStyleOptionMenuItem::NonExclusive);
                    EXPECT_EQ(option.checked, ticked) << qPrintable(styleName);
                }
            }
        }
    }
}

TEST_F(WindowState, ToolbarPicturesLookDifferentWhenDisabled) {
    auto *toolbar = window().findChild<QToolBar *>(u"tlbToolbar"_s);
    int buttons = 0;
    for (QAction *action : toolbar->actions()) {
        if (action->isSeparator())
            continue;
        ++buttons;
        const QIcon icon = action->icon();
        ASSERT_FALSE(icon.isNull()) << qPrintable(action->objectName());
        // Pixmaps have no equality operator, so the pixels are compared as images.
        EXPECT_NE(icon.pixmap(24, QIcon::Normal).toImage(),
                  icon.pixmap(24, QIcon::Disabled).toImage())
            << qPrintable(action->objectName());
    }
    // Separators are not counted. Adding or removing a toolbar action means changing this number.
    EXPECT_EQ(buttons, 20);
    // Drawn again for a new palette (a dark theme).
    const QImage before = commands().mnuFileOpen->icon().pixmap(24).toImage();
    QPalette dark = toolbar->palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    window().setPalette(dark);
    // The icon is fetched anew, since an earlier copy would keep the old picture. No event loop
    // runs in between, so the redraw has to happen within setPalette.
    EXPECT_NE(commands().mnuFileOpen->icon().pixmap(24).toImage(), before);
}

TEST_F(WindowState, TheSmallestHeightHoldsFromTheStart) {
    auto *toolbar = window().findChild<QToolBar *>(u"tlbToolbar"_s);
    const int smallest = window().minimumHeight();
    EXPECT_GE(smallest, toolbar->sizeHint().height() + 67);
    // Hiding and showing the toolbar comes back to the same height.
    trigger(commands().mnuEditToolbar);
    EXPECT_LT(window().minimumHeight(), smallest);
    trigger(commands().mnuEditToolbar);
    EXPECT_EQ(window().minimumHeight(), smallest);
    // Qt holds a resize to the minimum size, so asking for 10 must end at the smallest height.
    window().resize(window().width(), 10);
    EXPECT_EQ(window().height(), smallest);
}

TEST_F(WindowState, CloseStopsALoopingSound) {
    open(games.writeBank(u"bil.sdt"_s, backToBack({4000, 2000})));
    trigger(commands().mnuPlayAutoPlay);
    clickRow(0);
    trigger(commands().mnuSoundPlayLoop);
    // Without this check the last expectation would also pass if the loop had never started.
    ASSERT_TRUE(window().state().LoopPlaying);
    trigger(commands().mnuFileClose);
    EXPECT_FALSE(window().state().LoopPlaying);
}

TEST_F(WindowState, TheStatusBarSaysWhatPlaysUntilItEnds) {
    // Names go by line: row 0 is 'Siren' and row 1 is 'Beep', as the messages below show.
    program.write(u"bil.sdf"_s, "Siren\nBeep\n");
    open(games.writeBank(u"bil.sdt"_s, backToBack({44100, 200})));
    trigger(commands().mnuPlayAutoPlay);
    QAction *stop = commands().mnuPlayStop;
    clickRow(0);
    trigger(commands().mnuSoundPlayLoop);
    EXPECT_EQ(window().statusBar()->currentMessage(), u"Looping 'Siren' \u2014 Esc stops"_s);
    EXPECT_TRUE(stop->isChecked());
    trigger(stop);
    ASSERT_TRUE(waitUntil([&] { return window().statusBar()->currentMessage().isEmpty(); }));
    EXPECT_FALSE(stop->isChecked());

    // A short sound clears the text by itself when it ends.
    clickRow(1);
    trigger(commands().mnuSoundPlay);
    EXPECT_EQ(window().statusBar()->currentMessage(), u"Playing 'Beep'"_s);
    EXPECT_TRUE(stop->isChecked());
    ASSERT_TRUE(waitUntil([&] { return window().statusBar()->currentMessage().isEmpty(); }));
    EXPECT_FALSE(stop->isCheckable());
}

TEST_F(WindowState, AFirstStartShowsAUsefulListAboveTheWaveform) {
    open(games.writeBank(u"bil.sdt"_s, backToBack(std::vector<int32_t>(100, 200))));
    ASSERT_TRUE(window().findChild<QWidget *>(u"wavSound"_s)->isVisible());
    // Whole rows only, as the division drops a part row: 205 pixels at 20 a row gives 10, and 195
    // gives 9. The bank must not be empty, because sizeHintForRow gives -1 for a missing row.
    const int rows = list()->viewport()->height() / list()->sizeHintForRow(0);
    EXPECT_GE(rows, 10);
    // The frame counts too, so the rows may not be won by outgrowing the screen.
    EXPECT_LE(window().frameGeometry().height(), window().screen()->availableGeometry().height());
}

TEST_F(WindowState, TheWindowKeepsItsPlaceOverTenStarts) {
    const QRect place(40, 60, 500, 300);
    {
        MainWindow first(prompter, chooser, program.folder());
        first.show();
        first.setGeometry(place);
        first.close();
    }
    for (int start = 0; start < 10; ++start) {
        MainWindow again(prompter, chooser, program.folder());
        again.show();
        ASSERT_EQ(again.geometry(), place) << "start " << start;
        // Closing each window before the next start lets a small shift, say one pixel per start,
        // show up against the first place.
        again.close();
    }
}

TEST_F(WindowState, APlaceOffTheScreenIsMovedOntoIt) {
    SettingsStore settings;
    // Places are stored as text in twips, hence the factor. Only the left edge is far off the
    // screen; the other values are ordinary.
    settings.save(settings::WindowLeft, QString::number(-9000 * TwipsPerPixel));
    settings.save(settings::WindowTop, QString::number(20 * TwipsPerPixel));
    settings.save(settings::WindowWidth, QString::number(500 * TwipsPerPixel));
    settings.save(settings::WindowHeight, QString::number(300 * TwipsPerPixel));
    // Built after the settings are saved, so that it starts from them. The local name hides the
    // fixture's window() for the rest of the test.
    MainWindow window(prompter, chooser, program.folder());
    window.show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // contains is true only if the whole rectangle fits, so a window partly on the screen fails.
    // The size check then shows it was moved and not shrunk.
    EXPECT_TRUE(screen.contains(window.geometry()));
    EXPECT_EQ(window.size(), QSize(500, 300));
}

} // namespace

} // namespace sondrel
