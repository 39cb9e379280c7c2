/*
 * Opens a San Andreas folder; where the path leads to an audio folder, an unfinished change there
 * is settled before reading.
 */
#include "store/sa_open.h"

#include "store/detail/bank_journal.h"
#include "store/detail/sa_place.h"

namespace sondrel {

ResultOf<SaFolder> openSaFolder(const QString &path) {
    if (const std::optional<QString> audio = saAudioFolderOf(path)) {
        if (Result recovered = prepareBankForReading(locateSaFolderFiles(*audio)); !recovered)
            return recovered.failure();
    }
    return readSaFolder(path);
}

} // namespace sondrel
