/*
 * Renders an inspected sound file as "key: value" lines. The first five lines are built for either
 * kind of sound; the RIFF position, format tag and chunk lines follow only when the info carries a
 * WAV layout. Ids read from the file go through a filter before they join a line.
 */
#include "audio/sound_file_report.h"

#include "audio/sound_file_info.h"

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

QString formatLine(const SoundFileInfo &info) {
    // A WAV in another encoding can carry both a layout and a decoded format, so decoded is tested
    // first. Without it the answer is plain PCM, which holds only for info that isAudio().
    if (!info.decoded)
        return u"WAV PCM"_s;
    return info.decoded->containerName() + u' ' + info.decoded->encodingName();
}

// Chunk ids of hostile files may hold any bytes; only printable ones reach the terminal.
QString printable(const QByteArray &id) {
    QString text;
    for (const char c : id)
        text += c >= 0x20 && c < 0x7F ? QChar::fromLatin1(c) : u'?';
    return text;
}

} // namespace

QStringList soundFileReport(const SoundFileInfo &info) {
    QStringList lines{
        u"format: "_s + formatLine(info),
        u"rate: "_s + QString::number(info.rate()),
        u"channels: "_s + QString::number(info.channels()),
        u"bits: "_s + (info.bits() > 0 ? QString::number(info.bits()) : u"none"_s),
        u"frames: "_s + QString::number(info.frames()),
    };
    if (!info.wav)
        return lines;
    const WavLayout &wav = *info.wav;
    lines.append(u"riff: at "_s + QString::number(wav.riffOffset) + u", form "_s +
                 printable(wav.formType));
    lines.append(u"format tag: "_s + QString::number(wav.formatTag) +
                 (wav.extensible ? u" (extensible)"_s : QString()));
    for (const RiffChunk &chunk : wav.chunks) {
        QString line = u"chunk: '"_s + printable(chunk.id) + u"' at "_s +
                       QString::number(chunk.offset) + u", "_s +
                       QString::number(chunk.declaredSize) + u" bytes"_s;
        // A data chunk declared as 1000 bytes with 600 present reads "1000 bytes, 600 of them in
        // the file".
        if (chunk.id == "data" && wav.dataLength != chunk.declaredSize)
            line += u", "_s + QString::number(wav.dataLength) + u" of them in the file"_s;
        lines.append(line);
    }
    return lines;
}

} // namespace sondrel
