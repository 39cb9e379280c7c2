#pragma once

#include "bank/sound_bank.h"
#include "common/result.h"

#include <QString>

#include <vector>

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
// The user's file alone, without looking for the shipped one.
QString userDescriptionFileOf(const SoundBank &bank, const QString &userFolder);

// Puts the user's non-empty lines over the bank's descriptions.
void applyUserDescriptions(SoundBank &bank, const QString &userFile);

// The text as one line of a description file: no line breaks, no blanks at either end.
QString descriptionLine(const QString &text);

// A new description for one sound; an empty text gives the sound back its shipped description.
struct Naming {
    int index = 0;
    QString text;
};

// Stores the descriptions in the user's file, keeping every other line. Writers take turns
// through a lock beside the file, so names stored at once are all kept; the file is replaced
// whole or not at all.
Result saveUserDescriptions(const QString &userFile, const std::vector<Naming> &names);

// Names sounds: stores the texts in the user's file and, once they are stored, puts them in the
// bank (the shipped description, or the default, for an empty text).
Result describeSounds(SoundBank &bank, const DescriptionFiles &files,
                      const std::vector<Naming> &names);
Result describeSound(SoundBank &bank, const DescriptionFiles &files, int index,
                     const QString &text);

} // namespace sondrel
