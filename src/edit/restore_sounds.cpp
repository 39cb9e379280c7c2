#include "edit/restore_sounds.h"

#include "bank/bank_reader.h"
#include "bank/game_rules.h"
#include "bank/record_fields.h"
#include "common/messages.h"
#include "common/paths.h"
#include "store/bank_open.h"

#include <QDir>
#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

Result confirmed(const QString &backupBase, Prompter &prompter, const QString &question) {
    if (backupBase.isEmpty())
        return Result::fail(FailureKind::NotFound, missingBackupsMessage());
    if (prompter.question(MessageIcon::Question, question, QuestionButtons::YesNo, Answer::Yes) !=
        Answer::Yes)
        return cancelled();
    return {};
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
    if (!fieldsDecode(record, kind))
        return std::nullopt;
    const qint64 offset = readField(record, kind, RecordField::Offset);
    const qint64 length = readField(record, kind, RecordField::Length);
    if (offset < 0 || length < 0)
        return std::nullopt;
    SoundChange change;
    change.index = index;
    // A sound running past the end of the backup's data comes back with the bytes there are.
    const qint64 available = std::clamp(backupRaw.size() - offset, qint64(0), length);
    change.data = SampleData{&backupRaw, offset, available};
    for (const RecordField field : restoredFields(kind))
        change.fields.push_back({field, readField(record, kind, field)});
    change.rateField = record.mid(*fieldPositionOf(kind, RecordField::SampleRate), 4);
    return change;
}

QString otherLayoutMessage(const QString &backupSdt, GameKind kind) {
    return u"'"_s + QDir::toNativeSeparators(backupSdt) + u"' is not laid out as a "_s +
           gameName(kind) + u" bank, so the sounds cannot be restored from it."_s;
}

// Any bank of the same game will do, with the bytes after its last whole record as the reader
// keeps them; one of another layout would leave a bank that cannot be read.
Result checkBackupLayout(GameKind kind, QFile &backupSdt, qint64 rawSize) {
    const ResultOf<SoundBank> backup = readBank(backupSdt, backupSdt.fileName(), QString());
    if (!backup && backup.failure().kind == FailureKind::Failed)
        return Result::fail(FailureKind::Failed, fileErrorMessage());
    const bool fits =
        backup &&
        std::all_of(backup->records.begin(), backup->records.end(), [&](const SdtRecord &record) {
            const qint64 offset = readField(record, kind, RecordField::Offset);
            const qint64 length = readField(record, kind, RecordField::Length);
            return offset >= 0 && length >= 0 && offset + length <= rawSize;
        });
    if (!fits)
        return Result::fail(FailureKind::Invalid, otherLayoutMessage(backupSdt.fileName(), kind));
    return {};
}

} // namespace

QString missingBackupsMessage() {
    return backupsNotFoundMessage() +
           u" Please run the appropriate Backup Wizard from the File menu."_s;
}

QString restoreQuestion(const QString &first, int count) {
    return count == 1
               ? u"Are you sure want to restore '"_s + first + u"'?"_s
               : u"Are you sure want to restore these "_s + QString::number(count) + u" sounds?"_s;
}

Result confirmRestore(const SoundBank &bank, const QString &backupBase,
                      const std::vector<int> &indexes, Prompter &prompter) {
    if (indexes.empty())
        return cancelled();
    return confirmed(
        backupBase, prompter,
        restoreQuestion(bank.descriptions.value(indexes.front()), int(indexes.size())));
}

ResultOf<ChangeOutcome> restoreSounds(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                                      const std::vector<int> &indexes, const QString &name) {
    QFile backupSdt(findFileAnyCase(session.BankBackupBase + u".sdt"_s));
    QFile backupRaw(findFileAnyCase(session.BankBackupBase + u".raw"_s));
    const Failure fileError{FailureKind::Failed, fileErrorMessage()};
    // A copy into the backup that died midway is finished or undone first.
    if (Result finished = finishUnfinishedChange(backupSdt.fileName(), backupRaw.fileName());
        !finished)
        return finished.failure();
    // A backup of another layout has no records of this bank's shape.
    if (!backupSdt.open(QIODevice::ReadOnly) || !backupRaw.open(QIODevice::ReadOnly) ||
        backupSdt.size() % RecordSizeOf(bank.kind) != 0)
        return fileError;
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
    if (changes.empty())
        return fileError;
    // The sounds before one without a backup record are restored, and the error still told.
    auto outcome = changeSounds(bank, session, prompter, changes,
                                name.isEmpty() ? changeNameOf(u"Restore"_s, bank, indexes) : name);
    if (outcome && !complete)
        outcome->notes.push_back({fileError.icon, fileError.message});
    return outcome;
}

QString restoreAllQuestion() {
    return u"Are you sure want to restore all the sounds?"_s;
}

Result confirmRestoreAll(const QString &backupBase, Prompter &prompter) {
    return confirmed(backupBase, prompter, restoreAllQuestion());
}

Result restoreAll(const SoundBank &bank, const QString &backupBase, Prompter &prompter,
                  FileOps &ops, Progress *progress) {
    if (Result writable = confirmBankWritable(bank, prompter); !writable)
        return writable;
    BusyPointer busy(prompter);
    QFile backupSdt(findFileAnyCase(backupBase + u".sdt"_s));
    QFile backupRaw(findFileAnyCase(backupBase + u".raw"_s));
    // A copy into the backup that died midway is finished or undone first.
    Result result = finishUnfinishedChange(backupSdt.fileName(), backupRaw.fileName());
    if (result) {
        result = Result::fail(FailureKind::Failed, fileErrorMessage());
        if (backupSdt.open(QIODevice::ReadOnly) && backupRaw.open(QIODevice::ReadOnly)) {
            result = checkBackupLayout(bank.kind, backupSdt, backupRaw.size());
            if (result && backupSdt.seek(0))
                result =
                    replaceBankFiles(bank, backupSdt, backupRaw, ops, progress, u"Restore All"_s);
        }
    }
    return result;
}

} // namespace sondrel
