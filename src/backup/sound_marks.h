#pragma once

#include "backup/backup_comparison.h"

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <string>
#include <vector>

namespace sondrel {

// What the bank's sounds differ from the backup in, by index.
class SoundMarks {
public:
    // A comparison of every sound.
    void replace(std::vector<SoundDifference> found);
    // A comparison of these sounds only (in increasing order); the others keep their marks.
    void update(const std::vector<int> &compared, const std::vector<SoundDifference> &found);
    void clear() { replace({}); }

    // Nothing when the sound is as the backup has it.
    const SoundDifference *find(int index) const;
    bool isMarked(int index) const { return find(index) != nullptr; }
    const std::vector<SoundDifference> &all() const { return differences; }

private:
    std::vector<SoundDifference> differences; // in index order
    std::vector<int> positionOf;              // by index, -1 for none
};

// The rows (sound indexes) with the marked ones first, or last; each group keeps its order.
std::vector<int> rowsMarkedFirst(const SoundMarks &marks, std::vector<int> rows, bool first);

// A sound's mark: new when the backup lacks it, else changed.
QString markText(const SoundDifference &difference);
// The tooltip of a sound's mark: what differs.
QString markToolTip(const SoundDifference &difference);
// The tooltip of the marks' column header.
QString markColumnToolTip();

// Names the files a comparison read, as they were: each file's identity, size and last change,
// so a comparison of the same files, unchanged, need not run again.
struct ComparedFiles {
    std::vector<std::string> stamps;

    bool operator==(const ComparedFiles &) const = default;
};
ComparedFiles comparedFilesOf(const SoundBank &bank, const QString &backupBase);
// One file's identity, size and last changes; empty when it cannot be examined.
std::string fileStamp(const QString &path);

// The last few banks' marks by their files.
class ComparisonCache {
public:
    // Nothing when the files were not compared as they are.
    const std::vector<SoundDifference> *find(const ComparedFiles &files) const;
    void store(const ComparedFiles &files, std::vector<SoundDifference> differences);

private:
    struct Entry {
        ComparedFiles files;
        std::vector<SoundDifference> differences;
    };
    static constexpr std::size_t Kept = 8;
    std::vector<Entry> entries; // the newest last
};

} // namespace sondrel
