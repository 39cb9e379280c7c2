#include "store/detail/kept_files.h"

#include "bank/game_rules.h"
#include "common/messages.h"
#include "store/detail/history_log.h"
#include "store/detail/zstd_file.h"

#include <QBuffer>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

Failure fileError() {
    return {FailureKind::Failed, fileErrorMessage()};
}

// Memory that refuses to hold more than a few MB: what a kept file unpacks to when it fits.
class CappedBuffer : public QBuffer {
protected:
    qint64 writeData(const char *bytes, qint64 count) override {
        constexpr qint64 Cap = qint64(8) << 20;
        return pos() + count > Cap ? -1 : QBuffer::writeData(bytes, count);
    }
};

// Reads the kept records, from sdt or else from the start of raw, and places each sound's data in
// raw after them; false when the files do not hold what the entry says.
bool readKeptSounds(KeptFiles &kept, const HistoryEntry &entry, GameKind kind) {
    const int recordSize = RecordSizeOf(kind);
    const qint64 recordsSize = qint64(entry.sounds.size()) * recordSize;
    QByteArray records;
    qint64 at = 0;
    if (kept.sdt) {
        records = kept.sdt->readAll();
        if (!kept.sdt->seek(0))
            return false;
    } else {
        records = kept.raw->read(recordsSize);
        at = recordsSize;
    }
    if (records.size() != recordsSize)
        return false;
    for (size_t i = 0; i < entry.sounds.size(); ++i) {
        const SdtRecord &record = kept.records.emplace_back(
            QByteArrayView(records).sliced(qsizetype(i) * recordSize, recordSize));
        kept.dataAt.push_back(entry.withData[i] ? at : -1);
        if (entry.withData[i])
            at += readField(record, kind, RecordField::Length);
    }
    return at == kept.raw->size();
}

} // namespace

ResultOf<std::unique_ptr<QIODevice>> unpackedFile(const QString &folder, const QString &path) {
    auto memory = std::make_unique<CappedBuffer>();
    memory->open(QIODevice::ReadWrite);
    if (decompressFile(path, *memory) && memory->seek(0))
        return std::unique_ptr<QIODevice>(std::move(memory));
    // Too large for memory, or damaged: then decompressing it again tells.
    memory.reset();
    auto file = std::make_unique<QTemporaryFile>(folder + u"/unpack-XXXXXX"_s);
    if (!file->open())
        return fileError();
    if (Result r = decompressFile(path, *file); !r)
        return r.failure();
    if (!file->seek(0))
        return fileError();
    return std::unique_ptr<QIODevice>(std::move(file));
}

ResultOf<KeptFiles> unpackKept(const QString &folder, const HistoryEntry &entry, GameKind kind) {
    // Sounds kept in one file hold their records first, then their data.
    const QString oneFile = keptSoundsFile(folder, entry.kept);
    if (!entry.wholeBank && QFile::exists(oneFile)) {
        auto raw = unpackedFile(folder, oneFile);
        if (!raw)
            return raw.failure();
        KeptFiles kept{nullptr, std::move(*raw), {}, {}};
        if (!readKeptSounds(kept, entry, kind))
            return fileError();
        return kept;
    }
    const QString stem = folder + u'/' + entry.kept;
    auto sdt = unpackedFile(folder, stem + u".sdt.zst"_s);
    if (!sdt)
        return sdt.failure();
    std::unique_ptr<QIODevice> raw = std::make_unique<QFile>(stem + u".raw"_s);
    if (!entry.wholeBank || !raw->open(QIODevice::ReadOnly)) {
        auto packed = unpackedFile(folder, stem + u".raw.zst"_s);
        if (!packed)
            return packed.failure();
        raw = std::move(*packed);
    }
    KeptFiles kept{std::move(*sdt), std::move(raw), {}, {}};
    if (entry.wholeBank)
        return kept;
    if (!readKeptSounds(kept, entry, kind))
        return fileError();
    return kept;
}

SoundChange changeBack(GameKind kind, int index, const SdtRecord &record,
                       std::optional<SampleData> data) {
    SoundChange change;
    change.index = index;
    for (RecordField field : {RecordField::SampleRate, RecordField::VariationRange,
                              RecordField::LoopStart, RecordField::LoopEnd}) {
        if (fieldPositionOf(kind, field))
            change.fields.push_back({field, readField(record, kind, field)});
    }
    change.data = data;
    return change;
}

} // namespace sondrel
