#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QIODevice;

// The files of San Andreas's sound effects, as its loader reads them (little-endian): PakFiles.dat
// names the paks, BankLkup.dat places each bank in one, a bank starts with a header of its sounds,
// and BankSlot.dat sizes the memory banks are loaded into. Decoding checks every field the game
// trusts; a failure's message says what is wrong, and the caller names the file.

namespace sondrel {

constexpr qint64 SaPakRecordSize = 52;
constexpr qint64 SaPakNameSize = 12;
constexpr qint64 SaLookupRecordSize = 12;
constexpr int SaMaxSounds = 400;
constexpr qint64 SaSoundEntrySize = 12;
constexpr qint64 SaBankHeaderSize = 4 + SaMaxSounds * SaSoundEntrySize;                 // 4,804
constexpr qint64 SaSlotRecordSize = 4 + 4 + 8 + 2 + 2 + SaMaxSounds * SaSoundEntrySize; // 4,820
constexpr int SaSampleBytes = 2; // 16-bit mono
// A bank names its pak by one byte, and the slots name banks by 16 bits.
constexpr int SaMostPaks = 256;
constexpr int SaMostBanks = 32768;

// Where BankLkup.dat puts a bank: in which pak, where its header starts, and how many bytes of
// samples follow the header.
struct SaBankPlace {
    int pak = 0;
    uint32_t offset = 0;
    uint32_t dataSize = 0;

    qint64 end() const { return qint64(offset) + SaBankHeaderSize + dataSize; }
};

// A sound of a bank's header; size follows from the next sound's offset, or the bank's size.
struct SaSound {
    uint32_t offset = 0; // from the end of the bank's header
    uint32_t size = 0;
    int32_t loopStart = -1; // in samples; -1 for none
    uint16_t sampleRate = 0;
    int16_t headroom = 0; // hundredths of a dB

    int64_t samples() const { return size / SaSampleBytes; }
};

// A slot of BankSlot.dat: the size of its memory, and the bank its record names (-1 for none).
struct SaSlot {
    uint32_t size = 0;
    int16_t bank = -1;
    bool operator==(const SaSlot &) const = default;
};

// The names of PakFiles.dat, in order: at least one, each a plain file name. The caller keeps
// the files within SaMostPaks and SaMostBanks records.
ResultOf<QStringList> decodePakNames(const QByteArray &bytes);

// The banks of BankLkup.dat, each in one of pakCount paks.
ResultOf<std::vector<SaBankPlace>> decodeBankPlaces(const QByteArray &bytes, int pakCount);

// The sounds of a bank header of SaBankHeaderSize bytes whose samples are dataSize bytes: at most
// SaMaxSounds, offsets in order and within the samples, loop starts of -1 or above.
ResultOf<std::vector<SaSound>> decodeBankHeader(const QByteArray &bytes, uint32_t dataSize);

// The slots of BankSlot.dat, read record by record from the device's start.
ResultOf<std::vector<SaSlot>> readSlots(QIODevice &file);

} // namespace sondrel
