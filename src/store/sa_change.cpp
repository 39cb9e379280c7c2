/*
 * Changes sounds in banks of a San Andreas folder and compacts its paks, with every write going
 * through a journal that also keeps what it replaces for the history. A change is planned twice by
 * the same pure function: first on the folder in memory, for refusals and approval, then under the
 * lock on what the disk holds. A bank whose sounds keep their lengths is patched in place; one
 * with a new length is rebuilt at the end of its pak and its lookup record pointed there. The plan
 * gathers extents, writes them as one journal, and only after success are the remembered state and
 * the folder in memory brought up to date. Compaction closes the gaps such moves leave behind.
 */
#include "store/sa_change.h"

#include "bank/row_texts.h"
#include "bank/san_andreas/sa_texts.h"
#include "common/messages.h"
#include "store/detail/bank_journal.h"
#include "store/detail/history_log.h"
#include "store/detail/sa_identity.h"
#include "store/detail/sa_known_state.h"
#include "store/detail/sa_place.h"
#include "store/detail/staged_change.h"
#include "store/sa_history.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <deque>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Stands for a short read, a size that does not add up and undecodable bytes alike; failures of
// the file operations themselves are passed on unchanged instead.
Failure fileError() {
    return {FailureKind::Failed, fileErrorMessage()};
}

// Sounds are shown counting from 1 while banks keep their own number, so index 0 of bank 7 reads
// "sound 1 of bank 7".
QString soundName(const SaBank &bank, int index) {
    return u"sound "_s + QString::number(index + 1) + u" of bank "_s + QString::number(bank.number);
}

// The caller must make sure that at plus the size of T lies within bytes, as nothing is checked
// here. T is named at each call because it sets how many bytes are written.
template <typename T> void putField(QByteArray &bytes, qint64 at, T value) {
    qToLittleEndian(value, bytes.data() + at);
}

// Every field counts, offset included: two sounds of equal samples at different places in their
// bank are not the same here.
bool sameSound(const SaSound &x, const SaSound &y) {
    return x.offset == y.offset && x.size == y.size && x.loopStart == y.loopStart &&
           x.sampleRate == y.sampleRate && x.headroom == y.headroom;
}

// With both ends given, std::equal answers false for lists of different lengths instead of reading
// past the shorter one.
bool sameSounds(const std::vector<SaSound> &a, const std::vector<SaSound> &b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameSound);
}

// The size is compared too, since a bank may be rebuilt at the same offset with another length.
bool samePlace(const SaBankPlace &a, const SaBankPlace &b) {
    return a.pak == b.pak && a.offset == b.offset && a.dataSize == b.dataSize;
}

// The file a journal names for the folder's pak.
QString pakFileOf(const BankPlace &place, int pak) {
    // Pak 0 is kept apart from the others, so pak 3 is moreDataFiles[2]. The index must be one of
    // the folder's paks.
    return pak == 0 ? place.rawFile : place.moreDataFiles[pak - 1];
}

// The order is that of the folder's pak indexes, which the state's pakSizes are indexed by as
// well.
QStringList pakFilesOf(const BankPlace &place, const SaFolder &folder) {
    QStringList paks;
    for (int pak = 0; pak < int(folder.paks.size()); ++pak)
        paks.append(pakFileOf(place, pak));
    return paks;
}

// The name of a change whose caller gave none.
QString changeName(const std::vector<SaBankChanges> &banks,
                   const std::vector<SaChangeOutcome> &outcomes) {
    // Outcomes are matched to banks by position, so both vectors must have the same length.
    // Repeated changes of one sound count once, as outcome.changed holds each index once.
    std::vector<std::pair<int, int>> sounds;
    for (std::size_t b = 0; b < banks.size(); ++b)
        for (const int index : outcomes[b].changed)
            sounds.emplace_back(banks[b].bank, index);
    return saChangeName(u"Change"_s, sounds);
}

// The header begins with 4 bytes before the first entry, of which encodeHeader() writes only the
// first two, the sound count.
qint64 entryAt(int index) {
    return 4 + index * SaSoundEntrySize;
}

// The header with the sounds' entries written over the old one's; entries past them stay.
QByteArray encodeHeader(QByteArray header, const std::vector<SaSound> &sounds) {
    // The header is a copy, so bytes no field covers, such as the two after the count, keep their
    // old values. It must be long enough for all the sounds' entries.
    putField<int16_t>(header, 0, int16_t(sounds.size()));
    for (int i = 0; i < int(sounds.size()); ++i) {
        const SaSound &sound = sounds[i];
        putField<uint32_t>(header, entryAt(i), sound.offset);
        putField<int32_t>(header, entryAt(i) + 4, sound.loopStart);
        putField<uint16_t>(header, entryAt(i) + 8, sound.sampleRate);
        putField<int16_t>(header, entryAt(i) + 10, sound.headroom);
    }
    // The size of a sound has no field in its entry; it shows only through the offsets and the
    // bank's data size, which is why a new length means writing the record too.
    return header;
}

// The bytes of an extent taken from pieces one after another: bytes in memory, a change's new
// samples, or a run of the old pak.
class ChainedSource {
public:
    // counter, when given, counts the bytes and heeds a cancel.
    ChainedSource(FileOps &ops, const FileHandle &pak, ProgressCounter *counter)
        : ops(ops), pak(pak), counter(counter) {}

