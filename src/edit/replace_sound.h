#pragma once

#include "bank/sound_bank.h"
#include "common/result.h"
#include "edit/change_session.h"

#include <QByteArray>

class QIODevice;

namespace sondrel {

class Prompter;

// Puts dataLength bytes read from data (at its current position; nullptr for none) in place of
// the sound's data, sets its length and, when rateField holds 4 bytes, its rate, brings its
// variation range and loop points within the new sound and moves every later sound. Both bank
// files are replaced whole only once their new versions are on disk, so a failure leaves them and
// the records as they were. Every failure has been shown through the prompter: Cancelled when the
// backup warning or the read-only question was declined, NotFound for a missing data file. Sets
// ReplaceAborted on a refusal or failure.
Result ReplaceSound(SoundBank &bank, ChangeSession &session, Prompter &prompter, int index,
                    QIODevice *data, qint64 dataLength, const QByteArray &rateField);

} // namespace sondrel
