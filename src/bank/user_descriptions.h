#pragma once

#include "bank/sound_bank.h"
#include "common/result.h"

#include <QString>

namespace sondrel {

// The folder of the user's own description files.
QString userDescriptionFolder();

// The description file shipped for a bank, and the user's own for it: the shipped file's name in
// the user's folder, so banks that share a shipped file share the user's names too.
struct DescriptionFiles {
    QString shipped;
    QString user;
};
DescriptionFiles descriptionFilesOf(const SoundBank &bank, const QString &programFolder,
                                    const QString &userFolder);

// Puts the user's non-empty lines over the bank's descriptions.
void applyUserDescriptions(SoundBank &bank, const QString &userFile);

// The text as one line of a description file: no line breaks, no blanks at either end.
QString descriptionLine(const QString &text);

// Stores the description of one sound in the user's file, keeping every other line. The file is
// replaced whole or not at all. An empty text gives the sound back its shipped description.
Result saveUserDescription(const QString &userFile, int index, const QString &text);

// Names a sound: stores the text in the user's file and, once it is stored, puts it in the bank
// (the shipped description, or the default, for an empty text).
Result describeSound(SoundBank &bank, const DescriptionFiles &files, int index,
                     const QString &text);

} // namespace sondrel
