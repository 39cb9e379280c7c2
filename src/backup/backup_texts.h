#pragma once

#include "bank/game_rules.h"

#include <QString>

// The texts of the backup wizard and the backup folder dialog; game is GTA, GTA2 or GTA3.
namespace sondrel {

QString GameName(GameKind game);
// Two line breaks, between the paragraphs of a message.
QString ParagraphBreak();

QString BackupFolderPrompt(GameKind game);
QString DriveUnavailableMessage();
QString MissingBackupsMessage();

QString WizardCaption(GameKind game);
QString WizardIntroduction(GameKind game);
QString WizardQuestion(GameKind game);
QString WizardAudioFolderWarning(GameKind game);
QString WizardBackupsPrompt();
QString WizardFoundPairs();
QString WizardReadOnlyQuestion();
QString WizardGameFolderIntroduction(GameKind game);
QString WizardGameFolderPrompt(GameKind game);
QString WizardDestinationPrompt();
QString WizardNothingFoundMessage(GameKind game);
QString WizardNoBackupsMessage();
QString WizardSameFolderMessage(GameKind game);
QString WizardNestedFolderMessage();
QString WizardBackedUpSentence(GameKind game);
QString WizardClosingSentence(GameKind game);
QString WizardCancelMessage(GameKind game);

QString CannotMakeReadOnlyMessage(const QString &path);
QString ReplaceBackupFileQuestion(const QString &path);
QString BackupFileReadOnlyMessage(const QString &path);
QString CannotCreateFileMessage(const QString &path);

} // namespace sondrel
