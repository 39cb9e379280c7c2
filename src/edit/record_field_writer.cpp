#include "edit/record_field_writer.h"

#include "bank/record_fields.h"
#include "common/messages.h"
#include "common/prompter.h"
#include "common/read_only.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

QString readOnlyQuestion(const QString &sdtTitle) {
    return u"'"_s + sdtTitle + u"' is read-only. To continue, it must be made writable."_s +
           LineBreak() + LineBreak() + u"Do you want to make it writable?"_s;
}

Result writeFailure(const QFile &file) {
    if (file.error() == QFileDevice::PermissionsError)
        return Result::fail(FailureKind::AccessDenied, ReadOnlyMessage());
    return Result::fail(FailureKind::Failed, FileErrorMessage());
}

} // namespace

Result ConfirmIndexWritable(const SoundBank &bank, Prompter &prompter) {
    if (!IsReadOnly(bank.sdtPath))
        return {};
    if (prompter.question(MessageIcon::Question, readOnlyQuestion(bank.sdtTitle),
                          QuestionButtons::YesNo, Answer::Yes) != Answer::Yes)
        return Result::fail(FailureKind::Cancelled);
    // A refusal shows when the file is opened for writing.
    MakeWritable(bank.sdtPath);
    return {};
}

RecordFieldWriter::RecordFieldWriter(SoundBank &bank) : bank(bank), file(bank.sdtPath) {}

Result RecordFieldWriter::open() {
    if (!file.open(QIODevice::ReadWrite)) {
        if (file.error() == QFileDevice::OpenError && QFile::exists(bank.sdtPath) &&
            IsReadOnly(bank.sdtPath))
            return Result::fail(FailureKind::AccessDenied, ReadOnlyMessage());
        return writeFailure(file);
    }
    return {};
}

Result RecordFieldWriter::write(int index, RecordField field, int32_t value) {
    const std::optional<int> position = FieldPositionOf(bank.kind, field);
    if (!position || index < 0 || index >= bank.count())
        return Result::fail(FailureKind::Invalid, FileErrorMessage());
    QByteArray bytes;
    try {
        bytes = LongToBytes(value, 4);
    } catch (const std::invalid_argument &) {
        return Result::fail(FailureKind::Invalid, FileErrorMessage());
    }
    const qint64 at = qint64(index) * RecordSizeOf(bank.kind) + *position;
    // A file that has shrunk since it was read is never extended.
    if (file.size() < at + bytes.size())
        return Result::fail(FailureKind::Failed, FileErrorMessage());
    if (!file.seek(at) || file.write(bytes) != bytes.size() || !file.flush())
        return writeFailure(file);
    bank.records[index].replace(*position, bytes.size(), bytes);
    return {};
}

void ReportWriteFailure(Prompter &prompter, const Result &result) {
    if (!result.ok() && result.failure().kind != FailureKind::Cancelled)
        prompter.message(MessageIcon::Critical, result.failure().message);
}

} // namespace sondrel
