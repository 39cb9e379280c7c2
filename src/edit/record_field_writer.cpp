/*
 * Collects field changes for a bank's records and hands them to the bank engine as one change.
 * Callers go through startWriting, then write for each sound, then finishWriting, which commits.
 * Each write patches the record in memory at once and keeps two things: the record as first read,
 * in originals, and the change to make, in pending. commit puts the originals back before the
 * engine runs, so the patches only serve the time between the first write and the commit.
 */
#include "edit/record_field_writer.h"

#include "bank/record_fields.h"
#include "common/messages.h"
#include "common/prompter.h"
#include "common/read_only.h"
#include "edit/replace_sound.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

QString readOnlyQuestion(const QString &sdtTitle) {
    return u"'"_s + sdtTitle + u"' is read-only. To continue, it must be made writable."_s +
           lineBreak() + lineBreak() + u"Do you want to make it writable?"_s;
}

// Reads the error left by the last operation on the file, so it has to be called before another
// one resets it.
Result writeFailure(const QFile &file) {
    if (file.error() == QFileDevice::PermissionsError)
        return Result::fail(FailureKind::AccessDenied, readOnlyMessage());
    return Result::fail(FailureKind::Failed, fileErrorMessage());
}

} // namespace

Result confirmIndexWritable(const SoundBank &bank, Prompter &prompter) {
    if (!isReadOnly(bank.sdtPath))
        return {};
    if (prompter.question(MessageIcon::Question, readOnlyQuestion(bank.sdtTitle),
                          QuestionButtons::YesNo, Answer::Yes) != Answer::Yes)
        return cancelled();
    // A refusal shows when the file is opened for writing.
    makeWritable(bank.sdtPath);
    return {};
}

// The bank is held by reference and must outlive the writer.
RecordFieldWriter::RecordFieldWriter(SoundBank &bank, QString verb)
    : bank(bank), verb(std::move(verb)), file(bank.sdtPath) {}

Result RecordFieldWriter::open() {
    if (!file.open(QIODevice::ReadWrite)) {
        // A read-only file can be reported as a plain open error, so the file's own state decides
        // whether the read-only message is given.
        if (file.error() == QFileDevice::OpenError && QFile::exists(bank.sdtPath) &&
            isReadOnly(bank.sdtPath))
            return Result::fail(FailureKind::AccessDenied, readOnlyMessage());
        return writeFailure(file);
    }
    // Only a check: the engine writes.
    file.close();
    return {};
}

Result RecordFieldWriter::commit() {
    // With nothing noted, for instance when each sound's rate was refused, the commit succeeds
    // without touching the file.
    if (pending.empty())
        return {};
    // The engine starts from the records as they were read, and finds another program's change;
    // it changes those in memory only once the change is written.
    const QString name = changeNameOf(verb, bank, noted());
    // originals holds one entry for each sound, taken before its first patch, so a sound written
    // twice also returns to the values first read. pending stays filled afterwards, since
    // finishWriting asks noted() for the sounds after a failed commit.
    for (const auto &[index, record] : originals)
        bank.records[size_t(index)] = record;
    FileOps ops;
    return writeBankChange(bank, pending, ops, WriteMethod::Cheapest, nullptr, name).result();
}

std::vector<int> RecordFieldWriter::noted() const {
    std::vector<int> indexes;
    for (const SoundChange &change : pending)
        indexes.push_back(change.index);
    return indexes;
}

// note leaves this sound's change at the back of pending, which is why back() is the right one to
// extend. A second write to the same sound adds to its fields.
Result RecordFieldWriter::write(int index, const std::vector<FieldWrite> &fields) {
    Result noted = note(index, fields);
    if (noted) {
        for (const FieldWrite &write : fields)
            pending.back().fields.push_back({write.field, write.value});
    }
    return noted;
}

Result RecordFieldWriter::write(int index, const FieldRule &rule) {
    if (index < 0 || index >= bank.count())
        return Result::fail(FailureKind::Failed, fileErrorMessage());
    // This first run works on the record in memory, for the patch and to find a failure early; the
    // values it gives are not what goes into the pending change.
    const ResultOf<std::vector<FieldWrite>> fields = rule(bank.records[index]);
    if (!fields)
        return fields.result();
    if (Result noted = note(index, *fields); !noted)
        return noted;
    SoundChange &change = pending.back();
    // The rule is captured by copy because it runs only at commit. An earlier rule for the same
    // sound is chained in front, so the result matches the memory: halving a rate of 22000 twice
    // gives 11000 and then 5500 in both places.
    change.decide = [rule, kind = bank.kind, earlier = change.decide](SdtRecord &record) {
        if (earlier) {
            if (Result r = earlier(record); !r)
                return r;
        }
        const ResultOf<std::vector<FieldWrite>> decided = rule(record);
        if (!decided)
            return decided.result();
        for (const FieldWrite &write : *decided) {
            if (!writeField(record, kind, write.field, write.value))
                return Result::fail(FailureKind::Failed, fileErrorMessage());
        }
        return Result();
    };
    return {};
}

// Patches the record in memory and makes the sound's change the last pending one.
Result RecordFieldWriter::note(int index, const std::vector<FieldWrite> &fields) {
    if (index < 0 || index >= bank.count())
        return Result::fail(FailureKind::Failed, fileErrorMessage());
    // Works on a copy, so a failure at the second field leaves the bank's record without the first
    // one.
    SdtRecord record = bank.records[index];
    for (const FieldWrite &write : fields) {
        if (!fieldPositionOf(bank.kind, write.field) ||
            !writeField(record, bank.kind, write.field, write.value))
            return Result::fail(FailureKind::Failed, fileErrorMessage());
    }
    const auto noted = std::find_if(pending.begin(), pending.end(),
                                    [index](const SoundChange &c) { return c.index == index; });
    if (noted == pending.end()) {
        // Must come before the patched record is stored below, or the old values would be lost.
        originals.emplace_back(index, bank.records[index]);
        pending.emplace_back().index = index;
    } else {
        // Moves the sound's change to the back and keeps the order of the rest: noting A again in
        // A, B, C gives B, C, A.
        std::rotate(noted, noted + 1, pending.end());
    }
    bank.records[index] = record;
    return {};
}

// The checks that need no answer come first, so the user is not asked to make a file writable for
// a change that would be turned down anyway.
Result startWriting(RecordFieldWriter &writer, const SoundBank &bank, Prompter &prompter,
                    const std::vector<int> &indexes, const Result &allowed) {
    if (!allowed)
        return allowed;
    for (int index : indexes) {
        if (index < 0 || index >= bank.count())
            return Result::fail(FailureKind::Failed, fileErrorMessage());
    }
    Result result = confirmIndexWritable(bank, prompter);
    return result ? writer.open() : result;
}

ResultOf<Notes> finishWriting(RecordFieldWriter &writer, const Result &result, Notes refusals,
                              const std::function<void(int)> &onChanged) {
    // Commits even when a write failed, for the sounds noted before it. If both fail, the write's
    // failure is the one returned, as it came first; the notes are given only when both succeed.
    if (Result committed = writer.commit(); !committed) {
        for (int index : writer.noted())
            onChanged(index);
        if (result)
            return committed.failure();
    }
    if (!result)
        return result.failure();
    return refusals;
}

} // namespace sondrel
