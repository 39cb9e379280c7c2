/*
 * Moves a wizard through its pages without a window: next() and back() change WizardPage, and
 * message() gives the text for the page it stands on. HaveBackups splits the way after the first
 * page: one branch takes a folder of existing backups and can make them read-only, the other takes
 * a game folder and copies its banks to a destination. Each branch scans its folder into
 * FoundNames before moving to the page that lists the names, and both meet at Finished. finish()
 * and cancel() both store "0" as the run-wizard setting through close().
 */
#include "backup/backup_wizard_flow.h"

#include "backup/backup_texts.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The end of the game's own audio folder, which must not hold the backups.
QString audioFolderEnding(GameKind game) {
    // The endings are in lower case because nextFromBackupsFolder() lowers the path before
    // comparing it with them.
    switch (game) {
    case GameKind::Gta:
        return u"/gtadata/audio"_s;
    case GameKind::Gta2:
        return u"/data/audio"_s;
    default:
        return u"/audio"_s;
    }
}

QString withSeparator(const QString &folder) {
    const QString inner = QDir::fromNativeSeparators(folder);
    return inner.endsWith(u'/') ? inner : inner + u'/';
}

// Whether two folders are one, by their text or by where they lead.
bool sameFolder(const QString &a, const QString &b) {
    if (withSeparator(a) == withSeparator(b))
        return true;
    // canonicalFilePath() follows links but is empty for a path that does not exist. Without the
    // test for empty, two different missing folders would count as the same one.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

} // namespace

// Both references are kept, so the settings and the prompter must outlive the wizard.
BackupWizardFlow::BackupWizardFlow(GameKind game, SettingsStore &settings, Prompter &prompter)
    : WizardGame(game), settings(settings), prompter(prompter) {}

QString BackupWizardFlow::FoundList() const {
    return FoundNames.join(u", "_s);
}

QString BackupWizardFlow::message() const {
    const QString paragraph = paragraphBreak();
    switch (WizardPage) {
    case Question:
        return wizardIntroduction(WizardGame) + paragraph + wizardQuestion(WizardGame);
    case BackupsFolder:
        return wizardBackupsPrompt();
    case ReadOnlyChoice:
        return wizardFoundPairs() + paragraph + FoundList() + paragraph + wizardReadOnlyQuestion();
    case GameFolder:
        return wizardGameFolderIntroduction(WizardGame) + paragraph +
               wizardGameFolderPrompt(WizardGame);
    case Destination:
        return wizardFoundPairs() + paragraph + FoundList() + paragraph + wizardDestinationPrompt();
    case Finished:
        // With existing backups nothing was copied, so the sentence about the copies is left out.
        return (HaveBackups ? QString() : wizardBackedUpSentence(WizardGame)) +
               wizardClosingSentence(WizardGame);
    }
    return {};
}

QString BackupWizardFlow::storedBackupFolder() const {
    return settings.get(settings::backupDirOf(WizardGame));
}

QString BackupWizardFlow::defaultDestination(const QString &folder) {
    return QDir::toNativeSeparators(withSeparator(folder) + u"Backup"_s);
}

// The folder is passed in anew on each call and is not remembered. ReadOnlyChoice and Destination
// combine it with the FoundNames of an earlier scan, so the caller must still pass the folder that
// was scanned.
BackupWizardFlow::Step BackupWizardFlow::next(const QString &folder, const QString &destination,
                                              const CopyProgress &progress) {
    switch (WizardPage) {
    case Question:
        WizardPage = HaveBackups ? BackupsFolder : GameFolder;
        return {WizardPage, {}};
    case BackupsFolder:
        return nextFromBackupsFolder(folder);
    case ReadOnlyChoice: {
        Notes notes = MakeReadOnly ? MakeBackupsReadOnly(folder, FoundNames) : Notes();
        // Files that could not be made read-only do not hold the wizard back: they are told in the
        // notes and the last page follows.
        return {WizardPage = Finished, std::move(notes)};
    }
    case GameFolder:
        FoundNames = ScanBankPairs(folder);
        if (FoundNames.isEmpty())
            return {std::nullopt,
                    {{MessageIcon::Exclamation, wizardNothingFoundMessage(WizardGame)}}};
        return {WizardPage = Destination, {}};
    case Destination:
        return nextFromDestination(folder, destination, progress);
    case Finished:
        break;
    }
    return {};
}

BackupWizardFlow::Step BackupWizardFlow::nextFromBackupsFolder(const QString &folder) {
    // The question is asked only when the path has the ending, and any answer but Yes stays on the
    // page before a scan is made. On Windows "C:\GTA\GTADATA\Audio" is compared as
    // "c:/gta/gtadata/audio".
    if (QDir::fromNativeSeparators(folder).toLower().endsWith(audioFolderEnding(WizardGame)) &&
        prompter.question(MessageIcon::Question, wizardAudioFolderWarning(WizardGame),
                          QuestionButtons::YesNo, Answer::No) != Answer::Yes)
        return {};
    FoundNames = ScanBankPairs(folder);
    if (FoundNames.isEmpty())
        return {std::nullopt, {{MessageIcon::Exclamation, wizardNoBackupsMessage()}}};
    return {WizardPage = ReadOnlyChoice, {}};
}

BackupWizardFlow::Step BackupWizardFlow::nextFromDestination(const QString &folder,
                                                             const QString &destination,
                                                             const CopyProgress &progress) {
    const QString source = withSeparator(folder);
    const QString target = withSeparator(destination);
    if (sameFolder(source, target))
        return {Destination, {{MessageIcon::Exclamation, wizardSameFolderMessage(WizardGame)}}};
    // cleanPath() drops the trailing separator, so that dir() is the parent: "D:/Games/Backup/"
    // becomes "D:/Games/Backup" with the parent "D:/Games". The parent must exist, since mkdir()
    // below creates one level only.
    const QFileInfo targetInfo(QDir::cleanPath(target));
    if (!targetInfo.exists() && !targetInfo.dir().exists())
        return {Destination, {{MessageIcon::Exclamation, wizardNestedFolderMessage()}}};
    // An existing folder of that name is fine; other failures show up as the copies fail.
    QDir().mkdir(targetInfo.absoluteFilePath());
    Notes notes = CopyBankPairs(source, target, FoundNames, prompter, fileOps, progress);
    return {WizardPage = Finished, std::move(notes)};
}

// The first and the last page have no way back, so they return themselves. FoundNames is kept
// until the next scan replaces it.
BackupWizardFlow::Page BackupWizardFlow::back() {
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
    // What is stored is the folder that now holds the backups: the one chosen, or the one copied
    // to.
    settings.save(settings::backupDirOf(WizardGame), HaveBackups ? folder : destination);
    close();
}

Notes BackupWizardFlow::cancel() {
    Notes notes;
    // The setting has to be read before close() overwrites it with "0", or the note would never be
    // given.
    if (settings.getNumber(settings::runWizardOf(WizardGame)) == 1)
        notes.push_back({MessageIcon::Information, wizardCancelMessage(WizardGame)});
    close();
    return notes;
}

void BackupWizardFlow::close() {
    settings.save(settings::runWizardOf(WizardGame), u"0"_s);
}

} // namespace sondrel
