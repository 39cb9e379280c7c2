/*
 * Works out what identifies the state of a San Andreas folder, reading as little as it can.
 * saFolderStateOf reads the lookup file, the paks' stamps and a digest of every bank's header,
 * taking over digests from a known state where the stamps show a pak unchanged. After a change,
 * setBank and stampPaks bring the state up to date without reading the headers again. identityOf
 * hashes it all into one identity, which identityOnce holds until setBank drops it.
 */
#include "store/detail/sa_identity.h"

#include "bank/san_andreas/sa_layout.h"
#include "common/filesystem_path.h"
#include "store/detail/identity_digest.h"
#include "store/file_ops.h"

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
        // The count is held between 0 and SaMaxSounds, so a damaged one cannot reach outside the
        // header. With a count of 3, the first 4 bytes and three entries are digested, and changes
        // after them do not show.
        const int count =
            std::clamp<int>(qFromLittleEndian<int16_t>(header.constData()), 0, SaMaxSounds);
        used = std::min(used, qsizetype(4 + count * SaSoundEntrySize));
    }
    const XXH128_hash_t hash = XXH3_128bits(header.constData(), size_t(used));
    QByteArray digest(16, Qt::Uninitialized);
    // Both halves are stored little-endian, so the digest has the same bytes on every machine.
    qToLittleEndian(hash.low64, digest.data());
    qToLittleEndian(hash.high64, digest.data() + 8);
    return digest;
}

} // namespace

void SaFolderState::setBank(int number, const QByteArray &record, const QByteArray &header) {
    const qsizetype at = qsizetype(number) * SaLookupRecordSize;
    // The size is checked first, as sliced needs the whole record to be there. A record that is
    // already the same leaves the identity standing.
    if (lookup.size() < at + SaLookupRecordSize ||
        QByteArrayView(lookup).sliced(at, SaLookupRecordSize) != record) {
        lookup.replace(at, SaLookupRecordSize, record);
        identity.reset();
    }
    if (size_t(number) < headers.size()) {
        QByteArray digest = headerDigest(header);
        // The digest of a header that could not be read is empty, so it differs from any new one
        // of 16 bytes.
        if (digest != headers[size_t(number)]) {
            headers[size_t(number)] = std::move(digest);
            identity.reset();
        }
    }
}

namespace {

platform::FileStamp stampOf(const QString &path) {
    return platform::fileStamp(toFilesystemPath(path));
}

// Whether known's digests of each pak's banks hold for state: its BankLkup.dat is known's and the
// pak's stamp too.
std::vector<bool> stillKnown(const SaFolderState &state, const SaFolderState *known) {
    std::vector<bool> still(state.pakStamps.size(), false);
    // A state whose stamps were dropped by stampPaks has none to compare, so every pak then counts
    // as changed.
    if (!known || known->lookup != state.lookup || known->pakStamps.size() != still.size())
        return still;
    // A stamp with a negative size is never taken as known, even when both states have the same
    // one.
    for (size_t pak = 0; pak < still.size(); ++pak)
        still[pak] =
            state.pakStamps[pak].size >= 0 && known->pakStamps[pak] == state.pakStamps[pak];
    return still;
}

} // namespace

