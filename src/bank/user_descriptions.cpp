#include "bank/user_descriptions.h"

#include "bank/descriptions.h"
#include "bank/game_rules.h"
#include "common/filesystem_path.h"
#include "common/messages.h"
#include "common/paths.h"
#include "platform/file_lock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>

#include <limits>

using namespace Qt::StringLiterals;

namespace sondrel {

QString userDescriptionFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/descriptions"_s;
}

namespace {

QString shippedDescriptionFileOf(const SoundBank &bank, const QString &programFolder) {
    return DescriptionFileFor(programFolder, bank.sdtTitle, QFileInfo(bank.sdtPath).size());
}

} // namespace

DescriptionFiles descriptionFilesOf(const SoundBank &bank, const QString &programFolder,
                                    const QString &userFolder) {
    return {findFileAnyCase(shippedDescriptionFileOf(bank, programFolder)),
            userDescriptionFileOf(bank, userFolder)};
}

QString userDescriptionFileOf(const SoundBank &bank, const QString &userFolder) {
    return QDir(userFolder).filePath(QFileInfo(shippedDescriptionFileOf(bank, {})).fileName());
}

void applyUserDescriptions(SoundBank &bank, const QString &userFile) {
    const QStringList own = readDescriptionLines(userFile, bank.count());
    for (qsizetype i = 0; i < own.size() && i < bank.descriptions.size(); ++i) {
        if (!own[i].isEmpty())
            bank.descriptions[i] = own[i];
    }
}

QString descriptionLine(const QString &text) {
    QString line = text;
    line.replace(u"\r\n"_s, u" "_s).replace(u'\r', u' ').replace(u'\n', u' ');
    return line.trimmed();
}

namespace {

// A writer that cannot have the file within this time gives up.
constexpr int LockWaitMilliseconds = 10000;

QString lockPathOf(const QString &userFile) {
    const QFileInfo file(userFile);
    return file.dir().filePath(u'.' + file.fileName() + u".lock"_s);
}

Result fileError(FailureKind kind = FailureKind::Failed) {
    return Result::fail(kind, fileErrorMessage());
}

// Holds the user's file for one writer at a time. The lock is on a file beside it, made once and
// never written, that the system lets go of when the program ends, however it ends.
ResultOf<platform::FileLock> lockUserFile(const QString &userFile) {
    const QString lockPath = lockPathOf(userFile);
    QFile lockFile(lockPath);
    if (!lockFile.open(QIODevice::WriteOnly | QIODevice::Append))
        return Failure{lockFile.error() == QFileDevice::PermissionsError ? FailureKind::AccessDenied
                                                                         : FailureKind::Failed,
                       fileErrorMessage()};
    lockFile.close();
    const QDeadlineTimer deadline(LockWaitMilliseconds);
    platform::FileLock lock;
    for (;;) {
        switch (lock.tryLock(toFilesystemPath(lockPath))) {
        case platform::FileLock::Status::Locked:
            return lock;
        case platform::FileLock::Status::Failed:
            return Failure{FailureKind::Failed, fileErrorMessage()};
        case platform::FileLock::Status::Busy:
            break;
        }
        if (deadline.hasExpired())
            return Failure{FailureKind::Failed, fileErrorMessage()};
        QThread::msleep(50);
    }
}

// Replaces the file with the lines, or leaves it as it was.
Result writeLines(const QString &path, const QStringList &lines) {
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    QSaveFile file(path);
    // Unbuffered: a write that fails fails here, not unseen in a flush at the commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fileError(file.error() == QFileDevice::PermissionsError ? FailureKind::AccessDenied
                                                                       : FailureKind::Failed);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return fileError();
    }
    return file.commit() ? Result() : fileError();
}

} // namespace

Result saveUserDescriptions(const QString &userFile, const std::vector<Naming> &names) {
    if (names.empty())
        return {};
    if (!QDir().mkpath(QFileInfo(userFile).absolutePath()))
        return fileError();
    // The file is read, changed and written whole: a second writer in between would lose names.
    const ResultOf<platform::FileLock> lock = lockUserFile(userFile);
    if (!lock)
        return lock.result();
    // A file too large to read whole would lose its tail if it were written back.
    if (QFileInfo(userFile).size() > MaxDescriptionFileSize)
        return fileError(FailureKind::Invalid);
    QStringList lines = readDescriptionLines(userFile, std::numeric_limits<int>::max());
    for (const Naming &naming : names) {
        while (lines.size() <= naming.index)
            lines.append(QString());
        lines[naming.index] = descriptionLine(naming.text);
    }
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return writeLines(userFile, lines);
}

Result describeSounds(SoundBank &bank, const DescriptionFiles &files,
                      const std::vector<Naming> &names) {
    for (const Naming &naming : names) {
        if (naming.index < 0 || naming.index >= bank.count())
            return fileError();
    }
    if (Result saved = saveUserDescriptions(files.user, names); !saved)
        return saved;
    QStringList shipped;
    for (const Naming &naming : names) {
        QString line = descriptionLine(naming.text);
        if (line.isEmpty()) {
            if (shipped.isEmpty())
                shipped = readDescriptions(files.shipped, bank.count());
            line = shipped.at(naming.index);
        }
        bank.descriptions[naming.index] = line;
    }
    return {};
}

Result describeSound(SoundBank &bank, const DescriptionFiles &files, int index,
                     const QString &text) {
    return describeSounds(bank, files, {Naming{index, text}});
}

} // namespace sondrel
