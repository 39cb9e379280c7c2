#pragma once

#include "common/prompter.h"
#include "common/result.h"
#include "store/bank_pair_copy.h"

#include <QString>
#include <QStringList>

namespace sondrel {

// The names (file names less ".sdt") of the banks in the folder whose index file has a data file
// of the same name, in any letter case; hidden files and folders are not banks. Empty when the
// folder cannot be listed.
QStringList ScanBankPairs(const QString &folder);

// What was done to named pairs: the names of those done whole, in the order given, and a note for
// each file that failed.
struct PairsDone {
    QStringList names;
    Notes notes;
};

// Makes both files of each named pair read-only; a file that refuses gets a note and the rest go
// on.
PairsDone MakeBackupsReadOnly(const QString &folder, const QStringList &names);

// Copies both files of each named pair from source to destination through ops, each pair as one
// step of the bank store (under the bank's lock, all or nothing), then makes them read-only. An
// existing file is replaced only when the user says so; a read-only one is never written. Each
// file that fails gets a note and the rest go on; a pair of which a file was kept is not done.
PairsDone CopyBankPairs(const QString &source, const QString &destination, const QStringList &names,
                        Prompter &prompter, FileOps &ops, const CopyProgress &progress = {});

} // namespace sondrel