    // The length is taken after the move, from the piece that now owns the bytes.
    void addBytes(QByteArray bytes) {
        pieces.push_back({std::move(bytes), nullptr, 0, 0});
        pieces.back().length = pieces.back().bytes.size();
    }
    // Empty data adds no piece, so a cleared sound contributes nothing. The device is borrowed and
    // must stay open until the last pass over the source.
    void addData(const SampleData &data) {
        if (data.length > 0)
            pieces.push_back({{}, data.device, data.position, data.length});
    }
    // The position is absolute in the pak, not relative to a bank.
    void addPakBytes(qint64 at, qint64 length) {
        if (length > 0)
            pieces.push_back({{}, nullptr, at, length});
    }
    // Worked out from the pieces and not from the cursor, so it is the same before, during and
    // after a pass.
    qint64 length() const {
        qint64 sum = 0;
        for (const Piece &piece : pieces)
            sum += piece.length;
        return sum;
    }

    // The function returned points at this object and moves its cursor, so the object must outlive
    // it and stay at its address. Successive calls go on where the last one stopped.
    ExtentSource source() {
        return [this](char *bytes, qint64 count) { return fill(bytes, count); };
    }
    // The bytes from the start again, for a second pass not counted again.
    ExtentSource again() {
        // Dropping the counter also means that the second pass can no longer be cancelled, which
        // suits a write made after the journal is sealed.
        current = 0;
        within = 0;
        counter = nullptr;
        return source();
    }

private:
    // Which kind a piece is follows from its members: bytes that are not empty win, then a device,
    // and with neither the piece is a run of the pak.
    struct Piece {
        QByteArray bytes;
        QIODevice *device;
        qint64 position;
        qint64 length;
    };

    // Fills one request from as many pieces as it takes. With pieces of 10 and 20 bytes, a request
    // for 16 takes 10 from the first and 6 from the second, leaving current at 1 and within at 6
    // for the next call.
    Result fill(char *bytes, qint64 count) {
        if (counter && counter->cancelled())
            return Result::fail(FailureKind::Cancelled);
        const qint64 wanted = count;
        while (count > 0) {
            // Asking for more than length() gives is a failure, never a short read.
            if (current >= pieces.size())
                return fileError();
            const Piece &piece = pieces[current];
            const qint64 take = std::min(count, piece.length - within);
            if (Result r = read(piece, bytes, take); !r)
                return r;
            bytes += take;
            count -= take;
            within += take;
            // Stepping on as soon as a piece is used up keeps within at 0 at the start of each
            // piece, which read() relies on to know when to seek.
            if (within == piece.length) {
                ++current;
                within = 0;
            }
        }
        // Counted only once the whole request is filled, so a failed read adds nothing to the
        // progress.
        if (counter)
            counter->add(wanted);
        return {};
    }

    Result read(const Piece &piece, char *bytes, qint64 count) {
        if (!piece.bytes.isEmpty()) {
            std::copy_n(piece.bytes.constData() + within, count, bytes);
            return {};
        }
        if (!piece.device)
            return ops.readAt(pak, piece.position + within, bytes, count);
        // The device is positioned only at the start of a piece; later reads go on from where it
        // stands. Nothing else may move it while the piece is being read, which holds because
        // extents are read one after another.
        if (within == 0 && !piece.device->seek(piece.position))
            return fileError();
        // A short read fails the change, so a sample file that has shrunk cannot leave unfilled
        // bytes in the extent.
        return piece.device->read(bytes, count) == count ? Result() : Result(fileError());
    }

    // Held by reference, like the pak handle: both must outlive the source.
    FileOps &ops;
    const FileHandle &pak;
    ProgressCounter *counter;
    std::vector<Piece> pieces;
    // The cursor of the pass: the piece being read and how many of its bytes are already given
    // out.
    std::size_t current = 0;
    qint64 within = 0;
};

// The folder's files as they lie on the disk now, with the lock held: each bank's record of
// BankLkup.dat and header read when the change needs them, each pak opened once.
class DiskFolder {
public:
    // Nothing is opened here. A pak size of -1 marks a pak not opened yet; place and folder are
    // kept by reference and must outlive this object.
    DiskFolder(FileOps &ops, const BankPlace &place, const SaFolder &folder)
        : ops(ops), place(place), folder(folder), paks(folder.paks.size()),
          pakSizes(folder.paks.size(), -1) {}

    // The bank as it lies now: its record (the record's bytes too) and its header.
    struct Bank {
        // The raw bytes are kept beside the decoded bank so that a change can patch them and leave
        // the bytes it does not understand as they were.
        SaBank bank;
        QByteArray record;
        QByteArray header;
    };

