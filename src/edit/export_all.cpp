/*
 * Writes chosen sounds of a bank as numbered WAV files into one folder, then a manifest with a row
 * for each. exportSounds settles the question about existing files, the folder and the data file
 * before it writes a sound. Each sound then gets its layout, its header and bytes, and if asked
 * for a loop chunk. The first failure ends the export; sounds finished before it stay in the
 * folder, but the manifest is written only after the last one.
 */
#include "edit/export_all.h"

#include "audio/smpl_chunk.h"
#include "audio/sound_wav.h"
#include "bank/bank_reader.h"
#include "bank/sdt_record.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "edit/clean_file_name.h"
#include "edit/sound_manifest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <numeric>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Longest description kept in a file name, so names stay within what file systems hold.
constexpr int LongestNamePart = 120;

// The data file read front to back in large pieces, each sound cut from the piece that holds it:
// one open and a few hundred reads for a whole bank, in whatever order its sounds lie.
class DataFileWindow {
public:
    explicit DataFileWindow(QIODevice &file) : file(file) {}

    // Writes length bytes from start to out, refilling the piece when start lies outside it. With
    // bytes 0 to 1048575 held, a copy of 100000 from 1000000 writes 48576, reads a new piece at
    // 1048576 and writes the other 51424. A length of zero or less writes nothing and succeeds.
    bool copy(qint64 start, qint64 length, QIODevice &out) {
        while (length > 0) {
            if (start < windowStart || start >= windowStart + filled) {
                if (!file.seek(start))
                    return false;
                windowStart = start;
                filled = file.read(piece.data(), qint64(piece.size()));
                // The end of the file counts as failure, since bytes are still wanted. With filled
                // at 0 or -1 the test above cannot match, so a later copy reads again.
                if (filled <= 0)
                    return false;
            }
            const qint64 at = start - windowStart;
            const qint64 part = std::min(length, filled - at);
            if (out.write(piece.data() + at, part) != part)
                return false;
            start += part;
            length -= part;
        }
        return true;
    }

private:
    static constexpr std::size_t PieceSize = std::size_t(1) << 20;
    QIODevice &file;
    std::vector<char> piece = std::vector<char>(PieceSize);
    qint64 windowStart = 0;
    qint64 filled = 0;
};

// A file the export replaces is truncated and written, not deleted first.
bool writeSound(DataFileWindow &data, const SoundWavLayout &layout, const QString &target) {
    QFile out(target);
    // Unbuffered, so a failed write shows in write's own return value and not later, when the file
    // closes. The header must go first, as the sound's bytes follow it directly.
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) &&
           out.write(layout.header) == layout.header.size() &&
           data.copy(layout.start, layout.length, out);
}

// A blank text or the plain numbered one, "Sound 7" for index 6, does not count, because the file
// name already carries the number.
bool hasOwnDescription(const SoundBank &bank, int index) {
    const QString description = bank.descriptions.value(index);
    return !description.trimmed().isEmpty() &&
           description != u"Sound "_s + QString::number(index + 1);
}

QString replaceQuestion(const QString &folder, qsizetype count) {
    return u"'"_s + QDir::toNativeSeparators(folder) + u"' already holds "_s +
           QString::number(count) + (count == 1 ? u" file"_s : u" files"_s) +
           u" of this export. Do you want to replace "_s + (count == 1 ? u"it?"_s : u"them?"_s);
}

Result writeManifest(const SoundBank &bank, const QString &folder,
                     const std::vector<ManifestRow> &rows) {
    // QSaveFile puts the new manifest in place only at commit, so a failed write leaves an earlier
    // one whole.
    QSaveFile file(QDir(folder).filePath(manifestName()));
    const QByteArray bytes = writeManifest(bank.kind, rows);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Result::fail(FailureKind::Failed, fileErrorMessage());
    return {};
}

} // namespace

QString exportFileName(const SoundBank &bank, int index) {
    // At least four digits, more once the bank has 10000 sounds. The width is the same for the
    // whole bank, so names sort in bank order, and the number keeps sounds with equal descriptions
    // apart. Index 6 described as "Taxi" becomes "0007 Taxi.wav".
    const qsizetype width = std::max<qsizetype>(4, QString::number(bank.count()).size());
    QString name = QString::number(index + 1).rightJustified(width, u'0');
    // Cut before cleaning: the replacement is one for one, so the name cannot grow again.
    if (hasOwnDescription(bank, index))
        name += u' ' + CleanFileName(bank.descriptions[index].left(LongestNamePart)).trimmed();
    return name + u".wav"_s;
}

