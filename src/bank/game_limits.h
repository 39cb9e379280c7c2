#pragma once

#include "bank/game_rules.h"
#include "bank/row_texts.h"
#include "bank/sdt_record.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace sondrel {

// What the games' loaders do with a bank, beyond what the format allows: each limit, passed, makes
// the game crash, go silent or play noise.
enum class GameLimit {
    GtaLevelDataSize,  // a GTA level's data file is read into a 1,048,576-byte buffer
    GtaLevelRecords,   // GTA reads the first 131 records of a level
    Gta2DataSize,      // GTA2 reads the data file into one 6,100,000-byte buffer
    Gta2Records,       // GTA2 reads at most 320 records
    Gta3RecordCount,   // GTA3 reads exactly 3,032 records (Vice City 9,941)
    Gta3BlockOrder,    // GTA3 sizes its block of resident sounds from their offsets
    Gta3CommentLength, // GTA3 loads a pedestrian comment into a slot of 79,000 bytes
    WholeSamples,      // every game plays 16-bit sounds as whole 2-byte samples
    SaBankSlot,        // San Andreas loads a bank into a fixed slot of BankSlot.dat, unchecked
    SaOwnSlot,         // and into the slot BankSlot.dat names it in, where one does
    SaSampleRate,      // San Andreas divides by a sound's rate
    SaLoopLength,      // and by a looped sound's length in milliseconds
    SaSoundLength,     // and keeps a sound's length in milliseconds in 16 bits
};

// The parts of a bank the limits look at. The records' fields must decode.
struct BankShape {
    GameKind kind = GameKind::None;
    QString sdtTitle;
    const std::vector<SdtRecord> &records;
    qint64 rawSize = 0;
};

// One limit a bank passes. The sentence reads "<subject> is <state>: <effect>."; a question
// about a change reads "This change makes <subject> <state>: <effect>".
struct LimitBreach {
    GameLimit limit;
    int index = -1; // the sound it is about, or -1 for the whole bank
    QString subject;
    QString state;
    QString effect;

    QString sentence() const;
    bool sameRule(const LimitBreach &other) const {
        return limit == other.limit && index == other.index && subject == other.subject;
    }
};

// Every limit the bank passes, the bank's own first and then sound by sound.
std::vector<LimitBreach> limitsBroken(const BankShape &bank,
                                      const NumberFormat &format = NumberFormat());

// Of after's breaches, those before did not have: a bank already over a limit is not asked
// about it again.
std::vector<LimitBreach> newBreaches(const std::vector<LimitBreach> &before,
                                     const std::vector<LimitBreach> &after);

// The one question before a change that passes limits, naming every one.
QString limitQuestion(const std::vector<LimitBreach> &breaches);

// Vice City's sfx.sdt has the GTA3 format; the two are told apart by their number of records.
bool isViceCityBank(GameKind kind, int recordCount);

} // namespace sondrel
