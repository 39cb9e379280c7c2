#include "store/detail/bank_lock.h"

#include "common/messages.h"
#include "store/file_ops.h"

#include <QDeadlineTimer>
#include <QThread>

namespace sondrel {

ResultOf<BankLock> BankLock::acquire(const BankPlace &place, int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    FileLock lock;
    for (;;) {
        switch (lock.tryLock(place.sdtFile.toStdU16String())) {
        case FileLock::Status::Locked:
            return BankLock(std::move(lock));
        case FileLock::Status::Failed:
            return failureOfErrno(lock.error());
        case FileLock::Status::Busy:
            break;
        }
        if (deadline.hasExpired())
            return Failure{FailureKind::Failed, bankBusyMessage(place.sdtFile)};
        QThread::msleep(50);
    }
}

} // namespace sondrel
