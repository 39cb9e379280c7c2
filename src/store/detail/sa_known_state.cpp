/*
 * Holds the last changed folder's state in a single process-wide slot behind a mutex. Remembering
 * fills or empties the slot, and taking empties it and passes the state to saFolderStateOf only
 * when the lookup path and the pak list both match.
 */
#include "store/detail/sa_known_state.h"

#include <QMutex>

#include <optional>

namespace sondrel {

namespace {

struct KnownFolder {
    QString lookupPath;
    QStringList pakPaths;
    SaFolderState state;
};

QMutex guard;
std::optional<KnownFolder> known;

} // namespace

void rememberSaFolderState(const QString &lookupPath, const QStringList &pakPaths,
                           SaFolderState state, const std::vector<bool> &written) {
    const bool stamped = stampPaks(state, pakPaths, written);
    const QMutexLocker locked(&guard);
    if (stamped)
        known = KnownFolder{lookupPath, pakPaths, std::move(state)};
    else
        known.reset();
}

SaFolderState takeSaFolderState(const QString &lookupPath, const QStringList &pakPaths) {
    std::optional<KnownFolder> taken;
    {
        const QMutexLocker locked(&guard);
        // The swap empties the slot even when the paths turn out to differ, and the mutex is
        // released before saFolderStateOf runs.
        taken.swap(known);
    }
    const bool same = taken && taken->lookupPath == lookupPath && taken->pakPaths == pakPaths;
    return saFolderStateOf(lookupPath, pakPaths, same ? &taken->state : nullptr);
}

void forgetSaFolderState() {
    const QMutexLocker locked(&guard);
    known.reset();
}

} // namespace sondrel
