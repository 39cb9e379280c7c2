/*
 * Runs the backup wizard as a chain of pages, apart from any window: message gives the current
 * page's text, next does the page's work, and back returns to the page before. One path uses
 * backups that exist already, the other copies the game's files. On both, scan fills FoundNames,
 * and for San Andreas also foundFolder, and the following page works from them. A Step carries the
 * page to show and the notes to display; when work is refused, WizardPage stays as it was. finish
 * and cancel end the wizard and write its settings.
 */
#include "backup/backup_wizard_flow.h"

#include "backup/sa_backup.h"
#include "store/sa_open.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The end of the game's own audio folder, which must not hold the backups.
QString audioFolderEnding(WizardGame game) {
    // In lower case with forward slashes, as nextFromBackupsFolder converts the folder before
    // comparing. The leading slash makes the match begin at a whole folder name: "/myaudio" does
    // not end in "/audio".
    switch (game) {
    case WizardGame::Gta:
        return u"/gtadata/audio"_s;
    case WizardGame::Gta2:
        return u"/data/audio"_s;
    default:
        return u"/audio"_s;
    }
}

// Gives both spellings of a folder one form: on Windows "D:\Old" and "D:/Old/" both become
// "D:/Old/". File names can then be appended directly.
QString withSeparator(const QString &folder) {
    const QString inner = QDir::fromNativeSeparators(folder);
    return inner.endsWith(u'/') ? inner : inner + u'/';
}

// Whether two folders are one, by their text or by where they lead.
bool sameFolder(const QString &a, const QString &b) {
    // The text is enough when it matches, even for folders that do not exist yet.
    if (withSeparator(a) == withSeparator(b))
        return true;
    // Resolves links and relative parts, but is empty for a path that does not exist. Without the
    // isEmpty test, two different missing folders would count as one.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

} // namespace

BackupWizardFlow::BackupWizardFlow(WizardGame game, SettingsStore &settings, Prompter &prompter)
    : Game(game), settings(settings), prompter(prompter) {}

QString BackupWizardFlow::FoundList() const {
    return FoundNames.join(u", "_s);
}

QString BackupWizardFlow::message() const {
    const QString paragraph = paragraphBreak();
    switch (WizardPage) {
    case Question:
        return wizardIntroduction(Game) + paragraph + wizardQuestion(Game);
    case BackupsFolder:
        return wizardBackupsPrompt();
    case ReadOnlyChoice:
        return wizardFoundFiles(Game) + paragraph + FoundList() + paragraph +
               wizardReadOnlyQuestion();
    case GameFolder:
        return wizardGameFolderIntroduction(Game) + paragraph + wizardGameFolderPrompt(Game);
    case Destination:
        return wizardFoundFiles(Game) + paragraph + FoundList() + paragraph +
               wizardDestinationPrompt();
    case Finished:
        // With HaveBackups set, nothing was copied in this run, so the sentence about copying is
        // left out.
        return (HaveBackups ? QString() : wizardBackedUpSentence(Game)) +
               wizardClosingSentence(Game);
    }
    return {};
}

QString BackupWizardFlow::storedBackupFolder() const {
    // Reads the same key that finish writes, so the folder of the last completed run comes back.
    return settings.get(backupKey());
}

QString BackupWizardFlow::defaultDestination(const QString &folder) {
    // On Windows, "D:\Old" gives "D:\Old\Backup": one level below the folder, which mkdir can
    // create in one go.
    return QDir::toNativeSeparators(withSeparator(folder) + u"Backup"_s);
}

BackupWizardFlow::Step BackupWizardFlow::next(const QString &folder, const QString &destination,
                                              const CopyProgress &progress) {
    switch (WizardPage) {
    case Question:
        WizardPage = HaveBackups ? BackupsFolder : GameFolder;
        return {WizardPage, {}};
    case BackupsFolder:
        return nextFromBackupsFolder(folder);
    case ReadOnlyChoice: {
        DoneNames.clear();
        Notes notes;
        // foundFolder is set only by a San Andreas scan, so it decides which kind of backup is
        // treated. For banks, folder must still be the one scanned, because FoundNames holds its
        // names.
        if (MakeReadOnly && foundFolder) {
            notes = makeSaBackupReadOnly(*foundFolder);
        } else if (MakeReadOnly) {
            PairsDone done = MakeBackupsReadOnly(folder, FoundNames);
            DoneNames = std::move(done.names);
            notes = std::move(done.notes);
        }
        // The page moves on whether or not files were made read-only; whatever was noted on the
        // way travels with the step.
        return {WizardPage = Finished, std::move(notes)};
    }
    case GameFolder:
        return scan(folder, Destination, wizardNothingFoundMessage(Game));
    case Destination:
        DoneNames.clear();
        return nextFromDestination(folder, destination, progress);
    case Finished:
        break;
    }
    return {};
}

