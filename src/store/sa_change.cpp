#include "store/sa_change.h"

#include "bank/row_texts.h"
#include "common/messages.h"
#include "store/detail/bank_journal.h"
#include "store/detail/sa_place.h"
#include "store/detail/staged_change.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

Failure fileError() {
    return {FailureKind::Failed, fileErrorMessage()};
}

QString soundName(const SaBank &bank, int index) {
    return u"sound "_s + QString::number(index + 1) + u" of bank "_s + QString::number(bank.number);
}

template <typename T> void putField(QByteArray &bytes, qint64 at, T value) {
    qToLittleEndian(value, bytes.data() + at);
}

bool sameSounds(const std::vector<SaSound> &a, const std::vector<SaSound> &b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const SaSound &x, const SaSound &y) {
            return x.offset == y.offset && x.size == y.size && x.loopStart == y.loopStart &&
                   x.sampleRate == y.sampleRate && x.headroom == y.headroom;
        });
}

bool samePlace(const SaBankPlace &a, const SaBankPlace &b) {
    return a.pak == b.pak && a.offset == b.offset && a.dataSize == b.dataSize;
}

// The file a journal names for the folder's pak.
QString pakFileOf(const BankPlace &place, int pak) {
    return pak == 0 ? place.rawFile : place.moreDataFiles[pak - 1];
}

qint64 entryAt(int index) {
    return 4 + index * SaSoundEntrySize;
}

// The header with the sounds' entries written over the old one's; entries past them stay.
QByteArray encodeHeader(QByteArray header, const std::vector<SaSound> &sounds) {
    putField<int16_t>(header, 0, int16_t(sounds.size()));
    for (int i = 0; i < int(sounds.size()); ++i) {
        const SaSound &sound = sounds[i];
        putField<uint32_t>(header, entryAt(i), sound.offset);
        putField<int32_t>(header, entryAt(i) + 4, sound.loopStart);
        putField<uint16_t>(header, entryAt(i) + 8, sound.sampleRate);
        putField<int16_t>(header, entryAt(i) + 10, sound.headroom);
    }
    return header;
}

// The bytes of an extent taken from pieces one after another: bytes in memory, a change's new
// samples, or a run of the old pak.
class ChainedSource {
public:
    ChainedSource(FileOps &ops, const FileHandle &pak, Progress *progress, qint64 total)
        : ops(ops), pak(pak), progress(progress), total(total) {}

    void addBytes(QByteArray bytes) {
        pieces.push_back({std::move(bytes), nullptr, 0, 0});
        pieces.back().length = pieces.back().bytes.size();
    }
    void addData(const SampleData &data) {
        if (data.length > 0)
            pieces.push_back({{}, data.device, data.position, data.length});
    }
    void addPakBytes(qint64 at, qint64 length) {
        if (length > 0)
            pieces.push_back({{}, nullptr, at, length});
    }
    qint64 length() const {
        qint64 sum = 0;
        for (const Piece &piece : pieces)
            sum += piece.length;
        return sum;
    }

    ExtentSource source() {
        return [this](char *bytes, qint64 count) { return fill(bytes, count); };
    }

private:
    struct Piece {
        QByteArray bytes;
        QIODevice *device;
        qint64 position;
        qint64 length;
    };

    Result fill(char *bytes, qint64 count) {
        if (progress && progress->cancelled())
            return Result::fail(FailureKind::Cancelled);
        while (count > 0) {
            if (current >= pieces.size())
                return fileError();
            const Piece &piece = pieces[current];
            const qint64 take = std::min(count, piece.length - within);
            if (Result r = read(piece, bytes, take); !r)
                return r;
            bytes += take;
            count -= take;
            within += take;
            done += take;
            if (within == piece.length) {
                ++current;
                within = 0;
            }
        }
        if (progress)
            progress->setBytes(done, total);
        return {};
    }

    Result read(const Piece &piece, char *bytes, qint64 count) {
        if (!piece.bytes.isEmpty()) {
            std::copy_n(piece.bytes.constData() + within, count, bytes);
            return {};
        }
        if (!piece.device)
            return ops.readAt(pak, piece.position + within, bytes, count);
        if (within == 0 && !piece.device->seek(piece.position))
            return fileError();
        return piece.device->read(bytes, count) == count ? Result() : Result(fileError());
    }

    FileOps &ops;
    const FileHandle &pak;
    Progress *progress;
    qint64 total;
    std::vector<Piece> pieces;
    std::size_t current = 0;
    qint64 within = 0;
    qint64 done = 0;
};

