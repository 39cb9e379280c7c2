#include "edit/wav_import.h"

#include "bank/record_fields.h"
#include "bank/row_texts.h"
#include "common/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Where the sample data lie in a WAV file, and its format.
struct WavData {
    int channels;
    int bits;
    QByteArray rateField;
    qint64 length;
};

QByteArray readExactly(QIODevice &file, qint64 count) {
    const QByteArray bytes = file.read(count);
    if (bytes.size() != count)
        throw std::runtime_error("short read");
    return bytes;
}

int32_t readNumber(QIODevice &file, qint64 width) {
    return BytesToLong(readExactly(file, width));
}

// Walks the file up to its sample data, leaving the file there. Throws when it is no PCM WAV.
WavData walkToData(QFile &file) {
    // The embedded-document form puts a header of its own before "RIFF".
    while (readExactly(file, 4) != "RIFF") {
    }
    readExactly(file, 8); // RIFF size and form type, not compared
    if (readExactly(file, 4) != "fmt ")
        throw std::runtime_error("no format chunk first");
    const int32_t formatSize = readNumber(file, 4);
    if (formatSize < 16)
        throw std::runtime_error("format chunk too short");
    const QByteArray format = readExactly(file, 16);
    if (!file.seek(file.pos() + formatSize - 16))
        throw std::runtime_error("format chunk cut short");
    if (BytesToLong(format.mid(0, 2)) != 1)
        throw std::runtime_error("not PCM");
    WavData wav{BytesToLong(format.mid(2, 2)), BytesToLong(format.mid(14, 2)), format.mid(4, 4), 0};

    while (readExactly(file, 4) != "data") {
        const int32_t size = readNumber(file, 4);
        if (size < 0 || !file.seek(file.pos() + size))
            throw std::runtime_error("chunk cut short");
    }
    wav.length = readNumber(file, 4);
    // Data declared beyond the end of the file would have to be made up.
    if (wav.length < 0 || wav.length > file.size() - file.pos())
        throw std::runtime_error("data cut short");
    return wav;
}

QString formatError(const SoundBank &bank, int index) {
    const NumberFormat format;
    return u"File error. Make sure the sound is a "_s +
           CellText(bank, index, Column::Bits, format) + u"-bit "_s +
           CellText(bank, index, Column::Channels, format) + u" WAV file."_s;
}

} // namespace

ReplaceResult ImportWavFile(AppState &state, Prompter &prompter, const QString &path, int index) {
    BusyPointer busy(prompter);
    QFile file(path);
    std::optional<WavData> wav;
    try {
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot open");
        wav = walkToData(file);
    } catch (const std::exception &) {
    }
    const SampleFormat wanted = SampleFormatOf(state.bank.kind, state.bank.sdtTitle, index);
    if (!wav || wav->channels != wanted.channels || wav->bits != wanted.bits) {
        busy.end();
        prompter.message(MessageIcon::Critical, formatError(state.bank, index));
        return ReplaceResult::Failed;
    }
    busy.end();
    return ReplaceSound(state, prompter, index, &file, wav->length, wav->rateField);
}

ReplaceResult ConfirmAndImport(AppState &state, Prompter &prompter, const QString &path,
                               int index) {
    const QString question = u"Are you sure you want to replace '"_s +
                             state.bank.descriptions[index] + u"' with '"_s +
                             QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) + u"'?"_s;
    if (prompter.question(MessageIcon::Question, question, QuestionButtons::YesNo, Answer::Yes) !=
        Answer::Yes)
        return ReplaceResult::Cancelled;
    return ImportWavFile(state, prompter, path, index);
}

} // namespace sondrel
