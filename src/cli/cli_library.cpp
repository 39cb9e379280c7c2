#include "cli/cli_commands.h"
#include "cli/cli_entry.h"
#include "cli/command_table.h"
#include "common/filesystem_path.h"
#include "common/program_folder.h"
#include "platform/program_file.h"

#include <QCoreApplication>

#include <cstdio>
#include <optional>

extern "C" Q_DECL_EXPORT int sondrelRunCli(int argc, char *argv[]) {
    using namespace sondrel;
    QCoreApplication::setOrganizationName(QStringLiteral("Sondrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Sondrel"));
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // Only a command that waits for events or asks Qt where the program lies has the application
    // object: making it reads the locale's files and sets up an event loop, a tenth of a listing.
    std::optional<QCoreApplication> application;
    if (const Command *command = findCommand(arguments.value(0));
        command && command->needsApplication)
        application.emplace(argc, argv);
    return runCli(arguments,
                  programDataFolder(fromFilesystemPath(platform::runningProgramFolder())), stdout,
                  stderr);
}
