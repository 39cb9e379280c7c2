#include "bank/bank_reader.h"

#include "bank/descriptions.h"
#include "bank/user_descriptions.h"
#include "common/messages.h"
#include "common/paths.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

Failure fileError() {
    return {FailureKind::Failed, fileErrorMessage()};
}

// Up to limit bytes from the device; nothing when a read fails.
std::optional<QByteArray> readUpTo(QIODevice &device, qint64 limit) {
    QByteArray bytes(limit, Qt::Uninitialized);
    qint64 filled = 0;
    while (filled < limit) {
        const qint64 got = device.read(bytes.data() + filled, limit - filled);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

} // namespace

QString derivedRawPath(const QString &sdtPath) {
    return withoutExtension(sdtPath) + u".raw"_s;
}

ResultOf<SoundBank> readBank(QIODevice &sdt, const QString &sdtPath, const QString &programFolder) {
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
    const std::optional<QByteArray> bytes = readUpTo(sdt, largestFile + 1);
    if (!bytes || bytes->size() > largestFile)
        return fileError();

    const qsizetype count = bytes->size() / recordSize;
    if (count == 0)
        return Failure{FailureKind::Invalid, cannotReadMessage(sdtPath)};
    bank.records.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const SdtRecord record(QByteArrayView(*bytes).sliced(i * recordSize, recordSize));
        // Every field is decoded once here, so an undecodable record refuses the whole bank.
        if (!fieldsDecode(record, bank.kind))
            return fileError();
        bank.records.push_back(record);
    }

    bank.descriptions = readDescriptions(descriptionFilesOf(bank, programFolder, {}).shipped,
                                         static_cast<int>(count));
    return bank;
}

} // namespace sondrel
