#pragma once

#include "store/history.h"

#include <QByteArray>
#include <QByteArrayView>

#include <span>

namespace sondrel {

// The digest of what tells a bank or a San Andreas folder apart in its history, over its pieces
// one after another, taken with the hash given.
QByteArray identityDigest(std::span<const QByteArrayView> pieces, IdentityHash hash);

} // namespace sondrel
