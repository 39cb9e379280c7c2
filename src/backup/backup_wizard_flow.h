#pragma once

#include "backup/bank_pairs.h"
#include "bank/game_rules.h"
#include "common/prompter.h"
#include "settings/settings_store.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace sondrel {

// The backup wizard's pages, its answers and its transitions, apart from any window.
class BackupWizardFlow {
public:
    enum Page { Question, BackupsFolder, ReadOnlyChoice, GameFolder, Destination, Finished };

    BackupWizardFlow(GameKind game, SettingsStore &settings, Prompter &prompter);

    GameKind game() const { return WizardGame; }
    Page page() const { return WizardPage; }
    QString message() const;
    QString FoundList() const;
    const QStringList &foundNames() const { return FoundNames; }

    bool HaveBackups = true;
    bool MakeReadOnly = true;
    // The file steps of the copies; tests make them fail.
    FileOps fileOps;

    // Where the folder list goes when the backups page is shown; empty: it stays.
    QString storedBackupFolder() const;
    // The destination proposed for copies of the banks in this folder.
    static QString defaultDestination(const QString &folder);

    // What Next leads to: the page to show, or nothing when the wizard stays on its page as it
    // is; and what the user is to be told first.
    struct Step {
        std::optional<Page> page;
        Notes notes;
    };

    // Next with the folder on the path line and the destination typed.
    Step next(const QString &folder, const QString &destination, const CopyProgress &progress = {});
    Page back();
    // Stores the backup folder and closes.
    void finish(const QString &folder, const QString &destination);
    // Closes; the note says how to come back when the wizard was run on the game's first start.
    Notes cancel();

private:
    Step nextFromBackupsFolder(const QString &folder);
    Step nextFromDestination(const QString &folder, const QString &destination,
                             const CopyProgress &progress);
    void close();

    const GameKind WizardGame;
    SettingsStore &settings;
    Prompter &prompter;
    Page WizardPage = Question;
    QStringList FoundNames;
};

} // namespace sondrel
