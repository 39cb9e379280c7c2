#pragma once

// The bank the engine's benchmarks change: 340 MB of 9,941 sounds in a GTA3 bank (the size of Vice
// City's sfx).
#include "bank/record_fields.h"
#include "durable_copy.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <functional>

namespace sondrel {

constexpr int BigBankSounds = 9941;
constexpr int32_t BigBankLastLength = 210 * 1024;
constexpr int64_t BigBankBytes = 340LL * 1000 * 1000;
constexpr int32_t BigBankLength = int32_t((BigBankBytes - BigBankLastLength) / (BigBankSounds - 1));

// The samples of one sound, by its index and length.
using BigBankSamples = std::function<QByteArray(int index, int32_t length)>;

// Writes NAME.sdt and NAME.raw into the folder piece by piece, so making them costs no memory;
// on the disk before anything is timed, so no change pays for writing the bank itself. Gives the
// index file's path, or nothing when it could not be written.
inline QString writeBigBank(const QString &folder, const QString &name,
                            const BigBankSamples &samples) {
    QFile sdt(QDir(folder).filePath(name + QStringLiteral(".sdt")));
    QFile raw(QDir(folder).filePath(name + QStringLiteral(".raw")));
    if (!sdt.open(QIODevice::WriteOnly) || !raw.open(QIODevice::WriteOnly))
        return {};
    for (int i = 0; i < BigBankSounds; ++i) {
        const int32_t length = i == BigBankSounds - 1 ? BigBankLastLength : BigBankLength;
        sdt.write(LongToBytes(i * BigBankLength, 4).value() + LongToBytes(length, 4).value() +
                  LongToBytes(22050, 4).value() + LongToBytes(0, 4).value() +
                  LongToBytes(-1, 4).value());
        raw.write(samples(i, length));
    }
    return flushed(sdt) && flushed(raw) ? sdt.fileName() : QString();
}

} // namespace sondrel
