/*
 * Builds the wording that the backup wizard and the backup folder dialog show. Texts that name the
 * game are written with "GTA" in them and passed through forGame, which puts the game's own name
 * in its place; folder names and paths are joined on afterwards or kept apart. The functions keep
 * no state: each builds its text anew from the game or path it is given. Two conversions link the
 * wizard's games to the bank kinds, and San Andreas, which has no bank kind here, is handled
 * separately wherever its name or files differ.
 */
#include "backup/backup_texts.h"

#include "common/messages.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The GTA text with the game's own name wherever it names the game.
QString forGame(const QString &name, QString text) {
    // Replaces every "GTA", in capitals only, even inside a longer word, so a text holding
    // "GTADATA" must not come through here. Inserted text is not searched again, so a name that
    // itself contains "GTA" does no harm. The text is taken by value because replace changes it in
    // place.
    return text.replace(u"GTA"_s, name);
}

QString forGame(WizardGame game, const QString &text) {
    // bankGameOf gives None for San Andreas, so its name is written out here instead of being
    // asked of gameName.
    return forGame(game == WizardGame::SanAndreas ? u"San Andreas"_s : gameName(bankGameOf(game)),
                   text);
}

// For display only: on Windows the slashes become backslashes, while the caller's path stays as it
// was.
QString shown(const QString &path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

WizardGame wizardGameOf(GameKind game) {
    // Every kind other than Gta and Gta2 becomes Gta3, None included. The two conversions are
    // therefore not inverses: San Andreas becomes None, and None comes back as Gta3.
    switch (game) {
    case GameKind::Gta:
        return WizardGame::Gta;
    case GameKind::Gta2:
        return WizardGame::Gta2;
    default:
        return WizardGame::Gta3;
    }
}

// Callers must treat San Andreas before using the result as a bank kind, as None names no bank.
GameKind bankGameOf(WizardGame game) {
    switch (game) {
    case WizardGame::Gta:
        return GameKind::Gta;
    case WizardGame::Gta2:
        return GameKind::Gta2;
    case WizardGame::Gta3:
        return GameKind::Gta3;
    case WizardGame::SanAndreas:
        break;
    }
    return GameKind::None;
}

QString paragraphBreak() {
    return lineBreak() + lineBreak();
}

QString backupFolderPrompt(GameKind game) {
    // Takes a GameKind, unlike the wizard's texts, so the name comes straight from gameName.
    return forGame(gameName(game),
                   u"Select the folder which contains the original GTA sound files:"_s);
}

QString driveUnavailableMessage() {
    return u"Drive is unavailable"_s;
}

QString wizardCaption(WizardGame game) {
    return forGame(game, u"GTA Backup Wizard"_s);
}

QString wizardIntroduction(WizardGame game) {
    return forGame(game, u"This Wizard will enable you to use the Restore commands in Sondrel. You "
                         "will be able to restore the original GTA sounds individually or all at "
                         "once."_s);
}

QString wizardQuestion(WizardGame game) {
    return forGame(game, u"Have you already made backups of the original GTA sound files?"_s);
}

QString wizardAudioFolderWarning(WizardGame game) {
    // Shown as a yes/no question, so the second paragraph speaks of clicking No;
    // wizardNoBackupsMessage gives the same advice with OK. Change the two together.
    return forGame(game, u"This folder appears to be the one which contains the sound files "
                         "actually used by GTA. The backup folder must be different from the GTA "
                         "audio folder. Are you sure this is the folder which contains your "
                         "backups?"_s) +
           paragraphBreak() +
           u"To have this Wizard backup the files for you, click No now, then click Back, and "
           "answer 'No' to the question."_s;
}

QString wizardBackupsPrompt() {
    return u"Select the folder in which these backups are stored."_s;
}

QString wizardFoundFiles(WizardGame game) {
    // San Andreas is recognised by its folder layout and not by SDT and RAW pairs, so the sentence
    // before the list of names differs.
    if (game == WizardGame::SanAndreas)
        return u"The paks and the three .dat files of a San Andreas audio folder were found:"_s;
    return u"SDT and RAW files were found for the following:"_s;
}

QString wizardReadOnlyQuestion() {
    return u"These backups can be made read-only to prevent them from being modified. Do you want "
           "to make them read-only?"_s;
}

QString wizardGameFolderIntroduction(WizardGame game) {
    // Kept out of forGame, which would turn the "GTA" of "GTADATA" into the game's name. Gta3 and
    // San Andreas share the last choice.
    const QString inside = game == WizardGame::Gta    ? u"GTADATA\\AUDIO"_s
                           : game == WizardGame::Gta2 ? u"DATA\\AUDIO"_s
                                                      : u"AUDIO"_s;
    // The sentence is passed through forGame in two halves, with the folder joined between them
    // unchanged.
    return forGame(game, u"This Wizard will now backup the original GTA sound files. To do this, "
                         "you need to specify the folder in which they are stored. They will be "
                         "inside "_s) +
           inside + forGame(game, u" in your GTA folder."_s);
}

QString wizardGameFolderPrompt(WizardGame game) {
    return forGame(game, u"Select the folder in which the original, unmodified GTA sound files are "
                         "stored."_s);
}

QString wizardDestinationPrompt() {
    return u"Enter a folder to backup these files to. If you don't know where to backup to, just "
           "accept the default below and click Next."_s;
}

QString wizardNothingFoundMessage(WizardGame game) {
    // Holds "GTADATA" for the first game, so it too is added after the replacement.
    const QString select = game == WizardGame::Gta ? u"the AUDIO folder inside the GTADATA folder"_s
                           : game == WizardGame::Gta2 ? u"the AUDIO folder inside the DATA folder"_s
                                                      : u"the AUDIO folder"_s;
    return forGame(game, u"The GTA sound files were not found in this folder. Make sure you "
                         "select "_s) +
           select + u'.';
}

QString wizardNoBackupsMessage(WizardGame game) {
    // The advice follows what the scan looks for: the CONFIG and SFX folders for San Andreas,
    // matching file pairs for the others.
    const QString made =
        game == WizardGame::SanAndreas
            ? u"Make sure you have chosen the backup itself, which holds the CONFIG and the SFX "
              "folders as the audio folder does."_s
            : u"Make sure you have backed up both the SDT and the RAW files, and that they have "
              "not been renamed."_s;
    return u"No backups were found in this folder. "_s + made + paragraphBreak() +
           u"To have this Wizard backup the files for you, click OK now, then click Back, and "
           "answer 'No' to the question."_s;
}

QString wizardSameFolderMessage(WizardGame game) {
    return forGame(game, u"The backup folder must be different to your GTA audio folder. If you "
                         "accept the default and click Next, the folder will automatically be "
                         "created for you."_s);
}

QString wizardNestedFolderMessage() {
    // Goes with the wizard's destination check: QDir::mkdir creates a single level, so the parent
    // must exist already.
    return u"Cannot create more than one folder at once. Please create this folder yourself or "
           "accept the default."_s;
}

QString wizardBackedUpSentence(WizardGame game) {
    // The space at the end is needed: the finished page joins wizardClosingSentence directly to
    // this text.
    return forGame(game, u"The GTA sound files have been backed up and made read-only. "_s);
}

QString wizardClosingSentence(WizardGame game) {
    return forGame(game, u"The Restore and Restore All commands can now be used to restore the "
                         "original GTA sounds."_s);
}

QString wizardCancelMessage(WizardGame game) {
    // The entry is named by the same replacement as in wizardCaption, so both give the same words
    // for a game.
    return forGame(game, u"You can complete this Wizard later by selecting GTA Backup Wizard from "
                         "the File menu."_s);
}

QString cannotMakeReadOnlyMessage(const QString &path) {
    return u"Cannot make '"_s + shown(path) + u"' read-only."_s;
}

QString replaceBackupFileQuestion(const QString &path) {
    return u"The file '"_s + shown(path) + u"' already exists. Do you want to replace it?"_s;
}

QString backupFileReadOnlyMessage(const QString &path) {
    return u"The file '"_s + shown(path) + u"' is read-only."_s;
}

QString cannotCreateFileMessage(const QString &path) {
    return u"Cannot create the file '"_s + shown(path) + u"'."_s;
}

} // namespace sondrel
