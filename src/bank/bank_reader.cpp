#include "bank/bank_reader.h"

#include "bank/any_case_file.h"
#include "bank/descriptions.h"
#include "bank/record_fields.h"
#include "common/messages.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Every field is decoded once here, so an undecodable record refuses the whole bank.
bool allFieldsDecode(const SdtRecord &record, GameKind kind) {
    try {
        for (const auto field :
             {RecordField::Offset, RecordField::Length, RecordField::SampleRate,
              RecordField::VariationRange, RecordField::LoopStart, RecordField::LoopEnd}) {
            if (FieldPositionOf(kind, field))
                ReadField(record, kind, field);
        }
        return true;
    } catch (const std::overflow_error &) {
        return false;
    }
}

BankReadResult failure(const QString &message) {
    return {std::nullopt, message};
}

} // namespace

QString DerivedRawPath(const QString &sdtPath) {
    return WithoutExtension(sdtPath) + u".raw"_s;
}

BankReadResult ReadBank(const QString &sdtPath, const QString &programFolder) {
    SoundBank bank;
    bank.sdtPath = sdtPath;
    bank.sdtTitle = QFileInfo(sdtPath).fileName();
    bank.kind = GameKindOf(bank.sdtTitle);

    const QString derivedRaw = DerivedRawPath(sdtPath);
    bank.rawPath = FindFileAnyCase(derivedRaw);
    if (!QFileInfo(bank.rawPath).isFile())
        return failure(CannotFindMessage(derivedRaw));

    QFile sdt(sdtPath);
    if (QFileInfo(sdtPath).isDir() || !sdt.open(QIODevice::ReadOnly))
        return failure(FileErrorMessage());
    const int recordSize = RecordSizeOf(bank.kind);
    const qint64 largestFile = qint64(MaxSounds + 1) * recordSize - 1;
    const QByteArray bytes = sdt.read(largestFile + 1);
    if (sdt.error() != QFileDevice::NoError || bytes.size() > largestFile)
        return failure(FileErrorMessage());

    const qsizetype count = bytes.size() / recordSize;
    if (count == 0)
        return failure(CannotReadMessage(sdtPath));
    bank.records.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        SdtRecord record = bytes.mid(i * recordSize, recordSize);
        if (!allFieldsDecode(record, bank.kind))
            return failure(FileErrorMessage());
        bank.records.push_back(std::move(record));
    }

    const QString descriptionFile = FindFileAnyCase(
        DescriptionFileFor(programFolder, bank.sdtTitle, QFileInfo(sdtPath).size()));
    bank.descriptions = ReadDescriptions(descriptionFile, static_cast<int>(count));
    return {std::move(bank), QString()};
}

} // namespace sondrel
