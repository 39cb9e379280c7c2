/*
 * Reads a bank's index file and tells whether its records still equal those in memory, digesting
 * them on the way. While they match, one pass in pieces gives both the digest of the file as it is
 * and, with a plan, that of the file as the plan leaves it. At the first difference, or when the
 * record counts differ, the whole index is read again and handed back with its digest alone. Such
 * bytes can then be decoded into records, and digested with a plan's runs put in their place.
 */
#include "store/detail/index_read.h"

#include "bank/game_rules.h"
#include "common/messages.h"
#include "store/detail/identity_digest.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace sondrel {

namespace {

// About 80 KB of records: a piece stays in the processor's cache while it is compared and
// digested twice.
constexpr qint64 RecordsPerRead = 4096;

Failure fileError() {
    return {FailureKind::Failed, fileErrorMessage()};
}

// A comparison of a size known when the program is built takes a few instructions, where a call
// to compare each record took more than the rest of the loop.
template <int Size>
bool sameRecordsOfSize(QByteArrayView bytes, std::span<const SdtRecord> records) {
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].size() != Size ||
            std::memcmp(records[i].constData(), bytes.data() + i * Size, Size) != 0)
            return false;
    }
    return true;
}

bool sameRecords(QByteArrayView bytes, std::span<const SdtRecord> records, int recordSize) {
    switch (recordSize) {
    case 12:
        return sameRecordsOfSize<12>(bytes, records);
    case 20:
        return sameRecordsOfSize<20>(bytes, records);
    default:
        Q_ASSERT(recordSize == 24);
        return sameRecordsOfSize<24>(bytes, records);
    }
}

// Writes the plan's new records that fall among the count records from first over the piece's.
void patchPiece(char *piece, qint64 first, qint64 count, const ChangePlan &plan, int recordSize) {
    // The new records of all runs lie one after another, so next has to advance past a run even
    // when none of it falls in this piece. With runs of 3 records at 10 and 2 at 5000, the piece
    // from 4096 skips the first, then puts newRecords[3] at its record 904.
    size_t next = 0;
    for (const RecordRun &run : plan.changedRecords) {
        const qint64 from = std::max<qint64>(run.first, first);
        const qint64 to = std::min<qint64>(run.first + run.count, first + count);
        for (qint64 i = from; i < to; ++i)
            std::copy_n(plan.newRecords[next + size_t(i - run.first)].constData(), recordSize,
                        piece + (i - first) * recordSize);
        next += size_t(run.count);
    }
}

} // namespace

ResultOf<IndexRead> readIndex(FileOps &ops, const QString &sdtFile, const SoundBank &bank,
                              const ChangePlan *plan, IdentityHash hash) {
    auto file = ops.open(sdtFile, FileOps::Access::Read);
    if (!file)
        return file.failure();
    auto size = ops.size(*file);
    if (!size)
        return size.failure();
    const int recordSize = RecordSizeOf(bank.kind);
    // The division drops a partial record at the end of the file, which is then neither compared
    // nor digested.
    const qint64 count = *size / recordSize;
    if (count == 0 || count > MaxSounds)
        return fileError();
    // Equal counts also keep each subspan below within the bank's records.
    if (qint64(bank.records.size()) == count) {
        IdentityDigest before(hash);
        IdentityDigest after(IdentityHash::Xxh3);
        QByteArray piece(qsizetype(std::min(count, RecordsPerRead)) * recordSize,
                         Qt::Uninitialized);
        bool same = true;
        for (qint64 first = 0; same && first < count; first += RecordsPerRead) {
            const qint64 records = std::min(RecordsPerRead, count - first);
            const QByteArrayView bytes(piece.constData(), qsizetype(records) * recordSize);
            if (Result r = ops.readAt(*file, first * recordSize, piece.data(), bytes.size()); !r)
                return r.failure();
            same = sameRecords(
                bytes, std::span(bank.records).subspan(size_t(first), size_t(records)), recordSize);
            // The digest of the file as it is must be taken first: bytes is a view of piece, which
            // patchPiece then overwrites.
            before.add(bytes);
            if (plan) {
                patchPiece(piece.data(), first, records, *plan, recordSize);
                after.add(bytes);
            }
        }
        if (same)
            return IndexRead{std::nullopt, before.result(), plan ? after.result() : QByteArray()};
    }
    QByteArray whole(count * recordSize, Qt::Uninitialized);
    if (Result r = ops.readAt(*file, 0, whole.data(), whole.size()); !r)
        return r.failure();
    IdentityDigest digest(hash);
    digest.add(whole);
    return IndexRead{std::move(whole), digest.result(), {}};
}

ResultOf<std::vector<SdtRecord>> decodedRecords(QByteArrayView bytes, GameKind kind) {
    const int recordSize = RecordSizeOf(kind);
    std::vector<SdtRecord> records;
    records.reserve(size_t(bytes.size() / recordSize));
    // The bytes must be a whole number of records, or the last slice would run past their end.
    for (qsizetype at = 0; at < bytes.size(); at += recordSize) {
        if (!fieldsDecode(records.emplace_back(bytes.sliced(at, recordSize)), kind))
            return Failure{FailureKind::Invalid, fileErrorMessage()};
    }
    return records;
}

QByteArray digestAfter(QByteArrayView bytes, const ChangePlan &plan, int recordSize) {
    const std::vector<QByteArray> runs = runBytesOf(plan);
    std::vector<QByteArrayView> pieces;
    qsizetype at = 0;
    for (size_t k = 0; k < runs.size(); ++k) {
        // Runs must be in ascending order without overlap, or this length turns negative. With
        // 20-byte records, a run of 2 at record 3 gives bytes 0 to 59, the run's 40, then the rest
        // from 100.
        const qsizetype start = qsizetype(plan.changedRecords[k].first) * recordSize;
        pieces.push_back(bytes.sliced(at, start - at));
        pieces.emplace_back(runs[k]);
        at = start + runs[k].size();
    }
    pieces.push_back(bytes.sliced(at));
    return identityDigest(pieces, IdentityHash::Xxh3);
}

} // namespace sondrel
