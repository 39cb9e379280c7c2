#pragma once

#include "bank/sound_bank.h"
#include "common/result.h"

#include <QString>

class QIODevice;

namespace sondrel {

// Reads a bank from its index file, sdt (opened here when it is not open yet), which lies at
// sdtPath: the path names the game, the data file beside it and the description file (from
// programFolder). Writes nothing. A failure carries the message to show.
ResultOf<SoundBank> readBank(QIODevice &sdt, const QString &sdtPath, const QString &programFolder);

// The data file's path as derived from the index file's path: the last four characters become
// ".raw".
QString derivedRawPath(const QString &sdtPath);

} // namespace sondrel
