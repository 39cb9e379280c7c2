#pragma once

#include "bank/san_andreas/sa_layout.h"
#include "common/result.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace sondrel {

struct SaPak {
    QString name; // as PakFiles.dat names it
    QString path;
    qint64 size = 0;
};

struct SaBank {
    int number = 0; // its place in BankLkup.dat, as the game numbers banks
    SaBankPlace place;
    std::vector<SaSound> sounds;

    // Where sound index's samples start in its pak.
    qint64 soundStart(int index) const {
        return qint64(place.offset) + SaBankHeaderSize + sounds[index].offset;
    }
};

// A San Andreas audio folder as the game reads its sound effects: the paks of audio/SFX, every
// bank of audio/CONFIG/BankLkup.dat with the sounds of its header, and the slots of
// audio/CONFIG/BankSlot.dat. Only the headers are read: the samples stay in the paks.
struct SaFolder {
    QString audioPath;
    QString pakNamesPath;
    QString lookupPath;
    QString slotsPath;
    std::vector<SaPak> paks;
    std::vector<SaBank> banks;     // by number
    std::vector<SaSlot> bankSlots; // not "slots": Qt makes that word a macro

    // The numbers of the pak's banks, in the order of their numbers.
    std::vector<int> banksOf(int pak) const;
    // The slot a bank must fit: the one BankSlot.dat names it in (the smallest, when several
    // do), where the game's assignment is known; otherwise the largest, as any slot may be used.
    // -1 when there is no slot.
    int slotFor(int bank) const;
    bool slotAssigned(int bank) const;
};

// The audio folder a path names, the folder itself or the one holding CONFIG/BankLkup.dat (in any
// letter case); nothing when it names neither.
std::optional<QString> saAudioFolderOf(const QString &path);

// A file of the audio folder's CONFIG ("BankLkup.dat") and a pak of its SFX, in any letter case.
QString saConfigFile(const QString &audio, const QString &name);
QString saPakPath(const QString &audio, const QString &name);

// Reads the folder that path names, checking every file against the game's layout: a file that
// does not fit is refused with a message naming it and what is wrong. Writes nothing.
ResultOf<SaFolder> readSaFolder(const QString &path);

// The pak name shown for a bank, "GENRL".
QString pakNameOf(const SaFolder &folder, const SaBank &bank);

} // namespace sondrel