    // Reads the record, then the pak it names, then the header there, checking each against the
    // file's size before using it. The number must not be negative; writeSaBanksChange() has
    // checked that before it calls.
    ResultOf<Bank> bank(int number) {
        if (!lookup.isOpen()) {
            auto opened = ops.open(place.sdtFile, FileOps::Access::Read);
            if (!opened)
                return opened.failure();
            auto size = ops.size(*opened);
            if (!size)
                return size.failure();
            // Stored only once the size is known too, so a failure leaves the lookup closed and
            // the next call tries again.
            lookup = std::move(*opened);
            lookupSize = *size;
        }
        const qint64 at = qint64(number) * SaLookupRecordSize;
        // A file that is not a whole number of records is refused outright, even when this bank's
        // record lies inside it.
        if (lookupSize % SaLookupRecordSize != 0 || at + SaLookupRecordSize > lookupSize)
            return fileError();
        Bank disk;
        disk.record = QByteArray(SaLookupRecordSize, Qt::Uninitialized);
        if (Result r = ops.readAt(lookup, at, disk.record.data(), SaLookupRecordSize); !r)
            return r.failure();
        // The record is decoded as a table of one, with the number of paks given so that its pak
        // can index paks and pakSizes below.
        auto places = decodeBankPlaces(disk.record, int(folder.paks.size()));
        if (!places)
            return fileError();
        disk.bank.number = number;
        disk.bank.place = places->front();
        const int pak = disk.bank.place.pak;
        if (Result opened = openPak(pak); !opened)
            return opened.failure();
        // Without this a record pointing past its pak would let later copies of the bank's sounds
        // run off the end.
        if (disk.bank.place.end() > pakSizes[pak])
            return fileError();
        disk.header = QByteArray(SaBankHeaderSize, Qt::Uninitialized);
        if (Result r = ops.readAt(*paks[pak], disk.bank.place.offset, disk.header.data(),
                                  SaBankHeaderSize);
            !r)
            return r.failure();
        // The data size from the record is needed because the header has only offsets.
        auto sounds = decodeBankHeader(disk.header, disk.bank.place.dataSize);
        if (!sounds)
            return fileError();
        disk.bank.sounds = std::move(*sounds);
        return disk;
    }

    // Open once bank() has read a bank of it.
    const FileHandle &pak(int index) const { return *paks[index]; }
    // Still -1 for a pak that bank() has not opened.
    qint64 pakSize(int index) const { return pakSizes[index]; }

private:
    // Opening again is a no-op. The handles sit in a vector that is never resized, so the
    // references pak() gives stay good while this object lives.
    Result openPak(int index) {
        if (paks[index])
            return {};
        auto opened = ops.open(pakFileOf(place, index), FileOps::Access::Read);
        if (!opened)
            return opened.failure();
        auto size = ops.size(*opened);
        if (!size)
            return size.failure();
        paks[index].emplace(std::move(*opened));
        pakSizes[index] = *size;
        return {};
    }

    FileOps &ops;
    const BankPlace &place;
    const SaFolder &folder;
    FileHandle lookup;
    qint64 lookupSize = 0;
    std::vector<std::optional<FileHandle>> paks;
    std::vector<qint64> pakSizes;
};

// Runs of consecutive sounds whose entries differ.
std::vector<std::pair<int, int>> changedEntryRuns(const SaBank &before, const SaBank &after) {
    // Neighbours are joined so that they make one extent. If sounds 2, 3 and 5 differ, 2 starts
    // {2, 1}, 3 follows directly and makes it {2, 2}, and 5 starts {5, 1}. Each pair is a first
    // index and a count; before must have at least as many sounds as after.
    std::vector<std::pair<int, int>> runs;
    for (int i = 0; i < int(after.sounds.size()); ++i) {
        if (sameSound(before.sounds[i], after.sounds[i]))
            continue;
        if (!runs.empty() && runs.back().first + runs.back().second == i)
            ++runs.back().second;
        else
            runs.push_back({i, 1});
    }
    return runs;
}

// Taking the first match is enough: plannedSaBank() has refused two different changes of one
// sound, so a second match would be identical.
const SaSoundChange *dataChangeOf(const std::vector<SaSoundChange> &changes, int index) {
    for (const SaSoundChange &change : changes)
        if (change.index == index && change.data)
            return &change;
    return nullptr;
}

// The bytes a change of several banks writes, file by file, for one journal.
class SaJournalPlan {
public:
    // after follows each bank added, for the history.
    SaJournalPlan(FileOps &ops, const BankPlace &place, ProgressCounter &counter,
                  SaFolderState &after)
        : ops(ops), place(place), counter(counter), after(after) {}

    // The new entries and samples of a bank that keeps its sounds' lengths, in place.
    void addSameLength(const DiskFolder::Bank &disk, const SaBank &after,
                       const std::vector<SaSoundChange> &changes, const FileHandle &pak) {
        // The offsets in the header stay as they are here, so both the entries and the samples go
        // to the places the disk's bank already gives them.
        const int file = fileOf(pakFileOf(place, disk.bank.place.pak));
        const QByteArray header = encodeHeader(disk.header, after.sounds);
        // The lookup record is handed on unchanged, as neither the bank's offset nor its size
        // differs.
        this->after.setBank(disk.bank.number, disk.record, header);
        const qint64 headerAt = disk.bank.place.offset;
        for (const auto &[first, count] : changedEntryRuns(disk.bank, after))
            add(file, headerAt + entryAt(first), pak, nullptr)
                .addBytes(header.mid(entryAt(first), count * SaSoundEntrySize));
        for (int i = 0; i < int(after.sounds.size()); ++i) {
            // Only new samples are counted for the progress, matching the total
            // writeSaBanksChange() works out for banks that are not moved.
            const SaSoundChange *change = dataChangeOf(changes, i);
            if (change && change->data->length > 0)
                add(file, disk.bank.soundStart(i), pak, &counter).addData(*change->data);
        }
    }

