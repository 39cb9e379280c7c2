#pragma once

#include "platform/file_stamp.h"
#include "store/history.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace sondrel {

// What a San Andreas folder's history tells apart, as the bank history does a bank's index and
// data sizes: BankLkup.dat, the header of every bank it names, and the paks' sizes. Each header is
// held by a digest of the entries it uses, so the state after a change follows from the state
// before it and the headers the change writes, without reading the folder again.
struct SaFolderState {
    QByteArray lookup;
    std::vector<QByteArray> headers; // by bank, digests; empty for one that cannot be read
    std::vector<qint64> pakSizes;
    // Taken before the headers were read from each pak, or after the change that left them.
    std::vector<platform::FileStamp> pakStamps;
    // identityOf the state, while it is as when that was worked out.
    std::optional<BankIdentity> identity;

    // The bank's record and header as a change leaves them.
    void setBank(int number, const QByteArray &record, const QByteArray &header);
};

// The folder's state as its files are now; what cannot be read is left empty. With known, a state
// of the same files, the digests of the banks of a pak whose stamp is known's, under the same
// BankLkup.dat, are known's rather than read again.
SaFolderState saFolderStateOf(const QString &lookupPath, const QStringList &pakPaths,
                              const SaFolderState *known = nullptr);

// The stamps of the paks written (each one past written too) as they are now, the others' kept
// from when the state was read, when the paks' sizes are the state's; false, and none, when not.
bool stampPaks(SaFolderState &state, const QStringList &pakPaths, const std::vector<bool> &written);

// BankLkup.dat's size, a digest of it and of the headers, and the sum of the paks' sizes.
BankIdentity identityOf(const SaFolderState &state, IdentityHash hash = IdentityHash::Xxh3);
// The same, worked out once.
const BankIdentity &identityOnce(SaFolderState &state);

} // namespace sondrel
