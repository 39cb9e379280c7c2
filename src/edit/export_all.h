#pragma once

#include "bank/sound_bank.h"
#include "common/progress.h"
#include "common/prompter.h"
#include "common/result.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace sondrel {

// The name Export All gives a sound's file: its number from 1, padded so names sort by it, and its
// cleaned description ("0001 Door open.wav"); a sound with no description of its own goes by its
// number alone.
QString exportFileName(const SoundBank &bank, int index);

// The files of an export of these sounds into folder that are there already (WAV files and the
// manifest).
QStringList existingExportFiles(const SoundBank &bank, const std::vector<int> &indexes,
                                const QString &folder);

// Writes the sounds (indexes in ascending order) into folder, made when missing, as WAV files,
// then the manifest with their rows only. Asks once before replacing files that are there. A
// failure stops the export with its message: the files written before stay, and no file is left
// half-written. Returns the number of sounds written. With loopChunks each sound's loop goes into
// its file too.
ResultOf<int> exportSounds(const SoundBank &bank, const std::vector<int> &indexes,
                           Prompter &prompter, const QString &folder, Progress &progress,
                           bool loopChunks = false);

// Every sound of the open bank, as exportSounds writes them.
ResultOf<int> exportAll(const SoundBank &bank, Prompter &prompter, const QString &folder,
                        Progress &progress, bool loopChunks = false);

QString exportAllSummary(int sounds, const QString &folder);

} // namespace sondrel