    // The rebuilt bank at after's place at the end of its pak, and its new record.
    void addMoved(const DiskFolder::Bank &disk, const SaBank &after,
                  const std::vector<SaSoundChange> &changes, const FileHandle &pak) {
        // The pak the bank already lies in is also the one it moves within; its old bytes are left
        // there, unused, until a compaction.
        const int file = fileOf(pakFileOf(place, disk.bank.place.pak));
        // Several banks may be added to one pak, so the length grows to the furthest end and
        // grownFrom keeps the lowest start: banks placed at 1000 and 1300 give a grownFrom of
        // 1000.
        files[file].length = std::max(files[file].length, after.place.end());
        // Past the pak's end: the rebuilt bank goes straight there once the journal is sealed,
        // not through the journal.
        qint64 &grownFrom = files[file].grownFrom;
        // The reference must not be used after the fileOf() call further down, which may add a
        // file and so move the elements of files.
        grownFrom =
            grownFrom < 0 ? after.place.offset : std::min(grownFrom, qint64(after.place.offset));
        ChainedSource &rebuilt = add(file, after.place.offset, pak, &counter, true);
        const QByteArray header = encodeHeader(disk.header, after.sounds);
        rebuilt.addBytes(header);
        // New samples come from the change and all others from the old pak, in the order
        // plannedSaBank() laid out the offsets. Any other order would leave the header pointing at
        // the wrong samples.
        for (int i = 0; i < int(after.sounds.size()); ++i) {
            if (const SaSoundChange *change = dataChangeOf(changes, i))
                rebuilt.addData(*change->data);
            else
                rebuilt.addPakBytes(disk.bank.soundStart(i), disk.bank.sounds[i].size);
        }
        // Only the offset and the data size are replaced; the rest of the record, with the choice
        // of pak, is kept.
        QByteArray record = disk.record;
        putField<uint32_t>(record, 4, after.place.offset);
        putField<uint32_t>(record, 8, after.place.dataSize);
        add(fileOf(place.sdtFile), qint64(disk.bank.number) * SaLookupRecordSize, pak, nullptr)
            .addBytes(record);
        this->after.setBank(disk.bank.number, record, header);
        qint64 &pakSize = this->after.pakSizes[size_t(after.place.pak)];
        pakSize = std::max(pakSize, after.place.end());
        // The pak sizes were changed directly, so the identity held for the old ones is dropped
        // and worked out again by identityOnce().
        this->after.identity.reset();
    }

    // Writes the journal, keeping what it replaces in the history under step.
    Result write(Progress *progress, const HistorySubject &subject, const HistoryStep &step,
                 const std::vector<int> &sounds, const BankIdentity &before) {
        // To be called once, after the last bank is added: identityAfter is taken from the state
        // as the add calls have left it.
        HistoryRecorder history(subject, step);
        const BankIdentity identityAfter = identityOnce(after);
        Result written = journalled(
            ops, place, files, int(extents.size()), progress,
            [&](JournalWriter &journal) {
                for (const Extent &extent : extents) {
                    const qint64 length = extent.source->length();
                    if (extent.awaited) {
                        // Only the digest of a rebuilt bank goes into the journal. Working it out
                        // reads the source to its end, and this is the pass that is counted.
                        auto digest = digestOf(length, extent.source->source());
                        if (!digest)
                            return digest.result();
                        if (Result r = journal.addAwaited(extent.file, extent.at, length, *digest);
                            !r)
                            return r;
                    } else if (Result r = journal.addExtent(extent.file, extent.at, length,
                                                            extent.source->source());
                               !r) {
                        return r;
                    }
                }
                return Result();
            },
            [&](JournalWriter &journal) {
                // These name the same extents, in the same order, as were given to the journal
                // above.
                std::vector<JournalExtent> planned;
                for (const Extent &extent : extents)
                    planned.push_back({extent.file, extent.at, extent.source->length()});
                return history.keepImage(journal, ops, place.folder, files, planned, sounds, before,
                                         identityAfter);
            },
            [&] { return writeAwaited(); });
        // The history step is confirmed only when the journal has succeeded; otherwise what was
        // kept for it is given up.
        if (written)
            history.settle(ops);
        else
            history.abandon();
        return written;
    }

private:
    struct Extent {
        int file;
        qint64 at;
        ChainedSource *source;
        bool awaited; // past its pak's end, written there once the journal is sealed
    };

    // The rebuilt banks into their paks, each pak flushed once.
    Result writeAwaited() {
        // Files with no rebuilt bank, such as the lookup file, have a negative grownFrom and are
        // not opened.
        for (int f = 0; f < int(files.size()); ++f) {
            if (files[size_t(f)].grownFrom < 0)
                continue;
            auto pak = ops.open(files[size_t(f)].path, FileOps::Access::ReadWrite);
            if (!pak)
                return pak.result();
            for (const Extent &extent : extents) {
                qint64 at = extent.at;
                if (extent.awaited && extent.file == f) {
                    // The second pass over each source. The runs it copies from the old pak lie
                    // below the place being written, so the write never covers bytes it still has
                    // to read.
                    if (Result r = writeWhole(ops, *pak, at, extent.source->length(),
                                              extent.source->again());
                        !r)
                        return r;
                }
            }
            // The banks are flushed and the pak closed before success is reported, so an error
            // that shows up only then still fails the change.
            if (Result r = ops.sync(*pak); !r)
                return r;
            if (Result r = ops.close(*pak); !r)
                return r;
        }
        return {};
    }

