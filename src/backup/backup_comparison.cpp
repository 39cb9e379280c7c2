/*
 * Compares a bank with its backup pair, sound by sound, and puts the differences into words.
 * readBackupOf reads the backup's records and refuses another game's bank; compareEach then opens
 * both data files and walks the indexes that a callable hands it, comparing bytes and record
 * fields. The two public comparisons differ only in that callable: one counts through the whole
 * bank, the other follows the caller's list. A failure or a cancel at any point gives no partial
 * list. differenceText works on a finished SoundDifference and reads no file.
 */
#include "backup/backup_comparison.h"

#include "backup/data_spans.h"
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

// The fields that come back with a restore, so the ones a difference can lie in.
std::vector<RecordField> comparedFields(GameKind kind) {
    // The order of this list is the order in which a sound's field differences are stored and
    // later shown. A field without a position in the game's record layout is left out, so
    // readField is asked only for fields the layout has.
    std::vector<RecordField> fields;
    for (const RecordField field : {RecordField::SampleRate, RecordField::VariationRange,
                                    RecordField::LoopStart, RecordField::LoopEnd})
        if (fieldPositionOf(kind, field))
            fields.push_back(field);
    return fields;
}

// The sound's bytes, clamped to the file as Restore would bring them back.
Span spanOf(const SdtRecord &record, GameKind kind, qint64 fileSize) {
    // A negative offset or length counts as 0, which also keeps the upper bound of the clamp from
    // falling below its lower one. In a file of 1000 bytes, offset 900 with length 300 gives 100
    // bytes; offset 1200 gives -200, clamped to 0.
    const qint64 offset = std::max<qint64>(readField(record, kind, RecordField::Offset), 0);
    const qint64 length = std::max<qint64>(readField(record, kind, RecordField::Length), 0);
    return {offset, std::clamp(fileSize - offset, qint64(0), length)};
}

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
    case RecordField::Headroom:
        return u"headroom"_s;
    default:
        return {};
    }
}

QString fieldValueText(RecordField field, int64_t value) {
    // -1 is a marker, not a position, and its meaning depends on the field: at the loop end it
    // stands for the end of the sound, at the loop start for no loop.
    if (field == RecordField::LoopEnd && value == -1)
        return u"end of sound"_s;
    if (field == RecordField::LoopStart && value == -1)
        return u"no loop"_s;
    // Headroom is kept in hundredths of a decibel: 250 becomes "2.50 dB". Converting to double
    // before dividing keeps the fraction.
    if (field == RecordField::Headroom)
        return QString::number(double(value) / 100, 'f', 2) + u" dB"_s;
    return QString::number(value);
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

    // One field list and one kind serve both records below, which holds because readBackupOf has
    // refused a backup of another kind.
    const std::vector<RecordField> fields = comparedFields(bank.kind);
    std::vector<SoundDifference> differences;
    // A negative index ends the walk, so next must never give one for a sound to be skipped. The
    // loop's step calls next again after each continue too.
    for (int index = next(); index >= 0; index = next()) {
        // Asked once per sound, before its bytes are read; the differences found so far are
        // dropped.
        if (progress && progress->cancelled())
            return cancelled();
        // Only a caller's own list can hold such an index; it is passed over without a report.
        if (index >= bank.count())
            continue;
        SoundDifference difference;
        difference.index = index;
        // With 10 sounds in the bank and 8 in the backup, indexes 8 and 9 end here, before
        // backup->records is read out of range.
        if (index >= backup->count()) {
            difference.missingFromBackup = true;
            differences.push_back(difference);
            continue;
        }
        const SdtRecord &ours = bank.records[index];
        const SdtRecord &theirs = backup->records[index];
        // Each span is clamped to the size of its own file, since the two may differ in length.
        difference.data = data.differ(spanOf(ours, bank.kind, data.bankSize()),
                                      spanOf(theirs, bank.kind, data.backupSize()));
        for (const RecordField field : fields) {
            const int32_t was = readField(theirs, bank.kind, field);
            const int32_t now = readField(ours, bank.kind, field);
            if (was != now)
                difference.fields.push_back({field, was, now});
        }
        // Only sounds that differ are kept, so an empty result means that no visited sound
        // differs.
        if (difference.data || !difference.fields.empty())
            differences.push_back(std::move(difference));
    }
    return differences;
}

} // namespace

ResultOf<std::vector<SoundDifference>>
compareWithBackup(const SoundBank &bank, const QString &backupBase, const Progress *progress) {
    // The counter outlives the lambda that refers to it, as compareEach calls it only while
    // running. A bank of 3 sounds gives 0, 1, 2, then -1.
    int index = 0;
    return compareEach(bank, backupBase, progress,
                       [&] { return index < bank.count() ? index++ : -1; });
}

ResultOf<std::vector<SoundDifference>> compareSoundsWithBackup(const SoundBank &bank,
                                                               const QString &backupBase,
                                                               const std::vector<int> &indexes,
                                                               const Progress *progress) {
    // Negative entries are stepped over here because compareEach would take one as the end: {-1,
    // 4, 7} gives 4, 7, then -1. Results follow the list's order, and an index listed twice is
    // compared twice.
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
    // Nothing else was compared for such a sound, so this text stands alone.
    if (difference.missingFromBackup)
        return u"not in the backup"_s;
    QStringList parts;
    if (difference.data)
        parts << u"data"_s;
    // A loop end of 500 in the backup and -1 in the bank reads "loop end 500 -> end of sound".
    for (const FieldDifference &field : difference.fields)
        parts << fieldName(field.field) + u' ' + fieldValueText(field.field, field.backup) +
                     u" -> "_s + fieldValueText(field.field, field.bank);
    return parts.join(u", "_s);
}

} // namespace sondrel
