#include "cli/cli_backup_commands.h"

#include "backup/backup_wizard_flow.h"
#include "cli/cli_prompter.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

void print(FILE *stream, const QString &text) {
    std::fputs(text.toUtf8().constData(), stream);
}

// Passes everything on, and remembers whether the command fell short of doing all its work: a
// message shown or a question declined.
class TallyingPrompter : public Prompter {
public:
    explicit TallyingPrompter(Prompter &inner) : inner(inner) {}
    void message(MessageIcon icon, const QString &text) override {
        fellShort = true;
        inner.message(icon, text);
    }
    Answer question(MessageIcon icon, const QString &text, QuestionButtons buttons,
                    Answer defaultAnswer) override {
        const Answer answer = inner.question(icon, text, buttons, defaultAnswer);
        fellShort = fellShort || answer == Answer::No || answer == Answer::Cancel;
        return answer;
    }
    void setBusy(bool busy) override { inner.setBusy(busy); }

    bool fellShort = false;

private:
    Prompter &inner;
};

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
    CliPrompter cli(err, invocation.yes);
    TallyingPrompter prompter(cli);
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
    return prompter.fellShort ? ExitFailure : 0;
}

} // namespace

std::optional<int> runBackupCommands(const QStringList &arguments, const QString &, FILE *out,
                                     FILE *err) {
    const QString command = arguments.value(0);
    if (command != u"backup")
        return std::nullopt;
    const auto invocation = parseBackup(arguments);
    if (!invocation)
        return ExitUsage;
    return backup(*invocation, out, err);
}

} // namespace sondrel
