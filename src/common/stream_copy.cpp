/*
 * Moves the bytes through one buffer of at most 1 MiB; a short read counts as failure, and pieces
 * written before it stay in the target.
 */
#include "common/stream_copy.h"

#include <QIODevice>

#include <vector>

namespace sondrel {

bool copyBytes(QIODevice &from, QIODevice &to, qint64 count) {
    constexpr qint64 PieceSize = 1 << 20;
    std::vector<char> piece(static_cast<std::size_t>(std::min(count, PieceSize)));
    while (count > 0) {
        const qint64 wanted = std::min(count, PieceSize);
        const qint64 got = from.read(piece.data(), wanted);
        if (got != wanted || to.write(piece.data(), got) != got)
            return false;
        count -= got;
    }
    return true;
}

} // namespace sondrel
