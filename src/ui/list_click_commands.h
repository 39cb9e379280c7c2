#pragma once

#include "ui/menu_tree.h"

class QPoint;

namespace sondrel {

class SoundListView;

// What a double click or Enter on the list runs (the Double Click option), and the list's pop-up
// menu, whose default item is that command.
class ListClickCommands {
public:
    ListClickCommands(const Commands &actions, const SoundListView &list);

    void doubleClick() const;
    void popup(const QPoint &globalPosition) const;

private:
    const Commands &actions;
    const SoundListView &list;
};

} // namespace sondrel