    // Gives each path one index, so that all extents of a file share its entry. Adding a file may
    // move the others: keep the index, not a reference.
    int fileOf(const QString &path) {
        const auto found = std::find_if(files.begin(), files.end(),
                                        [&](const JournalFile &f) { return f.path == path; });
        if (found != files.end())
            return int(found - files.begin());
        // Both -1 and a grownFrom below zero mean that no bank has been added past the file's end.
        files.push_back({path, {}, -1});
        return int(files.size()) - 1;
    }

    // The reference returned stays valid as more sources are added, since a deque does not move
    // its elements when it grows at the end.
    ChainedSource &add(int file, qint64 at, const FileHandle &pak, ProgressCounter *counted,
                       bool awaited = false) {
        ChainedSource &source = sources.emplace_back(ops, pak, counted);
        extents.push_back({file, at, &source, awaited});
        return source;
    }

    FileOps &ops;
    const BankPlace &place;
    ProgressCounter &counter;
    SaFolderState &after;
    std::vector<JournalFile> files;
    std::deque<ChainedSource> sources; // the extents point into it
    std::vector<Extent> extents;
};

} // namespace

// The data is given but empty, which is not the same as none: plannedSaBank() then sets the size
// to 0, while a change without data would keep the old samples.
SaSoundChange saClearChange(int index) {
    return {index, SampleData{}, std::nullopt, -1, std::nullopt};
}

// Works out the bank after the changes without touching a file or its argument. The bank's place
// in the pak is left alone even when its size changes; writeSaBanksChange() chooses the new one.
ResultOf<SaBank> plannedSaBank(const SaBank &bank, const std::vector<SaSoundChange> &changes) {
    SaBank after = bank;
    const int count = int(bank.sounds.size());
    for (std::size_t c = 0; c < changes.size(); ++c) {
        const SaSoundChange &change = changes[c];
        if (change.index < 0 || change.index >= count)
            return refusal(u"Bank "_s + QString::number(bank.number) + u" has no sound "_s +
                           QString::number(change.index + 1) + u"."_s);
        // Identical repeats are let through, as applying them twice gives the same sound.
        for (std::size_t d = 0; d < c; ++d)
            if (changes[d].index == change.index && !(changes[d] == change))
                return refusal(u"Two different changes of "_s + soundName(bank, change.index) +
                               u"."_s);
        SaSound &sound = after.sounds[change.index];
        if (change.sampleRate)
            sound.sampleRate = *change.sampleRate;
        if (change.headroom)
            sound.headroom = *change.headroom;
        if (change.loopStart)
            sound.loopStart = *change.loopStart;
        if (change.data) {
            if (change.data->length > qint64(UINT32_MAX))
                return refusal(soundName(bank, change.index) + u" cannot hold "_s +
                               NumberFormat().grouped(change.data->length, u" bytes") + u"."_s);
            // A loop start kept from the old samples may lie past the new ones. Starting at 5000
            // with only 2000 samples now, it goes to 0; when no samples are left it becomes -1.
            sound.size = uint32_t(change.data->length);
            if (sound.loopStart >= sound.samples())
                sound.loopStart = sound.size == 0 ? -1 : 0;
        }
        if (change.loopStart && (sound.loopStart < -1 || sound.loopStart >= sound.samples()))
            return refusal(u"The loop start of "_s + soundName(bank, change.index) +
                           u" must be -1 (no loop) or a sample of its "_s +
                           NumberFormat().grouped(sound.samples()) + u"."_s);
    }
    // Equal lengths keep the old offsets, along with any gaps between the sounds, so that the bank
    // can be patched where it lies.
    const bool sameLength =
        std::equal(bank.sounds.begin(), bank.sounds.end(), after.sounds.begin(),
                   [](const SaSound &a, const SaSound &b) { return a.size == b.size; });
    if (sameLength)
        return after;
    // A bank of new lengths is written anew, its sounds back to back.
    qint64 offset = 0;
    // With sizes 100, 50 and 30 and the middle one becoming 80, the offsets are 0, 100 and 180 and
    // the data size is 210. The sum is kept in 64 bits and checked after each sound, so no offset
    // is cut short.
    for (SaSound &sound : after.sounds) {
        sound.offset = uint32_t(offset);
        offset += sound.size;
        if (offset > qint64(UINT32_MAX))
            return refusal(u"Bank "_s + QString::number(bank.number) + u" would be "_s +
                           NumberFormat().grouped(offset, u" bytes") +
                           u" long, more than the game's 32-bit sizes hold."_s);
    }
    after.place.dataSize = uint32_t(offset);
    return after;
}

