#pragma once

#include "common/app_state.h"

#include <QByteArray>

class QIODevice;

namespace sondrel {

class Prompter;

enum class ReplaceResult {
    Replaced,
    Cancelled, // the backup warning was not accepted
    NotFound,  // the data file is missing
    Refused,   // read-only files were not to be made writable
    Failed,
};

// Puts dataLength bytes read from data (at its current position; nullptr for none) in place of
// the sound's data, sets its length and, when rateField holds 4 bytes, its rate, brings its
// variation range and loop points within the new sound and moves every later sound. Both bank
// files are replaced whole only once their new versions are on disk, so a failure leaves them and
// the records as they were. Sets ReplaceAborted on a refusal or failure.
ReplaceResult ReplaceSound(AppState &state, Prompter &prompter, int index, QIODevice *data,
                           qint64 dataLength, const QByteArray &rateField);

} // namespace sondrel
