#pragma once

#include "bank/sound_bank.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace sondrel {

// The sound list's columns, in their order.
enum class Column : int {
    Description,
    Size,
    SampleRate,
    Variation,
    LoopStart,
    LoopEnd,
    Bits,
    Channels,
    Index
};
constexpr int ColumnCount = 9;

QStringList columnHeaders();

// Variation and the loop points are hidden for games whose records lack them.
bool isColumnShown(GameKind kind, Column column);

// The user's locale, with digit grouping even where the locale would leave it out.
QLocale displayLocale();

// Whole numbers grouped by thousands in a locale, as the list shows them ("#,0").
class NumberFormat {
public:
    explicit NumberFormat(const QLocale &locale = displayLocale());
    QString grouped(qint64 value, QStringView suffix = {}) const;
    // The same, added to the end of text without a string of its own.
    void appendGrouped(QString &text, qint64 value, QStringView suffix = {}) const;
    // A number with places decimals in the locale ("-1.50").
    QString decimal(double value, int places, QStringView suffix = {}) const;

private:
    QLocale locale;
    QString separator;
    bool westernDigits;
};

// A cell of the sound's row; empty for a hidden column. The bank's fields decode (it was read).
QString cellText(const SoundBank &bank, int index, Column column, const NumberFormat &format);
// The same, added to the end of text: a listing of every row builds no string per cell.
void appendCellText(QString &text, const SoundBank &bank, int index, Column column,
                    const NumberFormat &format);
QStringList RowTexts(const SoundBank &bank, int index, const NumberFormat &format);

} // namespace sondrel