ResultOf<std::vector<SaChangeOutcome>>
writeSaBanksChange(SaFolder &folder, const std::vector<SaBankChanges> &banks, FileOps &ops,
                   Progress *progress, const SaBanksApproval &approve, const QString &name) {
    // One outcome for each bank asked for, in the same order; a bank without changes keeps a
    // default one.
    std::vector<SaChangeOutcome> outcomes(banks.size());
    std::vector<SaBank> inMemory;
    std::vector<SaBank> planned;
    // Everything that can be refused from memory is refused here, before the lock is taken or a
    // file opened.
    for (std::size_t b = 0; b < banks.size(); ++b) {
        const int number = banks[b].bank;
        if (number < 0 || number >= int(folder.banks.size()))
            return refusal(u"There is no bank "_s + QString::number(number) + u"."_s);
        // Two entries for one bank would each be planned from the same old bank, so the second
        // would undo the first.
        for (std::size_t c = 0; c < b; ++c)
            if (banks[c].bank == number)
                return refusal(u"Bank "_s + QString::number(number) + u" is changed twice."_s);
        auto after = plannedSaBank(folder.banks[number], banks[b].changes);
        if (!after)
            return after.failure();
        inMemory.push_back(folder.banks[number]);
        planned.push_back(std::move(*after));
    }
    // With nothing to change, neither the approval nor the lock is asked for and no history entry
    // is made.
    if (std::all_of(banks.begin(), banks.end(),
                    [](const SaBankChanges &bank) { return bank.changes.empty(); }))
        return outcomes;
    // Called before the lock is taken, so the folder is not held while the caller decides. It sees
    // the banks in memory, which may differ from those on the disk.
    if (approve) {
        if (Result approved = approve(inMemory, planned); !approved)
            return approved.failure();
    }

    const BankPlace place = locateSaFiles(folder.lookupPath, saDataFiles(folder));
    // Held until the function returns, so that what is read below is still true when the journal
    // is written.
    auto lock = lockAndRecover(ops, place);
    if (!lock)
        return lock.failure();
    DiskFolder disk(ops, place, folder);
    const QStringList pakFiles = pakFilesOf(place, folder);
    // Starts as the folder before the change and is turned by the plan into the folder after it;
    // the identity before must therefore be taken in between.
    SaFolderState state = takeSaFolderState(place.sdtFile, pakFiles);
    struct Planned {
        DiskFolder::Bank disk;
        SaBank after;
    };
    std::vector<Planned> written;
    // Banks of new lengths go one after another at the ends of their paks.
    std::vector<qint64> pakEnds(folder.paks.size(), -1);
    qint64 total = 0;
    for (std::size_t b = 0; b < banks.size(); ++b) {
        if (banks[b].changes.empty())
            continue;
        auto now = disk.bank(banks[b].bank);
        if (!now)
            return now.failure();
        // What the change writes over is as read now, whatever the state took from memory.
        state.setBank(banks[b].bank, now->record, now->header);
        SaChangeOutcome &outcome = outcomes[b];
        // Tells the caller that the folder in memory was out of date, and so that the approval was
        // given for a bank unlike the one now changed.
        outcome.reread = !samePlace(now->bank.place, inMemory[b].place) ||
                         !sameSounds(now->bank.sounds, inMemory[b].sounds);
        // Planned again from the disk's bank, so sounds changed elsewhere since the folder was
        // loaded are kept.
        auto after = plannedSaBank(now->bank, banks[b].changes);
        if (!after)
            return after.failure();
        for (const SaSoundChange &change : banks[b].changes)
            if (std::find(outcome.changed.begin(), outcome.changed.end(), change.index) ==
                outcome.changed.end())
                outcome.changed.push_back(change.index);
        // A new length always shows here as a differing size, while new samples of the same length
        // leave offsets and sizes equal.
        outcome.moved = after->place.dataSize != now->bank.place.dataSize ||
                        !std::equal(now->bank.sounds.begin(), now->bank.sounds.end(),
                                    after->sounds.begin(), [](const SaSound &x, const SaSound &y) {
                                        return x.offset == y.offset && x.size == y.size;
                                    });
        const int pak = after->place.pak;
        if (outcome.moved) {
            qint64 &end = pakEnds[pak];
            // The first moved bank starts at the pak's size on the disk, each later one where the
            // last ended. In a pak of 1000 bytes, a first bank taking 300 goes to 1000 and the
            // next to 1300.
            end = std::max(end, disk.pakSize(pak));
            if (end > qint64(UINT32_MAX))
                return refusal(u"'"_s + folder.paks[pak].name + u"' would be "_s +
                               NumberFormat().grouped(end, u" bytes") +
                               u" long: a bank written at its end would lie past the 4 GB the "
                               u"game's offsets reach. Compact the pak first."_s);
            // The offset is set before end() is asked again, as the end follows from it.
            after->place.offset = uint32_t(end);
            end = after->place.end();
            total += SaBankHeaderSize + after->place.dataSize;
        } else {
            for (const SaSoundChange &change : banks[b].changes)
                total += change.data ? change.data->length : 0;
        }
        // The bank is moved from here on, so its outcome and its share of the total have to be
        // worked out first.
        written.push_back({std::move(*now), std::move(*after)});
    }

    // Taken after the disk's bytes were put into the state and before the plan changes it, so it
    // describes exactly what the journal replaces.
    const BankIdentity before = identityOnce(state);
    NoProgress unwatched;
    ProgressCounter counter(progress ? *progress : unwatched, total);
    SaJournalPlan plan(ops, place, counter, state);
    // The two indexes drift apart because written leaves out banks without changes: b walks the
    // banks asked for, and w steps on only for those that were read.
    for (std::size_t w = 0, b = 0; w < written.size(); ++b) {
        if (banks[b].changes.empty())
            continue;
        const Planned &bank = written[w++];
        const FileHandle &pak = disk.pak(bank.disk.bank.place.pak);
        if (outcomes[b].moved)
            plan.addMoved(bank.disk, bank.after, banks[b].changes, pak);
        else
            plan.addSameLength(bank.disk, bank.after, banks[b].changes, pak);
    }
    std::vector<int> sounds;
    for (const SaChangeOutcome &outcome : outcomes)
        sounds.insert(sounds.end(), outcome.changed.begin(), outcome.changed.end());
    if (Result r = plan.write(progress, saHistorySubject(folder),
                              newChange(name.isEmpty() ? changeName(banks, outcomes) : name),
                              sounds, before);
        !r)
        return r.failure();
    // Reached only when the journal was written; after a failure the folder in memory is as the
    // caller gave it.
    std::vector<bool> writtenPaks(folder.paks.size(), false);
    for (const Planned &bank : written)
        writtenPaks[size_t(bank.after.place.pak)] = true;
    rememberSaFolderState(place.sdtFile, pakFiles, std::move(state), writtenPaks);
    // Only paks that a bank was added to have an end here; the others keep their size.
    for (std::size_t pak = 0; pak < pakEnds.size(); ++pak)
        if (pakEnds[pak] >= 0)
            folder.paks[pak].size = pakEnds[pak];
    // Comes last, because the places in written are still needed for the list of paks above.
    for (Planned &bank : written)
        folder.banks[bank.after.number] = std::move(bank.after);
    return outcomes;
}

