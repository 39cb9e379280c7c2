#pragma once

#include "bank/game_rules.h"

#include <QString>

// The texts of the backup wizard and the backup folder dialog.
namespace sondrel {

// Whose sounds a wizard backs up: one of the games' banks, or San Andreas's audio folder.
enum class WizardGame { Gta, Gta2, Gta3, SanAndreas };

WizardGame wizardGameOf(GameKind game);
// The game of the banks; None for San Andreas.
GameKind bankGameOf(WizardGame game);

// Two line breaks, between the paragraphs of a message.
QString paragraphBreak();

QString backupFolderPrompt(GameKind game);
QString driveUnavailableMessage();

QString wizardCaption(WizardGame game);
QString wizardIntroduction(WizardGame game);
QString wizardQuestion(WizardGame game);
QString wizardAudioFolderWarning(WizardGame game);
QString wizardBackupsPrompt();
QString wizardFoundFiles(WizardGame game);
QString wizardReadOnlyQuestion();
QString wizardGameFolderIntroduction(WizardGame game);
QString wizardGameFolderPrompt(WizardGame game);
QString wizardDestinationPrompt();
QString wizardNothingFoundMessage(WizardGame game);
QString wizardNoBackupsMessage(WizardGame game);
QString wizardSameFolderMessage(WizardGame game);
QString wizardNestedFolderMessage();
QString wizardBackedUpSentence(WizardGame game);
QString wizardClosingSentence(WizardGame game);
QString wizardCancelMessage(WizardGame game);

QString cannotMakeReadOnlyMessage(const QString &path);
QString replaceBackupFileQuestion(const QString &path);
QString backupFileReadOnlyMessage(const QString &path);
QString cannotCreateFileMessage(const QString &path);

} // namespace sondrel
