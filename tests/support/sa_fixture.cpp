/*
 * Builds San Andreas index and pak files field by field, little-endian whatever the machine. The
 * free functions make the bytes of a file or record, and SaFolderFixture::write puts them on disk:
 * names and slots first, the lookup file last, because its records need the offsets reached while
 * the paks grow. Sample values follow a formula, so a test can work out what a sound holds.
 * nameSlotBank edits the slot file, so write must have run before it.
 */
#include "support/sa_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <memory>

namespace sondrel {

namespace {

// T sets the field's width, so callers spell it out: a plain 0 would add four bytes where
// put<int16_t> adds two.
template <typename T> void put(QByteArray &bytes, T value) {
    char field[sizeof(T)];
    qToLittleEndian(value, field);
    bytes.append(field, sizeof(T));
}

void writeWhole(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
}

uint32_t dataSizeOf(const TestSaBank &bank) {
    uint32_t size = 0;
    for (const TestSaSound &sound : bank.sounds)
        size += sound.size;
    return size;
}

} // namespace

QByteArray saPakNamesFile(const QStringList &names) {
    QByteArray bytes;
    for (const QString &name : names) {
        QByteArray record = name.toLatin1();
        // The terminator precedes the padding, so a name can have at most 51 characters; a longer
        // one would shift the records after it.
        record.append('\0');
        // The shipped files pad with 0xCD.
        record.append(52 - record.size(), char(0xCD));
        bytes += record;
    }
    return bytes;
}

QByteArray saLookupRecord(int pak, uint32_t offset, uint32_t dataSize) {
    QByteArray bytes;
    put<uint8_t>(bytes, uint8_t(pak));
    // The filler brings the offset to byte 4 and the record to 12 bytes.
    bytes.append(3, char(0xCD));
    put<uint32_t>(bytes, offset);
    put<uint32_t>(bytes, dataSize);
    return bytes;
}

QByteArray saBankHeader(const std::vector<TestSaSound> &sounds, std::optional<int> count) {
    QByteArray bytes;
    // A count passed in changes this field alone; the table still follows the sounds, so the two
    // can be made to disagree.
    put<int16_t>(bytes, int16_t(count.value_or(int(sounds.size()))));
    put<int16_t>(bytes, 0);
    uint32_t offset = 0;
    // The table has 400 entries of 12 bytes however few the sounds, which makes the header 4 +
    // 4800 = 4804 bytes. Offsets start from the end of the header: sounds of 100 and 50 bytes get
    // 0 and 100.
    for (std::size_t i = 0; i < 400; ++i) {
        const TestSaSound sound = i < sounds.size() ? sounds[i] : TestSaSound{0, 0, 0, 0};
        put<uint32_t>(bytes, i < sounds.size() ? offset : 0);
        put<int32_t>(bytes, sound.loopStart);
        put<uint16_t>(bytes, sound.sampleRate);
        put<int16_t>(bytes, sound.headroom);
        offset += sound.size;
    }
    return bytes;
}

QByteArray saSlotFile(const std::vector<uint32_t> &slotSizes) {
    QByteArray bytes;
    put<uint16_t>(bytes, uint16_t(slotSizes.size()));
    for (uint32_t size : slotSizes) {
        QByteArray record;
        put<uint32_t>(record, 0);
        put<uint32_t>(record, size);
        record.append(8, '\0');
        put<int16_t>(record, -1); // no bank named
        // The bank number sits at byte 16, after 4 + 4 + 8 bytes, where nameSlotBank overwrites
        // it.
        record.append(4820 - record.size(), '\0');
        bytes += record;
    }
    return bytes;
}

int16_t saSampleValue(int number, int index, int64_t k) {
    // Bank 1, sound 2, sample 10 gives 403 * 37 + 30 = 14941; larger results are cut to 16 bits.
    return int16_t((number * 401 + index) * 37 + k * 3);
}

QString SaFolderFixture::config(const QString &name) const {
    return audio() + QStringLiteral("/CONFIG/") + name;
}

QString SaFolderFixture::pak(const QString &name) const {
    return audio() + QStringLiteral("/SFX/") + name;
}

QString SaFolderFixture::write(const QStringList &paks, const std::vector<TestSaBank> &banks,
                               const std::vector<uint32_t> &slotSizes, bool sparse) {
    writeWhole(config(QStringLiteral("PakFiles.dat")), saPakNamesFile(paks));
    writeWhole(config(QStringLiteral("BankSlot.dat")), saSlotFile(slotSizes));
    QDir().mkpath(pak({}));
    // The paks stay open together because consecutive banks may lie in different ones. bank.pak
    // indexes this list, so it must be below the number of names.
    std::vector<std::unique_ptr<QFile>> pakFiles;
    for (const QString &name : paks) {
        pakFiles.push_back(std::make_unique<QFile>(pak(name)));
        if (!pakFiles.back()->open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write fixture %s", qPrintable(name));
    }
    QByteArray lookup;
    for (std::size_t number = 0; number < banks.size(); ++number) {
        const TestSaBank &bank = banks[number];
        QFile &file = *pakFiles[bank.pak];
        const qint64 offset = file.size();
        lookup += saLookupRecord(bank.pak, uint32_t(offset), dataSizeOf(bank));
        // The seek matters after a sparse bank, as resize lengthens the file but leaves the
        // position just behind the header.
        if (!file.seek(offset) || file.write(saBankHeader(bank.sounds)) != 4804)
            qFatal("cannot write fixture %s", qPrintable(file.fileName()));
        if (sparse) {
            file.resize(offset + 4804 + dataSizeOf(bank));
            continue;
        }
        for (std::size_t i = 0; i < bank.sounds.size(); ++i) {
            QByteArray samples;
            for (int64_t k = 0; k < bank.sounds[i].size / 2; ++k)
                put<int16_t>(samples, saSampleValue(int(number), int(i), k));
            // An odd size, such as 5, holds two samples and this one filler byte, so the pak keeps
            // to the size in the lookup.
            if (bank.sounds[i].size % 2 != 0)
                samples.append('\x5A');
            if (file.write(samples) != samples.size())
                qFatal("cannot write fixture %s", qPrintable(file.fileName()));
        }
    }
    writeWhole(config(QStringLiteral("BankLkup.dat")), lookup);
    return audio();
}

void SaFolderFixture::nameSlotBank(int slot, int bank) const {
    QByteArray field;
    put<int16_t>(field, int16_t(bank));
    // Two count bytes and the earlier slots come first, so slot 1 has its bank number at 2 + 4820
    // + 16 = 4838.
    patch(config(QStringLiteral("BankSlot.dat")), 2 + slot * 4820 + 16, field);
}

void SaFolderFixture::patch(const QString &path, qint64 at, const QByteArray &bytes) const {
    QFile file(path);
    // ReadWrite keeps the bytes around the patch, where WriteOnly alone would empty the file.
    if (!file.open(QIODevice::ReadWrite) || !file.seek(at) || file.write(bytes) != bytes.size())
        qFatal("cannot patch fixture %s", qPrintable(path));
}

} // namespace sondrel
