#pragma once

#include "bank/game_rules.h"
#include "bank/sound_bank.h"
#include "common/result.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sondrel {

class Prompter;
class BusyPointer;

// What the caller asks of an import beyond the file (the command line's --rate and --no-convert).
struct ImportRequest {
    std::optional<int> rate; // resample to this rate
    bool allowConversion = true;
};

// The sample data for a sound: length bytes from the device's position (the file itself, or the
// converted samples), and the rate field.
struct ImportedSamples {
    QIODevice *device = nullptr;
    qint64 length = 0;
    QByteArray rateField;
    std::unique_ptr<QIODevice> converted;
};

// The rates offered to resample to: the sound's own first, then the file's (which keeps it as it
// is), then the usual ones.
std::vector<int> offeredRates(int soundRate, int fileRate);

// What an import makes of a file: samples of the sound's format, at its rate unless told.
struct ImportTarget {
    SampleFormat format;
    int soundRate = 0;
};

ImportTarget importTargetOf(const SoundBank &bank, int index);

// The message of a refused import: the sound's format.
QString importFormatMessage(const SampleFormat &format);
QString importFormatMessage(const SoundBank &bank, int index);

// Reads the sound file (an open device; its name for the messages) for a sound of target. A PCM
// WAV of the sound's format is taken as it stands; any other audio is converted in blocks into a
// temporary file, losslessly decoded ones at once, the others when the user agrees; before the
// conversion starts, beforeConverting (when given) may still stop it. A refusal carries its
// message; the busy pointer has ended first.
ResultOf<ImportedSamples> readSoundFile(const ImportTarget &target, QIODevice &file,
                                        const QString &name, const ImportRequest &request,
                                        Prompter &prompter, BusyPointer &busy,
                                        const std::function<Result()> &beforeConverting = {});

} // namespace sondrel
