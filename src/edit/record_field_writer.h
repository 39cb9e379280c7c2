#pragma once

#include "bank/sdt_record.h"
#include "bank/sound_bank.h"
#include "common/prompter.h"
#include "common/result.h"

#include <QFile>

#include <cstdint>
#include <vector>

namespace sondrel {

// Asks to make a read-only index file writable; a No (Cancelled) means nothing may change.
Result confirmIndexWritable(const SoundBank &bank, Prompter &prompter);

// Writes single 4-byte fields of records straight into the open bank's index file, one at a time,
// and patches the records in memory to match. A write that fails leaves the earlier ones in place.
class RecordFieldWriter {
public:
    explicit RecordFieldWriter(SoundBank &bank);

    Result open();
    // The failure carries "The file is read-only" or "File error".
    Result write(int index, RecordField field, int32_t value);

private:
    SoundBank &bank;
    QFile file;
};

// Before the first write: the game has the fields (allowed; its refusal is shown), the sounds
// exist, the read-only question, the file opened.
Result startWriting(RecordFieldWriter &writer, const SoundBank &bank, Prompter &prompter,
                    const std::vector<int> &indexes, const Result &allowed = {});
// After the last: shows a failure (critical), and fails when a sound was refused.
Result finishWriting(Prompter &prompter, const Result &result, bool soundRefused);

} // namespace sondrel