ResultOf<SaChangeOutcome> writeSaBankChange(SaFolder &folder, int bankNumber,
                                            const std::vector<SaSoundChange> &changes, FileOps &ops,
                                            Progress *progress, const SaChangeApproval &approve,
                                            const QString &name) {
    // Stays empty when no approval is given, so that the call below skips the question.
    SaBanksApproval approveOne;
    if (approve)
        approveOne = [&](const std::vector<SaBank> &before, const std::vector<SaBank> &after) {
            return approve(before.front(), after.front());
        };
    auto outcomes =
        writeSaBanksChange(folder, {{bankNumber, changes}}, ops, progress, approveOne, name);
    if (!outcomes)
        return outcomes.failure();
    // There is exactly one outcome, as one bank was asked for, even when it had no changes.
    return std::move(outcomes->front());
}

namespace {

// A run of the pak that banks use, and where it goes in the compacted pak.
struct UsedRun {
    // Both are positions in the old pak, the end being just past the last byte.
    qint64 start;
    qint64 end;
    qint64 newStart = 0;
};

// The runs of the pak the places use, overlapping ones joined, in the order they lie.
std::vector<UsedRun> usedRuns(const std::vector<SaBankPlace> &places, int pak) {
    // Places at 100-200, 150-300 and 400-500 give the runs 100-300 and 400-500, with new starts 0
    // and 200. Joining lets banks that share bytes go on sharing them, and copies those bytes
    // once.
    std::vector<UsedRun> runs;
    for (const SaBankPlace &place : places)
        if (place.pak == pak)
            runs.push_back({place.offset, place.end()});
    std::sort(runs.begin(), runs.end(),
              [](const UsedRun &a, const UsedRun &b) { return a.start < b.start; });
    std::vector<UsedRun> joined;
    for (const UsedRun &run : runs) {
        // A run that only touches the last one is joined as well. Sorting by start makes comparing
        // with the last run enough.
        if (!joined.empty() && run.start <= joined.back().end)
            joined.back().end = std::max(joined.back().end, run.end);
        else
            joined.push_back(run);
    }
    qint64 at = 0;
    for (UsedRun &run : joined) {
        run.newStart = at;
        at += run.end - run.start;
    }
    return joined;
}

// Follows from the last run alone, since the new starts already add up those before it: 200 + 500
// - 400 = 300 for starts 0 and 200 as above.
qint64 usedBytes(const std::vector<UsedRun> &runs) {
    return runs.empty() ? 0 : runs.back().newStart + runs.back().end - runs.back().start;
}

} // namespace

// Counts the gaps before, between and after the banks, going by the folder in memory.
// compactSaPak() reads the disk instead, so what it frees may differ.
qint64 unusedSaPakBytes(const SaFolder &folder, int pak) {
    std::vector<SaBankPlace> places;
    for (const SaBank &bank : folder.banks)
        places.push_back(bank.place);
    return folder.paks[pak].size - usedBytes(usedRuns(places, pak));
}