QStringList existingExportFiles(const SoundBank &bank, const std::vector<int> &indexes,
                                const QString &folder) {
    // One listing of the folder, not a look-up per sound.
    const QStringList present = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // A folder that does not exist yet lists nothing, so its export raises no question.
    const QSet<QString> there(present.cbegin(), present.cend());
    QStringList existing;
    for (const int i : indexes) {
        const QString name = exportFileName(bank, i);
        if (there.contains(name))
            existing.append(name);
    }
    if (there.contains(manifestName()))
        existing.append(manifestName());
    return existing;
}

ResultOf<int> exportSounds(const SoundBank &bank, const std::vector<int> &indexes,
                           Prompter &prompter, const QString &folder, Progress &progress,
                           bool loopChunks) {
    // Whole sounds at their own rates: nothing is drawn from it.
    std::mt19937 unused;
    // Asked before the folder is made or a file is touched, so a No leaves the disk as it was.
    const QStringList existing = existingExportFiles(bank, indexes, folder);
    if (!existing.isEmpty() &&
        prompter.question(MessageIcon::Question, replaceQuestion(folder, existing.size()),
                          QuestionButtons::YesNo, Answer::No) != Answer::Yes)
        return Failure{FailureKind::Cancelled, {}};
    if (!QDir().mkpath(folder))
        return Failure{FailureKind::NotFound, cannotFindMessage(folder)};

    const QString derivedRaw = derivedRawPath(bank.sdtPath);
    QFile raw(findFileAnyCase(derivedRaw));
    // findFileAnyCase gives the path back when it finds nothing, so this check tells a missing
    // file from one that cannot be opened.
    if (!QFileInfo(raw.fileName()).isFile())
        return Failure{FailureKind::NotFound, cannotFindMessage(derivedRaw)};
    if (!raw.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Failure{FailureKind::Failed, fileErrorMessage()};
    DataFileWindow data(raw);

    // A negative length counts as 0, here and where the counter advances; both must use the same
    // rule for the bytes done to end at the total.
    qint64 total = 0;
    for (const int i : indexes)
        total += std::max(0, readField(bank.records[i], bank.kind, RecordField::Length));
    ProgressCounter counter(progress, total);
    const QDir dir(folder);
    std::vector<ManifestRow> rows;
    rows.reserve(indexes.size());
    for (const int i : indexes) {
        // Looked at between sounds only, so the sound being written is finished first.
        if (counter.cancelled())
            return Failure{FailureKind::Cancelled, {}};
        progress.setItem(bank.descriptions.value(i));
        const QString name = exportFileName(bank, i);
        const QString target = dir.filePath(name);
        const ResultOf<SoundWavLayout> layout = soundWavLayout(
            bank, PreviewOverrides{}, unused, i, bank.sdtPath, false, false, raw.size());
        if (!layout || !writeSound(data, *layout, target)) {
            // A full disk leaves no half-written sound behind.
            DeleteIfExists(target);
            // With a layout in hand it was the writing that failed; otherwise the layout brings
            // its own reason.
            return layout ? Failure{FailureKind::Failed, fileErrorMessage()} : layout.failure();
        }
        // The target is closed by now, so the chunk can be added through its path.
        if (const Result loop = loopChunks ? writeLoopChunk(bank, i, target) : Result(); !loop) {
            DeleteIfExists(target);
            return loop.failure();
        }
        // Added only once the sound is complete, in the order of indexes.
        rows.push_back(manifestRowFor(bank, i, name));
        counter.add(std::max(0, readField(bank.records[i], bank.kind, RecordField::Length)));
    }
    // Cancelling is not looked at from here on.
    progress.setCancellable(false);
    if (const Result written = writeManifest(bank, folder, rows); !written)
        return written.failure();
    // Every index was exported, as any failure has returned by now.
    return int(indexes.size());
}

ResultOf<int> exportAll(const SoundBank &bank, Prompter &prompter, const QString &folder,
                        Progress &progress, bool loopChunks) {
    // Holds 0 up to count - 1, so a bank of three sounds gives 0, 1, 2.
    std::vector<int> every(std::size_t(bank.count()));
    std::iota(every.begin(), every.end(), 0);
    return exportSounds(bank, every, prompter, folder, progress, loopChunks);
}

QString exportAllSummary(int sounds, const QString &folder) {
    return QString::number(sounds) + (sounds == 1 ? u" sound"_s : u" sounds"_s) + u" and "_s +
           manifestName() + u" written to '"_s + QDir::toNativeSeparators(folder) + u"'."_s;
}

} // namespace sondrel
