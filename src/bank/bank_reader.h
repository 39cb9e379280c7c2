#pragma once

#include "bank/sound_bank.h"
#include "common/result.h"

#include <QString>

class QIODevice;

namespace sondrel {

// What the reader does with a record whose fields do not all decode.
enum class UndecodedFields {
    Refuse, // the whole bank, naming the sound and the field
    Keep,   // for the check alone, which names each: no other command may see such a record
};

// Reads a bank from its index file, sdt (opened here when it is not open yet), which lies at
// sdtPath: the path names the game, the data file beside it and the description file (from
// programFolder). Writes nothing. A failure carries the message to show.
ResultOf<SoundBank> readBank(QIODevice &sdt, const QString &sdtPath, const QString &programFolder,
                             UndecodedFields undecoded = UndecodedFields::Refuse);

// The data file's path as derived from the index file's path: the last four characters become
// ".raw".
QString derivedRawPath(const QString &sdtPath);

} // namespace sondrel
