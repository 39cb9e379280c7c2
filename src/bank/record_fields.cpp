#include "bank/record_fields.h"

#include "common/read_only.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace sondrel {

int32_t BytesToLong(QByteArrayView bytes) {
    bool allFF = true;
    uint64_t sum = 0;
    for (qsizetype i = bytes.size() - 1; i >= 0; --i) {
        const auto byte = static_cast<uint8_t>(bytes[i]);
        allFF = allFF && byte == 0xFF;
        sum = (sum << 8) | byte;
    }
    if (allFF)
        return -1;
    if (sum > INT32_MAX)
        throw std::overflow_error("field value out of range");
    return static_cast<int32_t>(sum);
}

QByteArray LongToBytes(int32_t value, int16_t width) {
    if (value < -1 || width < 0)
        throw std::invalid_argument("value cannot be encoded");
    if (value == -1)
        return QByteArray(width, char(0xFF));
    QByteArray bytes(width, 0);
    auto rest = static_cast<uint32_t>(value);
    for (int16_t i = 0; i < width; ++i) {
        bytes[i] = static_cast<char>(rest & 0xFF);
        rest >>= 8;
    }
    return bytes;
}

QString FolderOf(const QString &path) {
#ifdef Q_OS_WIN
    const qsizetype last = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
#else
    const qsizetype last = path.lastIndexOf(u'/');
#endif
    return last < 0 ? QString() : path.left(last + 1);
}

void DeleteIfExists(const QString &path) {
    const QFileInfo info(path);
    if (info.isFile() && !info.isHidden() && !IsReadOnly(path))
        QFile::remove(path);
}

} // namespace sondrel
