/*
 * Takes one mutex for each report and each snapshot, so a reader on another thread gets done and
 * total from the same setBytes call, never a mix of two.
 */
#include "common/progress.h"

#include <QMutexLocker>

namespace sondrel {

void SharedProgress::setItem(const QString &item) {
    const QMutexLocker lock(&mutex);
    current.item = item;
}

void SharedProgress::setBytes(qint64 done, qint64 total) {
    const QMutexLocker lock(&mutex);
    current.done = done;
    current.total = total;
}

void SharedProgress::setCancellable(bool cancellable) {
    const QMutexLocker lock(&mutex);
    current.cancellable = cancellable;
}

SharedProgress::Snapshot SharedProgress::snapshot() const {
    const QMutexLocker lock(&mutex);
    return current;
}

} // namespace sondrel
