#include "bank/record_fields.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace sondrel {

namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (int v : values)
        result.append(static_cast<char>(v));
    return result;
}

TEST(BytesToLong, DecodesLittleEndianAndAllFFAsMinusOne) {
    const struct {
        QByteArray input;
        int32_t expected;
    } cases[] = {
        {bytes({0x44, 0xAC, 0x00, 0x00}), 44100},
        {bytes({0x00, 0x00, 0x01, 0x00}), 65536},
        {bytes({0xFF, 0xFF, 0xFF, 0xFF}), -1},
        {bytes({0xFF, 0xFF}), -1},
        {bytes({0xFF}), -1},
        {QByteArray(), -1},
        {bytes({0xFF, 0xFF, 0xFF, 0x7F}), 2147483647},
        {bytes({0xFE, 0x00}), 254},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BytesToLong(c.input), c.expected) << c.input.toHex().constData();
}

TEST(BytesToLong, RefusesValuesAboveTheSignedRange) {
    EXPECT_THROW(BytesToLong(bytes({0xFE, 0xFF, 0xFF, 0xFF})), std::overflow_error);
    EXPECT_THROW(BytesToLong(bytes({0x00, 0x00, 0x00, 0x80})), std::overflow_error);
}

TEST(LongToBytes, EncodesTheLowBytesOfTheWidth) {
    EXPECT_EQ(LongToBytes(44100, 4), bytes({0x44, 0xAC, 0x00, 0x00}));
    EXPECT_EQ(LongToBytes(-1, 2), bytes({0xFF, 0xFF}));
    EXPECT_EQ(LongToBytes(1, 2), bytes({0x01, 0x00}));
    EXPECT_EQ(LongToBytes(0, 4), bytes({0, 0, 0, 0}));
    EXPECT_EQ(LongToBytes(70000, 2), bytes({0x70, 0x11}));
    EXPECT_THROW(LongToBytes(-2, 4), std::invalid_argument);
}

TEST(LongToBytes, IsTheInverseOfBytesToLong) {
    for (int16_t width = 1; width <= 4; ++width) {
        const int64_t top = std::min<int64_t>((int64_t(1) << (8 * width)) - 2, INT32_MAX);
        // Every value for the narrow widths; a spread of values for the wide ones.
        const int64_t step = width <= 2 ? 1 : top / 100003;
        for (int64_t v = 0; v <= top; v += step)
            ASSERT_EQ(BytesToLong(LongToBytes(int32_t(v), width)), v) << width;
        EXPECT_EQ(BytesToLong(LongToBytes(int32_t(top), width)), top);
        EXPECT_EQ(BytesToLong(LongToBytes(-1, width)), -1);
    }
}

TEST(FolderOf, KeepsTheLastSeparator) {
    EXPECT_EQ(FolderOf(QStringLiteral("/games/gta2/data/audio/bil.sdt")),
              QStringLiteral("/games/gta2/data/audio/"));
    EXPECT_EQ(FolderOf(QStringLiteral("bil.sdt")), QString());
    EXPECT_EQ(FolderOf(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(FolderOf(QStringLiteral("/games/audio/")), QStringLiteral("/games/audio/"));
}

TEST(DeleteIfExists, RemovesPlainFilesAndNeverFails) {
    QTemporaryDir dir;
    const QString present = dir.filePath(QStringLiteral("present.tmp"));
    const QString readOnly = dir.filePath(QStringLiteral("readonly.tmp"));
    for (const QString &path : {present, readOnly}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);

    DeleteIfExists(present);
    DeleteIfExists(readOnly);
    DeleteIfExists(dir.filePath(QStringLiteral("missing.tmp")));
    DeleteIfExists(dir.path());
    DeleteIfExists(QString());

    EXPECT_FALSE(QFile::exists(present));
    EXPECT_TRUE(QFile::exists(readOnly));
    EXPECT_TRUE(QFile::exists(dir.path()));
}

} // namespace

} // namespace sondrel
