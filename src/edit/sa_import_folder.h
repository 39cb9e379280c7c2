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
    int unchanged = 0; // rows whose sounds hold their samples and fields already
};

struct SaFolderImported {
    SaChangeOutcome outcome;
    int unchanged = 0;
};

// Checks sounds.csv and every WAV file it names against the bank without changing anything: each
// row gives its sound the file's samples (16-bit mono PCM, as Export All writes them) and the
// row's sample rate, loop start (bytes, empty for none) and headroom (dB). Every problem found
// refuses the folder, each listed in the message. A row that would change nothing is left out,
// so a folder applied once changes nothing the second time.
ResultOf<SaFolderPlan> planSaFolderImport(const SaFolder &sa, int bank, const QString &folder);

// When anything is to change, asks, then applies the folder to the bank in one change, with the
// limits question.
ResultOf<SaFolderImported> importSaFolder(SaFolder &sa, int bank, Prompter &prompter,
                                          const QString &folder, FileOps &ops,
                                          Progress *progress = nullptr);

// "3 sounds of bank 12 changed from 'FOLDER', 1 unchanged."
QString saFolderImportSummary(const SaFolderImported &imported, int bank, const QString &folder);

} // namespace sondrel