// The bank as it lies on the disk now, with the lock held: its record of BankLkup.dat (the
// record's bytes too) and its header.
struct DiskBank {
    SaBank bank;
    QByteArray record;
    QByteArray header;
    qint64 pakSize = 0;
};

ResultOf<DiskBank> readDiskBank(FileOps &ops, const BankPlace &place, const SaFolder &folder,
                                int number, std::optional<FileHandle> &pakFile) {
    auto lookup = ops.open(place.sdtFile, FileOps::Access::Read);
    if (!lookup)
        return lookup.failure();
    auto lookupSize = ops.size(*lookup);
    if (!lookupSize)
        return lookupSize.failure();
    const qint64 at = qint64(number) * SaLookupRecordSize;
    if (*lookupSize % SaLookupRecordSize != 0 || at + SaLookupRecordSize > *lookupSize)
        return fileError();
    DiskBank disk;
    disk.record = QByteArray(SaLookupRecordSize, Qt::Uninitialized);
    if (Result r = ops.readAt(*lookup, at, disk.record.data(), SaLookupRecordSize); !r)
        return r.failure();
    auto places = decodeBankPlaces(disk.record, int(folder.paks.size()));
    if (!places)
        return fileError();
    disk.bank.number = number;
    disk.bank.place = places->front();
    auto pak = ops.open(pakFileOf(place, disk.bank.place.pak), FileOps::Access::Read);
    if (!pak)
        return pak.failure();
    auto pakSize = ops.size(*pak);
    if (!pakSize)
        return pakSize.failure();
    disk.pakSize = *pakSize;
    if (disk.bank.place.end() > disk.pakSize)
        return fileError();
    disk.header = QByteArray(SaBankHeaderSize, Qt::Uninitialized);
    if (Result r = ops.readAt(*pak, disk.bank.place.offset, disk.header.data(), SaBankHeaderSize);
        !r)
        return r.failure();
    auto sounds = decodeBankHeader(disk.header, disk.bank.place.dataSize);
    if (!sounds)
        return fileError();
    disk.bank.sounds = std::move(*sounds);
    pakFile.emplace(std::move(*pak));
    return disk;
}

// Runs of consecutive sounds whose entries differ.
std::vector<std::pair<int, int>> changedEntryRuns(const SaBank &before, const SaBank &after) {
    std::vector<std::pair<int, int>> runs;
    for (int i = 0; i < int(after.sounds.size()); ++i) {
        if (sameSounds({before.sounds[i]}, {after.sounds[i]}))
            continue;
        if (!runs.empty() && runs.back().first + runs.back().second == i)
            ++runs.back().second;
        else
            runs.push_back({i, 1});
    }
    return runs;
}

const SaSoundChange *dataChangeOf(const std::vector<SaSoundChange> &changes, int index) {
    for (const SaSoundChange &change : changes)
        if (change.index == index && change.data)
            return &change;
    return nullptr;
}

Result writeSameLength(FileOps &ops, const BankPlace &place, const DiskBank &disk,
                       const SaBank &after, const std::vector<SaSoundChange> &changes,
                       const FileHandle &pak, Progress *progress) {
    const QByteArray header = encodeHeader(disk.header, after.sounds);
    const auto runs = changedEntryRuns(disk.bank, after);
    std::vector<ChainedSource> sources;
    sources.reserve(runs.size() + changes.size());
    std::vector<std::pair<qint64, std::size_t>> extents; // pak position, source
    const qint64 headerAt = disk.bank.place.offset;
    qint64 total = 0;
    for (const SaSoundChange &change : changes)
        total += change.data ? change.data->length : 0;
    for (const auto &[first, count] : runs) {
        sources.emplace_back(ops, pak, nullptr, 0)
            .addBytes(header.mid(entryAt(first), count * SaSoundEntrySize));
        extents.push_back({headerAt + entryAt(first), sources.size() - 1});
    }
    for (int i = 0; i < int(after.sounds.size()); ++i) {
        const SaSoundChange *change = dataChangeOf(changes, i);
        if (!change || change->data->length == 0)
            continue;
        sources.emplace_back(ops, pak, progress, total).addData(*change->data);
        extents.push_back({disk.bank.soundStart(i), sources.size() - 1});
    }
    const std::vector<JournalFile> files{{pakFileOf(place, disk.bank.place.pak), {}, -1}};
    return journalled(
        ops, place, files, int(extents.size()), progress, [&](JournalWriter &journal) {
            for (const auto &[at, source] : extents) {
                ChainedSource &chain = sources[source];
                if (Result r = journal.addExtent(0, at, chain.length(), chain.source()); !r)
                    return r;
            }
            return Result();
        });
}

