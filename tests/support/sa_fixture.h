#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <optional>
#include <vector>

namespace sondrel {

struct TestSaSound {
    uint32_t size = 0; // bytes of samples
    int32_t loopStart = -1;
    uint16_t sampleRate = 22050;
    int16_t headroom = 0;
};

struct TestSaBank {
    int pak = 0;
    std::vector<TestSaSound> sounds;
};

// The layout's files, field by field.
QByteArray saPakNamesFile(const QStringList &names);
QByteArray saLookupRecord(int pak, uint32_t offset, uint32_t dataSize);
// A header whose count is count (the sounds' own number unless told), the sounds back to back.
QByteArray saBankHeader(const std::vector<TestSaSound> &sounds, std::optional<int> count = {});
// Slots of these sizes, naming no bank.
QByteArray saSlotFile(const std::vector<uint32_t> &slotSizes);

// The sample value that sound index of bank number holds at sample k: every sound's bytes differ.
int16_t saSampleValue(int number, int index, int64_t k);

// A San Andreas audio folder made for one test: CONFIG holds PakFiles.dat, BankLkup.dat and
// BankSlot.dat; SFX the paks, each bank's header followed by its samples, banks back to back in
// the order of their numbers.
class SaFolderFixture {
public:
    // With sparse, no sample is written: the paks are only as long as they would be.
    QString write(const QStringList &paks, const std::vector<TestSaBank> &banks,
                  const std::vector<uint32_t> &slotSizes = {1'000'000}, bool sparse = false);
    QString audio() const { return dir.filePath(QStringLiteral("audio")); }
    QString config(const QString &name) const;
    QString pak(const QString &name) const;
    // Makes the slot's record of BankSlot.dat name the bank, as the game's assignment of it.
    void nameSlotBank(int slot, int bank) const;
    // Overwrites part of a file.
    void patch(const QString &path, qint64 at, const QByteArray &bytes) const;

private:
    QTemporaryDir dir;
};

} // namespace sondrel
