#include "store/detail/identity_digest.h"

#include "store/detail/fast_xxhash.h"

namespace sondrel {

// An identity guards against a change made outside Sondrel going unseen, not against one made to
// deceive it: two different indexes share XXH3's 128 bits by chance about once in 2^128 tries, as
// rarely as with a cryptographic digest, at a thirtieth of BLAKE2b's work, and a change of one
// sound digests the whole index twice.
IdentityDigest::IdentityDigest(IdentityHash hash) {
    if (hash == IdentityHash::Blake2b) {
        older.emplace(QCryptographicHash::Blake2b_256);
        return;
    }
    state = XXH3_createState();
    XXH3_128bits_reset(state);
}

IdentityDigest::~IdentityDigest() {
    XXH3_freeState(state);
}

void IdentityDigest::add(QByteArrayView bytes) {
    if (older)
        older->addData(bytes);
    else
        XXH3_128bits_update(state, bytes.data(), size_t(bytes.size()));
}

QByteArray IdentityDigest::result() {
    if (older)
        return older->result();
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(state));
    return {reinterpret_cast<const char *>(canonical.digest), qsizetype(sizeof canonical.digest)};
}

QByteArray identityDigest(std::span<const QByteArrayView> pieces, IdentityHash hash) {
    IdentityDigest digest(hash);
    for (const QByteArrayView piece : pieces)
        digest.add(piece);
    return digest.result();
}

} // namespace sondrel
