#pragma once

#include <QChar>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <memory>

namespace sondrel {

// Text put together from many short pieces without a QString's checks on each: a listing of every
// row of a large bank adds a few hundred thousand of them.
class TextRun {
public:
    void append(QStringView piece) {
        const auto length = std::size_t(piece.size());
        // An empty piece may have no characters at all to copy from.
        if (length == 0)
            return;
        if (used + length > capacity)
            grow(length);
        std::memcpy(characters.get() + used, piece.utf16(), length * sizeof(char16_t));
        used += length;
    }
    void append(QChar character) {
        if (used == capacity)
            grow(1);
        characters[used++] = character.unicode();
    }

    QStringView view() const { return {characters.get(), qsizetype(used)}; }
    qsizetype size() const { return qsizetype(used); }
    void reserve(qsizetype size) {
        if (std::size_t(size) > capacity)
            grow(std::size_t(size) - used);
    }
    void clear() { used = 0; }

private:
    void grow(std::size_t more) {
        capacity = std::max(capacity * 2, used + more);
        auto larger = std::make_unique_for_overwrite<char16_t[]>(capacity);
        std::copy_n(characters.get(), used, larger.get());
        characters = std::move(larger);
    }

    std::unique_ptr<char16_t[]> characters;
    std::size_t used = 0;
    std::size_t capacity = 0;
};

} // namespace sondrel