SaFolderState saFolderStateOf(const QString &lookupPath, const QStringList &pakPaths,
                              const SaFolderState *known) {
    // Read only: no step of a change's own.
    FileOps plain;
    SaFolderState state;
    if (auto lookup = plain.open(lookupPath, FileOps::Access::Read)) {
        auto size = plain.size(*lookup);
        // The size is checked before memory is taken for it. A lookup file that is too large or
        // fails to read leaves lookup empty.
        if (size && *size <= qint64(SaMostBanks) * SaLookupRecordSize) {
            state.lookup = QByteArray(*size, Qt::Uninitialized);
            if (!plain.readAt(*lookup, 0, state.lookup.data(), *size))
                state.lookup.clear();
        }
    }
    // Stamped before their headers are read: a write after it shows at the next stamp.
    for (const QString &path : pakPaths) {
        state.pakStamps.push_back(stampOf(path));
        state.pakSizes.push_back(state.pakStamps.back().size);
    }
    // known's digests, one for each record of the same BankLkup.dat.
    const bool banksKnown =
        known && qsizetype(known->headers.size()) * SaLookupRecordSize == state.lookup.size();
    const std::vector<bool> still =
        banksKnown ? stillKnown(state, known) : std::vector<bool>(size_t(pakPaths.size()), false);
    // With every pak unchanged no header is read, and the identity can be taken over too, if it
    // was worked out. When only some are unchanged, it stays unset.
    if (banksKnown && std::all_of(still.begin(), still.end(), [](bool pak) { return pak; })) {
        state.headers = known->headers;
        state.identity = known->identity;
        return state;
    }
    const auto places = decodeBankPlaces(state.lookup, int(pakPaths.size()));
    if (!places)
        return state;
    // Each pak opened when a bank of it is read.
    std::vector<FileHandle> paks(size_t(pakPaths.size()));
    QByteArray header(SaBankHeaderSize, Qt::Uninitialized);
    for (size_t bank = 0; bank < places->size(); ++bank) {
        const SaBankPlace &place = (*places)[bank];
        // Set only when known has one digest per record of the same lookup file, so the bank's
        // number finds the right one there.
        if (still[size_t(place.pak)]) {
            state.headers.push_back(known->headers[bank]);
            continue;
        }
        FileHandle &pak = paks[size_t(place.pak)];
        if (!pak.isOpen()) {
            if (auto opened = plain.open(pakPaths[place.pak], FileOps::Access::Read))
                pak = std::move(*opened);
        }
        // The pak must be open and long enough for the whole header before it is read.
        const bool read =
            pak.isOpen() &&
            state.pakSizes[size_t(place.pak)] >= qint64(place.offset) + SaBankHeaderSize &&
            plain.readAt(pak, place.offset, header.data(), header.size()).ok();
        // An unreadable header still gets an entry, an empty one, so that the position in headers
        // stays the bank's number.
        state.headers.push_back(read ? headerDigest(header) : QByteArray());
    }
    return state;
}

bool stampPaks(SaFolderState &state, const QStringList &pakPaths,
               const std::vector<bool> &written) {
    std::vector<platform::FileStamp> stamps = std::move(state.pakStamps);
    stamps.resize(size_t(pakPaths.size()));
    for (size_t pak = 0; pak < stamps.size(); ++pak) {
        // Paks past the end of written are stamped anew as well, so an empty list stamps them all.
        if (pak >= written.size() || written[pak])
            stamps[pak] = stampOf(pakPaths[qsizetype(pak)]);
    }
    // Compares the counts as well as the sizes. One pak of another size drops all the stamps, and
    // the next saFolderStateOf given this state then reads every header.
    const bool same = std::equal(
        stamps.begin(), stamps.end(), state.pakSizes.begin(), state.pakSizes.end(),
        [](const platform::FileStamp &stamp, qint64 size) { return stamp.size == size; });
    state.pakStamps = same ? std::move(stamps) : std::vector<platform::FileStamp>();
    return same;
}

BankIdentity identityOf(const SaFolderState &state, IdentityHash hash) {
    // The digests one after another, each after its length, hashed in one call.
    QByteArray digests;
    // Room for 17 bytes a bank: one for the length and 16 for the digest.
    digests.reserve(qsizetype(state.headers.size()) * 17);
    // The length in front keeps an empty digest visible as a single zero byte, so that the place
    // of an unreadable bank counts in the hash.
    for (const QByteArray &digest : state.headers)
        digests.append(char(digest.size())).append(digest);
    const QByteArrayView pieces[] = {state.lookup, digests};
    return {state.lookup.size(), identityDigest(pieces, hash),
            std::accumulate(state.pakSizes.begin(), state.pakSizes.end(), qint64(0))};
}

// Code that changes lookup, headers or pakSizes other than through setBank has to reset identity
// itself, or the old one is returned here. The reference points into state and lasts only until
// its identity is reset.
const BankIdentity &identityOnce(SaFolderState &state) {
    if (!state.identity)
        state.identity = identityOf(state);
    return *state.identity;
}

} // namespace sondrel
