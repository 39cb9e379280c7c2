#include "edit/replace_sound.h"

#include "bank/game_rules.h"
#include "bank/record_fields.h"
#include "common/messages.h"
#include "common/prompter.h"
#include "common/read_only.h"
#include "common/stream_copy.h"
#include "edit/staged_file.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// A write that failed; readOnly when the platform refused access.
struct WriteFailure {
    bool readOnly = false;
};

QString backupWarning(GameKind kind) {
    const QString game = kind == GameKind::Gta    ? u"GTA"_s
                         : kind == GameKind::Gta2 ? u"GTA2"_s
                                                  : u"GTA3"_s;
    return u"WARNING! The backups for this file could not be found. Changing a sound will "
           u"overwrite it permanently."_s +
           LineBreak() + LineBreak() + u"You MUST run the "_s + game +
           u" Backup Wizard from the File menu if you want to restore the original "_s + game +
           u" sounds. You should run this Wizard even if you have already made backups."_s +
           LineBreak() + LineBreak() + u"Press OK if you still want to modify the sound."_s;
}

QString readOnlyQuestion(const QString &sdtTitle) {
    return u"'"_s + sdtTitle + u"' and/or '"_s + WithoutExtension(sdtTitle) +
           u".RAW' are read-only. To continue, they must be made writable."_s + LineBreak() +
           LineBreak() + u"Do you want to make them writable?"_s;
}

int32_t checkedField(int64_t value) {
    if (value < 0 || value > INT32_MAX)
        throw std::overflow_error("field out of range");
    return static_cast<int32_t>(value);
}

// The records after the change: the sound's new length and rate, its variation range and loop
// points within them, and every later sound moved by the change in length.
std::vector<SdtRecord> changedRecords(const SoundBank &bank, int index, qint64 newLength,
                                      const QByteArray &rateField) {
    const GameKind kind = bank.kind;
    std::vector<SdtRecord> records = bank.records;
    SdtRecord &record = records[index];
    const int64_t delta = newLength - ReadField(record, kind, RecordField::Length);
    WriteField(record, kind, RecordField::Length, checkedField(newLength));
    if (rateField.size() == 4)
        WriteField(record, kind, RecordField::SampleRate, BytesToLong(rateField));

    const int32_t length = ReadField(record, kind, RecordField::Length);
    if (kind == GameKind::Gta2 && ReadField(record, kind, RecordField::VariationRange) >=
                                      ReadField(record, kind, RecordField::SampleRate))
        WriteField(record, kind, RecordField::VariationRange, 0);
    if (kind != GameKind::Gta) {
        if (ReadField(record, kind, RecordField::LoopStart) > length)
            WriteField(record, kind, RecordField::LoopStart, 0);
        if (ReadField(record, kind, RecordField::LoopEnd) > length)
            WriteField(record, kind, RecordField::LoopEnd, -1);
    }
    for (std::size_t i = index + 1; i < records.size(); ++i) {
        const int64_t offset = ReadField(records[i], kind, RecordField::Offset);
        WriteField(records[i], kind, RecordField::Offset, checkedField(offset + delta));
    }
    return records;
}

void openStaged(StagedFile &staged) {
    if (!staged.open())
        throw WriteFailure{staged.accessDenied()};
}

// The data file anew: what lies before the sound, the new data, what lies after it up to the end
// of the last sound.
void stageDataFile(StagedFile &staged, const SoundBank &bank, int64_t offset, int64_t oldLength,
                   int64_t end, QIODevice *data, qint64 dataLength) {
    QFile raw(bank.rawPath);
    if (!raw.open(QIODevice::ReadOnly))
        throw WriteFailure{};
    openStaged(staged);
    QFileDevice &out = staged.device();
    if (!CopyBytes(raw, out, offset) || (dataLength > 0 && !CopyBytes(*data, out, dataLength)) ||
        !raw.seek(offset + oldLength) || !CopyBytes(raw, out, end - offset - oldLength) ||
        !staged.finish())
        throw WriteFailure{};
}

// The index file anew: as it is on disk, with the sound's record and every later one rewritten.
void stageIndexFile(StagedFile &staged, const SoundBank &bank, int index,
                    const std::vector<SdtRecord> &records) {
    QFile sdt(bank.sdtPath);
    const int recordSize = RecordSizeOf(bank.kind);
    const qint64 largest = qint64(MaxSounds + 1) * recordSize;
    if (!sdt.open(QIODevice::ReadOnly))
        throw WriteFailure{};
    QByteArray bytes = sdt.read(largest);
    if (bytes.size() < qint64(records.size()) * recordSize)
        throw WriteFailure{};
    for (std::size_t i = index; i < records.size(); ++i)
        bytes.replace(qsizetype(i) * recordSize, recordSize, records[i]);
    openStaged(staged);
    if (staged.device().write(bytes) != bytes.size() || !staged.finish())
        throw WriteFailure{};
}

} // namespace

ReplaceResult ReplaceSound(AppState &state, Prompter &prompter, int index, QIODevice *data,
                           qint64 dataLength, const QByteArray &rateField) {
    SoundBank &bank = state.bank;
    if (state.BankBackupBase.isEmpty() && !state.BackupWarningGiven &&
        prompter.question(MessageIcon::Exclamation, backupWarning(bank.kind),
                          QuestionButtons::OkCancel, Answer::Cancel) != Answer::Ok)
        return ReplaceResult::Cancelled;

    BusyPointer busy(prompter);
    state.BackupWarningGiven = true;
    try {
        const auto field = [&](int i, RecordField f) -> int64_t {
            return ReadField(bank.records.at(i), bank.kind, f);
        };
        const int last = bank.count() - 1;
        const int64_t offset = field(index, RecordField::Offset);
        const int64_t oldLength = field(index, RecordField::Length);
        const int64_t end = field(last, RecordField::Offset) + field(last, RecordField::Length);

        if (!QFileInfo(bank.rawPath).isFile()) {
            busy.end();
            prompter.message(MessageIcon::Critical, CannotFindMessage(bank.rawPath));
            return ReplaceResult::NotFound;
        }
        if (IsReadOnly(bank.sdtPath) || IsReadOnly(bank.rawPath)) {
            busy.end();
            if (prompter.question(MessageIcon::Question, readOnlyQuestion(bank.sdtTitle),
                                  QuestionButtons::YesNo, Answer::Yes) != Answer::Yes) {
                state.ReplaceAborted = true;
                return ReplaceResult::Refused;
            }
            busy.start();
            MakeWritable(bank.sdtPath);
            MakeWritable(bank.rawPath);
        }
        if (end - offset - oldLength < 0 || dataLength < 0)
            throw WriteFailure{};

        const std::vector<SdtRecord> records = changedRecords(bank, index, dataLength, rateField);
        StagedFile raw(bank.rawPath);
        StagedFile sdt(bank.sdtPath);
        stageDataFile(raw, bank, offset, oldLength, end, data, dataLength);
        stageIndexFile(sdt, bank, index, records);
        if (!raw.commit())
            throw WriteFailure{raw.accessDenied()};
        if (!sdt.commit())
            throw WriteFailure{sdt.accessDenied()};
        bank.records = records;
        return ReplaceResult::Replaced;
    } catch (const WriteFailure &failure) {
        busy.end();
        prompter.message(MessageIcon::Critical,
                         failure.readOnly ? ReadOnlyMessage() : FileErrorMessage());
    } catch (const std::exception &) {
        busy.end();
        prompter.message(MessageIcon::Critical, FileErrorMessage());
    }
    state.ReplaceAborted = true;
    return ReplaceResult::Failed;
}

} // namespace sondrel
