#pragma once

#include "support/build_paths.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace sondrel {

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the built sondrel-cli in the C locale (digits grouped with commas) with no audio device
// of the machine's own, and any further environment given.
inline void startSondrelCli(QProcess &process, const QStringList &arguments,
                            const QList<std::pair<QString, QString>> &environment = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    for (const auto &[name, value] : environment)
        env.insert(name, value);
    process.setProcessEnvironment(env);
    process.start(builtProgram(QStringLiteral("sondrel-cli")), arguments);
}

inline CliRun runSondrelCli(const QStringList &arguments) {
    QProcess process;
    startSondrelCli(process, arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace sondrel
