#pragma once

#include "store/detail/sa_identity.h"

#include <QString>
#include <QStringList>

namespace sondrel {

// The state this process's last change left a San Andreas folder in, so that its next change
// reads again only the banks of the paks written since (by another program too: their stamps
// tell) rather than every bank's header. One folder is kept, the last one changed. Used under the
// folder's lock.

// Keeps the state of the folder's files as a change just left them, the paks it wrote stamped now;
// nothing is kept when the paks' sizes are not the state's.
void rememberSaFolderState(const QString &lookupPath, const QStringList &pakPaths,
                           SaFolderState state, const std::vector<bool> &written);

// The folder's state now, taking what is kept of it where the files show no change; what is kept
// is given up, for a change to remember its own state once it is made.
SaFolderState takeSaFolderState(const QString &lookupPath, const QStringList &pakPaths);

// Gives up what is kept, for a change that does not remember its state.
void forgetSaFolderState();

} // namespace sondrel
