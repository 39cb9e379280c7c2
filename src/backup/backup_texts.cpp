/*
 * Holds the wording of the backup wizard and of the messages about backup files. Texts that name
 * the game are written with "GTA" and pass through forGame, which puts in the name of the chosen
 * game; texts with a path pass it through shown. The functions keep no state and show nothing
 * themselves, so the caller must offer the buttons that a text mentions.
 */
#include "backup/backup_texts.h"

#include "common/messages.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The GTA text with the game's own name wherever it names the game.
QString forGame(GameKind game, QString text) {
    // Replaces each "GTA" in the text, even inside a longer word, so folder names such as GTADATA
    // must be joined on after this call. text is a copy, so changing it in place does not affect
    // the caller.
    return text.replace(u"GTA"_s, gameName(game));
}

// Qt paths use forward slashes; on Windows this gives the backslashes users expect.
QString shown(const QString &path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

// The first break ends the line and the second leaves an empty one between the paragraphs.
QString paragraphBreak() {
    return lineBreak() + lineBreak();
}

QString backupFolderPrompt(GameKind game) {
    return forGame(game, u"Select the folder which contains the original GTA sound files:"_s);
}

QString driveUnavailableMessage() {
    return u"Drive is unavailable"_s;
}

// wizardCancelMessage names the menu command with the same words, so a change here belongs there
// as well.
QString wizardCaption(GameKind game) {
    return forGame(game, u"GTA Backup Wizard"_s);
}

QString wizardIntroduction(GameKind game) {
    // The compiler joins neighbouring literals without adding anything, so each piece needs its
    // own trailing space.
    return forGame(game, u"This Wizard will enable you to use the Restore commands in Sondrel. You "
                         "will be able to restore the original GTA sounds individually or all at "
                         "once."_s);
}

// The "No" that two of the warnings below tell the user to answer is the answer to this question,
// so its sense must not be turned round.
QString wizardQuestion(GameKind game) {
    return forGame(game, u"Have you already made backups of the original GTA sound files?"_s);
}

// Asks for a Yes or No: the second paragraph tells the user to click No. That paragraph does not
// name the game and so stays outside forGame.
QString wizardAudioFolderWarning(GameKind game) {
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

QString wizardFoundPairs() {
    return u"SDT and RAW files were found for the following:"_s;
}

QString wizardReadOnlyQuestion() {
    return u"These backups can be made read-only to prevent them from being modified. Do you want "
           "to make them read-only?"_s;
}

QString wizardGameFolderIntroduction(GameKind game) {
    // The folder depends on the game, and kinds other than Gta and Gta2 get plain AUDIO. It is
    // kept apart from the sentence so that forGame does not touch the "GTA" in GTADATA.
    const QString inside = game == GameKind::Gta    ? u"GTADATA\\AUDIO"_s
                           : game == GameKind::Gta2 ? u"DATA\\AUDIO"_s
                                                    : u"AUDIO"_s;
    // This part ends in a space because the folder is joined directly to it; the game's name at
    // the end comes straight from gameName.
    return forGame(game, u"This Wizard will now backup the original GTA sound files. To do this, "
                         "you need to specify the folder in which they are stored. They will be "
                         "inside "_s) +
           inside + u" in your "_s + gameName(game) + u" folder."_s;
}

QString wizardGameFolderPrompt(GameKind game) {
    return forGame(game, u"Select the folder in which the original, unmodified GTA sound files are "
                         "stored."_s);
}

// Mentions a default folder and the Next button, so the page must fill in a folder beforehand.
QString wizardDestinationPrompt() {
    return u"Enter a folder to backup these files to. If you don't know where to backup to, just "
           "accept the default below and click Next."_s;
}

QString wizardNothingFoundMessage(GameKind game) {
    // Makes the same choice as wizardGameFolderIntroduction but in words, so a change of folder
    // has to be made in both. It too is added after forGame has run.
    const QString select = game == GameKind::Gta ? u"the AUDIO folder inside the GTADATA folder"_s
                           : game == GameKind::Gta2 ? u"the AUDIO folder inside the DATA folder"_s
                                                    : u"the AUDIO folder"_s;
    return forGame(game, u"The GTA sound files were not found in this folder. Make sure you "
                         "select "_s) +
           select + u'.';
}

// Tells the user to click OK, unlike wizardAudioFolderWarning, which needs a No button.
QString wizardNoBackupsMessage() {
    return u"No backups were found in this folder. Make sure you have backed up both the SDT and "
           "the RAW files, and that they have not been renamed."_s +
           paragraphBreak() +
           u"To have this Wizard backup the files for you, click OK now, then click Back, and "
           "answer 'No' to the question."_s;
}

// Promises that the default folder will be created, which the code that handles Next has to keep.
QString wizardSameFolderMessage(GameKind game) {
    return forGame(game, u"The backup folder must be different to your GTA audio folder. If you "
                         "accept the default and click Next, the folder will automatically be "
                         "created for you."_s);
}

QString wizardNestedFolderMessage() {
    return u"Cannot create more than one folder at once. Please create this folder yourself or "
           "accept the default."_s;
}

// Ends in a space so that another sentence can follow directly; it also states that the files are
// read-only, so it fits only once that has been done.
QString wizardBackedUpSentence(GameKind game) {
    return forGame(game, u"The GTA sound files have been backed up and made read-only. "_s);
}

QString wizardClosingSentence(GameKind game) {
    return forGame(game, u"The Restore and Restore All commands can now be used to restore the "
                         "original GTA sounds."_s);
}

// Both mentions of "GTA" here are replaced, so the command is named as wizardCaption gives it.
QString wizardCancelMessage(GameKind game) {
    return forGame(game, u"You can complete this Wizard later by selecting GTA Backup Wizard from "
                         "the File menu."_s);
}

QString cannotMakeReadOnlyMessage(const QString &path) {
    return u"Cannot make '"_s + shown(path) + u"' read-only."_s;
}

// Needs a Yes or No answer, whereas the two messages after it only report a problem.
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
