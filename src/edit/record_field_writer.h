#pragma once

#include "bank/sdt_record.h"
#include "bank/sound_bank.h"
#include "common/prompter.h"
#include "common/result.h"
#include "store/bank_change.h"

#include <QFile>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace sondrel {

// Asks to make a read-only index file writable; a No (Cancelled) means nothing may change.
Result confirmIndexWritable(const SoundBank &bank, Prompter &prompter);

struct FieldWrite {
    RecordField field;
    int32_t value;
};

// Fields worked out from a sound's own record: asked with the record in memory, and again with
// the record as it is on the disk under the bank's lock when the change is written, so a change
// another program made meanwhile is built on, never overwritten. A failure there (a check the
// record no longer passes) refuses the whole change with its message.
using FieldRule = std::function<ResultOf<std::vector<FieldWrite>>(const SdtRecord &record)>;

// Gathers the 4-byte fields of records, sound by sound, patching the records in memory as it
// goes, and writes them into the index file in one change of the bank engine (journalled, under
// the bank's lock, only the changed records): all of them or, on a failure, none. The change
// enters the bank's history named after verb and the sounds written ("Pitch 'Door open'").
class RecordFieldWriter {
public:
    RecordFieldWriter(SoundBank &bank, QString verb);

    // Whether the index file can be written; the failure carries the message to show.
    Result open();
    // A value that cannot be stored notes nothing of the sound. The failure carries "File error".
    Result write(int index, const std::vector<FieldWrite> &fields);
    Result write(int index, const FieldRule &rule);
    // Writes what was noted. A failure puts the records in memory back as they were and carries
    // "The file is read-only", "File error" or the engine's message.
    Result commit();
    // The sounds noted so far.
    std::vector<int> noted() const;

private:
    Result note(int index, const std::vector<FieldWrite> &fields);

    SoundBank &bank;
    QString verb;
    QFile file;
    std::vector<std::pair<int, SdtRecord>> originals; // each noted sound's record as read
    std::vector<SoundChange> pending;
};

// Before the first write: the game has the fields (allowed), the sounds exist, the read-only
// question, the file opened.
Result startWriting(RecordFieldWriter &writer, const SoundBank &bank, Prompter &prompter,
                    const std::vector<int> &indexes, const Result &allowed = {});
// After the last: writes what was noted (also the sounds before a failed one). Gives the notes of
// the sounds that kept their values, or the failure. When the writing fails, onChanged follows
// each noted sound, whose record is back as it was.
ResultOf<Notes> finishWriting(RecordFieldWriter &writer, const Result &result, Notes refusals,
                              const std::function<void(int)> &onChanged);

} // namespace sondrel
