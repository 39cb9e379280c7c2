#pragma once

#include "platform/process_watch.h"
#include "support/build_paths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>

// Puts a copy of the stand-in program at path with its steps (see stand_in.cpp); returns path.
inline QString installStandIn(const QString &path, const QStringList &steps) {
    QFile::remove(path);
    if (!QFile::copy(sondrel::builtProgram(QStringLiteral("sondrel_stand_in")), path))
        qFatal("cannot copy the stand-in program to %s", qPrintable(path));
    QFile stepsFile(path + QStringLiteral(".steps"));
    if (!stepsFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(stepsFile.fileName()));
    stepsFile.write(steps.join(u'\n').toUtf8() + '\n');
    return path;
}

// Runs the event loop until done() holds or the time is up; the final done().
inline bool waitUntil(const std::function<bool()> &done, int milliseconds = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

// Lets the event loop run for a while, for checks that something did not happen.
inline void runEventsFor(int milliseconds) {
    waitUntil([] { return false; }, milliseconds);
}

// Whether the process has ended (gone, or a zombie nobody has reaped yet).
inline bool processEnded(qint64 pid) {
    return !sondrel::platform::ProcessWatch(pid).running();
}
