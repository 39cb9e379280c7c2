#include "edit/record_field_writer.h"

#include "bank/record_fields.h"
#include "common/messages.h"
#include "common/prompter.h"
#include "common/read_only.h"

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

QString readOnlyQuestion(const QString &sdtTitle) {
    return u"'"_s + sdtTitle + u"' is read-only. To continue, it must be made writable."_s +
           lineBreak() + lineBreak() + u"Do you want to make it writable?"_s;
}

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
        return Result::fail(FailureKind::Cancelled);
    // A refusal shows when the file is opened for writing.
    makeWritable(bank.sdtPath);
    return {};
}

RecordFieldWriter::RecordFieldWriter(SoundBank &bank) : bank(bank), file(bank.sdtPath) {}

Result RecordFieldWriter::open() {
    if (!file.open(QIODevice::ReadWrite)) {
        if (file.error() == QFileDevice::OpenError && QFile::exists(bank.sdtPath) &&
            isReadOnly(bank.sdtPath))
            return Result::fail(FailureKind::AccessDenied, readOnlyMessage());
        return writeFailure(file);
    }
    return {};
}

Result RecordFieldWriter::write(int index, const std::vector<FieldWrite> &fields) {
    const qint64 recordStart = qint64(index) * RecordSizeOf(bank.kind);
    // A file that has shrunk since it was read is never extended.
    if (index < 0 || index >= bank.count() || file.size() < recordStart + RecordSizeOf(bank.kind))
        return Result::fail(FailureKind::Failed, fileErrorMessage());
    std::vector<std::pair<int, QByteArray>> encoded;
    for (const FieldWrite &write : fields) {
        const std::optional<int> position = fieldPositionOf(bank.kind, write.field);
        const ResultOf<QByteArray> bytes = LongToBytes(write.value, 4);
        if (!position || !bytes)
            return Result::fail(FailureKind::Failed, fileErrorMessage());
        encoded.emplace_back(*position, *bytes);
    }
    for (const auto &[position, bytes] : encoded) {
        if (!file.seek(recordStart + position) || file.write(bytes) != bytes.size() ||
            !file.flush())
            return writeFailure(file);
        bank.records[index].replace(position, bytes.size(), bytes);
    }
    return {};
}

Result startWriting(RecordFieldWriter &writer, const SoundBank &bank, Prompter &prompter,
                    const std::vector<int> &indexes, const Result &allowed) {
    if (!allowed) {
        prompter.message(MessageIcon::Exclamation, allowed.failure().message);
        return allowed;
    }
    for (int index : indexes) {
        if (index < 0 || index >= bank.count())
            return Result::fail(FailureKind::Failed, fileErrorMessage());
    }
    Result result = confirmIndexWritable(bank, prompter);
    return result ? writer.open() : result;
}

Result finishWriting(Prompter &prompter, const Result &result, bool soundRefused) {
    if (!result) {
        // A No, and a refusal of the game, need no further word.
        if (result.failure().kind != FailureKind::Cancelled &&
            result.failure().kind != FailureKind::Invalid)
            prompter.message(MessageIcon::Critical, result.failure().message);
        return result;
    }
    // Each refused sound has had its message.
    return soundRefused ? Result::fail(FailureKind::Invalid) : Result();
}

} // namespace sondrel
