#pragma once

#include "bank/sdt_record.h"
#include "bank/sound_bank.h"
#include "common/result.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace sondrel {

// A record field whose value in the bank is not the backup's.
struct FieldDifference {
    RecordField field;
    int32_t backup = 0;
    int32_t bank = 0;
};

// How one sound of the bank differs from the backup's sound of the same index.
struct SoundDifference {
    int index = 0;
    bool missingFromBackup = false;
    bool data = false;
    std::vector<FieldDifference> fields;
};

// Every sound of the bank whose bytes, rate, variation range or loop points differ from the
// backup pair at backupBase (".sdt" and ".raw" in any letter case), or which the backup lacks, in
// index order. The data files are read in pieces, so memory stays small whatever their size.
ResultOf<std::vector<SoundDifference>> compareWithBackup(const SoundBank &bank,
                                                         const QString &backupBase);

// What differs, as "data, rate 22050 -> 11025" (the backup's value first).
QString differenceText(const SoundDifference &difference);

} // namespace sondrel
