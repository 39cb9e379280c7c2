#include "store/detail/kept_files.h"

#include "bank/game_rules.h"
#include "common/messages.h"
#include "store/detail/zstd_file.h"

#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

Failure fileError() {
    return {FailureKind::Failed, fileErrorMessage()};
}

ResultOf<std::unique_ptr<QFile>> unpacked(const QString &folder, const QString &name) {
    auto file = std::make_unique<QTemporaryFile>(folder + u"/unpack-XXXXXX"_s);
    if (!file->open())
        return fileError();
    if (Result r = decompressFile(folder + u'/' + name, *file); !r)
        return r.failure();
    if (!file->seek(0))
        return fileError();
    return std::unique_ptr<QFile>(std::move(file));
}

} // namespace

ResultOf<KeptFiles> unpackKept(const QString &folder, const HistoryEntry &entry, GameKind kind) {
    auto sdt = unpacked(folder, entry.kept + u".sdt.zst"_s);
    if (!sdt)
        return sdt.failure();
    auto raw = std::make_unique<QFile>(folder + u'/' + entry.kept + u".raw"_s);
    if (!entry.wholeBank || !raw->open(QIODevice::ReadOnly)) {
        auto packed = unpacked(folder, entry.kept + u".raw.zst"_s);
        if (!packed)
            return packed.failure();
        raw = std::move(*packed);
    }
    KeptFiles kept{std::move(*sdt), std::move(raw), {}, {}};
    if (entry.wholeBank)
        return kept;
    const int recordSize = RecordSizeOf(kind);
    const QByteArray records = kept.sdt->readAll();
    if (records.size() != qsizetype(entry.sounds.size()) * recordSize || !kept.sdt->seek(0))
        return fileError();
    qint64 at = 0;
    for (size_t i = 0; i < entry.sounds.size(); ++i) {
        const SdtRecord &record = kept.records.emplace_back(
            QByteArrayView(records).sliced(qsizetype(i) * recordSize, recordSize));
        kept.dataAt.push_back(entry.withData[i] ? at : -1);
        if (entry.withData[i])
            at += readField(record, kind, RecordField::Length);
    }
    if (at != kept.raw->size())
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
