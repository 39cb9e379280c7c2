#pragma once

#include "bank/sound_bank.h"

#include <QByteArray>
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

// Variation and the loop points are hidden for games whose records lack them. Inline: a listing
// asks it for every cell.
constexpr bool isColumnShown(GameKind kind, Column column) {
    switch (column) {
    case Column::Variation:
        return kind == GameKind::Gta2;
    case Column::LoopStart:
    case Column::LoopEnd:
        return kind == GameKind::Gta2 || kind == GameKind::Gta3;
    default:
        return true;
    }
}

// The user's locale, with digit grouping even where the locale would leave it out.
QLocale displayLocale();

// Whole numbers grouped by thousands in a locale, as the list shows them ("#,0").
class NumberFormat {
public:
    explicit NumberFormat(const QLocale &locale = displayLocale());
    QString grouped(qint64 value, QStringView suffix = {}) const;
    // The most code units a grouped number of any value takes.
    qsizetype numberRoom() const { return longestNumber; }
    // The number written at out, which has room for numberRoom(); returns the end. A listing of
    // every row builds no string per number.
    char16_t *writeGrouped(char16_t *out, qint64 value) const;
    // The same as UTF-8, in room for three bytes a unit.
    char *writeGrouped(char *out, qint64 value) const;
    // A number with places decimals in the locale ("-1.50").
    QString decimal(double value, int places, QStringView suffix = {}) const;

private:
    template <typename Char> Char *writeGroupedAs(Char *out, qint64 value) const;

    QLocale locale;
    char16_t separator;
    QByteArray separatorUtf8;
    qsizetype longestNumber;
};

// A cell of the sound's row; empty for a hidden column. The bank's fields decode (it was read).
QString cellText(const SoundBank &bank, int index, Column column, const NumberFormat &format);
// The most code units a cell other than Description takes.
qsizetype cellRoom(const NumberFormat &format);
// The same written at out, which has room for cellRoom() or the description; returns the end. A
// listing of every row writes its rows in place, with no string per cell.
char16_t *writeCellText(char16_t *out, const SoundBank &bank, int index, Column column,
                        const NumberFormat &format);
// The most bytes the sound's row takes as UTF-8 with its tabs and line end.
qsizetype rowRoom(const SoundBank &bank, int index, const NumberFormat &format);
// Its cells written at out as UTF-8, which has rowRoom(), TAB-separated and ending the line;
// returns the end. A listing prints them as they are, with no text of its own to convert.
char *writeRowText(char *out, const SoundBank &bank, int index, const NumberFormat &format);
QStringList RowTexts(const SoundBank &bank, int index, const NumberFormat &format);

} // namespace sondrel
