#include "store/detail/sa_identity.h"

#include "bank/san_andreas/sa_layout.h"
#include "store/file_ops.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <xxhash.h>

#include <algorithm>
#include <numeric>

namespace sondrel {

namespace {

// The entries the header uses, digested: a fast hash, since a change digests every bank's. A
// header too short for its count is digested whole.
QByteArray headerDigest(const QByteArray &header) {
    qsizetype used = header.size();
    if (header.size() >= 2) {
        const int count =
            std::clamp<int>(qFromLittleEndian<int16_t>(header.constData()), 0, SaMaxSounds);
        used = std::min(used, qsizetype(4 + count * SaSoundEntrySize));
    }
    const XXH128_hash_t hash = XXH3_128bits(header.constData(), size_t(used));
    QByteArray digest(16, Qt::Uninitialized);
    qToLittleEndian(hash.low64, digest.data());
    qToLittleEndian(hash.high64, digest.data() + 8);
    return digest;
}

} // namespace

void SaFolderState::setBank(int number, const QByteArray &record, const QByteArray &header) {
    lookup.replace(qsizetype(number) * SaLookupRecordSize, SaLookupRecordSize, record);
    if (size_t(number) < headers.size())
        headers[size_t(number)] = headerDigest(header);
}

SaFolderState saFolderStateOf(const QString &lookupPath, const QStringList &pakPaths) {
    // Read only: no step of a change's own.
    FileOps plain;
    SaFolderState state;
    if (auto lookup = plain.open(lookupPath, FileOps::Access::Read)) {
        auto size = plain.size(*lookup);
        if (size && *size <= qint64(SaMostBanks) * SaLookupRecordSize) {
            state.lookup = QByteArray(*size, Qt::Uninitialized);
            if (!plain.readAt(*lookup, 0, state.lookup.data(), *size))
                state.lookup.clear();
        }
    }
    std::vector<FileHandle> paks;
    for (const QString &path : pakPaths) {
        auto pak = plain.open(path, FileOps::Access::Read);
        auto size = pak ? plain.size(*pak) : ResultOf<qint64>(pak.failure());
        state.pakSizes.push_back(size ? *size : -1);
        paks.push_back(pak ? std::move(*pak) : FileHandle());
    }
    const auto places = decodeBankPlaces(state.lookup, int(paks.size()));
    if (!places)
        return state;
    QByteArray header(SaBankHeaderSize, Qt::Uninitialized);
    for (const SaBankPlace &place : *places) {
        const FileHandle &pak = paks[size_t(place.pak)];
        const bool read =
            pak.isOpen() &&
            state.pakSizes[size_t(place.pak)] >= qint64(place.offset) + SaBankHeaderSize &&
            plain.readAt(pak, place.offset, header.data(), header.size()).ok();
        state.headers.push_back(read ? headerDigest(header) : QByteArray());
    }
    return state;
}

BankIdentity identityOf(const SaFolderState &state) {
    // The digests one after another, each after its length, hashed in one call.
    QByteArray digests;
    digests.reserve(qsizetype(state.headers.size()) * 17);
    for (const QByteArray &digest : state.headers)
        digests.append(char(digest.size())).append(digest);
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    hash.addData(state.lookup);
    hash.addData(digests);
    return {state.lookup.size(), hash.result(),
            std::accumulate(state.pakSizes.begin(), state.pakSizes.end(), qint64(0))};
}

} // namespace sondrel
