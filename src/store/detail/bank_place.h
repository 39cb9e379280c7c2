#pragma once

#include <QString>
#include <QStringList>

namespace sondrel {

// Where a bank's files really lie and where its journals may lie. Symbolic links are followed,
// so every path to one bank shares one journal and one lock, and a change replaces the link's
// target while the link stays.
//
// A new journal goes beside the index file, hidden and named after it; in a folder the user may
// not write (whose files may still be writable in place) it goes to the user's own data folder,
// named after the index file itself, so it is found again after the folder is renamed. Every
// open looks in both places and in the data folders of the other users who may write the bank's
// files, as far as it may read them.
struct BankPlace {
    QString sdtFile; // the index file, links followed
    QString rawFile; // the data file, links followed
    // Further files its journals may change, links followed: a San Andreas folder's other paks
    // and .dat files, all changed under the lock of its BankLkup.dat.
    QStringList moreDataFiles;
    QString folder;           // the index file's folder: a journal's paths are relative to it
    QString journalFile;      // where a new journal goes
    QStringList journalFiles; // every place a journal may lie, in the order they are looked at
};

BankPlace locateBank(const QString &sdtPath, const QString &rawPath);
// As above for a bank whose journals may change further files too.
BankPlace locateBankOfFiles(const QString &sdtPath, const QString &rawPath,
                            const QStringList &moreDataFiles);
// As above, with the other users' data folders given.
BankPlace locateBank(const QString &sdtPath, const QString &rawPath,
                     const QStringList &otherUsersDataFolders);

// The file a path leads to, links followed; the absolute path when it is not there.
QString followLinks(const QString &path);

// The folder for journals within a user's data folder.
QString journalFolderIn(const QString &dataFolder);

// The prefix of the names of new versions of a file staged beside it; nothing else starts so.
QString stagedPrefixFor(const QString &file);
// The file a staged new version is for; empty for a name that is not a staged one.
QString stagedTargetOf(const QString &staged);

} // namespace sondrel
