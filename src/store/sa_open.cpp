#include "store/sa_open.h"

#include "store/detail/bank_journal.h"
#include "store/detail/sa_place.h"

namespace sondrel {

ResultOf<SaFolder> openSaFolder(const QString &path) {
    if (const std::optional<QString> audio = saAudioFolderOf(path)) {
        // A folder whose PakFiles.dat cannot be read has its reader say why.
        if (const ResultOf<BankPlace> place = locateSaFolderFiles(*audio); place) {
            if (Result recovered = prepareBankForReading(*place); !recovered)
                return recovered.failure();
        }
    }
    return readSaFolder(path);
}

} // namespace sondrel
