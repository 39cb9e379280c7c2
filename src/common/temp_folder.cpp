/*
 * Turns the platform's verdict on the temporary folder into a path with forward slashes, or into a
 * failure whose message names the folder.
 */
#include "common/temp_folder.h"

#include "common/filesystem_path.h"
#include "common/messages.h"
#include "platform/temp_folder.h"

#include <QDir>

namespace sondrel {

ResultOf<QString> privateTempFolder() {
    const platform::TempFolder temp = platform::privateTempFolderIn(platform::userTempBase());
    const QString folder = QDir::fromNativeSeparators(fromFilesystemPath(temp.folder));
    switch (temp.refusal) {
    case platform::TempFolderRefusal::None:
        return folder.endsWith(u'/') ? folder : folder + u'/';
    case platform::TempFolderRefusal::BaseMissing:
        return Failure{FailureKind::NotFound, tempFolderMissingMessage(folder)};
    case platform::TempFolderRefusal::NotPrivate:
        break;
    }
    // NotPrivate leaves the switch by its break to end here, so refusal is the outcome unless a
    // case above returned.
    return Failure{FailureKind::AccessDenied, tempFolderRefusedMessage(folder)};
}

} // namespace sondrel
