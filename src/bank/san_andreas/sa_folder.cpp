/*
 * Turns a path into a filled SaFolder: it finds the audio folder, then reads the pak names, the
 * bank places, the slots and last the header of each bank. The order matters, as a bank's place is
 * checked against the size of its pak, and the headers are stored into banks that must already be
 * listed. The decoding functions report what is wrong without naming a file, so refused() puts the
 * path in front. The first failure ends the read, and no half-filled folder is returned. Pak and
 * bank numbers double as indexes into the folder's vectors.
 */
#include "bank/san_andreas/sa_folder.h"

#include "bank/row_texts.h"
#include "common/filesystem_path.h"
#include "common/messages.h"
#include "common/paths.h"
#include "platform/open_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

const QString LookupName = u"BankLkup.dat"_s;

Failure refused(const QString &path, const QString &what) {
    return {FailureKind::Invalid, cannotReadMessage(path) + u": "_s + what + u"."_s};
}

Failure notFound(const QString &path) {
    return {FailureKind::NotFound, cannotFindMessage(path)};
}

// The whole of a file of at most records of recordSize bytes, or what keeps it from being read.
ResultOf<QByteArray> readSmallFile(const QString &path, qint64 records, qint64 recordSize) {
    const qint64 largest = records * recordSize;
    QFile file(path);
    if (!QFileInfo(path).isFile())
        return notFound(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{FailureKind::Failed, fileErrorMessage()};
    // Checked before reading, so an oversized file is refused without being loaded. For the pak
    // names the limit is 256 records of 52 bytes, 13,312 bytes; a file of exactly that length
    // still passes.
    if (file.size() > largest)
        return refused(path, u"it is "_s + NumberFormat().grouped(file.size(), u" bytes") +
                                 u" long, more than the "_s + NumberFormat().grouped(records) +
                                 u" records of "_s + QString::number(recordSize) +
                                 u" bytes the game can number"_s);
    const QByteArray bytes = file.readAll();
    // readAll() reports an error only by returning fewer bytes, so the length is what tells a full
    // read from a broken one.
    if (bytes.size() != file.size())
        return Failure{FailureKind::Failed, fileErrorMessage()};
    return bytes;
}

// Every bank of one pak, read with one open in the order they lie.
Result readBankHeaders(SaFolder &folder, int pakIndex, const std::vector<int> &numbers) {
    const SaPak &pak = folder.paks[pakIndex];
    // Each header read alone in one call, rather than buffered with the 16 KB after it; one the
    // pak cuts short is read as far as it goes, for the message.
    platform::OpenFile file;
    if (file.open(toFilesystemPath(pak.path), platform::OpenFile::Access::Read) != 0)
        return Failure{FailureKind::Failed, fileErrorMessage()};
    const qint64 size = QFileInfo(pak.path).size();
    for (int number : numbers) {
        SaBank &bank = folder.banks[number];
        // The clamp keeps the read inside the pak: with 2,000 bytes left after the offset the
        // header is 2,000 bytes long, and with an offset past the end it is empty rather than
        // negative. decodeBankHeader() refuses either one for its length. The bytes start
        // uninitialized because readAt() fills them.
        QByteArray header(std::clamp<qint64>(size - bank.place.offset, 0, SaBankHeaderSize),
                          Qt::Uninitialized);
        if (file.readAt(bank.place.offset, header.data(), header.size()) != 0)
            return Failure{FailureKind::Failed, fileErrorMessage()};
        ResultOf<std::vector<SaSound>> sounds = decodeBankHeader(header, bank.place.dataSize);
        if (!sounds)
            return refused(pak.path, u"bank "_s + QString::number(number) + u" at byte "_s +
                                         NumberFormat().grouped(bank.place.offset) + u": "_s +
                                         sounds.failure().message);
        bank.sounds = std::move(*sounds);
    }
    return {};
}

} // namespace

QString saConfigFile(const QString &audio, const QString &name) {
    return findFileAnyCase(findFolderAnyCase(QDir(audio).filePath(u"CONFIG"_s)) + u'/' + name);
}

QString saPakPath(const QString &audio, const QString &name) {
    return findFileAnyCase(findFolderAnyCase(QDir(audio).filePath(u"SFX"_s)) + u'/' + name);
}

// Scanning the banks in order is what gives ascending numbers. A pak that no bank uses gives an
// empty list.
std::vector<int> SaFolder::banksOf(int pak) const {
    std::vector<int> numbers;
    for (const SaBank &bank : banks)
        if (bank.place.pak == pak)
            numbers.push_back(bank.number);
    return numbers;
}

bool SaFolder::slotAssigned(int bank) const {
    return std::any_of(bankSlots.begin(), bankSlots.end(),
                       [bank](const SaSlot &slot) { return slot.bank == bank; });
}

