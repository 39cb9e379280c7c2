#pragma once

#include "backup/backup_texts.h"
#include "backup/bank_pairs.h"
#include "bank/san_andreas/sa_folder.h"
#include "common/prompter.h"
#include "settings/settings_store.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace sondrel {

// The backup wizard's pages, its answers and its transitions, apart from any window. A game's
// wizard finds and copies its bank pairs; San Andreas's finds an audio folder, or its backup laid
// out as one, and copies it whole.
class BackupWizardFlow {
public:
    enum Page { Question, BackupsFolder, ReadOnlyChoice, GameFolder, Destination, Finished };

    BackupWizardFlow(WizardGame game, SettingsStore &settings, Prompter &prompter);

    WizardGame game() const { return Game; }
    Page page() const { return WizardPage; }
    QString message() const;
    QString FoundList() const;
    const QStringList &foundNames() const { return FoundNames; }
    // Of a game's banks, those the last step copied or made read-only, both files of each.
    const QStringList &doneNames() const { return DoneNames; }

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
    // The names of what the folder holds for the game, the folder read when it is San Andreas's;
    // a note when there is nothing.
    Step scan(const QString &folder, Page found, const QString &nothingFound);
    Step nextFromBackupsFolder(const QString &folder);
    Step nextFromDestination(const QString &folder, const QString &destination,
                             const CopyProgress &progress);
    const settings::Key &backupKey() const;
    void close();

    const WizardGame Game;
    SettingsStore &settings;
    Prompter &prompter;
    Page WizardPage = Question;
    QStringList FoundNames;
    QStringList DoneNames;
    // San Andreas's folder as the last scan read it.
    std::optional<SaFolder> foundFolder;
};

} // namespace sondrel
