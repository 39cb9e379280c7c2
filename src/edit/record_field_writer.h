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

struct FieldWrite {
    RecordField field;
    int32_t value;
};

// Writes the 4-byte fields of records straight into the open bank's index file, one sound at a
// time, and patches the records in memory to match. A write that fails leaves the sounds written
// before it in place.
class RecordFieldWriter {
public:
    explicit RecordFieldWriter(SoundBank &bank);

    Result open();
    // A value that cannot be stored writes nothing of the sound. The failure carries "The file is
    // read-only" or "File error".
    Result write(int index, const std::vector<FieldWrite> &fields);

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
