#pragma once

#include "bank/san_andreas/sa_folder.h"
#include "common/progress.h"
#include "common/prompter.h"
#include "common/result.h"
#include "edit/loop_rules.h"
#include "store/file_ops.h"
#include "store/sa_change.h"

#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

namespace sondrel {

// Import Folder of a San Andreas bank or pak: what Export All wrote of it, each bank's sounds.csv
// with rows for some or all of its sounds, applied in one change.

// A WAV file's own loop, offered to its sound where the manifest leaves the loop start as it is.
struct SaFileLoop {
    int bank = 0;
    int index = 0;
    QString fileName;
    LoopChange loop;    // in bytes
    bool alone = false; // the sound changes by this loop alone
};

struct SaFolderPlan {
    std::vector<SaBankChanges> banks; // the banks that change, each by its rows, in their order
    std::vector<std::unique_ptr<QIODevice>> files; // the changes' samples are read from them
    std::vector<SaFileLoop> fileLoops;             // asked about once the folder is taken
    int unchanged = 0; // rows whose sounds hold their samples and fields already
};

struct SaFolderImported {
    QString what; // "bank 12", or "'GENRL'" for a pak
    bool pak = false;
    int banks = 0;  // banks changed
    int sounds = 0; // sounds changed
    int unchanged = 0;
};

// Checks sounds.csv and every WAV file it names against the bank without changing anything: each
// row gives its sound the file's samples (16-bit mono PCM, as Export All writes them) and the
// row's sample rate, loop start (bytes, empty for none) and headroom (dB); where the loop start
// is the sound's own, a smpl loop of the file is offered instead. Every problem found
// refuses the folder, each listed in the message. A row that would change nothing is left out,
// so a folder applied once changes nothing the second time.
ResultOf<SaFolderPlan> planSaFolderImport(const SaFolder &sa, int bank, const QString &folder);

// The same for a pak: each bank of it that folder holds a "Bank NNN" folder of, as Export All
// writes a pak, is checked so, and a problem of any refuses them all. A folder of a bank the pak
// lacks is a problem; a bank without a folder stays as it is. A pak of one bank, which Export All
// writes straight into the folder, may come back from there. Progress names the bank being
// checked, and a cancel is heeded between banks.
ResultOf<SaFolderPlan> planSaPakImport(const SaFolder &sa, int pak, const QString &folder,
                                       Progress *progress = nullptr);

// When anything is to change, asks, then about each file's own loop, then applies the folder to
// the bank, or to the banks of the pak, in one change, with the limits question.
ResultOf<SaFolderImported> importSaFolder(SaFolder &sa, int bank, Prompter &prompter,
                                          const QString &folder, FileOps &ops,
                                          Progress *progress = nullptr);
ResultOf<SaFolderImported> importSaPakFolder(SaFolder &sa, int pak, Prompter &prompter,
                                             const QString &folder, FileOps &ops,
                                             Progress *progress = nullptr);

// "3 sounds of bank 12 changed from 'FOLDER', 1 unchanged.", "5 sounds of 2 banks of 'GENRL'
// changed from 'FOLDER'."
QString saFolderImportSummary(const SaFolderImported &imported, const QString &folder);

} // namespace sondrel
