#pragma once

#include "common/result.h"

#include <QString>

#include <memory>

class QLockFile;

namespace sondrel {

// Where a bank's files really lie and where its journal and lock go. Symbolic links are followed,
// so every path to one bank shares one journal and one lock, and a change replaces the link's
// target while the link stays.
//
// The journal and lock lie beside the index file, hidden and named after it; in a folder the user
// may not write (whose files may still be writable in place) they go to the user's own data
// folder instead, under a name made from the index file's path.
struct BankPlace {
    QString sdtFile; // the index file, links followed
    QString rawFile; // the data file, links followed
    QString journalFile;
    QString lockFile;
    // The journal beside the index file when journalFile is the user's own one, else empty: a
    // program that could write the folder may have left one there.
    QString otherJournalFile;
};

BankPlace locateBank(const QString &sdtPath, const QString &rawPath);

// The prefix of the names of new versions of a file staged beside it; nothing else starts so.
QString stagedPrefixFor(const QString &file);

// Holds a bank's lock, which serialises the programs that change or recover it.
class BankLock {
public:
    ~BankLock();
    BankLock(BankLock &&) noexcept;
    BankLock &operator=(BankLock &&) noexcept;

    // Waits up to waitMs for another program's change to end; refuses with a message naming the
    // bank when it does not, and with the read-only message when the lock cannot be made.
    static ResultOf<BankLock> acquire(const BankPlace &place, int waitMs);

private:
    explicit BankLock(std::unique_ptr<QLockFile> lock);
    std::unique_ptr<QLockFile> lock;
};

// How long a change or an open waits for another program's change to end.
constexpr int BankLockWaitMs = 10000;

} // namespace sondrel
