#include "store/detail/sa_place.h"

#include "common/paths.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace sondrel {

BankPlace locateSaFiles(const QString &lookupPath, const QStringList &dataFiles) {
    return locateBankOfFiles(lookupPath, dataFiles.value(0, lookupPath), dataFiles.mid(1));
}

QStringList saDataFiles(const SaFolder &folder) {
    QStringList files;
    for (const SaPak &pak : folder.paks)
        files.append(pak.path);
    return files << folder.pakNamesPath << folder.slotsPath;
}

BankPlace locateSaFolderFiles(const QString &audioPath) {
    // Every file of SFX, and every file a staged one there is for, not only the paks PakFiles.dat
    // names: a change that brings a new pak or PakFiles.dat is finished before they are there.
    const QDir sfx(findFolderAnyCase(QDir(audioPath).filePath(u"SFX"_s)));
    QStringList files;
    for (const QString &name : sfx.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString path = sfx.filePath(name);
        const QString target = stagedTargetOf(path);
        if (!name.startsWith(u'.'))
            files.append(path);
        else if (!target.isEmpty() && !files.contains(target))
            files.append(target);
    }
    files.removeDuplicates();
    files << saConfigFile(audioPath, u"PakFiles.dat"_s)
          << saConfigFile(audioPath, u"BankSlot.dat"_s);
    return locateSaFiles(saConfigFile(audioPath, u"BankLkup.dat"_s), files);
}

} // namespace sondrel
