#include "cli/cli_backup_commands.h"

#include "backup/backup_wizard_flow.h"
#include "backup/bank_backup.h"
#include "bank/bank_reader.h"
#include "cli/cli_output.h"
#include "cli/cli_prompter.h"
#include "cli/cli_sound_numbers.h"
#include "common/messages.h"
#include "edit/restore_sounds.h"
#include "settings/settings_store.h"
#include "store/bank_open.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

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

struct RestoreInvocation {
    QString sdtPath;
    QStringList numbers;
    std::optional<QString> backupFolder;
    bool yes = false;
};

// restore BANK.sdt N [N ...] and restore-all BANK.sdt, with --yes and --backup FOLDER.
std::optional<RestoreInvocation> parseRestore(const QStringList &arguments, bool all) {
    RestoreInvocation invocation;
    QStringList positional;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == u"--yes")
            invocation.yes = true;
        else if (argument == u"--backup" && i + 1 < arguments.size() && !invocation.backupFolder)
            invocation.backupFolder = arguments[++i];
        else if (argument.startsWith(u"--"))
            return std::nullopt;
        else
            positional.append(argument);
    }
    if (positional.isEmpty() || (all ? positional.size() != 1 : positional.size() < 2))
        return std::nullopt;
    invocation.sdtPath = positional.takeFirst();
    invocation.numbers = positional;
    return invocation;
}

int restore(const RestoreInvocation &invocation, bool all, const QString &programFolder,
            FILE *err) {
    ResultOf<SoundBank> read = readBank(invocation.sdtPath, programFolder);
    if (!read) {
        print(err, read.failure().message + u'\n');
        return ExitFailure;
    }
    SoundBank &bank = *read;
    std::vector<int> indexes;
    for (const QString &number : invocation.numbers) {
        const ResultOf<int> index = soundIndex(number, bank);
        if (!index)
            return reportFailure(err, index.failure());
        indexes.push_back(*index);
    }
    const SettingsStore settings;
    if (isInBackupFolder(bank.sdtPath, settings)) {
        print(err, backupRefusalMessage() + u'\n');
        return ExitFailure;
    }
    ChangeSession session;
    session.BankBackupBase = invocation.backupFolder ? findBackupIn(*invocation.backupFolder, bank)
                                                     : FindBankBackup(bank, settings);
    CliPrompter cli(err, invocation.yes);
    TallyingPrompter prompter(cli);
    const Result confirmed = all ? confirmRestoreAll(session.BankBackupBase, prompter)
                                 : confirmRestore(bank, session.BankBackupBase, indexes, prompter);
    if (!confirmed)
        return reportFailure(err, confirmed.failure());
    if (all) {
        FileOps ops;
        const Result restored = restoreAll(bank, session.BankBackupBase, prompter, ops);
        return restored ? 0 : reportFailure(err, restored.failure());
    }
    const ResultOf<ChangeOutcome> restored = restoreSounds(bank, session, prompter, indexes);
    if (!restored)
        return reportFailure(err, restored.failure());
    // A sound beyond the backup's records fails the command, though those before are restored.
    printNotes(err, restored->notes);
    return restored->notes.empty() ? 0 : ExitFailure;
}

} // namespace

std::optional<int> runBackupCommands(const QStringList &arguments, const QString &programFolder,
                                     FILE *out, FILE *err) {
    const QString command = arguments.value(0);
    if (command == u"backup") {
        const auto invocation = parseBackup(arguments);
        return invocation ? backup(*invocation, out, err) : ExitUsage;
    }
    if (command == u"restore" || command == u"restore-all") {
        const bool all = command == u"restore-all";
        const auto invocation = parseRestore(arguments, all);
        return invocation ? restore(*invocation, all, programFolder, err) : ExitUsage;
    }
    return std::nullopt;
}

} // namespace sondrel
