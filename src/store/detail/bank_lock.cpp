/*
 * Polls the lock on the bank's index file until it is taken, fails or the wait runs out.
 */
#include "store/detail/bank_lock.h"

#include "common/filesystem_path.h"
#include "common/messages.h"
#include "store/file_ops.h"

#include <QDeadlineTimer>
#include <QThread>

namespace sondrel {

ResultOf<BankLock> BankLock::acquire(const BankPlace &place, int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    platform::FileLock lock;
    for (;;) {
        switch (lock.tryLock(toFilesystemPath(place.sdtFile))) {
        case platform::FileLock::Status::Locked:
            return BankLock(std::move(lock));
        case platform::FileLock::Status::Failed:
            return failureOfErrno(lock.error());
        case platform::FileLock::Status::Busy:
            break;
        }
        // Checked after the try, so a wait of 0 still makes one attempt; the sleep can overrun the
        // deadline slightly.
        if (deadline.hasExpired())
            return Failure{FailureKind::Failed, bankBusyMessage(place.sdtFile)};
        QThread::msleep(50);
    }
}

} // namespace sondrel
