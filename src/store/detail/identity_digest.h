#pragma once

#include "store/history.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>

#include <memory>
#include <optional>
#include <span>

struct XXH3_state_s;

namespace sondrel {

// The digest of what tells a bank or a San Andreas folder apart in its history, taken with the
// hash given over bytes added piece after piece.
class IdentityDigest {
public:
    explicit IdentityDigest(IdentityHash hash);
    IdentityDigest(const IdentityDigest &) = delete;
    IdentityDigest &operator=(const IdentityDigest &) = delete;
    ~IdentityDigest();

    void add(QByteArrayView bytes);
    QByteArray result();

private:
    std::optional<QCryptographicHash> older;
    XXH3_state_s *state = nullptr;
};

// The digest of the pieces one after another.
QByteArray identityDigest(std::span<const QByteArrayView> pieces, IdentityHash hash);

} // namespace sondrel
