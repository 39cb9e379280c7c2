#pragma once

#include "bank/san_andreas/sa_folder.h"
#include "common/progress.h"
#include "common/prompter.h"
#include "common/result.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace sondrel {

// The name Export All gives a sound of a San Andreas bank: its number from 1 ("001.wav").
QString saExportFileName(int index);

// The subfolder a bank's sounds go into when a whole pak is exported ("Bank 012").
QString saBankFolderName(const SaBank &bank);

// The bank's manifest: byte-order mark, header, one row per sound, CR LF line ends; the loop
// start in bytes (empty for none) and the headroom in dB.
QByteArray saManifest(const SaBank &bank);

// Writes every sound of the banks as WAV files and each bank's manifest beside them: one bank
// straight into folder, several each into its own subfolder. Asks once before replacing files
// that are there. A failure stops the export with its message, leaving no half-written file.
// Returns the number of sounds written; with loopChunks each sound's loop goes into its file.
ResultOf<int> exportSaBanks(const SaFolder &sa, const std::vector<int> &banks, Prompter &prompter,
                            const QString &folder, Progress &progress, bool loopChunks = false);

} // namespace sondrel
