/*
 * Tests the Help command that opens ReadMe.txt when the desktop offers no program for text files.
 * The fixture points the desktop's search paths at folders of its own, so the window falls back on
 * its TextViewer. One test follows that viewer from opening through searching to its deletion, and
 * the other checks the message given when the file is missing.
 */
#include "support/window_fixture.h"
#include "ui/text_viewer.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// A desktop with no program for text, so the window shows the ReadMe itself.
class ReadMeWindow : public WindowTest {
protected:
    // Declared first because the three environment members below take their paths from it.
    BankFolder desktop;
    ScopedEnvironment dataHome{"XDG_DATA_HOME", QFile::encodeName(desktop.path(u"data"_s))};
    ScopedEnvironment dataDirs{"XDG_DATA_DIRS", QFile::encodeName(desktop.path(u"none"_s))};
    ScopedEnvironment configHome{"XDG_CONFIG_HOME", QFile::encodeName(desktop.path(u"config"_s))};
};

TEST_F(ReadMeWindow, TheWindowsOwnViewerShowsTheTextAndFindsInIt) {
    const QString text = u"Sondrel\nOpen a bank with Ctrl+O.\nA BANK holds sounds.\n"_s;
    program.write(u"ReadMe.txt"_s, text.toUtf8());
    trigger(commands().mnuHelpReadme);
    // A QPointer turns null when its object is deleted, which the end of the test relies on.
    QPointer<TextViewer> viewer = window().findChild<TextViewer *>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(prompter.messages.empty());
    QPlainTextEdit *view = viewer->textView();
    EXPECT_EQ(view->toPlainText(), text);
    EXPECT_TRUE(view->isReadOnly());
    const QFontMetrics metrics(view->font());
    // Equal widths for the narrowest and widest letters mean a fixed-width font.
    EXPECT_EQ(metrics.horizontalAdvance(u'i'), metrics.horizontalAdvance(u'W'));
    EXPECT_FALSE(viewer->findField()->isVisible());

    viewer->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(viewer->findField()->isVisible());
    EXPECT_TRUE(viewer->findField()->hasFocus());
    QTest::keyClicks(viewer->findField(), u"bank"_s);
    // Gives the start of the selection, or -1 unless exactly "bank" is selected in any mix of
    // case, so one comparison checks both the text and the place.
    const auto selectedAt = [&] {
        const QTextCursor cursor = view->textCursor();
        return cursor.selectedText().toLower() == u"bank" ? cursor.selectionStart() : -1;
    };
    const int first = int(text.indexOf(u"bank"_s));
    // The matches start at 15 and 35. The second is in capitals, so reaching it shows that the
    // search ignores case.
    const int second = int(text.indexOf(u"BANK"_s));
    // Enter, F3 again, then from the top after the last match; Enter never closes the viewer.
    QTest::keyClick(viewer->findField(), Qt::Key_Return);
    EXPECT_EQ(selectedAt(), first);
    QTest::keyClick(viewer->findField(), Qt::Key_F3);
    EXPECT_EQ(selectedAt(), second);
    QTest::keyClick(view, Qt::Key_F3);
    EXPECT_EQ(selectedAt(), first);
    EXPECT_TRUE(viewer->isVisible());

    QLabel *notFound = viewer->findChild<QLabel *>(u"lblNotFound"_s);
    EXPECT_FALSE(notFound->isVisible());
    viewer->findField()->setText(u"tracks"_s);
    QTest::keyClick(viewer->findField(), Qt::Key_Return);
    EXPECT_TRUE(notFound->isVisible());
    // A search that fails leaves the last match selected.
    EXPECT_EQ(selectedAt(), first);

    // Once open it is raised, not opened twice.
    trigger(commands().mnuHelpReadme);
    EXPECT_EQ(window().findChildren<TextViewer *>().size(), 1);

    QTest::keyClick(viewer->findField(), Qt::Key_Escape);
    EXPECT_FALSE(viewer->isVisible());
    // The closed viewer is deleted by a posted event, which a test without a running event loop
    // has to deliver itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.isNull());
}

TEST_F(ReadMeWindow, AMissingReadMeIsSaidOnce) {
    trigger(commands().mnuHelpReadme);
    ASSERT_EQ(prompter.messages.size(), 1U);
    EXPECT_EQ(prompter.messages[0].first, MessageIcon::Exclamation);
    EXPECT_EQ(prompter.messages[0].second, u"The ReadMe.txt file is missing."_s);
    // No empty viewer may open beside the message.
    EXPECT_EQ(window().findChild<TextViewer *>(), nullptr);
}

} // namespace

} // namespace sondrel
