#include "store/detail/sa_place.h"

#include "bank/san_andreas/sa_layout.h"
#include "common/messages.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace sondrel {

BankPlace locateSaFiles(const QString &lookupPath, const QStringList &dataFiles) {
    BankPlace place = locateBank(lookupPath, dataFiles.value(0, lookupPath));
    for (qsizetype i = 1; i < dataFiles.size(); ++i)
        place.moreDataFiles.append(followLinks(dataFiles[i]));
    return place;
}

QStringList saDataFiles(const SaFolder &folder) {
    QStringList files;
    for (const SaPak &pak : folder.paks)
        files.append(pak.path);
    return files << folder.pakNamesPath << folder.slotsPath;
}

ResultOf<BankPlace> locateSaFolderFiles(const QString &audioPath) {
    const QString pakNamesPath = saConfigFile(audioPath, u"PakFiles.dat"_s);
    QFile pakNames(pakNamesPath);
    if (!pakNames.open(QIODevice::ReadOnly))
        return Failure{FailureKind::NotFound, cannotFindMessage(pakNamesPath)};
    const ResultOf<QStringList> names = decodePakNames(pakNames.read(SaMostPaks * SaPakRecordSize));
    if (!names)
        return Failure{FailureKind::Invalid, cannotReadMessage(pakNamesPath) + u": "_s +
                                                 names.failure().message + u"."_s};
    QStringList files;
    for (const QString &name : *names)
        files.append(saPakPath(audioPath, name));
    files << pakNamesPath << saConfigFile(audioPath, u"BankSlot.dat"_s);
    return locateSaFiles(saConfigFile(audioPath, u"BankLkup.dat"_s), files);
}

} // namespace sondrel
