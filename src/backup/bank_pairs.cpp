#include "backup/bank_pairs.h"

#include "backup/backup_texts.h"
#include "common/paths.h"
#include "common/read_only.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

constexpr qint64 PieceSize = 1 << 20;

QString pathIn(const QString &folder, const QString &name) {
    return QDir(QDir::fromNativeSeparators(folder)).filePath(name);
}

// The pair's file with this extension as it lies in the folder, whatever its letter case.
QString pairFile(const QString &folder, const QString &name, const QString &extension) {
    return findFileAnyCase(pathIn(folder, name + extension));
}

bool isPlainFile(const QString &path) {
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

bool setReadOnly(const QString &path) {
    constexpr auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteUser |
                               QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return QFile::setPermissions(path, QFile::permissions(path) & ~writeBits);
}

enum class CopyOutcome { Copied, AccessDenied, Failed };

CopyOutcome outcomeOf(const Failure &failure) {
    return failure.accessDenied() ? CopyOutcome::AccessDenied : CopyOutcome::Failed;
}

// Streams from into a file beside to, whose room is claimed first, flushes it and renames it over
// to, so the target is wholly old or wholly new whatever happens midway (a full disk included).
CopyOutcome copyFileSafely(const QString &from, const QString &to, FileOps &ops,
                           const CopyProgress &progress) {
    if (QFileInfo::exists(to) && isReadOnly(to))
        return CopyOutcome::AccessDenied;
    auto input = ops.open(from, FileOps::Access::Read);
    if (!input)
        return CopyOutcome::Failed;
    const auto size = ops.size(*input);
    if (!size)
        return CopyOutcome::Failed;
    const QFileInfo target(to);
    const QString staging = target.dir().filePath(u'.' + target.fileName() + u".copying"_s);
    (void)ops.remove(staging); // left by a copy that was killed
    auto output = ops.open(staging, FileOps::Access::CreateNew);
    if (!output) {
        // A folder that is not there refuses the file as a read-only one does.
        return target.dir().exists() ? outcomeOf(output.failure()) : CopyOutcome::AccessDenied;
    }
    const qint64 total = *size;
    std::vector<char> piece(static_cast<std::size_t>(std::clamp(total, qint64(1), PieceSize)));
    Result result = ops.reserve(*output, total);
    if (progress)
        progress(to, 0, total);
    for (qint64 done = 0; result && done < total;) {
        const qint64 count = std::min(total - done, PieceSize);
        result = ops.readAt(*input, done, piece.data(), count);
        if (result)
            result = ops.writeAt(*output, done, piece.data(), count);
        done += count;
        if (result && progress)
            progress(to, done, total);
    }
    if (result)
        result = ops.copyOwnership(*output, from);
    if (result)
        result = ops.sync(*output);
    if (const Result closed = ops.close(*output); result && !closed)
        result = closed;
    if (result)
        result = ops.rename(staging, to);
    if (!result) {
        (void)ops.remove(staging);
        return outcomeOf(result.failure());
    }
    (void)ops.syncFolder(target.absolutePath());
    return CopyOutcome::Copied;
}

} // namespace

QStringList ScanBankPairs(const QString &folder) {
    const QDir dir(QDir::fromNativeSeparators(folder));
    QStringList names;
    const QStringList files = dir.entryList({u"*.sdt"_s}, QDir::Files, QDir::NoSort);
    for (const QString &file : files) {
        const QString name = file.left(file.size() - 4);
        if (isPlainFile(dir.filePath(file)) && isPlainFile(pairFile(folder, name, u".raw"_s)))
            names.append(name);
    }
    return names;
}

void MakeBackupsReadOnly(const QString &folder, const QStringList &names, Prompter &prompter) {
    for (const QString &name : names) {
        for (const QString &extension : {u".sdt"_s, u".raw"_s}) {
            const QString path = pairFile(folder, name, extension);
            if (!setReadOnly(path))
                prompter.message(MessageIcon::Exclamation, cannotMakeReadOnlyMessage(path));
        }
    }
}

void CopyBankPairs(const QString &source, const QString &destination, const QStringList &names,
                   Prompter &prompter, FileOps &ops, const CopyProgress &progress) {
    for (const QString &name : names) {
        for (const QString &extension : {u".sdt"_s, u".raw"_s}) {
            const QString from = pairFile(source, name, extension);
            // An earlier copy in another letter case is the one replaced, never left beside.
            const QString to = findFileAnyCase(pathIn(destination, QFileInfo(from).fileName()));
            if (QFileInfo(to).isFile() &&
                prompter.question(MessageIcon::Question, replaceBackupFileQuestion(to),
                                  QuestionButtons::YesNo, Answer::No) != Answer::Yes)
                continue;
            BusyPointer busy(prompter);
            CopyOutcome outcome = copyFileSafely(from, to, ops, progress);
            if (outcome == CopyOutcome::Copied && !setReadOnly(to))
                outcome = CopyOutcome::AccessDenied;
            busy.end();
            if (outcome == CopyOutcome::AccessDenied)
                prompter.message(MessageIcon::Exclamation, backupFileReadOnlyMessage(to));
            else if (outcome == CopyOutcome::Failed)
                prompter.message(MessageIcon::Exclamation, cannotCreateFileMessage(to));
        }
    }
}

} // namespace sondrel
