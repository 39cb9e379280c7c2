#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace sondrel {

// A program and its arguments, ready to start without a shell.
struct ProgramCall {
    QString program;
    QStringList arguments;
    // Its desktop entry says it runs in a terminal (Terminal=true): started without one, it
    // shows nothing.
    bool terminal = false;
};

// How the desktop's default application for the MIME type ("audio/x-wav") opens the file: the
// freedesktop.org associations (mimeapps.list, then the applications' cache) and the
// application's Exec line; on Windows the open command registered for the type's extension.
// Nothing when no usable application is associated with the type.
std::optional<ProgramCall> defaultApplicationCall(const QString &mimeType, const QString &file);

// The arguments of a desktop entry's Exec value (its quoting undone, field codes filled in) for
// one file; the file goes last when the entry has no file field.
QStringList execArguments(const QString &exec, const QString &file, const QString &entryPath);

} // namespace sondrel
