#pragma once

#include "bank/game_rules.h"

#include <QString>

// The texts of the backup wizard and the backup folder dialog; game is GTA, GTA2 or GTA3.
namespace sondrel {

// Two line breaks, between the paragraphs of a message.
QString paragraphBreak();

QString backupFolderPrompt(GameKind game);
QString driveUnavailableMessage();

QString wizardCaption(GameKind game);
QString wizardIntroduction(GameKind game);
QString wizardQuestion(GameKind game);
QString wizardAudioFolderWarning(GameKind game);
QString wizardBackupsPrompt();
QString wizardFoundPairs();
QString wizardReadOnlyQuestion();
QString wizardGameFolderIntroduction(GameKind game);
QString wizardGameFolderPrompt(GameKind game);
QString wizardDestinationPrompt();
QString wizardNothingFoundMessage(GameKind game);
QString wizardNoBackupsMessage();
QString wizardSameFolderMessage(GameKind game);
QString wizardNestedFolderMessage();
QString wizardBackedUpSentence(GameKind game);
QString wizardClosingSentence(GameKind game);
QString wizardCancelMessage(GameKind game);

QString cannotMakeReadOnlyMessage(const QString &path);
QString replaceBackupFileQuestion(const QString &path);
QString backupFileReadOnlyMessage(const QString &path);
QString cannotCreateFileMessage(const QString &path);

} // namespace sondrel
