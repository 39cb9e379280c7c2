#pragma once

#include "store/history.h"

#include <QByteArray>
#include <QByteArrayView>

#include <initializer_list>

namespace sondrel {

// The digest of what tells a bank or a San Andreas folder apart in its history, over its pieces
// one after another, taken with the hash given.
QByteArray identityDigest(std::initializer_list<QByteArrayView> pieces, IdentityHash hash);

} // namespace sondrel