Result writeMoved(FileOps &ops, const BankPlace &place, const DiskBank &disk, const SaBank &after,
                  const std::vector<SaSoundChange> &changes, const FileHandle &pak,
                  Progress *progress) {
    const qint64 total = SaBankHeaderSize + after.place.dataSize;
    ChainedSource rebuilt(ops, pak, progress, total);
    rebuilt.addBytes(encodeHeader(disk.header, after.sounds));
    for (int i = 0; i < int(after.sounds.size()); ++i) {
        if (const SaSoundChange *change = dataChangeOf(changes, i))
            rebuilt.addData(*change->data);
        else
            rebuilt.addPakBytes(disk.bank.soundStart(i), disk.bank.sounds[i].size);
    }
    QByteArray record = disk.record;
    putField<uint32_t>(record, 4, after.place.offset);
    putField<uint32_t>(record, 8, after.place.dataSize);
    ChainedSource lookup(ops, pak, nullptr, 0);
    lookup.addBytes(record);
    const std::vector<JournalFile> files{
        {pakFileOf(place, disk.bank.place.pak), {}, after.place.end()}, {place.sdtFile, {}, -1}};
    return journalled(ops, place, files, 2, progress, [&](JournalWriter &journal) {
        if (Result r = journal.addExtent(0, after.place.offset, total, rebuilt.source()); !r)
            return r;
        return journal.addExtent(1, qint64(disk.bank.number) * SaLookupRecordSize,
                                 SaLookupRecordSize, lookup.source());
    });
}

} // namespace

SaSoundChange saClearChange(int index) {
    return {index, SampleData{}, std::nullopt, -1, std::nullopt};
}

ResultOf<SaBank> plannedSaBank(const SaBank &bank, const std::vector<SaSoundChange> &changes) {
    SaBank after = bank;
    const int count = int(bank.sounds.size());
    for (std::size_t c = 0; c < changes.size(); ++c) {
        const SaSoundChange &change = changes[c];
        if (change.index < 0 || change.index >= count)
            return refusal(u"Bank "_s + QString::number(bank.number) + u" has no sound "_s +
                           QString::number(change.index + 1) + u"."_s);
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
            sound.size = uint32_t(change.data->length);
            if (sound.loopStart >= sound.samples())
                sound.loopStart = sound.size == 0 ? -1 : 0;
        }
        if (change.loopStart && (sound.loopStart < -1 || sound.loopStart >= sound.samples()))
            return refusal(u"The loop start of "_s + soundName(bank, change.index) +
                           u" must be -1 (no loop) or a sample of its "_s +
                           NumberFormat().grouped(sound.samples()) + u"."_s);
    }
    const bool sameLength =
        std::equal(bank.sounds.begin(), bank.sounds.end(), after.sounds.begin(),
                   [](const SaSound &a, const SaSound &b) { return a.size == b.size; });
    if (sameLength)
        return after;
    // A bank of new lengths is written anew, its sounds back to back.
    qint64 offset = 0;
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

ResultOf<SaChangeOutcome> writeSaBankChange(SaFolder &folder, int bankNumber,
                                            const std::vector<SaSoundChange> &changes, FileOps &ops,
                                            Progress *progress, const SaChangeApproval &approve) {
    SaChangeOutcome outcome;
    if (changes.empty())
        return outcome;
    if (bankNumber < 0 || bankNumber >= int(folder.banks.size()))
        return refusal(u"There is no bank "_s + QString::number(bankNumber) + u"."_s);
    const SaBank &inMemory = folder.banks[bankNumber];
    auto planned = plannedSaBank(inMemory, changes);
    if (!planned)
        return planned.failure();
    if (approve) {
        if (Result approved = approve(inMemory, *planned); !approved)
            return approved.failure();
    }

    const BankPlace place = locateSaFiles(folder.lookupPath, saDataFiles(folder));
    auto lock = lockAndRecover(ops, place);
    if (!lock)
        return lock.failure();
    std::optional<FileHandle> pak;
    auto disk = readDiskBank(ops, place, folder, bankNumber, pak);
    if (!disk)
        return disk.failure();
    outcome.reread = !samePlace(disk->bank.place, inMemory.place) ||
                     !sameSounds(disk->bank.sounds, inMemory.sounds);
    auto after = plannedSaBank(disk->bank, changes);
    if (!after)
        return after.failure();
    for (const SaSoundChange &change : changes)
        if (std::find(outcome.changed.begin(), outcome.changed.end(), change.index) ==
            outcome.changed.end())
            outcome.changed.push_back(change.index);

    outcome.moved = after->place.dataSize != disk->bank.place.dataSize ||
                    !std::equal(disk->bank.sounds.begin(), disk->bank.sounds.end(),
                                after->sounds.begin(), [](const SaSound &a, const SaSound &b) {
                                    return a.offset == b.offset && a.size == b.size;
                                });
    if (outcome.moved) {
        if (disk->pakSize > qint64(UINT32_MAX))
            return refusal(u"'"_s + folder.paks[after->place.pak].name + u"' is "_s +
                           NumberFormat().grouped(disk->pakSize, u" bytes") +
                           u" long: a bank written at its end would lie past the 4 GB the "
                           u"game's offsets reach. Compact the pak first."_s);
        after->place.offset = uint32_t(disk->pakSize);
    }
    const Result written =
        outcome.moved ? writeMoved(ops, place, *disk, *after, changes, *pak, progress)
                      : writeSameLength(ops, place, *disk, *after, changes, *pak, progress);
    if (!written)
        return written.failure();
    if (outcome.moved)
        folder.paks[after->place.pak].size = after->place.end();
    folder.banks[bankNumber] = std::move(*after);
    return outcome;
}

