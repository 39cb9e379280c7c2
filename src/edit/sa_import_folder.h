#pragma once

#include "bank/san_andreas/sa_folder.h"
#include "common/progress.h"
#include "common/prompter.h"
#include "common/result.h"
#include "store/file_ops.h"
#include "store/sa_change.h"

#include <QFile>
#include <QString>

#include <memory>
#include <vector>

namespace sondrel {

// Import Folder of a San Andreas bank: a folder Export All wrote of it, its sounds.csv with rows
// for some or all of the bank's sounds, applied in one change.

struct SaFolderPlan {
    std::vector<SaSoundChange> changes;        // in the order of the rows
    std::vector<std::unique_ptr<QFile>> files; // the WAV files the changes' samples are read from
};

// Checks sounds.csv and every WAV file it names against the bank without changing anything: each
// row gives its sound the file's samples (16-bit mono PCM, as Export All writes them) and the
// row's sample rate, loop start (bytes, empty for none) and headroom (dB). Every problem found
// refuses the folder, each listed in the message.
ResultOf<SaFolderPlan> planSaFolderImport(const SaBank &bank, const QString &folder);

// After the question, applies the folder to the bank in one change, with the limits question.
ResultOf<SaChangeOutcome> importSaFolder(SaFolder &sa, int bank, Prompter &prompter,
                                         const QString &folder, FileOps &ops,
                                         Progress *progress = nullptr);

// "3 sounds of bank 12 changed from 'FOLDER'."
QString saFolderImportSummary(const SaChangeOutcome &outcome, int bank, const QString &folder);

} // namespace sondrel
