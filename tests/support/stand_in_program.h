#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>

#include <functional>

// Writes an executable sh script standing in for an editor or a game; returns its path.
inline QString writeStandIn(const QString &path, const QByteArray &body) {
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    script.write("#!/bin/sh\n" + body + '\n');
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return path;
}

inline QByteArray shellQuoted(const QString &text) {
    return '\'' + QFile::encodeName(text).replace('\'', "'\\''") + '\'';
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
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
}
