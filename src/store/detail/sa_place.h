#pragma once

#include "bank/san_andreas/sa_folder.h"
#include "store/detail/bank_place.h"

#include <QString>
#include <QStringList>

namespace sondrel {

// Where a San Andreas folder's files lie for the store: BankLkup.dat is the index file, its lock
// the folder's, and the paks, PakFiles.dat and BankSlot.dat are the data files a journal may
// change. rawFile is the first of dataFiles.
BankPlace locateSaFiles(const QString &lookupPath, const QStringList &dataFiles);

// The files of a folder as read: the paks, then PakFiles.dat and BankSlot.dat.
QStringList saDataFiles(const SaFolder &folder);

// The same for a folder not read yet, which may be in the middle of a change: every file of its
// SFX folder may be a pak.
BankPlace locateSaFolderFiles(const QString &audioPath);

} // namespace sondrel
