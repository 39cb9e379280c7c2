/*
 * Drives the real main window for the tests through its own actions, widgets and mouse, key and
 * drop events. Each lookup goes through window(), which builds and shows the window on first use,
 * so settings a test stores before that are in place when it is made. Commands go through
 * trigger(), which runs an action to its end, so files and answers must be queued in the chooser
 * and prompter before the call. A modal dialog is handled from a timer set beforehand, because
 * trigger() does not return while the dialog is open.
 */
#include "support/window_fixture.h"

#include "ui/drag_drop_list_view.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace sondrel {

void trigger(QAction *action) {
    if (!action) {
        ADD_FAILURE() << "no such action";
        return;
    }
    if (!action->isEnabled()) {
        ADD_FAILURE() << qPrintable(action->objectName()) << " is disabled";
        return;
    }
    action->trigger();
}

WindowTest::WindowTest() : locale(QLocale(QLocale::English, QLocale::UnitedStates)) {
    clearSettings();
}

WindowTest::~WindowTest() {
    // The window goes before the locale it was made in.
    created.reset();
}

MainWindow &WindowTest::window() {
    if (!created) {
        created = std::make_unique<MainWindow>(prompter, chooser, program.folder());
        created->show();
    }
    return *created;
}

QAction *WindowTest::action(const QString &name) {
    return window().findChild<QAction *>(name);
}

QTreeView *WindowTest::list() {
    return window().findChild<QTreeView *>(u"lvwSounds"_s);
}

QToolButton *WindowTest::button(const QString &key) {
    return window().findChild<QToolButton *>(key);
}

QString WindowTest::panel(int n) {
    // The number is part of the label's objectName: panel(2) reads staPanel2, which must exist.
    return window().findChild<QLabel *>(u"staPanel"_s + QString::number(n))->text();
}

QString WindowTest::cell(int row, int column) {
    // An invalid index from the model gives an empty string.
    return list()->model()->index(row, column).data().toString();
}

void WindowTest::open(const QString &sdt) {
    // Queued first, because the chooser is asked while the command runs. It goes to the back, so
    // files a test left in the queue would be taken before it.
    chooser.files.push_back(sdt);
    trigger(commands().mnuFileOpen);
}

void WindowTest::clickRow(int row, Qt::KeyboardModifiers modifiers) {
    // visualRect() is in the viewport's coordinates, so the click goes to the viewport and not to
    // the view around it.
    const QRect rect = list()->visualRect(list()->model()->index(row, 0));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, modifiers, rect.center());
}

void WindowTest::inDialog(QAction *command, const QString &dialogName,
                          const std::function<void(QDialog &)> &script) {
    bool ran = false;
    // Set before the command is triggered: the dialog's own event loop fires it. When no dialog
    // comes up, or the assertion below leaves the lambda early, ran stays false and the check at
    // the end fails.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), dialogName);
        script(*dialog);
        ran = true;
        // A dialog left open would keep trigger() from returning and hang the run, so it is
        // reported and then rejected.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the script left the dialog open";
            dialog->reject();
        }
    });
    trigger(command);
    EXPECT_TRUE(ran);
}

void WindowTest::type(QDialog &dialog, const QString &field, const QString &text) {
    QLineEdit *edit = child(dialog, field);
    // With everything selected, the first key replaces the old text. An empty text sends no key,
    // so the field keeps what it held.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void WindowTest::press(QDialog &dialog, const QString &button) {
    child<QAbstractButton>(dialog, button)->click();
}

bool WindowTest::dropOnRow(DragDropListView &view, const QStringList &files, int row,
                           Qt::DropActions offered) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &file : files)
        urls.append(QUrl::fromLocalFile(file));
    data.setUrls(urls);
    const QPoint at = view.visualRect(view.model()->index(row, 0)).center();
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view.viewport(), &enter);
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view.viewport(), &move); // past the drag distance
    QApplication::sendEvent(view.viewport(), &move); // starts the drag
    // A refused drag ends here, before a drop is sent.
    if (!move.isAccepted())
        return false;
    // Whatever actions were offered, the view must settle on copying. The row is marked as the
    // target during the drag, and the mark must be gone (-1) after the drop.
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    EXPECT_EQ(view.dropTargetRow(), row);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view.viewport(), &drop);
    EXPECT_EQ(view.dropTargetRow(), -1);
    return true;
}

} // namespace sondrel
