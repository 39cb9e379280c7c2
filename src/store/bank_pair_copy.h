#pragma once

#include "store/file_ops.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace sondrel {

// Told how far the copy of one file has come: the file being written, bytes done, its size.
using CopyProgress = std::function<void(const QString &to, qint64 done, qint64 total)>;

enum class CopyOutcome { Copied, AccessDenied, Failed };

// A bank's files and the pair they are copied to; a file not wanted is left as it is.
struct PairCopy {
    QString sdtFrom;
    QString rawFrom;
    QString sdtTo;
    QString rawTo;
    bool copySdt = true;
    bool copyRaw = true;
};

// Copies a bank under its lock, after finishing any change left unfinished in it, so the copy is
// the bank as it was before a change or after it, never between. The wanted files are staged
// beside their targets (room claimed first, flushed) and renamed over them through a journal:
// the pair is wholly old or wholly new whatever happens midway, a kill or a full disk included,
// and the next copy into the same place finds nothing of a copy that died. A target folder that
// is not there refuses the files as a read-only one does.
CopyOutcome copyBankPair(const PairCopy &copy, FileOps &ops, const CopyProgress &progress = {});

// A San Andreas folder's files and where they are copied to: its BankLkup.dat, the folders' lock,
// and the others (paks, PakFiles.dat, BankSlot.dat) in the same order in both lists. The target
// folders must be there.
struct SaFolderCopy {
    QString lookupFrom;
    QStringList filesFrom;
    QString lookupTo;
    QStringList filesTo;
};

// Copies the folder's files as copyBankPair copies a pair, all of them through one journal: the
// copy is wholly old or wholly new, and the folder as it was before a change or after it.
CopyOutcome copySaFolderFiles(const SaFolderCopy &copy, FileOps &ops,
                              const CopyProgress &progress = {});

} // namespace sondrel
