#pragma once

#include "bank/sound_bank.h"

#include <QModelIndexList>

#include <array>

class QLabel;
class QStatusBar;

namespace sondrel {

class SoundListModel;

// The status bar's three panels: the selection, the size of the selection or of the data file,
// and the data file's size against the game's limit (or the external editor's notice).
class StatusPanels {
public:
    StatusPanels(QStatusBar &bar, const SoundBank &bank, const SoundListModel &model);

    void showSelection(const QModelIndexList &selected);
    void showLimit(bool editorWatched);
    // The three texts as they are, for what is not the open bank (a San Andreas folder).
    void showTexts(const std::array<QString, 3> &texts);
    void clear();

private:
    void showTotalSize(const QModelIndexList &selected);

    const SoundBank &bank;
    const SoundListModel &model;
    std::array<QLabel *, 3> panels{};
};

} // namespace sondrel
