/*
 * Decodes the raw bytes of the four kinds of San Andreas sound data into plain structs, or returns
 * a Failure saying what does not fit. Each decoder settles the total length first, because
 * fieldAt() reads without a bounds check, and then tests the values that later code uses as
 * indexes, offsets or names. Three decoders work on bytes already in memory, while readSlots()
 * consumes a device in order. The failure texts leave out the file, which the caller adds.
 */
#include "bank/san_andreas/sa_layout.h"

#include "bank/row_texts.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The caller must make sure that sizeof(T) bytes exist at the position. The field need not be
// aligned, as qFromLittleEndian() reads from a byte pointer.
template <typename T> T fieldAt(const QByteArray &bytes, qint64 at) {
    return qFromLittleEndian<T>(bytes.constData() + at);
}

QString bytesText(qint64 value) {
    return NumberFormat().grouped(value, u" bytes");
}

Failure wrongLayout(const QString &what) {
    return {FailureKind::Invalid, what};
}

// "it is 100 bytes long, not a whole number of 52-byte records"
std::optional<Failure> wholeRecords(qint64 size, qint64 lead, qint64 record) {
    // For 100 bytes and 52-byte records the remainder is 48, so it fails. A size of 0 with no lead
    // passes as zero records, so a decoder that needs at least one must test for that itself.
    if (size >= lead && (size - lead) % record == 0)
        return std::nullopt;
    return wrongLayout(u"it is "_s + bytesText(size) + u" long, not "_s +
                       (lead > 0 ? bytesText(lead) + u" and "_s : QString()) +
                       u"a whole number of "_s + NumberFormat().grouped(record) +
                       u"-byte records"_s);
}

// A name the game opens inside the SFX folder: printable, and never a path.
bool plainFileName(const QString &name) {
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    // The lower bound also shuts out the space, and the upper one DEL and all Latin-1 letters
    // above ASCII. Slashes and the colon would let the name leave the folder it is appended to.
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return c.unicode() > 0x20 && c.unicode() < 0x7F && c != u'/' && c != u'\\' && c != u':';
    });
}

} // namespace

ResultOf<QStringList> decodePakNames(const QByteArray &bytes) {
    if (const auto wrong = wholeRecords(bytes.size(), 0, SaPakRecordSize))
        return *wrong;
    if (bytes.isEmpty())
        return wrongLayout(u"it names no pak"_s);
    const qint64 count = bytes.size() / SaPakRecordSize;
    QStringList names;
    for (qint64 i = 0; i < count; ++i) {
        // Only the first 12 of the record's 52 bytes are looked at, and the NUL must be among
        // them, so a name has at most 11 characters. A NUL in the first byte gives an empty name,
        // which plainFileName() refuses.
        const QByteArray field = bytes.mid(i * SaPakRecordSize, SaPakNameSize);
        const qsizetype end = field.indexOf('\0');
        const QString record = u"record "_s + QString::number(i + 1);
        if (end < 0)
            return wrongLayout(record + u"'s name has no NUL within its 12 bytes"_s);
        const QString name = QString::fromLatin1(field.left(end));
        if (!plainFileName(name))
            return wrongLayout(record + u"'s name '"_s + name + u"' is not a plain file name"_s);
        names.append(name);
    }
    return names;
}

ResultOf<std::vector<SaBankPlace>> decodeBankPlaces(const QByteArray &bytes, int pakCount) {
    if (const auto wrong = wholeRecords(bytes.size(), 0, SaLookupRecordSize))
        return *wrong;
    std::vector<SaBankPlace> places;
    places.reserve(bytes.size() / SaLookupRecordSize);
    for (qint64 at = 0; at < bytes.size(); at += SaLookupRecordSize) {
        // The pak is a single byte and the offset starts at byte 4, so bytes 1 to 3 of the record
        // are passed over.
        const SaBankPlace place{fieldAt<uint8_t>(bytes, at), fieldAt<uint32_t>(bytes, at + 4),
                                fieldAt<uint32_t>(bytes, at + 8)};
        if (place.pak >= pakCount)
            return wrongLayout(u"bank "_s + QString::number(places.size()) + u" is in pak "_s +
                               QString::number(place.pak) + u", but PakFiles.dat names "_s +
                               QString::number(pakCount) +
                               (pakCount == 1 ? u" pak"_s : u" paks"_s));
        places.push_back(place);
    }
    return places;
}

