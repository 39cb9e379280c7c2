/*
 * Decides which sounds stay in view for a typed filter. SoundFilter splits the text into folded
 * words once, and filteredRows then tests them against descriptions folded the same way, which
 * FoldedDescriptions caches between calls. Both sides must go through searchFolded, or accents and
 * capitals would stop a match.
 */
#include "bank/sound_filter.h"

#include "bank/sdt_record.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

const QString ChangedWord = u"changed"_s;

std::optional<qint64> numberIn(const QString &word, const QLocale &locale) {
    bool ok = false;
    // "22,050" as the list shows it, or "22050" as typed.
    qint64 value = locale.toLongLong(word, &ok);
    // Plain digits get a second chance outside the locale's rules. A word such as -5 parses but is
    // not kept as a number.
    if (!ok)
        value = word.toLongLong(&ok);
    return ok && value >= 0 ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

QString searchFolded(QStringView text) {
    // Decomposing splits é into e and a combining accent, which the loop then drops, so Café ends
    // up as cafe.
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining &&
            category != QChar::Mark_Enclosing)
            kept += c;
    }
    return kept.toCaseFolded();
}

const std::vector<QString> &FoldedDescriptions::of(const QStringList &descriptions) {
    // A different count means the lines may no longer pair up by index, so everything is folded
    // anew. With the same count only entries whose text differs are redone.
    if (source.size() != descriptions.size()) {
        source.clear();
        folded.clear();
    }
    folded.resize(descriptions.size());
    source.reserve(descriptions.size());
    for (qsizetype i = 0; i < descriptions.size(); ++i) {
        if (i < source.size() && source[i] == descriptions[i])
            continue;
        folded[i] = searchFolded(descriptions[i]);
        if (i < source.size())
            source[i] = descriptions[i];
        else
            source.append(descriptions[i]);
    }
    return folded;
}

SoundFilter::SoundFilter(const QString &text, const QLocale &locale) {
    for (const QString &word : text.simplified().split(u' ', Qt::SkipEmptyParts)) {
        Word parsed{searchFolded(word), numberIn(word, locale)};
        // A word of nothing but combining marks folds to nothing; skipping it lets such a filter
        // count as empty.
        if (parsed.folded.isEmpty())
            continue;
        parsed.changed = parsed.folded == ChangedWord;
        words.push_back(std::move(parsed));
    }
}

bool SoundFilter::usesChanged() const {
    return std::any_of(words.begin(), words.end(), [](const Word &word) { return word.changed; });
}

bool SoundFilter::matches(const SoundBank &bank, int index, QStringView foldedDescription,
                          bool changed) const {
    const SdtRecord &record = bank.records[index];
    return matchesSound(index + 1, readField(record, bank.kind, RecordField::SampleRate),
                        readField(record, bank.kind, RecordField::Length), foldedDescription,
                        changed);
}

bool SoundFilter::matchesSound(qint64 number, qint64 rate, qint64 size,
                               QStringView foldedDescription, bool changed) const {
    // Every word must pass one of its tests. With the words 22050 and door, a 22050 Hz sound
    // described as Car Door stays, while one described as Horn goes.
    for (const Word &word : words) {
        if (foldedDescription.contains(word.folded) || (word.changed && changed))
            continue;
        if (word.number && (*word.number == number || *word.number == rate || *word.number == size))
            continue;
        return false;
    }
    return true;
}

std::vector<int> filteredRows(const SoundBank &bank, const std::vector<int> &rows,
                              const SoundFilter &filter, FoldedDescriptions &folded,
                              const std::function<bool(int)> &isChanged) {
    if (filter.isEmpty())
        return rows;
    const std::vector<QString> &descriptions = folded.of(bank.descriptions);
    const bool usesChanged = filter.usesChanged();
    std::vector<int> kept;
    for (const int index : rows) {
        // A row past the descriptions is matched as if its description were empty.
        const QStringView description = std::size_t(index) < descriptions.size()
                                            ? QStringView(descriptions[index])
                                            : QStringView();
        // isChanged is called only when the filter holds the changed word.
        if (filter.matches(bank, index, description, usesChanged && isChanged(index)))
            kept.push_back(index);
    }
    return kept;
}

} // namespace sondrel