namespace {

// A run of the pak that banks use, and where it goes in the compacted pak.
struct UsedRun {
    qint64 start;
    qint64 end;
    qint64 newStart = 0;
};

// The runs of the pak the places use, overlapping ones joined, in the order they lie.
std::vector<UsedRun> usedRuns(const std::vector<SaBankPlace> &places, int pak) {
    std::vector<UsedRun> runs;
    for (const SaBankPlace &place : places)
        if (place.pak == pak)
            runs.push_back({place.offset, place.end()});
    std::sort(runs.begin(), runs.end(),
              [](const UsedRun &a, const UsedRun &b) { return a.start < b.start; });
    std::vector<UsedRun> joined;
    for (const UsedRun &run : runs) {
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

qint64 usedBytes(const std::vector<UsedRun> &runs) {
    return runs.empty() ? 0 : runs.back().newStart + runs.back().end - runs.back().start;
}

} // namespace

qint64 unusedSaPakBytes(const SaFolder &folder, int pak) {
    std::vector<SaBankPlace> places;
    for (const SaBank &bank : folder.banks)
        places.push_back(bank.place);
    return folder.paks[pak].size - usedBytes(usedRuns(places, pak));
}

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
    if (!runs.empty() && runs.back().end > *oldSize)
        return fileError();
    const qint64 newSize = usedBytes(runs);
    if (newSize == *oldSize)
        return qint64(0);

    // Each bank keeps its place within its run.
    for (std::size_t i = 0; i < places->size(); ++i) {
        SaBankPlace &moved = (*places)[i];
        if (moved.pak != pak)
            continue;
        const auto run = std::find_if(runs.begin(), runs.end(), [&](const UsedRun &r) {
            return moved.offset >= r.start && moved.end() <= r.end;
        });
        moved.offset = uint32_t(run->newStart + (moved.offset - run->start));
        putField<uint32_t>(records, qint64(i) * SaLookupRecordSize + 4, moved.offset);
    }

    auto staged = createStaged(ops, pakFile);
    if (!staged)
        return staged.failure();
    ChainedSource banks(ops, *old, progress, newSize);
    for (const UsedRun &run : runs)
        banks.addPakBytes(run.start, run.end - run.start);
    qint64 at = 0;
    Result written = ops.reserve(staged->second, newSize);
    if (written)
        written = writeWhole(ops, staged->second, at, newSize, banks.source());
    if (written)
        written = finishStaged(ops, staged->second, pakFile);
    if (!written) {
        (void)ops.remove(staged->first);
        return written.failure();
    }
    ChainedSource newLookup(ops, *old, nullptr, 0);
    newLookup.addBytes(records);
    const std::vector<JournalFile> files{{pakFile, staged->first, -1}, {place.sdtFile, {}, -1}};
    written = journalled(ops, place, files, 1, progress, [&](JournalWriter &journal) {
        return journal.addExtent(1, 0, records.size(), newLookup.source());
    });
    if (!written)
        return written.failure();
    for (std::size_t i = 0; i < places->size() && i < folder.banks.size(); ++i)
        folder.banks[i].place = (*places)[i];
    folder.paks[pak].size = newSize;
    return *oldSize - newSize;
}

} // namespace sondrel
