#include "store/detail/bank_place.h"

#include "common/filesystem_path.h"
#include "platform/file_identity.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

const QString StagedMark = u".sondrel-new-"_s;

// For /m/a.sdt and the suffix .x this gives /m/.a.sdt.x, in the file's own folder.
QString hiddenBeside(const QString &file, const QString &suffix) {
    const QFileInfo info(file);
    return info.dir().filePath(u'.' + info.fileName() + suffix);
}

// Read from the system's users once a run: each change locates its bank, and listing the users
// goes through every user database the system names.
const QStringList &everyOtherUsersDataFolders() {
    static const QStringList folders = [] {
        QStringList found;
        for (const std::filesystem::path &folder : platform::otherUsersDataFolders())
            found.append(fromFilesystemPath(folder));
        return found;
    }();
    return folders;
}

// Only a user who may write a bank's files changes them in place, and so journals elsewhere
// than beside them: where only their owners may, nobody else's folders are looked in.
QStringList writersDataFolders(const QStringList &files) {
    std::vector<std::filesystem::path> paths;
    for (const QString &file : files)
        paths.push_back(toFilesystemPath(file));
    const std::optional<std::vector<std::filesystem::path>> writers =
        platform::otherWritersDataFolders(paths);
    if (!writers)
        return everyOtherUsersDataFolders();
    QStringList found;
    for (const std::filesystem::path &folder : *writers)
        found.append(fromFilesystemPath(folder));
    return found;
}

// The journal's name in a data folder: from the index file's identity, which a rename of the
// bank's folder keeps, else from its path.
QString ownJournalName(const QString &sdtFile) {
    const std::string identity = platform::fileIdentity(toFilesystemPath(sdtFile));
    const QByteArray key =
        identity.empty() ? sdtFile.toUtf8() : QByteArray::fromStdString(identity);
    // Hashing turns a key of any length, slashes included, into 40 hex digits that fit a file
    // name.
    return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex()) +
           u".journal"_s;
}

} // namespace

// canonicalFilePath is empty for a file that does not exist, so a missing file keeps its absolute
// path.
QString followLinks(const QString &path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    return target.isEmpty() ? QFileInfo(path).absoluteFilePath() : target;
}

QString journalFolderIn(const QString &dataFolder) {
    return QDir(dataFolder).filePath(u"Sondrel/journals"_s);
}

namespace {

// The place of a bank whose files' links are followed.
BankPlace placeOf(const QString &sdtFile, const QString &rawFile,
                  const QStringList &otherUsersDataFolders) {
    BankPlace place;
    place.sdtFile = sdtFile;
    place.rawFile = rawFile;
    place.folder = QFileInfo(place.sdtFile).path();
    const QString beside = hiddenBeside(place.sdtFile, u".sondrel-journal"_s);
    const QString name = ownJournalName(place.sdtFile);
    const QString own =
        QDir(journalFolderIn(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)))
            .filePath(name);
    place.journalFile = QFileInfo(place.folder).isWritable() ? beside : own;
    place.journalFiles = {beside, own};
    for (const QString &folder : otherUsersDataFolders) {
        const QString other = QDir(journalFolderIn(folder)).filePath(name);
        if (!place.journalFiles.contains(other))
            place.journalFiles.append(other);
    }
    return place;
}

} // namespace

BankPlace locateBank(const QString &sdtPath, const QString &rawPath) {
    return locateBankOfFiles(sdtPath, rawPath, {});
}

BankPlace locateBankOfFiles(const QString &sdtPath, const QString &rawPath,
                            const QStringList &moreDataFiles) {
    QStringList files{followLinks(sdtPath), followLinks(rawPath)};
    for (const QString &file : moreDataFiles)
        files.append(followLinks(file));
    BankPlace place = placeOf(files[0], files[1], writersDataFolders(files));
    place.moreDataFiles = files.mid(2);
    return place;
}

BankPlace locateBank(const QString &sdtPath, const QString &rawPath,
                     const QStringList &otherUsersDataFolders) {
    return placeOf(followLinks(sdtPath), followLinks(rawPath), otherUsersDataFolders);
}

QString stagedPrefixFor(const QString &file) {
    return hiddenBeside(file, StagedMark);
}

QString stagedTargetOf(const QString &staged) {
    const QFileInfo info(staged);
    const QString name = info.fileName();
    const qsizetype mark = name.lastIndexOf(StagedMark);
    if (!name.startsWith(u'.') || mark <= 1)
        return {};
    return info.dir().filePath(name.mid(1, mark - 1));
}

} // namespace sondrel
