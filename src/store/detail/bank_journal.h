#pragma once

#include "common/result.h"
#include "store/detail/bank_lock.h"
#include "store/detail/bank_place.h"
#include "store/file_ops.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace sondrel {

// A bank change is decided the moment its journal is sealed on the disk, and not before. The
// journal holds everything needed to carry the change out: for each bank file either the staged
// new version to rename over it, or the bytes to write into it in place and its final length;
// bytes past a file's end the change may write itself after the seal, the journal holding their
// digest. Carrying it out again is harmless, so a program that finds a sealed journal finishes
// the change (rolls forward); a journal that is not whole, or whose awaited bytes are not all
// there, was never carried out and is removed (rolled back), leaving the bank as it was. Both
// files change together or not at all.

// One bank file a journal changes.
struct JournalFile {
    QString path;       // the file, links followed: BankPlace::sdtFile or rawFile
    QString staged;     // its staged new version, renamed over it; empty for none
    qint64 length = -1; // its final length after the bytes are written; -1 keeps it
    // Where it ended before the change wrote past its end itself (JournalWriter::addAwaited); a
    // change not carried out cuts it back there. -1 for none.
    qint64 grownFrom = -1;
};

// Where an extent of a journal goes: length bytes into files[file] at position.
struct JournalExtent {
    int file = 0;
    qint64 position = 0;
    qint64 length = 0;

    bool operator==(const JournalExtent &) const = default;
};

// Fills bytes with the next count bytes of an extent.
using ExtentSource = std::function<Result(char *bytes, qint64 count)>;

class JournalChecksum;

// Writes a journal piece by piece, in bounded memory whatever the size of the extents.
class JournalWriter {
public:
    // The paths it records are relative to the bank's folder, so a renamed folder keeps them.
    JournalWriter(FileOps &ops, QString path, QString bankFolder);
    ~JournalWriter();
    JournalWriter(const JournalWriter &) = delete;
    JournalWriter &operator=(const JournalWriter &) = delete;

    // Makes the journal's file, for what the history keeps of the change to follow; begin()
    // makes it when nothing is kept.
    Result open();
    // Bytes the history keeps of the change, before begin(): they come first in the journal, and
    // once the change is carried out the journal becomes the history's kept file of the stem
    // (STEM.zst), whose zstd frames skip what follows them. One flush serves both.
    Result keep(const QString &stem, const char *bytes, qint64 count);
    // Starts the journal for these files; extentCount extents must follow.
    Result begin(const std::vector<JournalFile> &files, int extentCount);
    // The next length bytes written into files[file] at position.
    Result addExtent(int file, qint64 position, qint64 length, const ExtentSource &source);
    // The next length bytes, past files[file].grownFrom, written into the file by the change
    // itself once the journal is sealed and flushed before it is carried out, sparing their copy
    // in the journal; digest is their XXH3. A journal found with any of them not all there as
    // digested was never carried out: its files are cut back.
    Result addAwaited(int file, qint64 position, qint64 length, uint64_t digest);
    // Seals the journal and makes it durable: from here on the change is decided.
    Result seal();

private:
    Result put(const char *bytes, qint64 count);
    Result flush();

    FileOps &ops;
    QString path;
    QString bankFolder;
    FileHandle file;
    QByteArray pending;
    QByteArray piece;
    qint64 written = 0;
    QString keptStem;
    qint64 keptLength = -1; // where the journal itself starts, once begun
    std::unique_ptr<JournalChecksum> checksum;
};

// How far carrying out a journal got.
struct JournalOutcome {
    Result result;
    // Whether a bank file was changed; when not, a failure leaves the bank as it was.
    bool bankTouched = false;
    // Whether the journal was whole, its change decided.
    bool decided = false;
};

// Whether a journal's checksum is still to be checked: not for the one this change has just
// sealed and flushed, whose bytes were summed as they were written.
enum class Seal { Unknown, Known };

// Carries out a sealed journal of the bank and removes it; a journal that is not whole is removed
// unapplied. On a failure after the bank was touched, the journal stays for the next open.
JournalOutcome finishJournal(FileOps &ops, const BankPlace &place, const QString &journalPath,
                             Seal seal = Seal::Unknown);

// Removes a journal whose change touched nothing, sealed or not, with the staged files of its
// change, and cuts back the files it grew: the bank stays as it was.
Result discardJournal(FileOps &ops, const QString &journalPath,
                      const std::vector<JournalFile> &files);

// The XXH3 digest addAwaited takes, of length bytes from source.
ResultOf<uint64_t> digestOf(qint64 length, const ExtentSource &source);

enum class Recovery { BeforeReading, BeforeChange };

// Finishes or discards every journal the bank may have, then removes the staged files of ours that
// a killed change left beside the bank files. The caller holds the bank's lock. Before a change, a
// journal that cannot be removed (another user's) refuses the change: it would be carried out
// again over it.
Result recoverBank(FileOps &ops, const BankPlace &place, Recovery purpose);

// What both programs do before they read a bank: when it has a journal, lock it, recover it and
// unlock it; otherwise nothing.
Result prepareBankForReading(const QString &sdtPath, const QString &rawPath);
Result prepareBankForReading(const BankPlace &place);

} // namespace sondrel
