#pragma once

#include "bank/san_andreas/sa_folder.h"

#include <QSplitter>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QStandardItemModel;
class QTreeView;

namespace sondrel {

class DragDropListView;
class SaSoundListModel;
class SoundMarks;
class WaveformView;

// An open San Andreas audio folder: its paks with their banks on the left, the chosen bank's
// sounds on the right. Double-click or Enter on a sound asks for it to be played.
class SaFolderView : public QSplitter {
    Q_OBJECT

public:
    explicit SaFolderView(QWidget *parent = nullptr);
    ~SaFolderView() override;
    SaFolderView(const SaFolderView &) = delete;
    SaFolderView &operator=(const SaFolderView &) = delete;

    // Shows the folder, its first bank chosen.
    void showFolder(SaFolder folder);
    void clear();
    bool isOpen() const { return shown.has_value(); }
    const SaFolder &folder() const { return *shown; }
    // The folder for a change; bankChanged shows what it changed in the bank.
    SaFolder &folderToChange() { return *shown; }
    void bankChanged(int bank);

    // The bank chosen on the left, -1 when a pak or nothing is; the pak chosen or holding it.
    int currentBank() const;
    int currentPak() const;
    // The sound of the current row of the right, -1 for none; the number of sounds selected.
    int currentSound() const;
    // The sound a row of the right shows.
    int soundAtRow(int row) const;
    int selectedCount() const;
    // The selected sounds in list order.
    std::vector<int> selectedSounds() const;
    void invertSelection();
    // Chooses the bank on the left and the sound (-1 for none) on the right.
    void choose(int bank, int sound = -1);
    // Selects these sounds of the chosen bank, and only them.
    void selectSounds(const std::vector<int> &indexes);

    // Where the marks of a bank's sounds that differ from the backup come from: none for a bank
    // without them.
    void setMarks(std::function<const SoundMarks *(int bank)> marksOf);
    // Shows the column of marks and a bank's mark, or hides them; shows the marks as they are now.
    void showMarks(bool shown);
    void marksChanged();

    QTreeView *bankTree() const { return banks; }
    // Sounds are dragged out of it, and a file dropped onto one, by the window.
    DragDropListView *soundList() const { return sounds; }
    // The filter above the sounds: a number, rate or size keeps the sounds that have it.
    QLineEdit *filterField() const { return filterEdit; }
    // Under the sounds: the one selected sound's samples from its pak, with its loop start.
    WaveformView *waveformView() const { return waveform; }

signals:
    void playRequested();
    // A click on a sound, for Auto Play.
    void soundClicked();
    // The bank or the sounds chosen changed.
    void choiceChanged();
    // bankChanged showed a change of the bank's sounds.
    void bankRewritten(int bank);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bankChosen();
    void showWaveform();
    // Runs remake, which makes the rows again, keeping the sounds chosen.
    void keepingTheChoice(const std::function<void()> &remake);
    const SoundMarks *marksOf(int bank) const;

    std::optional<SaFolder> shown;
    QStandardItemModel *tree = nullptr;
    QTreeView *banks = nullptr;
    SaSoundListModel *model = nullptr;
    DragDropListView *sounds = nullptr;
    QLineEdit *filterEdit = nullptr;
    WaveformView *waveform = nullptr;
    std::function<const SoundMarks *(int bank)> marksSource;
};

} // namespace sondrel
