#pragma once

#include "bank/sdt_record.h"
#include "bank/sound_bank.h"
#include "common/prompter.h"
#include "common/result.h"

#include <QFile>

#include <cstdint>

namespace sondrel {



// Asks to make a read-only index file writable; a No (Cancelled) means nothing may change.
Result ConfirmIndexWritable(const SoundBank &bank, Prompter &prompter);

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

// The shown form of a failure to write fields: critical, and its message.
void ReportWriteFailure(Prompter &prompter, const Result &result);

} // namespace sondrel
