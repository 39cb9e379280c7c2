#include "settings/settings_store.h"
#include "support/stand_in_program.h"
#include "support/wav_bytes.h"
#include "support/window_fixture.h"
#include "ui/options_dialog.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Takes the place of the free space that panel 3 shows at other times, which is why the tests note
// that text before the edit.
const QString StatusText = u"Sound currently being externally edited. Press Esc to cancel."_s;

class WindowExternalEdit : public WindowTest {
protected:
    // Turns the external editor on and installs a script of the given steps. A stay-while step on
    // the fixture's own folder is added at the end, so even an empty list gives the program
    // something to do.
    void useEditor(const QStringList &steps) {
        SettingsStore settings;
        settings.save(settings::Editor, u"1"_s);
        settings.save(settings::EditorProgram,
                      installStandIn(editors.path(u"editor"_s),
                                     steps + QStringList{u"stay-while "_s + editors.folder()}));
    }
    QString newWav() {
        return editors.write(u"new.wav"_s, riff(chunk("fmt ", formatBody(1, 1, 11025, 16)) +
                                                chunk("data", QByteArray(40, 'w'))));
    }
    // The commands an edit holds back, whatever the selection.
    std::vector<QAction *> heldBack() {
        const Commands &c = commands();
        return {c.mnuFileOpen,     c.mnuFileClose,      c.mnuSoundImport,    c.mnuSoundClear,
                c.mnuSoundOpen,    c.mnuSoundPitch,     c.mnuSoundVariation, c.mnuSoundLoopPos,
                c.mnuSoundRestore, c.mnuSoundRestoreAll};
    }

    BankFolder editors;
};

TEST_F(WindowExternalEdit, SavedSoundComesBackAndTheCommandsReturn) {
    // The pause before the save leaves time to check the window while the edit is still open.
    useEditor({u"sleep 200"_s, u"save-from "_s + newWav()});
    open(games.writeBank(u"ste.sdt"_s, backToBack({100, 200})));
    clickRow(1);
    const QString limit = panel(3);
    prompter.answers = {Answer::Yes, Answer::Ok}; // the edit's question, then the backup warning
    trigger(commands().mnuSoundOpen);
    EXPECT_TRUE(window().state().ExternalEditing);
    EXPECT_EQ(panel(3), StatusText);
    for (QAction *action : heldBack())
        EXPECT_FALSE(action->isEnabled()) << qPrintable(action->objectName());
    EXPECT_TRUE(commands().mnuSoundPlay->isEnabled());
    EXPECT_TRUE(commands().mnuSoundExport->isEnabled());
    list()->selectAll(); // a new selection does not bring them back
    EXPECT_FALSE(commands().mnuSoundClear->isEnabled());
    // Goes back to a single row before the edit ends; the commands expected to return are checked
    // with this selection.
    clickRow(1);

    // The end of the edit comes from outside, so the test waits for the flag instead of checking
    // right after the trigger.
    ASSERT_TRUE(waitUntil([this] { return !window().state().ExternalEditing; }));
    EXPECT_EQ(cell(1, 1), u"40 bytes"_s);
    EXPECT_NE(panel(3), StatusText);
    // The sound went from 200 to 40 bytes, which leaves 160 more under the limit.
    EXPECT_NE(panel(3), limit); // the bank is smaller now
    for (QAction *action : {commands().mnuFileOpen, commands().mnuFileClose,
                            commands().mnuSoundImport, commands().mnuSoundOpen})
        EXPECT_TRUE(action->isEnabled()) << qPrintable(action->objectName());
}

