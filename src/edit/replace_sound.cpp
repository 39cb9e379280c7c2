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

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

Failure fileError(bool accessDenied = false) {
    return accessDenied ? Failure{FailureKind::AccessDenied, readOnlyMessage()}
                        : Failure{FailureKind::Failed, fileErrorMessage()};
}

QString backupWarning(GameKind kind) {
    const QString game = kind == GameKind::Gta    ? u"GTA"_s
                         : kind == GameKind::Gta2 ? u"GTA2"_s
                                                  : u"GTA3"_s;
    return u"WARNING! The backups for this file could not be found. Changing a sound will "
           u"overwrite it permanently."_s +
           lineBreak() + lineBreak() + u"You MUST run the "_s + game +
           u" Backup Wizard from the File menu if you want to restore the original "_s + game +
           u" sounds. You should run this Wizard even if you have already made backups."_s +
           lineBreak() + lineBreak() + u"Press OK if you still want to modify the sound."_s;
}

QString readOnlyQuestion(const QString &sdtTitle) {
    return u"'"_s + sdtTitle + u"' and/or '"_s + withoutExtension(sdtTitle) +
           u".RAW' are read-only. To continue, they must be made writable."_s + lineBreak() +
           lineBreak() + u"Do you want to make them writable?"_s;
}

bool fitsField(int64_t value) {
    return value >= 0 && value <= INT32_MAX;
}

// The records after the change: the sound's new length and rate, its variation range and loop
// points within them, and every later sound moved by the change in length.
ResultOf<std::vector<SdtRecord>> changedRecords(const SoundBank &bank, int index, qint64 newLength,
                                                const QByteArray &rateField) {
    const GameKind kind = bank.kind;
    std::vector<SdtRecord> records = bank.records;
    SdtRecord &record = records[index];
    const int64_t delta = newLength - readField(record, kind, RecordField::Length);
    if (!fitsField(newLength))
        return fileError();
    (void)writeField(record, kind, RecordField::Length, static_cast<int32_t>(newLength));
    if (rateField.size() == 4) {
        const ResultOf<int32_t> rate = BytesToLong(rateField);
        if (!rate || !writeField(record, kind, RecordField::SampleRate, *rate))
            return fileError();
    }

    const int32_t length = readField(record, kind, RecordField::Length);
    // The values below are 0 or -1, which always encode.
    if (kind == GameKind::Gta2 && readField(record, kind, RecordField::VariationRange) >=
                                      readField(record, kind, RecordField::SampleRate))
        (void)writeField(record, kind, RecordField::VariationRange, 0);
    if (kind != GameKind::Gta) {
        if (readField(record, kind, RecordField::LoopStart) > length)
            (void)writeField(record, kind, RecordField::LoopStart, 0);
        if (readField(record, kind, RecordField::LoopEnd) > length)
            (void)writeField(record, kind, RecordField::LoopEnd, -1);
    }
    for (std::size_t i = index + 1; i < records.size(); ++i) {
        const int64_t offset = readField(records[i], kind, RecordField::Offset) + delta;
        if (!fitsField(offset))
            return fileError();
        (void)writeField(records[i], kind, RecordField::Offset, static_cast<int32_t>(offset));
    }
    return records;
}

Result openStaged(StagedFile &staged) {
    if (!staged.open())
        return fileError(staged.accessDenied());
    return {};
}

// The data file anew: what lies before the sound, the new data, what lies after it up to the end
// of the last sound.
Result stageDataFile(StagedFile &staged, const SoundBank &bank, int64_t offset, int64_t oldLength,
                     int64_t end, QIODevice *data, qint64 dataLength) {
    QFile raw(bank.rawPath);
    if (!raw.open(QIODevice::ReadOnly))
        return fileError();
    if (Result opened = openStaged(staged); !opened)
        return opened;
    QFileDevice &out = staged.device();
    if (!copyBytes(raw, out, offset) || (dataLength > 0 && !copyBytes(*data, out, dataLength)) ||
        !raw.seek(offset + oldLength) || !copyBytes(raw, out, end - offset - oldLength) ||
        !staged.finish())
        return fileError();
    return {};
}

