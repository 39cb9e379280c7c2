/*
 * Lists the .sdt/.raw pairs of a folder, makes named pairs read-only and copies them elsewhere.
 * The scan yields bare names, and the other two steps find the files for those names on disk
 * again, so the names stay valid whatever the letter case of the extensions. Trouble with a file
 * becomes a note and the loop goes on to the next pair. A name reaches the result's list only when
 * both of its files went through.
 */
#include "backup/bank_pairs.h"

#include "backup/backup_texts.h"
#include "common/paths.h"
#include "common/read_only.h"
#include "store/bank_pair_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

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

// Clears just the write bits and leaves the other permissions as they were; false when the system
// refuses the change.
bool setReadOnly(const QString &path) {
    constexpr auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteUser |
                               QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return QFile::setPermissions(path, QFile::permissions(path) & ~writeBits);
}

} // namespace

QStringList ScanBankPairs(const QString &folder) {
    const QDir dir(QDir::fromNativeSeparators(folder));
    QStringList names;
    // QDir's name filters ignore letter case unless told otherwise, so "MUSIC.SDT" is listed too.
    // The order is whatever the system gives.
    const QStringList files = dir.entryList({u"*.sdt"_s}, QDir::Files, QDir::NoSort);
    for (const QString &file : files) {
        // 4 is the length of ".sdt": "MUSIC.SDT" gives "MUSIC".
        const QString name = file.left(file.size() - 4);
        if (isPlainFile(dir.filePath(file)) && isPlainFile(pairFile(folder, name, u".raw"_s)))
            names.append(name);
    }
    return names;
}

PairsDone MakeBackupsReadOnly(const QString &folder, const QStringList &names) {
    PairsDone done;
    for (const QString &name : names) {
        bool whole = true;
        for (const QString &extension : {u".sdt"_s, u".raw"_s}) {
            const QString path = pairFile(folder, name, extension);
            if (!setReadOnly(path)) {
                done.notes.push_back({MessageIcon::Exclamation, cannotMakeReadOnlyMessage(path)});
                // The second file is still tried after the first refuses, so a pair can end half
                // read-only, with a note and without its name in the list.
                whole = false;
            }
        }
        if (whole)
            done.names.append(name);
    }
    return done;
}

PairsDone CopyBankPairs(const QString &source, const QString &destination, const QStringList &names,
                        Prompter &prompter, FileOps &ops, const CopyProgress &progress) {
    PairsDone done;
    Notes &notes = done.notes;
    for (const QString &name : names) {
        PairCopy copy;
        copy.sdtFrom = pairFile(source, name, u".sdt"_s);
        copy.rawFrom = pairFile(source, name, u".raw"_s);
        // An earlier copy in another letter case is the one replaced, never left beside.
        copy.sdtTo = findFileAnyCase(pathIn(destination, QFileInfo(copy.sdtFrom).fileName()));
        copy.rawTo = findFileAnyCase(pathIn(destination, QFileInfo(copy.rawFrom).fileName()));
        QStringList refused;
        // Each target is tied to the flag that says whether to copy it, and clearing the flag
        // keeps that file. An existing file is asked about first. A No keeps it without a note;
        // after a Yes a read-only file is refused, which does get one.
        for (const auto &[to, wanted] :
             {std::pair(copy.sdtTo, &copy.copySdt), std::pair(copy.rawTo, &copy.copyRaw)}) {
            if (QFileInfo(to).isFile() &&
                prompter.question(MessageIcon::Question, replaceBackupFileQuestion(to),
                                  QuestionButtons::YesNo, Answer::No) != Answer::Yes) {
                *wanted = false;
            } else if (QFileInfo::exists(to) && isReadOnly(to)) {
                refused.append(to);
                *wanted = false;
            }
        }
        BusyPointer busy(prompter);
        const CopyOutcome outcome = copyBankPair(copy, ops, progress);
        // These are the files the copy was asked for, whatever came of it; the outcome is judged
        // below.
        QStringList copied;
        if (copy.copySdt)
            copied.append(copy.sdtTo);
        if (copy.copyRaw)
            copied.append(copy.rawTo);
        QStringList failed;
        for (const QString &to : std::as_const(copied)) {
            // The outcome is one for the pair, so a denied or failed copy marks each file that was
            // asked for. setReadOnly runs only after a successful copy, and its refusal also puts
            // the file among the refused.
            if (outcome == CopyOutcome::AccessDenied ||
                (outcome == CopyOutcome::Copied && !setReadOnly(to)))
                refused.append(to);
            else if (outcome == CopyOutcome::Failed)
                failed.append(to);
        }
        busy.end();
        // Going through the two targets again puts the .sdt note before the .raw note and gives a
        // file at most one.
        for (const QString &to : {copy.sdtTo, copy.rawTo}) {
            if (refused.contains(to))
                notes.push_back({MessageIcon::Exclamation, backupFileReadOnlyMessage(to)});
            else if (failed.contains(to))
                notes.push_back({MessageIcon::Exclamation, cannotCreateFileMessage(to)});
        }
        // If the user keeps the old .sdt and the .raw is copied, copied.size() is 1, so the pair
        // is not counted as done although a file was written.
        if (copied.size() == 2 && outcome == CopyOutcome::Copied && refused.isEmpty())
            done.names.append(name);
    }
    return done;
}

} // namespace sondrel
