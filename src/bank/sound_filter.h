#pragma once

#include "bank/sound_bank.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace sondrel {

// Text as a reader compares it: decomposed, without accents and other marks, case folded.
QString searchFolded(QStringView text);

// The descriptions folded for searching, kept between key presses: only those that changed since
// are folded again.
class FoldedDescriptions {
public:
    const std::vector<QString> &of(const QStringList &descriptions);

private:
    QStringList source;
    std::vector<QString> folded;
};

// The list's filter text, split into words. A sound stays visible when every word is in its
// description, equals its number, rate or size in bytes (numbers as the locale writes them), or
// is "changed" and the sound differs from the backup. No words keep every sound.
class SoundFilter {
public:
    explicit SoundFilter(const QString &text, const QLocale &locale = QLocale());

    bool isEmpty() const { return words.empty(); }
    // Whether a sound's visibility depends on the marks of what differs from the backup.
    bool usesChanged() const;
    // foldedDescription is the sound's description through searchFolded.
    bool matches(const SoundBank &bank, int index, QStringView foldedDescription,
                 bool changed) const;
    // The same for a sound known by its number (from 1), rate and size in bytes.
    bool matchesSound(qint64 number, qint64 rate, qint64 size, QStringView foldedDescription,
                      bool changed) const;

private:
    struct Word {
        QString folded;
        std::optional<qint64> number;
        bool changed = false;
    };
    std::vector<Word> words;
};

// The rows (sound indexes, in their order) the filter keeps; isChanged says whether a sound
// differs from the backup.
std::vector<int> filteredRows(const SoundBank &bank, const std::vector<int> &rows,
                              const SoundFilter &filter, FoldedDescriptions &folded,
                              const std::function<bool(int)> &isChanged);

} // namespace sondrel
