/*
 * Finds the program the desktop would open a file with and builds the call that starts it, without
 * starting it. On Unix desktops it reads the association lists in order of precedence, takes the
 * first listed application whose desktop entry is usable, and expands that entry's Exec value into
 * arguments. On Windows it asks the system by file suffix, and on other platforms it finds
 * nothing. Having no result is an ordinary outcome, not an error.
 */
#include "common/default_application.h"

#ifdef Q_OS_WIN
#include "common/filesystem_path.h"
#include "platform/associated_program.h"
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QTextStream>

#include <functional>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// Calls visit(group, key, value) for each entry of a desktop-style key file.
void readKeyFile(
    const QString &path,
    const std::function<void(const QString &, const QString &, const QString &)> &visit) {
    QFile file(path);
    // A file that cannot be opened yields no entries, so callers can pass paths that may not
    // exist.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    QString group;
    // Any line count is fine; the files are small, and a hostile one only costs a read.
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'#') || line.isEmpty())
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Splits at the first equals sign, so a value such as "app --x=1" stays whole. Lines
        // without a key are skipped, and entries before the first header get an empty group.
        if (equals > 0)
            visit(group, line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
}

QStringList listValue(const QString &value) {
    return value.split(u';', Qt::SkipEmptyParts);
}

// The entry's path for a desktop file id: "a-b.desktop" may also lie at applications/a/b.desktop.
QString entryPathOf(const QString &id) {
    // The folders come in order of precedence, so a user's own entry hides a system one with the
    // same id.
    const QStringList dataFolders =
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &folder : dataFolders) {
        QString relative = id;
        // Turns dashes into slashes from the left, one per round: "a-b-c.desktop" is tried as it
        // is, then as "a/b-c.desktop", then as "a/b/c.desktop". The loop ends when no dash
        // remains.
        for (;;) {
            QString candidate = folder + u"/applications/"_s + relative;
            if (QFileInfo(candidate).isFile())
                return candidate;
            const qsizetype dash = relative.indexOf(u'-');
            if (dash < 0)
                break;
            relative[dash] = u'/';
        }
    }
    return {};
}

// The file-handling call of a desktop entry, when it is a visible application.
std::optional<ProgramCall> callOfEntry(const QString &id, const QString &file) {
    const QString path = entryPathOf(id);
    if (path.isEmpty())
        return std::nullopt;
    QString exec;
    QString type;
    bool hidden = false;
    bool terminal = false;
    readKeyFile(path, [&](const QString &group, const QString &key, const QString &value) {
        // Other groups, such as those for an entry's extra actions, can have an Exec key of their
        // own, which must not replace the main one.
        if (group != u"Desktop Entry")
            return;
        if (key == u"Exec")
            exec = value;
        else if (key == u"Type")
            type = value;
        else if (key == u"Hidden")
            hidden = value == u"true";
        else if (key == u"Terminal")
            terminal = value == u"true";
    });
    const QStringList arguments = execArguments(exec, file, path);
    // An entry without a usable Exec value gives an empty list, which has to be refused before
    // first() is called.
    if (type != u"Application" || hidden || arguments.isEmpty())
        return std::nullopt;
    return ProgramCall{arguments.first(), arguments.mid(1), terminal};
}
#endif

// Undoes the escapes of a desktop file's string values.
QString unescapeValue(const QString &value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        if (next == u's')
            out += u' ';
        else if (next == u'n')
            out += u'\n';
        else if (next == u't')
            out += u'\t';
        else if (next == u'r')
            out += u'\r';
        else if (next == u'\\')
            out += u'\\';
        else // the Exec quoting's own escapes stay for the next step
            out += QString(u'\\') + next;
    }
    return out;
}

// The Exec value cut into words, double quotes grouping and backslash escaping inside them.
QStringList splitExec(const QString &exec) {
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < exec.size())
                word += exec[++i];
            else if (c == u'"')
                quoted = false;
            else
                word += c;
        } else if (c == u'"') {
            // Setting inWord here lets an empty pair of quotes count as an empty argument instead
            // of vanishing.
            quoted = inWord = true;
        } else if (c == u' ' || c == u'\t') {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

} // namespace

