#include "store/bank_open.h"

#include "bank/bank_reader.h"
#include "bank/user_descriptions.h"
#include "common/messages.h"
#include "common/paths.h"
#include "store/detail/bank_journal.h"

#include <QFile>
#include <QFileInfo>

namespace sondrel {

ResultOf<SoundBank> readBank(const QString &sdtPath, const QString &programFolder,
                             UndecodedFields undecoded) {
    const QString rawPath = findFileAnyCase(derivedRawPath(sdtPath));
    if (QFileInfo(rawPath).isFile()) {
        // A change another program left unfinished is finished or undone before anything is read.
        if (Result recovered = prepareBankForReading(sdtPath, rawPath); !recovered)
            return recovered.failure();
        // Only a plain file: a FIFO or device would never end.
        if (!QFileInfo(sdtPath).isFile())
            return Failure{FailureKind::Failed, fileErrorMessage()};
    }
    QFile sdt(sdtPath);
    return readBank(sdt, sdtPath, programFolder, undecoded);
}

Result finishUnfinishedChange(const QString &sdtPath, const QString &rawPath) {
    return prepareBankForReading(sdtPath, rawPath);
}

ResultOf<SoundBank> readBankWithUserNames(const QString &sdtPath, const QString &programFolder,
                                          const QString &userFolder, UndecodedFields undecoded) {
    // A name typed or passed at start that is not there is said as given, not as the data file
    // derived from it (a chosen file always exists).
    if (!QFileInfo::exists(sdtPath))
        return Failure{FailureKind::NotFound, cannotFindMessage(sdtPath)};
    ResultOf<SoundBank> read = readBank(sdtPath, programFolder, undecoded);
    if (read)
        applyUserDescriptions(*read, userDescriptionFileOf(*read, userFolder));
    return read;
}

} // namespace sondrel
