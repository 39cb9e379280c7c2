#include "store/detail/bank_place.h"

#include "common/messages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

QString followLinks(const QString &path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    return target.isEmpty() ? QFileInfo(path).absoluteFilePath() : target;
}

QString hiddenBeside(const QString &file, const QString &suffix) {
    const QFileInfo info(file);
    return info.dir().filePath(u'.' + info.fileName() + suffix);
}

// The user's own folder for journals of banks in folders they may not write.
QString ownJournalFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           u"/Sondrel/journals/"_s;
}

} // namespace

BankPlace locateBank(const QString &sdtPath, const QString &rawPath) {
    BankPlace place;
    place.sdtFile = followLinks(sdtPath);
    place.rawFile = followLinks(rawPath);
    const QString journalBeside = hiddenBeside(place.sdtFile, u".sondrel-journal"_s);
    if (QFileInfo(QFileInfo(place.sdtFile).path()).isWritable()) {
        place.journalFile = journalBeside;
        place.lockFile = hiddenBeside(place.sdtFile, u".sondrel-lock"_s);
        return place;
    }
    const QString name = QString::fromLatin1(
        QCryptographicHash::hash(place.sdtFile.toUtf8(), QCryptographicHash::Sha1).toHex());
    place.journalFile = ownJournalFolder() + name + u".journal"_s;
    place.lockFile = ownJournalFolder() + name + u".lock"_s;
    place.otherJournalFile = journalBeside;
    return place;
}

QString stagedPrefixFor(const QString &file) {
    return hiddenBeside(file, u".sondrel-new-"_s);
}

BankLock::BankLock(std::unique_ptr<QLockFile> lock) : lock(std::move(lock)) {}
BankLock::~BankLock() = default;
BankLock::BankLock(BankLock &&) noexcept = default;
BankLock &BankLock::operator=(BankLock &&) noexcept = default;

ResultOf<BankLock> BankLock::acquire(const BankPlace &place, int waitMs) {
    QDir().mkpath(QFileInfo(place.lockFile).path());
    auto lock = std::make_unique<QLockFile>(place.lockFile);
    // A lock is stale only when its program is gone, however long a change takes.
    lock->setStaleLockTime(0);
    if (lock->tryLock(waitMs))
        return BankLock(std::move(lock));
    switch (lock->error()) {
    case QLockFile::LockFailedError:
        return Failure{FailureKind::Failed, bankBusyMessage(place.sdtFile)};
    case QLockFile::PermissionError:
        return Failure{FailureKind::AccessDenied, readOnlyMessage()};
    default:
        return Failure{FailureKind::Failed, fileErrorMessage()};
    }
}

} // namespace sondrel
