#pragma once

// The journal's form on the disk: what JournalWriter writes, and what a journal found is read as.

#include "store/detail/bank_journal.h"
#include "store/detail/fast_xxhash.h"

#include <optional>
#include <vector>

namespace sondrel {

// A journal's checksum, summed as its bytes go by: XXH3's 64 bits from version 3 on, FNV-1a's
// before.
class JournalChecksum {
public:
    explicit JournalChecksum(uint32_t version)
        : state(version >= 3 ? XXH3_createState() : nullptr, &XXH3_freeState) {
        if (state)
            XXH3_64bits_reset(state.get());
    }

    void add(const char *bytes, qint64 count) {
        if (state) {
            XXH3_64bits_update(state.get(), bytes, size_t(count));
            return;
        }
        for (qint64 i = 0; i < count; ++i)
            fnv = (fnv ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
    }
    uint64_t value() const { return state ? XXH3_64bits_digest(state.get()) : fnv; }

private:
    std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t *)> state;
    uint64_t fnv = 14695981039346656037ull;
};

namespace journal_format {

inline constexpr qint64 PieceSize = qint64(1) << 20;
inline constexpr qint64 TrailerSize = 16;

struct Extent {
    int file;
    qint64 position;
    qint64 length;
    qint64 journalPosition;          // where its bytes lie in the journal
    std::optional<uint64_t> awaited; // the digest of bytes the change writes itself
};

struct Journal {
    std::vector<JournalFile> files;
    std::vector<Extent> extents;
    QString keptStem;
    qint64 keptLength = 0;
};

// Where the journal itself lies in its file, and what comes before it.
struct Layout {
    uint32_t version = 0;
    qint64 start = 0;      // of "SONDRELJ"
    qint64 keptLength = 0; // the history's bytes before it
    qint64 trailerSize = TrailerSize;
};

// Where the journal lies in its file of size bytes; a file that is no journal of ours is Invalid.
ResultOf<Layout> layoutOf(FileOps &ops, const FileHandle &file, qint64 size);
// Whether the whole journal is there as it was sealed.
Result checkSeal(FileOps &ops, const FileHandle &file, qint64 size, const Layout &layout);
// The journal, which may name only place's files; one that does not is Invalid.
ResultOf<Journal> parse(FileOps &ops, const FileHandle &file, qint64 size, const Layout &layout,
                        const BankPlace &place);

} // namespace journal_format

} // namespace sondrel
