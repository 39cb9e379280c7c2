#pragma once

#include "common/result.h"
#include "platform/file_lock.h"
#include "store/detail/bank_place.h"

namespace sondrel {

// Holds a bank's lock, which serialises the programs that change or recover it. The lock is the
// system's, on the index file itself: every user who can read the bank meets it, taking it
// writes nothing, and it ends with the program however the program ends. The index file is
// therefore only ever changed in place, never replaced.
class BankLock {
public:
    // Waits up to waitMs for another program's change to end; refuses with a message naming the
    // bank when it does not, and with the message of the failure when the lock cannot be taken.
    static ResultOf<BankLock> acquire(const BankPlace &place, int waitMs);

private:
    explicit BankLock(platform::FileLock lock) : lock(std::move(lock)) {}
    platform::FileLock lock;
};

// How long a change or an open waits for another program's change to end.
constexpr int BankLockWaitMs = 10000;

} // namespace sondrel
