#include "cli/cli_backup_commands.h"

#include "backup/backup_wizard_flow.h"
#include "cli/cli_prompter.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace sondrel {

const char BackupCommandsUsage[] =
    "  backup GAME AUDIO_FOLDER [BACKUP_FOLDER] [--yes]\n"
    "                                  copy the game's banks (GAME: gta, gta2 or gta3) from its\n"
    "                                  audio folder into BACKUP_FOLDER (AUDIO_FOLDER/Backup),\n"
    "                                  make the copies read-only and register them\n"
    "  backup GAME --existing FOLDER [--read-only] [--yes]\n"
    "                                  register a folder of backups made before; --read-only\n"
    "                                  makes them read-only\n";

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

void print(FILE *stream, const QString &text) {
    std::fputs(text.toUtf8().constData(), stream);
}

std::optional<GameKind> gameNamed(const QString &name) {
    if (name == u"gta")
        return GameKind::Gta;
    if (name == u"gta2")
        return GameKind::Gta2;
    if (name == u"gta3")
        return GameKind::Gta3;
    return std::nullopt;
}

// The folder as the wizard's path line shows it: absolute, in the platform's form.
QString shownFolder(const QString &folder) {
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

struct BackupInvocation {
    GameKind game = GameKind::None;
    QStringList folders;
    bool existing = false;
    bool readOnly = false;
    bool yes = false;
};

std::optional<BackupInvocation> parseBackup(const QStringList &arguments) {
    BackupInvocation invocation;
    QStringList positional;
    for (const QString &argument : arguments.mid(1)) {
        if (argument == u"--existing")
            invocation.existing = true;
        else if (argument == u"--read-only")
            invocation.readOnly = true;
        else if (argument == u"--yes")
            invocation.yes = true;
        else if (argument.startsWith(u"--"))
            return std::nullopt;
        else
            positional.append(argument);
    }
    const auto game = gameNamed(positional.value(0));
    if (!game)
        return std::nullopt;
    invocation.game = *game;
    invocation.folders = positional.mid(1);
    const qsizetype count = invocation.folders.size();
    const bool fits =
        invocation.existing ? count == 1 : (count == 1 || count == 2) && !invocation.readOnly;
    return fits ? std::optional(invocation) : std::nullopt;
}

// The wizard's pages walked with the given answers: Yes, I have / No, I haven't.
int backup(const BackupInvocation &invocation, FILE *out, FILE *err) {
    CliPrompter prompter(err, invocation.yes);
    SettingsStore settings;
    BackupWizardFlow wizard(invocation.game, settings, prompter);
    wizard.HaveBackups = invocation.existing;
    wizard.MakeReadOnly = invocation.readOnly;
    const QString folder = shownFolder(invocation.folders[0]);
    const QString destination =
        invocation.folders.value(1, BackupWizardFlow::defaultDestination(folder));

    (void)wizard.next(folder, destination);
    if (wizard.next(folder, destination) !=
        (invocation.existing ? BackupWizardFlow::ReadOnlyChoice : BackupWizardFlow::Destination))
        return ExitFailure;
    print(out, wizard.FoundList() + u'\n');
    if (wizard.next(folder, destination) != BackupWizardFlow::Finished)
        return ExitFailure;
    wizard.finish(folder, destination);
    return prompter.fellShort() ? ExitFailure : 0;
}

} // namespace

std::optional<int> RunBackupCommands(const QStringList &arguments, const QString &, FILE *out,
                                     FILE *err) {
    const QString command = arguments.value(0);
    if (command != u"backup")
        return std::nullopt;
    const auto invocation = parseBackup(arguments);
    if (!invocation) {
        print(err, u"Usage:\n"_s + QString::fromLatin1(BackupCommandsUsage));
        return ExitUsage;
    }
    return backup(*invocation, out, err);
}

} // namespace sondrel
