#include "cli/cli_batch_commands.h"

#include "backup/bank_backup.h"
#include "bank/bank_reader.h"
#include "bank/user_descriptions.h"
#include "cli/cli_prompter.h"
#include "cli/terminal_progress.h"
#include "common/messages.h"
#include "edit/export_all.h"
#include "edit/import_folder.h"
#include "settings/settings_store.h"
#include "store/bank_open.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

constexpr int ExitFailure = 1;

void print(FILE *stream, const QString &text) {
    std::fputs(text.toUtf8().constData(), stream);
}

struct BatchInvocation {
    QString command;
    QString sdtPath;
    QString folder;
    bool yes = false;
};

std::optional<BatchInvocation> parse(const QStringList &arguments) {
    BatchInvocation invocation;
    QStringList positional;
    for (const QString &argument : arguments) {
        if (argument == u"--yes")
            invocation.yes = true;
        else if (argument.startsWith(u"--"))
            return std::nullopt;
        else
            positional.append(argument);
    }
    if (positional.size() != 3)
        return std::nullopt;
    invocation.command = positional[0];
    invocation.sdtPath = positional[1];
    invocation.folder = positional[2];
    return invocation;
}

int runExportAll(const SoundBank &bank, const BatchInvocation &invocation, FILE *out, FILE *err) {
    if (!QDir().mkpath(invocation.folder)) {
        print(err, cannotFindMessage(invocation.folder) + u'\n');
        return ExitFailure;
    }
    CliPrompter prompter(err, invocation.yes);
    const ResultOf<int> written = [&] {
        TerminalProgress progress(err);
        return exportAll(bank, prompter, invocation.folder, progress);
    }();
    if (!written)
        return reportFailure(err, written.failure());
    print(out, exportAllSummary(*written, invocation.folder) + u'\n');
    return 0;
}

// Like every change, it keeps the backups as they are, and warns when there are none.
int runImportAll(SoundBank &bank, const BatchInvocation &invocation, const QString &programFolder,
                 FILE *out, FILE *err) {
    const SettingsStore settings;
    if (isInBackupFolder(bank.sdtPath, settings)) {
        print(err, backupRefusalMessage() + u'\n');
        return ExitFailure;
    }
    ChangeSession session;
    session.BankBackupBase = FindBankBackup(bank, settings);
    CliPrompter prompter(err, invocation.yes);
    const ResultOf<FolderPlan> imported = [&] {
        TerminalProgress progress(err);
        session.progress = &progress;
        return importFolder(bank, session, prompter, invocation.folder,
                            descriptionFilesOf(bank, programFolder, userDescriptionFolder()));
    }();
    if (!imported)
        return reportFailure(err, imported.failure());
    print(out, folderImportSummary(*imported) + u'\n');
    return 0;
}

} // namespace

bool isBatchCommand(const QString &command) {
    return command == u"export-all" || command == u"import-all";
}

std::optional<int> runBatchCommand(const QStringList &arguments, const QString &programFolder,
                                   FILE *out, FILE *err) {
    const std::optional<BatchInvocation> invocation = parse(arguments);
    if (!invocation)
        return std::nullopt;
    ResultOf<SoundBank> read =
        readBankWithUserNames(invocation->sdtPath, programFolder, userDescriptionFolder());
    if (!read) {
        print(err, read.failure().message + u'\n');
        return ExitFailure;
    }
    return invocation->command == u"export-all"
               ? runExportAll(*read, *invocation, out, err)
               : runImportAll(*read, *invocation, programFolder, out, err);
}

} // namespace sondrel
