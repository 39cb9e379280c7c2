#pragma once

#include "bank/sdt_record.h"
#include "bank/sound_bank.h"
#include "common/progress.h"
#include "common/result.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace sondrel {

// A record field whose value in the bank is not the backup's (a San Andreas loop start in bytes,
// as the list shows it).
struct FieldDifference {
    RecordField field;
    int64_t backup = 0;
    int64_t bank = 0;
};

// How one sound of the bank differs from the backup's sound of the same index.
struct SoundDifference {
    int index = 0;
    bool missingFromBackup = false;
    bool data = false;
    std::vector<FieldDifference> fields;
};

// The backup pair at backupBase (".sdt" and ".raw" in any letter case) read as a bank; refused
// when it is not a bank of the same game as bank.
ResultOf<SoundBank> readBackupOf(const SoundBank &bank, const QString &backupBase);

// Every sound of the bank whose bytes, rate, variation range or loop points differ from the
// backup pair at backupBase (".sdt" and ".raw" in any letter case), or which the backup lacks, in
// index order. The data files are read in pieces, so memory stays small whatever their size.
// Stops, cancelled, when progress asks.
ResultOf<std::vector<SoundDifference>> compareWithBackup(const SoundBank &bank,
                                                         const QString &backupBase,
                                                         const Progress *progress = nullptr);
// The same for some sounds of the bank only (indexes of it, in increasing order): what a change of
// those sounds leaves to compare again, since the others' bytes only moved.
ResultOf<std::vector<SoundDifference>> compareSoundsWithBackup(const SoundBank &bank,
                                                               const QString &backupBase,
                                                               const std::vector<int> &indexes,
                                                               const Progress *progress = nullptr);

// Why a sound cannot be taken from the backup: it has fewer sounds.
QString notInBackupMessage(int index);

// What differs, as "data, rate 22050 -> 11025" (the backup's value first).
QString differenceText(const SoundDifference &difference);

} // namespace sondrel