TEST_F(WindowExternalEdit, EscInTheListAbandonsTheEdit) {
    // With no save among the steps, Esc is what ends this edit.
    useEditor({});
    open(games.writeBank(u"ste.sdt"_s, backToBack({100, 200})));
    clickRow(0);
    const QString limit = panel(3);
    trigger(commands().mnuSoundOpen);
    ASSERT_EQ(panel(3), StatusText);
    QTest::keyClick(list(), Qt::Key_Escape);
    EXPECT_FALSE(window().state().ExternalEditing);
    // The same free space as before the edit: abandoning it left the bank's size alone.
    EXPECT_EQ(panel(3), limit);
    EXPECT_TRUE(commands().mnuSoundOpen->isEnabled());
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(WindowExternalEdit, EditorThatCannotStartIsReportedAndTheWindowRecovers) {
    // The editor is switched on without saving a program for it, so there is nothing that could be
    // started.
    SettingsStore().save(settings::Editor, u"1"_s);
    open(games.writeBank(u"ste.sdt"_s, backToBack({100})));
    clickRow(0);
    const QString limit = panel(3);
    trigger(commands().mnuSoundOpen);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].second, u"Cannot open external editor ''. Set the sound editor "
                                           u"in Options under the Edit menu."_s);
    // The failed start must not leave the window in its editing state, or the commands would stay
    // held back.
    EXPECT_FALSE(window().state().ExternalEditing);
    EXPECT_EQ(panel(3), limit);
    EXPECT_TRUE(commands().mnuSoundOpen->isEnabled());
}

// Runs the action whose modal dialog then gets its turn; returns once the dialog closed.
void withDialog(QAction *action, const std::function<void(QDialog &)> &use) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        use(*dialog);
    });
    trigger(action);
    EXPECT_TRUE(seen);
}

TEST_F(WindowExternalEdit, OptionsSavesOnOkAndTheBackupLookupRunsAfterEitherButton) {
    open(games.writeBank(u"ste.sdt"_s, backToBack({10})));
    BankFolder backups;
    // Written after the bank was opened and before the folder is in the settings, so the backup
    // can be found only by a later lookup.
    backups.writeBank(u"ste.sdt"_s, backToBack({10}));
    withDialog(commands().mnuEditOptions, [&](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), u"frmOptions"_s);
        dialog.findChild<QLineEdit *>(u"txtBackup(1)"_s)->setText(backups.folder());
        dialog.findChild<QRadioButton *>(u"optPlay"_s)->setChecked(true);
        dialog.findChild<QPushButton *>(u"cmdOK"_s)->click();
    });
    EXPECT_EQ(SettingsStore().get(settings::BackupDir2), backups.folder());
    // The choice optPlay is stored as the value 2.
    EXPECT_EQ(SettingsStore().get(settings::DoubleClick), u"2"_s);
    EXPECT_FALSE(window().state().session.changes.BankBackupBase.isEmpty());

    // Emptied behind the window's back, so that the session still holds the old backup base when
    // the dialog opens.
    SettingsStore().save(settings::BackupDir2, {});
    withDialog(commands().mnuEditOptions, [](QDialog &dialog) {
        EXPECT_TRUE(dialog.findChild<QLineEdit *>(u"txtBackup(1)"_s)->text().isEmpty());
        dialog.findChild<QLineEdit *>(u"txtProgram(0)"_s)->setText(u"/typed"_s);
        dialog.reject();
    });
    // The typed path was dropped with the rejected dialog.
    EXPECT_EQ(SettingsStore().get(settings::GTAProgFile), QString());
    // The base is empty now, so the lookup ran again although nothing was saved from the dialog.
    EXPECT_TRUE(window().state().session.changes.BankBackupBase.isEmpty());
}

TEST_F(WindowExternalEdit, RunGameAndAboutFromTheMenus) {
    trigger(commands().mnuEditRunGTA2);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].second.startsWith(u"No GTA2 program file specified."_s));
    withDialog(commands().mnuHelpAbout, [](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), u"frmAboutBox"_s);
        dialog.accept();
    });
}

TEST_F(WindowExternalEdit, BankNamedAtStartOpensAsOpenWould) {
    const QString sdt = games.writeBank(u"ste.sdt"_s, backToBack({10, 20}));
    window().openBankFile(sdt);
    EXPECT_EQ(list()->model()->rowCount(), 2);
    EXPECT_EQ(window().windowTitle(), u"ste - Sondrel"_s);
    // The path names a file that was not written, while the first bank is still open.
    window().openBankFile(games.path(u"gone.sdt"_s));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].second.startsWith(u"Cannot find '"_s));
    // The failed opening leaves an empty list, not the two sounds of the bank before.
    EXPECT_EQ(list()->model()->rowCount(), 0);
}

} // namespace

} // namespace sondrel
