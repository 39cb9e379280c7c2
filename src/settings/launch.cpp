#include "settings/launch.h"

#include "bank/bank_reader.h"
#include "common/messages.h"
#include "common/paths.h"
#include "settings/setting_keys.h"
#include "settings/settings_store.h"
#include "store/bank_open.h"

#include <QDir>
#include <QFileInfo>
#include <QFileInfoList>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

bool startIn(const QString &program, const QStringList &arguments, const QString &folder) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    return process.startDetached();
}

bool startGame(const QString &path, const QString &folder) {
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    // A file that is not executable, or fails to start directly, falls through to wine, which gets
    // the game's absolute path as its argument.
    if (file.isExecutable() && startIn(file.absoluteFilePath(), {}, folder))
        return true;
    const QString wine = QStandardPaths::findExecutable(u"wine"_s);
    return !wine.isEmpty() && startIn(wine, {file.absoluteFilePath()}, folder);
}

// The games keep their banks this many folders below the program file at most: GTA in
// GTADATA/AUDIO, GTA2 in data/Audio, GTA3 in audio.
constexpr int bankDepth = 3;

// The index files of the banks in the folder and the folders below it, in any letter case.
// Linked folders are not followed, so a link back up cannot make the search endless.
QStringList banksBelow(const QString &folder, int depth = bankDepth) {
    QStringList found;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            if (depth > 0 && !entry.isSymLink())
                found += banksBelow(entry.filePath(), depth - 1);
        } else if (entry.suffix().compare(u"sdt"_s, Qt::CaseInsensitive) == 0) {
            found.append(entry.filePath());
        }
    }
    return found;
}

// Finishes or undoes the changes a killed program left in the game's banks, as opening one does:
// the game, which knows no journal, would read a bank half changed.
Result finishBanksOf(const QString &gameFolder, const QString &name) {
    for (const QString &sdt : banksBelow(gameFolder)) {
        // An index file alone is no bank a change could have touched.
        const QString raw = findFileAnyCase(derivedRawPath(sdt));
        if (!QFileInfo(raw).isFile())
            continue;
        if (Result finished = finishUnfinishedChange(sdt, raw); !finished) {
            Failure failure = finished.failure();
            failure.message += lineBreak() + lineBreak() + name + u" was not started: '"_s +
                               QDir::toNativeSeparators(sdt) +
                               u"' holds a change that could not be finished, and the game would "
                               u"read it half made."_s;
            return failure;
        }
    }
    return {};
}

Failure warning(FailureKind kind, QString text) {
    return {kind, std::move(text), MessageIcon::Exclamation};
}

} // namespace

Result runGame(int game, const SettingsStore &settings) {
    const QString name = game == 2 ? u"GTA2"_s : u"GTA"_s;
    const QString path = settings.get(game == 2 ? settings::GTAProgFile2 : settings::GTAProgFile);
    if (path.isEmpty())
        return warning(FailureKind::NotFound,
                       u"No "_s + name + u" program file specified. Set the "_s + name +
                           u" Program File in Options under the Edit menu."_s);
    const QString folder = FolderOf(path);
    const QString gameFolder = folder.isEmpty() ? QDir::currentPath() : folder;
    if (QFileInfo(path).isFile()) {
        if (Result finished = finishBanksOf(gameFolder, name); !finished)
            return finished;
    }
    if (!QDir::setCurrent(gameFolder) || !startGame(path, QDir::currentPath()))
        return warning(FailureKind::Failed, u"Cannot run '"_s + path + u"'. Check the "_s + name +
                                                u" Program File in Options under the Edit menu."_s);
    return {};
}

} // namespace sondrel
