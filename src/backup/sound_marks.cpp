/*
 * Keeps which sounds of a bank differ from the backup, words those marks for display, and
 * remembers recent comparisons. SoundMarks holds the differences in a list plus a table from sound
 * index to list position; every change goes through replace, which rebuilds the table so the two
 * agree. ComparisonCache holds difference lists under the stamps that fileStamp makes, so a
 * changed file no longer matches its old entry.
 */
#include "backup/sound_marks.h"

#include "common/filesystem_path.h"
#include "common/paths.h"
#include "platform/file_identity.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sondrel {

// Differences for sounds 2 and 5 give positionOf the values -1, -1, 0, -1, -1, 1. The table ends
// at the highest marked index, so find treats anything beyond it as unmarked.
void SoundMarks::replace(std::vector<SoundDifference> found) {
    differences = std::move(found);
    positionOf.clear();
    for (std::size_t i = 0; i < differences.size(); ++i) {
        const int index = differences[i].index;
        if (index >= int(positionOf.size()))
            positionOf.resize(index + 1, -1);
        positionOf[index] = int(i);
    }
}

void SoundMarks::update(const std::vector<int> &compared,
                        const std::vector<SoundDifference> &found) {
    std::vector<SoundDifference> merged;
    merged.reserve(differences.size() + found.size());
    // Both lists are in index order: keep the old marks of sounds not compared again.
    auto next = found.begin();
    for (const SoundDifference &old : differences) {
        while (next != found.end() && next->index < old.index)
            merged.push_back(*next++);
        // A sound compared again loses its old mark and has one afterwards only if found holds it.
        // With old marks 1, 4, 7, compared 4, 5 and found 5, the result is 1, 5, 7. The binary
        // search needs compared sorted.
        if (!std::binary_search(compared.begin(), compared.end(), old.index))
            merged.push_back(old);
    }
    merged.insert(merged.end(), next, found.end());
    std::sort(merged.begin(), merged.end(),
              [](const SoundDifference &a, const SoundDifference &b) { return a.index < b.index; });
    replace(std::move(merged));
}

// The pointer leads into differences, so the next replace, update or clear invalidates it.
const SoundDifference *SoundMarks::find(int index) const {
    if (index < 0 || index >= int(positionOf.size()) || positionOf[index] < 0)
        return nullptr;
    return &differences[positionOf[index]];
}

std::vector<int> rowsMarkedFirst(const SoundMarks &marks, std::vector<int> rows, bool first) {
    // With first false the test picks the unmarked rows, which moves the marked ones to the end.
    std::stable_partition(rows.begin(), rows.end(),
                          [&](int index) { return marks.isMarked(index) == first; });
    return rows;
}

QString markText(const SoundDifference &difference) {
    return difference.missingFromBackup ? u"+"_s : u"\u25CF"_s;
}

QString markColumnToolTip() {
    return u"Differs from the backup"_s;
}

QString markToolTip(const SoundDifference &difference) {
    if (difference.missingFromBackup)
        return u"Not in the backup"_s;
    return u"Differs from the backup: "_s + differenceText(difference);
}

std::string fileStamp(const QString &path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    // The metadata change time also tells apart a file whose modification time was set back after
    // an edit.
    return platform::fileIdentity(toFilesystemPath(path)) + '/' + std::to_string(info.size()) +
           '/' + std::to_string(info.lastModified().toMSecsSinceEpoch()) + '/' +
           std::to_string(info.metadataChangeTime().toMSecsSinceEpoch());
}

ComparedFiles comparedFilesOf(const SoundBank &bank, const QString &backupBase) {
    return {{fileStamp(bank.sdtPath), fileStamp(bank.rawPath),
             fileStamp(findFileAnyCase(backupBase + u".sdt"_s)),
             fileStamp(findFileAnyCase(backupBase + u".raw"_s))}};
}

const std::vector<SoundDifference> *ComparisonCache::find(const ComparedFiles &files) const {
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const Entry &e) { return e.files == files; });
    return entry == entries.end() ? nullptr : &entry->differences;
}

void ComparisonCache::store(const ComparedFiles &files, std::vector<SoundDifference> found) {
    // A file that cannot be examined names nothing.
    if (files.stamps.empty() || std::any_of(files.stamps.begin(), files.stamps.end(),
                                            [](const std::string &stamp) { return stamp.empty(); }))
        return;
    // Dropping the entry for the same files first keeps keys unique, and keeps a full cache from
    // losing another entry when one is only being renewed.
    std::erase_if(entries, [&](const Entry &e) { return e.files == files; });
    // The entry stored longest ago goes, however recently it was found, because find does not
    // reorder the list.
    if (entries.size() == Kept)
        entries.erase(entries.begin());
    entries.push_back({files, std::move(found)});
}

} // namespace sondrel
