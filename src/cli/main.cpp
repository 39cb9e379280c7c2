/*
 * Starts the command-line program: sets up the Qt application, drops the program's own name from
 * the arguments and returns runCli's result as the exit code.
 */
#include "cli/cli_commands.h"
#include "common/program_folder.h"
#include "platform/file_size_limit.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[]) {
    sondrel::platform::failWritesPastFileSizeLimit();
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Sondrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Sondrel"));
    // arguments() and applicationDirPath() both rely on the application object made above.
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return sondrel::runCli(arguments,
                           sondrel::programDataFolder(QCoreApplication::applicationDirPath()),
                           stdout, stderr);
}