// Returns the bytes freed. Banks of all the paks are read from the lookup, but only offsets of
// those in this pak change.
ResultOf<qint64> compactSaPak(SaFolder &folder, int pak, FileOps &ops, Progress *progress) {
    const BankPlace place = locateSaFiles(folder.lookupPath, saDataFiles(folder));
    auto lock = lockAndRecover(ops, place);
    if (!lock)
        return lock.failure();
    auto lookup = ops.open(place.sdtFile, FileOps::Access::Read);
    if (!lookup)
        return lookup.failure();
    auto lookupSize = ops.size(*lookup);
    if (!lookupSize)
        return lookupSize.failure();
    // Checked before the whole file is read into memory, so that the allocation stays bounded.
    if (*lookupSize > SaMostBanks * SaLookupRecordSize)
        return fileError();
    QByteArray records(*lookupSize, Qt::Uninitialized);
    if (Result r = ops.readAt(*lookup, 0, records.data(), records.size()); !r)
        return r.failure();
    *lookup = FileHandle();
    auto places = decodeBankPlaces(records, int(folder.paks.size()));
    if (!places)
        return fileError();
    const QString pakFile = pakFileOf(place, pak);
    auto old = ops.open(pakFile, FileOps::Access::Read);
    if (!old)
        return old.failure();
    auto oldSize = ops.size(*old);
    if (!oldSize)
        return oldSize.failure();
    const std::vector<UsedRun> runs = usedRuns(*places, pak);
    // The runs are in order and apart, so the last one ends furthest and checking it covers them
    // all.
    if (!runs.empty() && runs.back().end > *oldSize)
        return fileError();
    const qint64 newSize = usedBytes(runs);
    // Runs that fill the pak leave nothing to close up, so no journal or history entry is made.
    if (newSize == *oldSize)
        return qint64(0);

    // Each bank keeps its place within its run.
    for (std::size_t i = 0; i < places->size(); ++i) {
        SaBankPlace &moved = (*places)[i];
        if (moved.pak != pak)
            continue;
        // Always finds one, as the runs were made from these same places. A bank at 450 in the run
        // 400-500 with new start 200 goes to 200 + 50 = 250.
        const auto run = std::find_if(runs.begin(), runs.end(), [&](const UsedRun &r) {
            return moved.offset >= r.start && moved.end() <= r.end;
        });
        moved.offset = uint32_t(run->newStart + (moved.offset - run->start));
        // The record's position is the bank's index, and its offset field lies at 4, as in
        // addMoved().
        putField<uint32_t>(records, qint64(i) * SaLookupRecordSize + 4, moved.offset);
    }

    auto links = ops.links(*old);
    if (!links)
        return links.failure();
    NoProgress unwatched;
    ProgressCounter counter(progress ? *progress : unwatched, newSize);
    // Reads the runs in order with nothing between them, which is just the layout the new starts
    // describe.
    ChainedSource banks(ops, *old, &counter);
    for (const UsedRun &run : runs)
        banks.addPakBytes(run.start, run.end - run.start);
    ChainedSource newLookup(ops, *old, nullptr);
    newLookup.addBytes(records);
    // A pak with other names is written back through the journal, in place: a new file renamed
    // over one name would leave the others with the old pak.
    std::vector<JournalFile> files{{pakFile, {}, newSize}, {place.sdtFile, {}, -1}};
    const bool inPlace = *links > 1;
    // The compacted pak is written to a file beside the old one first, which leaves the journal
    // with only the lookup to carry.
    if (!inPlace) {
        auto staged = createStaged(ops, pakFile);
        if (!staged)
            return staged.failure();
        qint64 at = 0;
        // The space is claimed before the copying starts, so that a full disk is found out early.
        Result written = ops.reserve(staged->second, newSize);
        if (written)
            written = writeWhole(ops, staged->second, at, newSize, banks.source());
        if (written)
            written = finishStaged(ops, staged->second, pakFile);
        // Nothing refers to the staged file yet, so it is removed here.
        if (!written) {
            (void)ops.remove(staged->first);
            return written.failure();
        }
        files[0] = {pakFile, staged->first, -1};
    }
    const QStringList pakFiles = pakFilesOf(place, folder);
    SaFolderState state = takeSaFolderState(place.sdtFile, pakFiles);
    // Must come before the state is changed below, and the reset after it, or before and after
    // would carry the same identity.
    const BankIdentity before = identityOnce(state);
    state.lookup = records;
    state.pakSizes[size_t(pak)] = newSize;
    state.identity.reset();
    HistoryRecorder history(saHistorySubject(folder),
                            newChange(u"Compact '"_s + folder.paks[size_t(pak)].name + u"'"_s));
    const Result written = journalled(
        ops, place, files, inPlace ? 2 : 1, progress,
        [&](JournalWriter &journal) {
            // The numbers given as files are positions in files: 0 the pak, 1 the lookup. The
            // count of extents passed above has to match what is added here.
            if (inPlace) {
                if (Result r = journal.addExtent(0, 0, newSize, banks.source()); !r)
                    return r;
            }
            return journal.addExtent(1, 0, records.size(), newLookup.source());
        },
        [&](JournalWriter &journal) {
            // In the staged case the pak is no extent, so only the lookup is listed; the entry in
            // files still names both its old and its staged path.
            std::vector<JournalExtent> planned;
            if (inPlace)
                planned.push_back({0, 0, newSize});
            planned.push_back({1, 0, records.size()});
            return history.keepImage(journal, ops, place.folder, files, planned, {}, before,
                                     identityOnce(state));
        });
    if (!written) {
        history.abandon();
        return written.failure();
    }
    history.settle(ops);
    std::vector<bool> compacted(folder.paks.size(), false);
    compacted[size_t(pak)] = true;
    rememberSaFolderState(place.sdtFile, pakFiles, std::move(state), compacted);
    // Bounded by both, since the lookup on the disk may hold more or fewer banks than the folder
    // in memory. The sounds need no change, as their offsets count from within their bank.
    for (std::size_t i = 0; i < places->size() && i < folder.banks.size(); ++i)
        folder.banks[i].place = (*places)[i];
    folder.paks[pak].size = newSize;
    return *oldSize - newSize;
}

} // namespace sondrel
