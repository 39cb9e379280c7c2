#include "bank/bank_reader.h"

#include "bank/descriptions.h"
#include "bank/record_rules.h"
#include "bank/user_descriptions.h"
#include "common/messages.h"
#include "common/paths.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

constexpr qsizetype RecordsPerPiece = 4096;

Failure fileError() {
    return {FailureKind::Failed, fileErrorMessage()};
}

// Fills bytes from the device; the count read, short only at its end; nothing when a read fails.
std::optional<qsizetype> fill(QIODevice &device, QByteArray &bytes) {
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const qint64 got = device.read(bytes.data() + filled, bytes.size() - filled);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        filled += qsizetype(got);
    }
    return filled;
}

// The whole records of a piece appended, each checked unless undecoded fields are kept; the first
// that does not decode, if one does not. The record's size and fields are known when the program
// is built: a large bank's index is tens of thousands of records.
template <GameKind Kind>
std::optional<SdtRecord> appendRecords(std::vector<SdtRecord> &records, QByteArrayView piece,
                                       UndecodedFields undecoded) {
    constexpr qsizetype Size = RecordSizeOf(Kind);
    for (qsizetype at = 0; at + Size <= piece.size(); at += Size) {
        const SdtRecord record(piece.sliced(at, Size));
        // Every field is decoded once here, so an undecodable record refuses the whole bank.
        if (undecoded == UndecodedFields::Refuse && !fieldsDecodeIn<Kind>(record))
            return record;
        records.push_back(record);
    }
    return std::nullopt;
}

Failure undecodedRefusal(const QString &sdtPath, int index, const SdtRecord &record,
                         GameKind kind) {
    return {FailureKind::Invalid,
            cannotReadMessage(sdtPath) + u": sound "_s + QString::number(index + 1) + u"'s "_s +
                undecodedFieldText(record, kind, undecodedFields(record, kind).front()) + u"."_s};
}

} // namespace

QString derivedRawPath(const QString &sdtPath) {
    return withoutExtension(sdtPath) + u".raw"_s;
}

ResultOf<SoundBank> readBank(QIODevice &sdt, const QString &sdtPath, const QString &programFolder,
                             UndecodedFields undecoded) {
    SoundBank bank;
    bank.sdtPath = sdtPath;
    bank.sdtTitle = QFileInfo(sdtPath).fileName();
    bank.kind = GameKindOf(bank.sdtTitle);

    const QString derivedRaw = derivedRawPath(sdtPath);
    bank.rawPath = findFileAnyCase(derivedRaw);
    if (!QFileInfo(bank.rawPath).isFile())
        return Failure{FailureKind::NotFound, cannotFindMessage(derivedRaw)};

    if (!sdt.isOpen() && !sdt.open(QIODevice::ReadOnly))
        return fileError();
    const int recordSize = RecordSizeOf(bank.kind);
    const qint64 largestFile = qint64(MaxSounds + 1) * recordSize - 1;
    // Read a piece at a time: a large bank's index needs no copy of its own whole.
    if (!sdt.isSequential())
        bank.records.reserve(std::size_t(std::min(sdt.size(), largestFile) / recordSize));
    QByteArray piece(qsizetype(recordSize) * RecordsPerPiece, Qt::Uninitialized);
    qint64 read = 0;
    for (;;) {
        const std::optional<qsizetype> got = fill(sdt, piece);
        if (!got)
            return fileError();
        read += *got;
        if (read > largestFile)
            return fileError();
        const std::optional<SdtRecord> refused = withGame(bank.kind, [&]<GameKind Kind> {
            return appendRecords<Kind>(bank.records, QByteArrayView(piece).first(*got), undecoded);
        });
        if (refused)
            return undecodedRefusal(sdtPath, bank.count(), *refused, bank.kind);
        if (*got < piece.size())
            break;
    }
    const auto count = qsizetype(bank.records.size());
    if (count == 0)
        return Failure{FailureKind::Invalid, cannotReadMessage(sdtPath)};

    bank.descriptions = readDescriptions(descriptionFilesOf(bank, programFolder, {}).shipped,
                                         static_cast<int>(count));
    return bank;
}

} // namespace sondrel
