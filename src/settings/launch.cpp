#include "settings/launch.h"

#include "common/paths.h"
#include "settings/setting_keys.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QFileInfo>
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
    if (file.isExecutable() && startIn(file.absoluteFilePath(), {}, folder))
        return true;
    const QString wine = QStandardPaths::findExecutable(u"wine"_s);
    return !wine.isEmpty() && startIn(wine, {file.absoluteFilePath()}, folder);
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
    if (!QDir::setCurrent(folder.isEmpty() ? QDir::currentPath() : folder) ||
        !startGame(path, QDir::currentPath()))
        return warning(FailureKind::Failed, u"Cannot run '"_s + path + u"'. Check the "_s + name +
                                                u" Program File in Options under the Edit menu."_s);
    return {};
}

} // namespace sondrel