BackupWizardFlow::Step BackupWizardFlow::scan(const QString &folder, Page found,
                                              const QString &nothingFound) {
    // Cleared first, so that a scan that fails leaves nothing of an earlier folder for the later
    // pages to act on.
    foundFolder.reset();
    FoundNames.clear();
    if (Game != WizardGame::SanAndreas) {
        FoundNames = ScanBankPairs(folder);
    } else if (saAudioFolderOf(folder)) {
        // A folder of the game's layout that does not fit it says what is wrong.
        ResultOf<SaFolder> read = openSaFolder(folder);
        // Gives the reader's own message in place of nothingFound, and no page, so the wizard
        // stays where it is. A folder without the game's layout never gets here and ends at the
        // empty-list test below.
        if (!read)
            return {std::nullopt, {{read.failure().icon, read.failure().message}}};
        // The names must be taken before the next line moves the folder out of read.
        FoundNames = saFolderFileNames(*read);
        foundFolder = std::move(*read);
    }
    if (FoundNames.isEmpty())
        return {std::nullopt, {{MessageIcon::Exclamation, nothingFound}}};
    return {WizardPage = found, {}};
}

BackupWizardFlow::Step BackupWizardFlow::nextFromBackupsFolder(const QString &folder) {
    // The question is asked only when the folder ends like the game's audio folder. Any answer but
    // Yes gives an empty step: the page stays and nothing is scanned.
    if (QDir::fromNativeSeparators(folder).toLower().endsWith(audioFolderEnding(Game)) &&
        prompter.question(MessageIcon::Question, wizardAudioFolderWarning(Game),
                          QuestionButtons::YesNo, Answer::No) != Answer::Yes)
        return {};
    return scan(folder, ReadOnlyChoice, wizardNoBackupsMessage(Game));
}

BackupWizardFlow::Step BackupWizardFlow::nextFromDestination(const QString &folder,
                                                             const QString &destination,
                                                             const CopyProgress &progress) {
    const QString source = withSeparator(folder);
    const QString target = withSeparator(destination);
    // Checked before anything is created or copied, so that the originals are never their own
    // backup's target.
    if (sameFolder(source, target))
        return {Destination, {{MessageIcon::Exclamation, wizardSameFolderMessage(Game)}}};
    // cleanPath drops the final slash. With it, dir() would give the target itself and not its
    // parent. For "D:/Old/Backup", a missing "D:/Old" is refused here; if only "Backup" is
    // missing, mkdir creates it.
    const QFileInfo targetInfo(QDir::cleanPath(target));
    if (!targetInfo.exists() && !targetInfo.dir().exists())
        return {Destination, {{MessageIcon::Exclamation, wizardNestedFolderMessage()}}};
    // An existing folder of that name is fine; other failures show up as the copies fail.
    QDir().mkdir(targetInfo.absoluteFilePath());
    // FoundNames comes from the scan of the page before, so folder must be unchanged since then.
    // San Andreas uses the scanned foundFolder instead.
    if (!foundFolder) {
        PairsDone done = CopyBankPairs(source, target, FoundNames, prompter, fileOps, progress);
        DoneNames = std::move(done.names);
        return {WizardPage = Finished, std::move(done.notes)};
    }
    // San Andreas's folder is copied whole or not at all: a failure stays on the page.
    Notes notes;
    const ResultOf<QStringList> copied =
        backupSaFolder(*foundFolder, target, prompter, fileOps, notes, progress);
    if (!copied) {
        // A failure not meant to be shown gives an empty step, so the page stays without a
        // message.
        if (!copied.failure().shown())
            return {};
        return {std::nullopt, {{copied.failure().icon, copied.failure().message}}};
    }
    return {WizardPage = Finished, std::move(notes)};
}

BackupWizardFlow::Page BackupWizardFlow::back() {
    // Undoes the steps of next along either path. Question has no page before it, and Finished
    // cannot be left backwards, as its work is done.
    switch (WizardPage) {
    case BackupsFolder:
    case GameFolder:
        return WizardPage = Question;
    case ReadOnlyChoice:
        return WizardPage = BackupsFolder;
    case Destination:
        return WizardPage = GameFolder;
    default:
        return WizardPage;
    }
}

void BackupWizardFlow::finish(const QString &folder, const QString &destination) {
    // Remembers where the backups are: the chosen folder if they existed already, otherwise the
    // place they were copied to.
    settings.save(backupKey(), HaveBackups ? folder : destination);
    close();
}

Notes BackupWizardFlow::cancel() {
    // The setting must be read before close, which writes 0 to it; afterwards the message would
    // never appear.
    Notes notes;
    // San Andreas's wizard is never shown at the first start.
    if (Game != WizardGame::SanAndreas &&
        settings.getNumber(settings::runWizardOf(bankGameOf(Game))) == 1)
        notes.push_back({MessageIcon::Information, wizardCancelMessage(Game)});
    close();
    return notes;
}

const settings::Key &BackupWizardFlow::backupKey() const {
    // San Andreas has a key of its own because bankGameOf gives None for it.
    return Game == WizardGame::SanAndreas ? settings::BackupDirSA
                                          : settings::backupDirOf(bankGameOf(Game));
}

void BackupWizardFlow::close() {
    // Both finish and cancel end here, so a cancelled wizard clears the game's run setting as
    // well.
    if (Game != WizardGame::SanAndreas)
        settings.save(settings::runWizardOf(bankGameOf(Game)), u"0"_s);
}

} // namespace sondrel
