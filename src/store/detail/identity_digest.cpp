#include "store/detail/identity_digest.h"

#include <QCryptographicHash>

#include <xxhash.h>
// The vector unit the processor has rather than SSE2 alone: AVX2 takes half the instructions.
#if defined(__x86_64__)
#include <xxh_x86dispatch.h>
#endif

#include <memory>

namespace sondrel {

// An identity guards against a change made outside Sondrel going unseen, not against one made to
// deceive it: two different indexes share XXH3's 128 bits by chance about once in 2^128 tries, as
// rarely as with a cryptographic digest, at a hundredth of BLAKE2b's work, and a change of one
// sound digests the whole index twice.
QByteArray identityDigest(std::span<const QByteArrayView> pieces, IdentityHash hash) {
    if (hash == IdentityHash::Blake2b) {
        QCryptographicHash older(QCryptographicHash::Blake2b_256);
        for (const QByteArrayView piece : pieces)
            older.addData(piece);
        return older.result();
    }
    const std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t *)> state(XXH3_createState(),
                                                                                 &XXH3_freeState);
    XXH3_128bits_reset(state.get());
    for (const QByteArrayView piece : pieces)
        XXH3_128bits_update(state.get(), piece.data(), size_t(piece.size()));
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(state.get()));
    return {reinterpret_cast<const char *>(canonical.digest), qsizetype(sizeof canonical.digest)};
}

} // namespace sondrel
