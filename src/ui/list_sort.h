#pragma once

namespace sondrel {

class BackupMarks;
class SoundListModel;
class SoundListView;
struct SoundBank;

// Sorting the list by a column's header: a second click on the same header turns the order round;
// the header's indicator and the selection's place in view follow.
class ListSort {
public:
    ListSort(const SoundBank &bank, SoundListModel &model, SoundListView &list,
             const BackupMarks &marks);

    // column counts from 1.
    void sortBy(int column);
    // The bank's own order, with no indicator, as a newly opened bank shows.
    void forget();

private:
    const SoundBank &bank;
    SoundListModel &model;
    SoundListView &list;
    const BackupMarks &marks;
    // The column (1 to 9) the list was last sorted by, 0 for none, and that sort's direction.
    int column = 0;
    bool ascending = true;
};

} // namespace sondrel
