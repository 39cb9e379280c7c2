// The bank reader over any index file: the first byte picks the game, the rest is the file. Every
// bank it accepts is then listed and sorted as the window would.
#include "bank/bank_reader.h"
#include "bank/row_order.h"
#include "bank/row_texts.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstddef>
#include <cstdint>
#include <numeric>

namespace sondrel {

namespace {

const std::array<QString, 4> Titles{QStringLiteral("level000.sdt"), QStringLiteral("level001.sdt"),
                                    QStringLiteral("ste.sdt"), QStringLiteral("sfx.sdt")};

// A folder holding an empty data file for each title, made once per run.
const QTemporaryDir &bankFolder() {
    static const QTemporaryDir folder;
    static const bool filled = [] {
        for (const QString &title : Titles) {
            QFile raw(folder.filePath(title.chopped(4) + QStringLiteral(".raw")));
            if (!raw.open(QIODevice::WriteOnly))
                abort();
        }
        return true;
    }();
    (void)filled;
    return folder;
}

} // namespace

} // namespace sondrel

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    using namespace sondrel;
    if (size == 0)
        return 0;
    const QString sdtPath = bankFolder().filePath(Titles[data[0] % Titles.size()]);
    QBuffer sdt;
    sdt.setData(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    const ResultOf<SoundBank> bank = readBank(sdt, sdtPath, bankFolder().path());
    if (!bank)
        return 0;
    const NumberFormat format;
    for (int i = 0; i < bank->count(); ++i)
        (void)RowTexts(*bank, i, format);
    std::vector<int> rows(bank->records.size());
    std::iota(rows.begin(), rows.end(), 0);
    for (int column = 0; column < ColumnCount; ++column)
        (void)sortedRows(*bank, rows, static_cast<Column>(column), column % 2 == 0);
    return 0;
}