// The order of steps matters. Value escapes go first, so that \\$ inside quotes becomes \$ and
// then $ when the words are cut. Field codes are replaced last, within finished words, so a path
// with spaces or quotes stays one argument.
QStringList execArguments(const QString &exec, const QString &file, const QString &entryPath) {
    QStringList arguments;
    bool fileGiven = false;
    for (const QString &word : splitExec(unescapeValue(exec))) {
        if (word == u"%f" || word == u"%F" || word == u"%u" || word == u"%U") {
            // The list codes get the same single file as the others, and a second stand-alone code
            // is dropped so that the file is not passed twice.
            if (!fileGiven)
                arguments.append(file);
            fileGiven = true;
            continue;
        }
        if (word == u"%k") {
            arguments.append(entryPath);
            continue;
        }
        // %i and %c need the entry's icon and name; the application works without them.
        if (word.size() == 2 && word[0] == u'%' && word[1] != u'%')
            continue;
        // Handles codes inside a longer word: --in=%f becomes --in= followed by the path. The word
        // %% also comes here and gives one percent sign; unknown codes disappear, and a percent
        // sign at the end of the word stays.
        QString expanded;
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word[i] == u'%' && i + 1 < word.size()) {
                const QChar code = word[++i];
                if (code == u'%')
                    expanded += u'%';
                else if (code == u'k')
                    expanded += entryPath;
                else if (code == u'f' || code == u'u') {
                    expanded += file;
                    fileGiven = true;
                }
                continue;
            }
            expanded += word[i];
        }
        arguments.append(expanded);
    }
    // An Exec value without a file code would start the application with nothing open, so the file
    // goes last. An empty list stays empty, which is how callOfEntry recognises an entry it cannot
    // run.
    if (!arguments.isEmpty() && !fileGiven)
        arguments.append(file);
    return arguments;
}

std::optional<ProgramCall> defaultApplicationCall(const QString &mimeType, const QString &file) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Applications may register under another name of the type (audio/wav for audio/x-wav).
    QStringList types{mimeType};
    types += QMimeDatabase().mimeTypeForName(mimeType).aliases();

    QStringList lists;
    // The variable can name several desktops: "X:GNOME" puts x-mimeapps.list and
    // gnome-mimeapps.list, in that order, before the general list of the same folder. If it is
    // unset, only the general lists are read.
    const QStringList desktops =
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").toLower().split(u':', Qt::SkipEmptyParts);
    for (const QString &folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        for (const QString &desktop : desktops)
            lists.append(folder + u'/' + desktop + u"-mimeapps.list"_s);
        lists.append(folder + u"/mimeapps.list"_s);
    }
    QStringList caches;
    for (const QString &folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        // Appended after all configuration folders, so the user's settings there win over lists
        // kept beside the applications.
        lists.append(folder + u"/applications/mimeapps.list"_s);
        caches.append(folder + u"/applications/mimeinfo.cache"_s);
    }

    // Defaults first, then the added associations, then whatever the installed applications
    // declare, each in the order of precedence of their files.
    QStringList candidates;
    // Filled completely before any candidate is tried, so a removal in any of the lists rules out
    // an id wherever it was named, even as a default.
    QStringList removed;
    const auto collect = [&](const QStringList &files, const QString &wantedGroup) {
        for (const QString &path : files)
            readKeyFile(path, [&](const QString &group, const QString &key, const QString &value) {
                if (!types.contains(key))
                    return;
                if (group == wantedGroup)
                    candidates += listValue(value);
                else if (group == u"Removed Associations")
                    removed += listValue(value);
            });
    };
    collect(lists, u"Default Applications"_s);
    collect(lists, u"Added Associations"_s);
    collect(caches, u"MIME Cache"_s);
    // An id can belong to an application that is no longer installed or is hidden; callOfEntry
    // then gives nothing and the next candidate gets its turn.
    for (const QString &id : std::as_const(candidates)) {
        if (removed.contains(id))
            continue;
        if (auto call = callOfEntry(id, file))
            return call;
    }
#elif defined(Q_OS_WIN)
    // Windows associates programs with suffixes, not MIME types, so the type is translated first.
    // A type without a known suffix cannot be looked up.
    const QString suffix = QMimeDatabase().mimeTypeForName(mimeType).preferredSuffix();
    if (suffix.isEmpty())
        return std::nullopt;
    const std::optional<platform::ProgramArguments> associated = platform::associatedProgram(
        (u'.' + suffix).toStdString(), toFilesystemPath(QDir::toNativeSeparators(file)));
    if (!associated)
        return std::nullopt;
    ProgramCall call{fromFilesystemPath(associated->program), {}, false};
    for (const std::string &argument : associated->arguments)
        call.arguments.append(QString::fromStdString(argument));
    return call;
#else
    Q_UNUSED(mimeType);
    Q_UNUSED(file);
#endif
    // Reached on Unix when no candidate was usable, and directly on platforms without a lookup.
    return std::nullopt;
}

} // namespace sondrel
