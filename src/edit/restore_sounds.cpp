#include "edit/restore_sounds.h"

#include "backup/backup_texts.h"
#include "bank/any_case_file.h"
#include "bank/record_fields.h"
#include "common/messages.h"

#include <QFile>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

bool missingBackup(const QString &backupBase, Prompter &prompter) {
    if (!backupBase.isEmpty())
        return false;
    prompter.message(MessageIcon::Critical, MissingBackupsMessage());
    return true;
}

bool confirmed(Prompter &prompter, const QString &question) {
    return prompter.question(MessageIcon::Question, question, QuestionButtons::YesNo,
                             Answer::Yes) == Answer::Yes;
}

// Fields that come back with a sound's data, besides its rate.
std::vector<RecordField> restoredFields(GameKind kind) {
    switch (kind) {
    case GameKind::Gta2:
        return {RecordField::VariationRange, RecordField::LoopStart, RecordField::LoopEnd};
    case GameKind::Gta3:
        return {RecordField::LoopStart, RecordField::LoopEnd};
    default:
        return {};
    }
}

// The change that makes the sound the backup's, or nothing when the backup has no whole record
// for it or the record points outside the backup's data.
std::optional<SoundChange> changeFromBackup(GameKind kind, int index, QFile &backupSdt,
                                            QFile &backupRaw) {
    const int size = RecordSizeOf(kind);
    if (!backupSdt.seek(qint64(index) * size))
        return std::nullopt;
    const SdtRecord record = backupSdt.read(size);
    if (record.size() != size)
        return std::nullopt;
    SoundChange change;
    change.index = index;
    try {
        const qint64 offset = ReadField(record, kind, RecordField::Offset);
        const qint64 length = ReadField(record, kind, RecordField::Length);
        if (offset < 0 || length < 0)
            return std::nullopt;
        // A sound running past the end of the backup's data comes back with the bytes there are.
        const qint64 available = std::clamp(backupRaw.size() - offset, qint64(0), length);
        change.data = SampleData{&backupRaw, offset, available};
        for (const RecordField field : restoredFields(kind))
            change.fields.push_back({field, ReadField(record, kind, field)});
    } catch (const std::overflow_error &) {
        return std::nullopt;
    }
    change.rateField = record.mid(*FieldPositionOf(kind, RecordField::SampleRate), 4);
    return change;
}

} // namespace

bool ConfirmRestore(const SoundBank &bank, const QString &backupBase,
                    const std::vector<int> &indexes, Prompter &prompter) {
    if (missingBackup(backupBase, prompter) || indexes.empty())
        return false;
    const QString question =
        indexes.size() == 1
            ? u"Are you sure want to restore '"_s + bank.descriptions.value(indexes.front()) +
                  u"'?"_s
            : u"Are you sure want to restore these "_s + QString::number(indexes.size()) +
                  u" sounds?"_s;
    return confirmed(prompter, question);
}

ResultOf<ChangeOutcome> RestoreSounds(SoundBank &bank, EngineFlags flags, Prompter &prompter,
                                      const std::vector<int> &indexes) {
    QFile backupSdt(FindFileAnyCase(flags.BankBackupBase + u".sdt"_s));
    QFile backupRaw(FindFileAnyCase(flags.BankBackupBase + u".raw"_s));
    const Failure fileError{FailureKind::Failed, FileErrorMessage()};
    if (!backupSdt.open(QIODevice::ReadOnly) || !backupRaw.open(QIODevice::ReadOnly)) {
        prompter.message(MessageIcon::Critical, fileError.message);
        return fileError;
    }
    std::vector<SoundChange> changes;
    bool complete = true;
    for (const int index : indexes) {
        auto change = changeFromBackup(bank.kind, index, backupSdt, backupRaw);
        if (!change) {
            complete = false;
            break;
        }
        changes.push_back(std::move(*change));
    }
    if (changes.empty()) {
        prompter.message(MessageIcon::Critical, fileError.message);
        return fileError;
    }
    // The sounds before one without a backup record are restored, and the error still shown.
    auto outcome = ChangeSounds(bank, flags, prompter, changes);
    if (outcome && !complete)
        prompter.message(MessageIcon::Critical, fileError.message);
    return outcome;
}

bool ConfirmRestoreAll(const QString &backupBase, Prompter &prompter) {
    return !missingBackup(backupBase, prompter) &&
           confirmed(prompter, u"Are you sure want to restore all the sounds?"_s);
}

Result RestoreAll(const SoundBank &bank, const QString &backupBase, Prompter &prompter,
                  FileOps &ops) {
    if (Result writable = MakeBankWritable(bank, prompter); !writable)
        return writable;
    BusyPointer busy(prompter);
    QFile backupSdt(FindFileAnyCase(backupBase + u".sdt"_s));
    QFile backupRaw(FindFileAnyCase(backupBase + u".raw"_s));
    Result result = Result::fail(FailureKind::Failed, FileErrorMessage());
    // A backup of another layout would leave a bank that cannot be read: it is refused.
    if (backupSdt.open(QIODevice::ReadOnly) && backupRaw.open(QIODevice::ReadOnly) &&
        backupSdt.size() % RecordSizeOf(bank.kind) == 0)
        result = ReplaceBankFiles(bank, backupSdt, backupRaw, ops);
    busy.end();
    if (!result && !result.failure().message.isEmpty())
        prompter.message(MessageIcon::Critical, result.failure().message);
    return result;
}

} // namespace sondrel