// The index file anew: as it is on disk, with the sound's record and every later one rewritten.
Result stageIndexFile(StagedFile &staged, const SoundBank &bank, int index,
                      const std::vector<SdtRecord> &records) {
    QFile sdt(bank.sdtPath);
    const int recordSize = RecordSizeOf(bank.kind);
    const qint64 largest = qint64(MaxSounds + 1) * recordSize;
    if (!sdt.open(QIODevice::ReadOnly))
        return fileError();
    QByteArray bytes = sdt.read(largest);
    if (bytes.size() < qint64(records.size()) * recordSize)
        return fileError();
    for (std::size_t i = index; i < records.size(); ++i)
        bytes.replace(qsizetype(i) * recordSize, recordSize, records[i]);
    if (Result opened = openStaged(staged); !opened)
        return opened;
    if (staged.device().write(bytes) != bytes.size() || !staged.finish())
        return fileError();
    return {};
}

// Makes the new versions of both files and puts them in place of the old ones.
Result rewriteBank(const SoundBank &bank, int index, const std::vector<SdtRecord> &records,
                   int64_t offset, int64_t oldLength, int64_t end, QIODevice *data,
                   qint64 dataLength) {
    StagedFile raw(bank.rawPath);
    StagedFile sdt(bank.sdtPath);
    if (Result staged = stageDataFile(raw, bank, offset, oldLength, end, data, dataLength); !staged)
        return staged;
    if (Result staged = stageIndexFile(sdt, bank, index, records); !staged)
        return staged;
    if (!raw.commit())
        return fileError(raw.accessDenied());
    if (!sdt.commit())
        return fileError(sdt.accessDenied());
    return {};
}

} // namespace

Result ReplaceSound(SoundBank &bank, ChangeSession &session, Prompter &prompter, int index,
                    QIODevice *data, qint64 dataLength, const QByteArray &rateField) {
    if (session.BankBackupBase.isEmpty() && !session.BackupWarningGiven &&
        prompter.question(MessageIcon::Exclamation, backupWarning(bank.kind),
                          QuestionButtons::OkCancel, Answer::Cancel) != Answer::Ok)
        return Result::fail(FailureKind::Cancelled);

    BusyPointer busy(prompter);
    session.BackupWarningGiven = true;
    const auto failed = [&](const Failure &failure) {
        busy.end();
        prompter.message(MessageIcon::Critical, failure.message);
        session.ReplaceAborted = true;
        return Result(failure);
    };
    if (index < 0 || index >= bank.count())
        return failed(fileError());
    const auto field = [&](int i, RecordField f) -> int64_t {
        return readField(bank.records[i], bank.kind, f);
    };
    const int last = bank.count() - 1;
    const int64_t offset = field(index, RecordField::Offset);
    const int64_t oldLength = field(index, RecordField::Length);
    const int64_t end = field(last, RecordField::Offset) + field(last, RecordField::Length);

    if (!QFileInfo(bank.rawPath).isFile()) {
        busy.end();
        prompter.message(MessageIcon::Critical, cannotFindMessage(bank.rawPath));
        return Result::fail(FailureKind::NotFound, cannotFindMessage(bank.rawPath));
    }
    if (isReadOnly(bank.sdtPath) || isReadOnly(bank.rawPath)) {
        busy.end();
        if (prompter.question(MessageIcon::Question, readOnlyQuestion(bank.sdtTitle),
                              QuestionButtons::YesNo, Answer::Yes) != Answer::Yes) {
            session.ReplaceAborted = true;
            return Result::fail(FailureKind::Cancelled);
        }
        busy.start();
        makeWritable(bank.sdtPath);
        makeWritable(bank.rawPath);
    }
    if (end - offset - oldLength < 0 || dataLength < 0)
        return failed(fileError());

    ResultOf<std::vector<SdtRecord>> records = changedRecords(bank, index, dataLength, rateField);
    if (!records)
        return failed(records.failure());
    if (Result written =
            rewriteBank(bank, index, *records, offset, oldLength, end, data, dataLength);
        !written)
        return failed(written.failure());
    bank.records = std::move(*records);
    return {};
}

} // namespace sondrel