ResultOf<std::vector<SaSound>> decodeBankHeader(const QByteArray &bytes, uint32_t dataSize) {
    // The exact length covers the largest count: the last of 400 entries starts at 4 + 399 * 12 =
    // 4,792 and ends at 4,804, so no field read below leaves the buffer.
    if (bytes.size() != SaBankHeaderSize)
        return wrongLayout(u"its header is cut short at "_s + bytesText(bytes.size()) + u" of "_s +
                           bytesText(SaBankHeaderSize));
    // Read as signed, so stored bytes FF FF become -1 and are refused instead of passing for
    // 65,535.
    const int count = fieldAt<int16_t>(bytes, 0);
    if (count < 0 || count > SaMaxSounds)
        return wrongLayout(u"it holds "_s + QString::number(count) + u" sounds, not 0 to "_s +
                           QString::number(SaMaxSounds));
    std::vector<SaSound> sounds(count);
    for (int i = 0; i < count; ++i) {
        const qint64 at = 4 + i * SaSoundEntrySize;
        SaSound &sound = sounds[i];
        sound.offset = fieldAt<uint32_t>(bytes, at);
        sound.loopStart = fieldAt<int32_t>(bytes, at + 4);
        sound.sampleRate = fieldAt<uint16_t>(bytes, at + 8);
        sound.headroom = fieldAt<int16_t>(bytes, at + 10);
        // Named only for a message: a folder holds some 142,000 sounds.
        const auto name = [i] { return u"sound "_s + QString::number(i + 1); };
        // An offset equal to the data size is allowed and makes an empty sound at the end.
        if (sound.offset > dataSize)
            return wrongLayout(
                name() + u" starts at byte "_s + NumberFormat().grouped(sound.offset) +
                u", past the end of the bank's "_s + bytesText(dataSize) + u" of samples"_s);
        // Equal offsets pass, leaving the earlier sound empty. A falling offset must be refused,
        // or the unsigned subtraction of sizes below would wrap round to a huge value.
        if (i > 0 && sound.offset < sounds[i - 1].offset)
            return wrongLayout(name() + u" starts at byte "_s +
                               NumberFormat().grouped(sound.offset) + u", before sound "_s +
                               QString::number(i) + u" (at byte "_s +
                               NumberFormat().grouped(sounds[i - 1].offset) + u")"_s);
        if (sound.loopStart < -1)
            return wrongLayout(name() + u"'s loop start is "_s + QString::number(sound.loopStart) +
                               u", neither -1 (no loop) nor a sample"_s);
    }
    // A second pass, because a size needs the next sound's offset. Offsets 0, 1,000 and 1,000 in
    // 3,000 bytes of samples give sizes 1,000, 0 and 2,000.
    for (int i = 0; i < count; ++i)
        sounds[i].size = (i + 1 < count ? sounds[i + 1].offset : dataSize) - sounds[i].offset;
    return sounds;
}

ResultOf<std::vector<SaSlot>> readSlots(QIODevice &file) {
    const qint64 size = file.size();
    QByteArray lead = file.read(2);
    const qint64 count = lead.size() == 2 ? fieldAt<uint16_t>(lead, 0) : 0;
    // The count must account for the whole file before anything is reserved or read: a count of 2
    // needs 2 + 2 * 4,820 = 9,642 bytes. A file too short to hold a count fails too, and its
    // message then leaves the count out.
    if (lead.size() != 2 || size != 2 + count * SaSlotRecordSize)
        return wrongLayout(
            u"it is "_s + bytesText(size) + u" long, not 2 bytes of a count and that many "_s +
            NumberFormat().grouped(SaSlotRecordSize) + u"-byte records"_s +
            (lead.size() == 2 ? u" ("_s + QString::number(count) + u")"_s : QString()));
    std::vector<SaSlot> read;
    read.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        const QByteArray record = file.read(SaSlotRecordSize);
        // The size matched above, but a read can still fail or the file can shrink meanwhile, and
        // fieldAt() needs the full record.
        if (record.size() != SaSlotRecordSize)
            return wrongLayout(u"it is cut short in slot "_s + QString::number(i + 1));
        read.push_back({fieldAt<uint32_t>(record, 4), fieldAt<int16_t>(record, 16)});
    }
    return read;
}

} // namespace sondrel
