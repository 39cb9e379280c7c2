#include "cli/cli_commands.h"
#include "cli/cli_entry.h"
#include "common/program_folder.h"

#include <QCoreApplication>

#include <cstdio>

extern "C" Q_DECL_EXPORT int sondrelRunCli(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Sondrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Sondrel"));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return sondrel::runCli(arguments,
                           sondrel::programDataFolder(QCoreApplication::applicationDirPath()),
                           stdout, stderr);
}
