#pragma once

#include "support/bank_fixture.h"
#include "support/scoped_globals.h"
#include "support/scripted_prompter.h"
#include "ui/main_window.h"

#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class QAction;
class QDialog;
class QLabel;
class QToolButton;
class QTreeView;

namespace sondrel {

class DragDropListView;

// Triggers a command as a click would: fails the test, and does nothing, when the action is
// missing or disabled (a disabled action ignores trigger(), so the test would prove nothing).
void trigger(QAction *action);

// Drives the real main window over a scripted prompter and chooser, with settings cleared and the
// US English locale for the test; the locale is restored afterwards.
class WindowTest : public testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    // Made and shown on first use, so a test can store settings before.
    MainWindow &window();
    const Commands &commands() { return window().commands(); }
    // An action by its objectName, for tables of names.
    QAction *action(const QString &name);
    QTreeView *list();
    QToolButton *button(const QString &key);
    QString panel(int n);
    QString cell(int row, int column);
    // Opens the bank through the Open command and its chooser.
    void open(const QString &sdt);
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {});
    // Runs a command and, once its dialog is up, the script on it. The script ends the dialog.
    void inDialog(QAction *command, const QString &dialogName,
                  const std::function<void(QDialog &)> &script);
    void inDialog(const QString &command, const QString &dialogName,
                  const std::function<void(QDialog &)> &script) {
        inDialog(action(command), dialogName, script);
    }
    // A dialog's child by its objectName; fails the test when there is none.
    template <typename T = QLineEdit> static T *child(QDialog &dialog, const QString &name) {
        T *found = dialog.findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Types over the whole text of a field, as the user would.
    static void type(QDialog &dialog, const QString &field, const QString &text);
    static void press(QDialog &dialog, const QString &button);
    // Drags the files over a row of the list and drops them, as a file manager would; false when
    // the list refuses them.
    static bool dropOnRow(DragDropListView &view, const QStringList &files, int row,
                          Qt::DropActions offered = Qt::CopyAction);

    BankFolder games;
    BankFolder program;
    RecordingPrompter prompter;
    ScriptedChooser chooser;

private:
    ScopedLocale locale;
    std::unique_ptr<MainWindow> created;
};

} // namespace sondrel
