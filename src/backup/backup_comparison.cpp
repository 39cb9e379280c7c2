#include "backup/backup_comparison.h"

#include "bank/bank_reader.h"
#include "common/messages.h"
#include "common/paths.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Sounds lie back to back, so one read of a piece serves many of them.
constexpr qint64 PieceSize = qint64(1) << 20;

// The fields that come back with a restore, so the ones a difference can lie in.
std::vector<RecordField> comparedFields(GameKind kind) {
    std::vector<RecordField> fields;
    for (const RecordField field : {RecordField::SampleRate, RecordField::VariationRange,
                                    RecordField::LoopStart, RecordField::LoopEnd})
        if (fieldPositionOf(kind, field))
            fields.push_back(field);
    return fields;
}

// The sound's bytes, clamped to the file as Restore would bring them back.
struct Span {
    qint64 offset = 0;
    qint64 length = 0;
};

Span spanOf(const SdtRecord &record, GameKind kind, qint64 fileSize) {
    const qint64 offset = std::max<qint64>(readField(record, kind, RecordField::Offset), 0);
    const qint64 length = std::max<qint64>(readField(record, kind, RecordField::Length), 0);
    return {offset, std::clamp(fileSize - offset, qint64(0), length)};
}

// A data file read a piece at a time, the piece holding the bytes last asked for.
class PieceReader {
public:
    explicit PieceReader(const QString &path) : file(path), piece(PieceSize) {}

    bool open() {
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return false;
        // Asked for each sound: the system is asked once.
        fileSize = file.size();
        return true;
    }
    qint64 size() const { return fileSize; }

    // The bytes from offset on that the piece holds, at most wanted of them; none when the file
    // cannot be read there.
    QByteArrayView at(qint64 offset, qint64 wanted) {
        if (offset < start || offset >= start + filled) {
            filled = 0;
            if (!file.seek(offset))
                return {};
            start = offset;
            filled = std::max<qint64>(file.read(piece.data(), PieceSize), 0);
        }
        return QByteArrayView(piece.data() + (offset - start),
                              std::min(wanted, start + filled - offset));
    }

private:
    QFile file;
    std::vector<char> piece;
    qint64 fileSize = 0;
    qint64 start = 0;
    qint64 filled = 0;
};

// The two data files, read side by side in pieces.
class DataFiles {
public:
    DataFiles(const QString &bankPath, const QString &backupPath)
        : bank(bankPath), backup(backupPath) {}

    bool open() { return bank.open() && backup.open(); }
    qint64 bankSize() const { return bank.size(); }
    qint64 backupSize() const { return backup.size(); }

    // Whether the two spans hold other bytes; a read that fails counts as a difference.
    bool differ(Span bankSpan, Span backupSpan) {
        if (bankSpan.length != backupSpan.length)
            return true;
        for (qint64 done = 0; done < bankSpan.length;) {
            const qint64 left = bankSpan.length - done;
            const QByteArrayView ours = bank.at(bankSpan.offset + done, left);
            const QByteArrayView theirs = backup.at(backupSpan.offset + done, left);
            const qsizetype both = std::min(ours.size(), theirs.size());
            if (both == 0 || ours.first(both) != theirs.first(both))
                return true;
            done += both;
        }
        return false;
    }

private:
    PieceReader bank;
    PieceReader backup;
};

QString fieldName(RecordField field) {
    switch (field) {
    case RecordField::SampleRate:
        return u"rate"_s;
    case RecordField::VariationRange:
        return u"variation"_s;
    case RecordField::LoopStart:
        return u"loop start"_s;
    case RecordField::LoopEnd:
        return u"loop end"_s;
    default:
        return {};
    }
}

QString fieldValueText(RecordField field, int32_t value) {
    return field == RecordField::LoopEnd && value == -1 ? u"end of sound"_s
                                                        : QString::number(value);
}

} // namespace

ResultOf<SoundBank> readBackupOf(const SoundBank &bank, const QString &backupBase) {
    const QString backupSdtPath = findFileAnyCase(backupBase + u".sdt"_s);
    QFile backupSdt(backupSdtPath);
    ResultOf<SoundBank> backup = readBank(backupSdt, backupSdtPath, QString());
    if (!backup)
        return backup.failure();
    // Records of another game's layout have other fields to compare.
    if (backup->kind != bank.kind)
        return refusal(u"'"_s + QDir::toNativeSeparators(backupSdtPath) +
                       u"' is not a bank of the same game."_s);
    return backup;
}

namespace {

// Compares the sounds of the bank next gives, until it gives -1.
template <typename Next>
ResultOf<std::vector<SoundDifference>> compareEach(const SoundBank &bank, const QString &backupBase,
                                                   const Progress *progress, Next next) {
    const ResultOf<SoundBank> backup = readBackupOf(bank, backupBase);
    if (!backup)
        return backup.failure();
    DataFiles data(bank.rawPath, findFileAnyCase(backupBase + u".raw"_s));
    if (!data.open())
        return Failure{FailureKind::Failed, fileErrorMessage()};

    const std::vector<RecordField> fields = comparedFields(bank.kind);
    std::vector<SoundDifference> differences;
    for (int index = next(); index >= 0; index = next()) {
        if (progress && progress->cancelled())
            return cancelled();
        if (index >= bank.count())
            continue;
        SoundDifference difference;
        difference.index = index;
        if (index >= backup->count()) {
            difference.missingFromBackup = true;
            differences.push_back(difference);
            continue;
        }
        const SdtRecord &ours = bank.records[index];
        const SdtRecord &theirs = backup->records[index];
        difference.data = data.differ(spanOf(ours, bank.kind, data.bankSize()),
                                      spanOf(theirs, bank.kind, data.backupSize()));
        for (const RecordField field : fields) {
            const int32_t was = readField(theirs, bank.kind, field);
            const int32_t now = readField(ours, bank.kind, field);
            if (was != now)
                difference.fields.push_back({field, was, now});
        }
        if (difference.data || !difference.fields.empty())
            differences.push_back(std::move(difference));
    }
    return differences;
}

} // namespace

ResultOf<std::vector<SoundDifference>>
compareWithBackup(const SoundBank &bank, const QString &backupBase, const Progress *progress) {
    int index = 0;
    return compareEach(bank, backupBase, progress,
                       [&] { return index < bank.count() ? index++ : -1; });
}

ResultOf<std::vector<SoundDifference>> compareSoundsWithBackup(const SoundBank &bank,
                                                               const QString &backupBase,
                                                               const std::vector<int> &indexes,
                                                               const Progress *progress) {
    std::size_t at = 0;
    return compareEach(bank, backupBase, progress, [&] {
        while (at < indexes.size() && indexes[at] < 0)
            ++at;
        return at < indexes.size() ? indexes[at++] : -1;
    });
}

QString notInBackupMessage(int index) {
    return u"Sound "_s + QString::number(index + 1) + u" is not in the backup."_s;
}

QString differenceText(const SoundDifference &difference) {
    if (difference.missingFromBackup)
        return u"not in the backup"_s;
    QStringList parts;
    if (difference.data)
        parts << u"data"_s;
    for (const FieldDifference &field : difference.fields)
        parts << fieldName(field.field) + u' ' + fieldValueText(field.field, field.backup) +
                     u" -> "_s + fieldValueText(field.field, field.bank);
    return parts.join(u", "_s);
}

} // namespace sondrel
