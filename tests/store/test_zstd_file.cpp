// The history's compressed files: writers share the process's compression context one at a
// time, so two alive at once still make two whole files.
#include "store/detail/zstd_file.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

QByteArray decompressed(const QString &path) {
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    EXPECT_TRUE(decompressFile(path, out).ok());
    return out.data();
}

TEST(ZstdFile, WritersAliveAtOnceEachWriteTheirOwnBytes) {
    QTemporaryDir dir;
    const QByteArray first(300000, 'a');
    QByteArray second(200000, Qt::Uninitialized);
    for (qsizetype i = 0; i < second.size(); ++i)
        second[i] = char(i * 7 % 251);
    {
        ZstdFileWriter one(dir.filePath(u"one.zst"_s));
        auto two = std::make_unique<ZstdFileWriter>(dir.filePath(u"two.zst"_s));
        for (qsizetype at = 0; at < 200000; at += 50000) {
            ASSERT_TRUE(one.add(first.constData() + at, 50000).ok());
            ASSERT_TRUE(two->add(second.constData() + at, 50000).ok());
        }
        ASSERT_TRUE(two->finish().ok());
        two.reset();
        ASSERT_TRUE(one.add(first.constData() + 200000, 100000).ok());
        ASSERT_TRUE(one.finish().ok());
    }
    EXPECT_EQ(decompressed(dir.filePath(u"one.zst"_s)), first);
    EXPECT_EQ(decompressed(dir.filePath(u"two.zst"_s)), second);
    // The context lent back serves the next writer.
    ZstdFileWriter three(dir.filePath(u"three.zst"_s));
    ASSERT_TRUE(three.add(second.constData(), second.size()).ok());
    ASSERT_TRUE(three.finish().ok());
    EXPECT_EQ(decompressed(dir.filePath(u"three.zst"_s)), second);
}

} // namespace

} // namespace sondrel
