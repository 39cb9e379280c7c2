#include "edit/sound_file_import.h"

#include "audio/sample_converter.h"
#include "audio/sound_file_info.h"
#include "bank/record_fields.h"
#include "bank/record_rules.h"
#include "common/messages.h"
#include "common/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

QString quoted(const QString &name) {
    return u"'"_s + name + u"'"_s;
}

// What the file is, for the line under a refusal.
QString describedFile(const QString &name, const SoundFileInfo &info) {
    return quoted(name) + u" is "_s + sampleText(info) + u", "_s + rateText(info.rate()) + u", "_s +
           channelsText(info.channels()) + u"."_s;
}

// "16-bit mono", as the sound list shows a sound's format.
QString formatText(const SampleFormat &format) {
    return QString::number(format.bits) + u"-bit "_s +
           (format.channels == 2 ? u"stereo"_s : u"mono"_s);
}

QString convertQuestion(const SampleFormat &format, const QString &name,
                        const SoundFileInfo &info) {
    return quoted(name) + u" is "_s + rateText(info.rate()) + u", "_s +
           channelsText(info.channels()) + u", "_s + sampleText(info) + u". This sound must be "_s +
           formatText(format) + u". Convert it?"_s;
}

} // namespace

std::vector<int> offeredRates(int soundRate, int fileRate) {
    std::vector<int> rates;
    for (const int rate : {soundRate, fileRate, 8000, 11025, 16000, 22050, 32000, 44100, 48000}) {
        if (rate > 0 && std::find(rates.begin(), rates.end(), rate) == rates.end())
            rates.push_back(rate);
    }
    return rates;
}

ImportTarget importTargetOf(const SoundBank &bank, int index) {
    return {SampleFormatOf(bank.kind, bank.sdtTitle, index),
            readField(bank.records.at(index), bank.kind, RecordField::SampleRate)};
}

QString importFormatMessage(const SampleFormat &format) {
    return u"File error. Make sure the sound is a "_s + formatText(format) + u" WAV file."_s;
}

QString importFormatMessage(const SoundBank &bank, int index) {
    return importFormatMessage(importTargetOf(bank, index).format);
}

ResultOf<ImportedSamples> readSoundFile(const ImportTarget &target, QIODevice &file,
                                        const QString &name, const ImportRequest &request,
                                        Prompter &prompter, BusyPointer &busy,
                                        const std::function<Result()> &beforeConverting) {
    const auto refuse = [&](const QString &text) -> Failure {
        busy.end();
        return Failure{FailureKind::Invalid, text};
    };
    const SoundFileInfo info = inspectSoundFile(file);
    if (!info.isAudio() && !namedAsOtherAudio(name))
        return refuse(importFormatMessage(target.format));
    // A file named as FLAC, Ogg, MP3 or AIFF says why it could not be read.
    if (!info.isAudio()) {
        const bool noMp3 = QFileInfo(name).suffix().compare(u"mp3"_s, Qt::CaseInsensitive) == 0 &&
                           !libraryReadsMp3();
        return refuse(importFormatMessage(target.format) + lineBreak() + quoted(name) +
                      u" cannot be read: "_s +
                      (noMp3 ? u"this system's libsndfile reads no MP3"_s : info.problem) + u"."_s);
    }
    // Readable audio that is refused says what it is, so the user knows what to change.
    const auto refuseAudio = [&] {
        return refuse(importFormatMessage(target.format) + lineBreak() + describedFile(name, info));
    };

    const SampleFormat wanted = target.format;
    // A sound's length field holds 2 GB at most: a longer file is refused before it is read.
    const int sampleBytes = wanted.bits / 8;
    const auto tooLong = [&](int rate) {
        const double frames = double(info.frames()) * rate / std::max(1, info.rate());
        return frames * wanted.channels * sampleBytes > double(INT32_MAX);
    };
    const bool sameSamples = info.bits() == wanted.bits && info.channels() == wanted.channels &&
                             (info.isPcmWav() || info.decoded->isIntegerPcm());
    int rate = request.rate.value_or(info.rate());
    if (tooLong(rate))
        return refuseAudio();
    if (info.isPcmWav() && sameSamples && rate == info.rate()) {
        if (!file.seek(info.wav->dataOffset))
            return refuse(importFormatMessage(target.format));
        return ImportedSamples{&file, wholeFrames(info.wav->dataLength, wanted),
                               info.wav->rateField, nullptr};
    }
    if (!request.allowConversion)
        return refuseAudio();
    // Samples of the sound's own size and channels are decoded without asking: nothing is lost.
    if (!sameSamples) {
        busy.end();
        const ConvertAnswer answer = prompter.askConvert(
            {convertQuestion(wanted, name, info), target.soundRate, info.rate(), request.rate});
        if (answer.answer != Answer::Yes)
            return refuseAudio();
        busy.start();
        rate = answer.rate;
    }
    if (!canResample(info.rate(), rate) || tooLong(rate))
        return refuseAudio();

    auto source = SoundFileSource::open(file, info.decodeStart);
    if (!source)
        return refuseAudio();
    // Questions that may stop the change come before the long work.
    busy.end();
    if (beforeConverting) {
        if (Result goOn = beforeConverting(); !goOn)
            return goOn.failure();
    }
    busy.start();
    // Only this user can open it, and it goes when the import is done.
    auto converted =
        std::make_unique<QTemporaryFile>(QDir::tempPath() + u"/~Sondrel-import-XXXXXX.tmp"_s);
    if (!converted->open())
        return refuse(fileErrorMessage());
    const ResultOf<qint64> length =
        convertSamples(**source, {wanted.bits, wanted.channels, rate}, *converted);
    if (!length && length.failure().kind != FailureKind::Invalid)
        return refuse(fileErrorMessage());
    // A damaged file says why it could not be read to its end.
    if (!length)
        return refuse(importFormatMessage(target.format) + lineBreak() + describedFile(name, info) +
                      lineBreak() + u"It cannot be read: "_s + length.failure().message + u"."_s);
    if (!converted->flush() || !converted->seek(0))
        return refuse(fileErrorMessage());
    QIODevice *samples = converted.get();
    return ImportedSamples{samples, *length, *LongToBytes(rate, 4), std::move(converted)};
}

} // namespace sondrel