// Runs in one of two modes, set by whether any slot names the bank. If slots 2 and 5 name it with
// 60,000 and 40,000 bytes, the result is 5, the tighter fit; if none does, all slots compete and
// the largest wins. The comparisons are strict, so the first of several equal slots is kept.
int SaFolder::slotFor(int bank) const {
    const bool assigned = slotAssigned(bank);
    int chosen = -1;
    for (int i = 0; i < int(bankSlots.size()); ++i) {
        if (assigned && bankSlots[i].bank != bank)
            continue;
        const bool better = chosen == -1 || (assigned ? bankSlots[i].size < bankSlots[chosen].size
                                                      : bankSlots[i].size > bankSlots[chosen].size);
        if (better)
            chosen = i;
    }
    return chosen;
}

QString pakNameOf(const SaFolder &folder, const SaBank &bank) {
    return folder.paks[bank.place.pak].name;
}

// Accepts the lookup file or the folder above its CONFIG. For "audio/CONFIG/BankLkup.dat" the
// parent step gives "audio/CONFIG/..", which cleanPath() shortens to "audio"; a folder counts only
// if the lookup file is found under it.
std::optional<QString> saAudioFolderOf(const QString &path) {
    const QFileInfo info(path);
    if (info.isFile() && info.fileName().compare(LookupName, Qt::CaseInsensitive) == 0)
        return QDir::cleanPath(info.absolutePath() + u"/.."_s);
    if (info.isDir() && QFileInfo(saConfigFile(path, LookupName)).isFile())
        return QDir::cleanPath(info.absoluteFilePath());
    return std::nullopt;
}

ResultOf<SaFolder> readSaFolder(const QString &path) {
    const std::optional<QString> audio = saAudioFolderOf(path);
    // A folder without the lookup file is reported by the file it lacks, so the message tells the
    // user what was looked for; another path is reported as given.
    if (!audio)
        return notFound(QFileInfo(path).isDir() ? QDir(path).filePath(u"CONFIG/"_s + LookupName)
                                                : path);
    SaFolder folder;
    folder.audioPath = *audio;
    folder.pakNamesPath = saConfigFile(*audio, u"PakFiles.dat"_s);
    folder.lookupPath = saConfigFile(*audio, LookupName);
    folder.slotsPath = saConfigFile(*audio, u"BankSlot.dat"_s);

    const ResultOf<QByteArray> pakBytes =
        readSmallFile(folder.pakNamesPath, SaMostPaks, SaPakRecordSize);
    if (!pakBytes)
        return pakBytes.failure();
    const ResultOf<QStringList> names = decodePakNames(*pakBytes);
    if (!names)
        return refused(folder.pakNamesPath, names.failure().message);
    // Each name either adds one pak or ends the read, so a pak's index here equals its record's
    // index in the names file, which is how banks refer to it.
    for (const QString &name : *names) {
        const QString pakPath = saPakPath(*audio, name);
        const QFileInfo pakInfo(pakPath);
        if (!pakInfo.isFile())
            return notFound(pakPath);
        folder.paks.push_back({name, pakPath, pakInfo.size()});
    }

    // At most 32,768 banks are accepted, which keeps their numbers within 0 to 32,767, the range a
    // slot's signed 16-bit bank field can match.
    const ResultOf<QByteArray> lookup =
        readSmallFile(folder.lookupPath, SaMostBanks, SaLookupRecordSize);
    if (!lookup)
        return lookup.failure();
    ResultOf<std::vector<SaBankPlace>> places = decodeBankPlaces(*lookup, int(folder.paks.size()));
    if (!places)
        return refused(folder.lookupPath, places.failure().message);
    folder.banks.reserve(places->size());
    for (const SaBankPlace &place : *places) {
        const int number = int(folder.banks.size());
        // The index is in range because decodeBankPlaces() was given the number of paks and
        // refuses a bank outside them.
        const SaPak &pak = folder.paks[place.pak];
        if (place.end() > pak.size)
            return refused(folder.lookupPath,
                           u"bank "_s + QString::number(number) + u" runs to byte "_s +
                               NumberFormat().grouped(place.end()) + u", past the end of '"_s +
                               pak.name + u"' ("_s + NumberFormat().grouped(pak.size, u" bytes") +
                               u")"_s);
        folder.banks.push_back({number, place, {}});
    }

    // Opened here rather than through readSmallFile(), since readSlots() takes the device and
    // pulls one record at a time.
    QFile slotFile(folder.slotsPath);
    if (!QFileInfo(folder.slotsPath).isFile())
        return notFound(folder.slotsPath);
    if (!slotFile.open(QIODevice::ReadOnly))
        return Failure{FailureKind::Failed, fileErrorMessage()};
    ResultOf<std::vector<SaSlot>> slotsRead = readSlots(slotFile);
    if (!slotsRead)
        return refused(folder.slotsPath, slotsRead.failure().message);
    folder.bankSlots = std::move(*slotsRead);

    for (int pak = 0; pak < int(folder.paks.size()); ++pak) {
        std::vector<int> numbers = folder.banksOf(pak);
        // Front to back, so each pak is read as the disk lies.
        std::sort(numbers.begin(), numbers.end(), [&](int a, int b) {
            return folder.banks[a].place.offset < folder.banks[b].place.offset;
        });
        if (const Result read = readBankHeaders(folder, pak, numbers); !read)
            return read.failure();
    }
    return folder;
}

} // namespace sondrel
