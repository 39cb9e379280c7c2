#include "common/read_only.h"
#include "settings/settings_store.h"
#include "support/window_fixture.h"
#include "ui/backup_wizard.h"
#include "ui/folder_browser.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace sondrel {
namespace {

// Calls act with each modal dialog as it comes up, until act returns false.
void whileModal(const std::function<bool(QDialog &)> &act) {
    QTimer::singleShot(10, [act] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            whileModal(act);
            return;
        }
        if (act(*dialog))
            whileModal(act);
    });
}

void press(QDialog &dialog, const char *button) {
    QTest::mouseClick(dialog.findChild<QPushButton *>(QLatin1StringView(button)), Qt::LeftButton);
}

class MainWindowBackup : public WindowTest {};

TEST_F(MainWindowBackup, FirstStartShowsTheGtaThenTheGta2WizardOnce) {
    QStringList shown;
    whileModal([&](QDialog &dialog) {
        shown.append(dialog.windowTitle());
        press(dialog, "cmdCancel");
        return shown.size() < 2;
    });
    window().runFirstStartCheck();
    EXPECT_EQ(shown, (QStringList{u"GTA Backup Wizard"_s, u"GTA2 Backup Wizard"_s}));
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].second,
              u"You can complete this Wizard later by selecting GTA2 Backup Wizard from the File "
              "menu."_s);
    const SettingsStore store;
    EXPECT_EQ(store.get(u"Options"_s, u"RunWizard"_s), u"0"_s);
    EXPECT_EQ(store.get(u"Options"_s, u"RunWizard2"_s), u"0"_s);
    EXPECT_EQ(store.get(u"Options"_s, u"RunWizard3"_s, u"none"_s), u"none"_s);

    // The next start shows none.
    window().runFirstStartCheck();
    EXPECT_EQ(shown.size(), 2);
}

TEST_F(MainWindowBackup, TheWizardCommandFindsTheOpenBanksNewBackup) {
    const QString sdt = games.writeBank(u"ste.sdt"_s, backToBack({10}));
    BankFolder backups;
    backups.writeBank(u"ste.sdt"_s, backToBack({10}));
    open(sdt);
    EXPECT_TRUE(window().state().changes.BankBackupBase.isEmpty());

    whileModal([&](QDialog &dialog) {
        press(dialog, "cmdNext"); // "Yes, I have"
        dialog.findChild<FolderBrowser *>()->moveTo(backups.folder());
        press(dialog, "cmdNext");
        press(dialog, "cmdNext"); // read-only
        press(dialog, "cmdNext"); // Finish
        return false;
    });
    trigger(commands().mnuFileBackup2);
    EXPECT_EQ(SettingsStore().get(u"Options"_s, u"BackupDir2"_s),
              QDir::toNativeSeparators(backups.folder()));
    EXPECT_EQ(window().state().changes.BankBackupBase, backups.path(u"ste"_s));
    EXPECT_TRUE(isReadOnly(backups.path(u"ste.raw"_s)));
}

TEST_F(MainWindowBackup, PlacementIsKeptInTwipsAndForgottenWhenMaximized) {
    window().move(40, 30);
    window().resize(600, 300);
    const QRect frame = window().frameGeometry();
    window().close();
    const SettingsStore store;
    EXPECT_EQ(store.get(u"Window"_s, u"Left"_s), QString::number(frame.left() * 15));
    EXPECT_EQ(store.get(u"Window"_s, u"Width"_s), QString::number(frame.width() * 15));

    MainWindow again(prompter, chooser, program.folder());
    EXPECT_EQ(again.frameGeometry().topLeft(), frame.topLeft());
    EXPECT_EQ(again.frameGeometry().size(), frame.size());
    again.show();
    again.showMaximized();
    again.close();
    again.close(); // the keys already gone: nothing to report
    for (const QString &key : {u"Left"_s, u"Top"_s, u"Width"_s, u"Height"_s})
        EXPECT_EQ(store.get(u"Window"_s, key, u"none"_s), u"none"_s) << qPrintable(key);
    EXPECT_TRUE(prompter.messages.empty());
}

} // namespace
} // namespace sondrel
