/*
 * Shows an open folder as a tree of paks and banks beside a filtered list of the chosen bank's
 * sounds and a waveform. The folder is held in shown, and the list model is handed a pointer into
 * its banks, so the model has to let go before shown is replaced. A new current bank runs
 * bankChosen, which fills the list; that and a change of the sounds' selection end in
 * choiceChanged, which the waveform follows. Work that makes the same bank's rows again goes
 * through keepingTheChoice, so that the selection outlives it.
 */
#include "ui/sa_folder_view.h"

#include "backup/sound_marks.h"
#include "bank/san_andreas/sa_texts.h"
#include "bank/sound_filter.h"
#include "ui/drag_drop_list_view.h"
#include "ui/sa_sound_list_model.h"
#include "ui/waveform_view.h"

#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Set on the items in column 0 of the tree. A pak's row has a BankRole of -1, which is how
// currentBank tells it from a bank's row.
constexpr int PakRole = Qt::UserRole + 1;
constexpr int BankRole = Qt::UserRole + 2;
// The banks list's column that marks a bank holding sounds that differ from the backup.
constexpr int BankMarkColumn = 1;

// The dot's width in the view's own font plus 12 pixels of room: a dot 9 pixels wide gives a
// column of 21.
int markWidth(const QWidget &view) {
    return view.fontMetrics().horizontalAdvance(u"\u25CF"_s) + 12;
}

} // namespace

SaFolderView::SaFolderView(QWidget *parent)
    : QSplitter(Qt::Horizontal, parent), tree(new QStandardItemModel(this)),
      banks(new QTreeView(this)), model(new SaSoundListModel(this)),
      sounds(new DragDropListView(this)) {
    setObjectName(u"splSanAndreas"_s);
    banks->setObjectName(u"tvwBanks"_s);
    banks->setModel(tree);
    banks->setHeaderHidden(true);
    banks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    banks->setUniformRowHeights(true);
    // The last column is the marks', which has a fixed width; showFolder lets column 0 stretch
    // instead.
    banks->header()->setStretchLastSection(false);

    sounds->setObjectName(u"lvwSaSounds"_s);
    sounds->setModel(model);
    sounds->setRootIsDecorated(false);
    sounds->setItemsExpandable(false);
    sounds->setUniformRowHeights(true);
    sounds->setAllColumnsShowFocus(true);
    sounds->setSelectionMode(QAbstractItemView::ExtendedSelection);
    sounds->setSelectionBehavior(QAbstractItemView::SelectRows);
    sounds->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click on a header sorts the rows once by it, as the other games' lists do.
    sounds->setSortingEnabled(true);
    // Has to follow setSortingEnabled, which turns the arrow on.
    sounds->header()->setSortIndicatorShown(false);
    sounds->header()->setSectionsMovable(true);
    // The marks come first, as in the other games' list, hidden until there is a backup.
    sounds->header()->moveSection(sounds->header()->visualIndex(SaMarkColumn), 0);
    // The mode, the width and the hiding go by the logical column, so they hold after the move;
    // moveSection alone takes visual positions.
    sounds->header()->setSectionResizeMode(SaMarkColumn, QHeaderView::Fixed);
    sounds->setColumnWidth(SaMarkColumn, markWidth(*sounds));
    sounds->setColumnHidden(SaMarkColumn, true);
    sounds->installEventFilter(this);

    filterEdit = new QLineEdit(this);
    filterEdit->setObjectName(u"txtSaFilter"_s);
    filterEdit->setPlaceholderText(u"Filter: a number, rate or size"_s);
    filterEdit->setClearButtonEnabled(true);
    filterEdit->installEventFilter(this);
    connect(filterEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        model->setFilter(SoundFilter(text, displayLocale()));
        emit choiceChanged();
    });
    auto *right = new QWidget(this);
    auto *layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *soundsAndWaveform = new QSplitter(Qt::Vertical, right);
    soundsAndWaveform->setObjectName(u"splSaWaveform"_s);
    soundsAndWaveform->setChildrenCollapsible(false);
    waveform = new WaveformView(soundsAndWaveform);
    waveform->setObjectName(u"wavSaSound"_s);
    soundsAndWaveform->addWidget(sounds);
    soundsAndWaveform->addWidget(waveform);
    soundsAndWaveform->setStretchFactor(0, 1);
    soundsAndWaveform->setStretchFactor(1, 0);
    layout->addWidget(filterEdit);
    layout->addWidget(soundsAndWaveform);

    addWidget(banks);
    addWidget(right);
    setStretchFactor(1, 1);
    setSizes({220, 520});

    // Connected after setModel, since setting a model gives a view a new selection model and would
    // leave these connections on the old one.
    connect(banks->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &SaFolderView::bankChosen);
    connect(this, &SaFolderView::choiceChanged, this, &SaFolderView::showWaveform);
    connect(sounds, &QAbstractItemView::doubleClicked, this, &SaFolderView::playRequested);
    connect(sounds, &QAbstractItemView::clicked, this, &SaFolderView::soundClicked);
    connect(sounds->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SaFolderView::choiceChanged);
    // The current row can move without a change of the selection, as with Ctrl and an arrow key,
    // so both signals are needed. One click may therefore tell the choice twice.
    connect(sounds->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &SaFolderView::choiceChanged);
}

// The child widgets and models are deleted by the base classes, after this class's own members are
// gone, so the model would otherwise outlast the folder it points into.
SaFolderView::~SaFolderView() {
    // The views let go of the rows before the folder goes.
    model->showBank(nullptr);
}

// Takes over the folder, builds a row for each pak with its banks beneath, and ends by choosing
// the first bank of the first pak that has one. With paks of 0 and 3 banks, that is the second
// pak's first bank.
void SaFolderView::showFolder(SaFolder folder) {
    clear();
    shown = std::move(folder);
    for (int pak = 0; pak < int(shown->paks.size()); ++pak) {
        const std::vector<int> numbers = shown->banksOf(pak);
        auto *pakItem =
            new QStandardItem(shown->paks[pak].name + u" ("_s + QString::number(numbers.size()) +
                              (numbers.size() == 1 ? u" bank)"_s : u" banks)"_s));
        pakItem->setData(pak, PakRole);
        pakItem->setData(-1, BankRole);
        for (int number : numbers) {
            auto *bankItem = new QStandardItem(saBankLabel(shown->banks[number]));
            bankItem->setData(pak, PakRole);
            bankItem->setData(number, BankRole);
            auto *markItem = new QStandardItem;
            markItem->setTextAlignment(Qt::AlignCenter);
            // The mark's item carries no roles, so readers of PakRole and BankRole go to column 0
            // first.
            pakItem->appendRow({bankItem, markItem});
        }
        auto *pakMark = new QStandardItem;
        pakMark->setTextAlignment(Qt::AlignCenter);
        tree->appendRow({pakItem, pakMark});
    }
    // Set for each folder and after the rows are added: clearing the tree removed its columns, and
    // a header can't take a mode for a column it lacks.
    banks->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    banks->header()->setSectionResizeMode(BankMarkColumn, QHeaderView::Fixed);
    banks->setColumnWidth(BankMarkColumn, markWidth(*banks));
    marksChanged();
    for (int pak = 0; pak < tree->rowCount(); ++pak) {
        if (tree->item(pak)->rowCount() > 0) {
            choose(tree->item(pak)->child(0)->data(BankRole).toInt());
            break;
        }
    }
}

// The list lets go first, then the tree, then the folder itself. The signal comes last, when
// currentBank gives -1 and listeners find an empty view.
void SaFolderView::clear() {
    model->showBank(nullptr);
    tree->clear();
    shown.reset();
    emit choiceChanged();
}

// Gives -1 for a pak's row as well as for no row; currentPak tells the two apart.
int SaFolderView::currentBank() const {
    // A click on a bank's mark makes the mark current: the bank's row is what counts.
    const QModelIndex current = banks->currentIndex().siblingAtColumn(0);
    return current.isValid() ? current.data(BankRole).toInt() : -1;
}

int SaFolderView::currentPak() const {
    const QModelIndex current = banks->currentIndex().siblingAtColumn(0);
    return current.isValid() ? current.data(PakRole).toInt() : -1;
}

// An index into the bank's sounds, not a row: sorted or filtered, row 0 may hold sound 17.
int SaFolderView::currentSound() const {
    const QModelIndex current = sounds->currentIndex();
    return model->bank() && current.isValid() ? model->soundIndexAt(current.row()) : -1;
}

int SaFolderView::soundAtRow(int row) const {
    return model->soundIndexAt(row);
}

int SaFolderView::selectedCount() const {
    return int(sounds->selectionModel()->selectedRows().size());
}

// The indexes come in the order of the rows, not of the bank. If the rows show sounds 7, 2 and 5
// and the outer two are selected, the result is 7, 5.
std::vector<int> SaFolderView::selectedSounds() const {
    std::vector<int> selected;
    for (int row = 0; row < model->rowCount(); ++row)
        if (sounds->selectionModel()->isRowSelected(row))
            selected.push_back(model->soundIndexAt(row));
    return selected;
}

void SaFolderView::invertSelection() {
    if (model->rowCount() == 0)
        return;
    // The range reaches through the mark column because selectedRows counts a row only when all
    // its columns are selected.
    const QItemSelection all(model->index(0, 0), model->index(model->rowCount() - 1, SaMarkColumn));
    sounds->selectionModel()->select(all, QItemSelectionModel::Toggle);
}

// A bank out of range is ignored, and the default sound leaves the list as the bank's choice made
// it. A sound the filter hides matches no row, so the selection stays as it was.
void SaFolderView::choose(int bank, int sound) {
    if (!shown || bank < 0 || bank >= int(shown->banks.size()))
        return;
    const int pak = shown->banks[bank].place.pak;
    QStandardItem *pakItem = tree->item(pak);
    for (int row = 0; row < pakItem->rowCount(); ++row) {
        if (pakItem->child(row)->data(BankRole).toInt() != bank)
            continue;
        banks->expand(pakItem->index());
        // When the bank is not yet current, this runs bankChosen before returning. The search for
        // the sound has to come after it, or it would walk the former bank's rows.
        banks->setCurrentIndex(pakItem->child(row)->index());
        break;
    }
    for (int row = 0; sound >= 0 && row < model->rowCount(); ++row) {
        if (model->soundIndexAt(row) != sound)
            continue;
        sounds->setCurrentIndex(model->index(row, 0));
        sounds->selectionModel()->select(model->index(row, 0), QItemSelectionModel::ClearAndSelect |
                                                                   QItemSelectionModel::Rows);
        sounds->scrollTo(model->index(row, 0));
    }
}

void SaFolderView::selectSounds(const std::vector<int> &indexes) {
    // Sorted as binary_search needs, so callers may pass any order or duplicates. Sounds without a
    // row are skipped, and an empty list clears the selection; the current row is not moved.
    std::vector<int> wanted = indexes;
    std::sort(wanted.begin(), wanted.end());
    QItemSelection rows;
    for (int row = 0; row < model->rowCount(); ++row)
        if (std::binary_search(wanted.begin(), wanted.end(), model->soundIndexAt(row)))
            rows.select(model->index(row, 0), model->index(row, SaMarkColumn));
    sounds->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
}

// Stores the source without redrawing; marksChanged or showMarks brings the dots up to date.
void SaFolderView::setMarks(std::function<const SoundMarks *(int bank)> marksOf) {
    marksSource = std::move(marksOf);
}

const SoundMarks *SaFolderView::marksOf(int bank) const {
    return marksSource && bank >= 0 ? marksSource(bank) : nullptr;
}

// The parameter hides the member of the same name: here shown is a flag, not the folder.
void SaFolderView::showMarks(bool shown) {
    sounds->setColumnHidden(SaMarkColumn, !shown);
    banks->setColumnHidden(BankMarkColumn, !shown);
    marksChanged();
}

void SaFolderView::marksChanged() {
    // A filter of the changed sounds takes its rows from the marks.
    if (model->filtersChanged())
        keepingTheChoice([this] { model->setMarks(marksOf(currentBank())); });
    else
        model->setMarks(marksOf(currentBank()));
    const auto showMark = [](QStandardItem *mark, bool marked, const QString &tip) {
        mark->setText(marked ? u"\u25CF"_s : QString());
        mark->setToolTip(marked ? tip : QString());
    };
    for (int pak = 0; pak < tree->rowCount(); ++pak) {
        QStandardItem *pakItem = tree->item(pak);
        bool pakMarked = false;
        for (int row = 0; row < pakItem->rowCount(); ++row) {
            const SoundMarks *marks = marksOf(pakItem->child(row)->data(BankRole).toInt());
            // No marks and an empty set count alike as unchanged. One marked bank is enough to
            // mark its pak.
            const bool marked = marks && !marks->all().empty();
            pakMarked = pakMarked || marked;
            showMark(pakItem->child(row, BankMarkColumn), marked,
                     u"Holds sounds that differ from the backup"_s);
        }
        // A pak folded away still shows that it holds such banks.
        showMark(tree->item(pak, BankMarkColumn), pakMarked,
                 u"Holds banks whose sounds differ from the backup"_s);
    }
}

// Needs an open folder and a valid bank index, as neither is checked. The signal goes out before
// the label and rows are renewed, so its listeners act before the waveform is asked to draw again.
void SaFolderView::bankChanged(int bank) {
    emit bankRewritten(bank);
    const QModelIndexList items =
        tree->match(tree->index(shown->banks[bank].place.pak, 0), BankRole, bank, 1,
                    Qt::MatchExactly | Qt::MatchRecursive);
    for (const QModelIndex &item : items)
        tree->itemFromIndex(item)->setText(saBankLabel(shown->banks[bank]));
    if (currentBank() != bank)
        return;
    // Called directly because the tree's current row has not changed, so no currentChanged would
    // come.
    keepingTheChoice([this] { bankChosen(); });
}

void SaFolderView::keepingTheChoice(const std::function<void()> &remake) {
    // The rows are made again; the sounds selected stay selected, the current one current, and
    // the choice is told once, as it ends: the waveform keeps its picture of the same bytes.
    const int bank = currentBank();
    // Kept as sound indexes, since a remade list may put the same sound in another row or drop it.
    const int sound = currentSound();
    const std::vector<int> selected = selectedSounds();
    {
        // Blocks this view's signals only. Those of the tree and the list still arrive, so
        // bankChosen still runs inside choose.
        const QSignalBlocker quiet(this);
        remake();
        // This order matters: choose narrows the selection to one sound. With 3, 5 and 9 selected
        // and 5 current, it leaves 5, and selectSounds then brings back all three without moving
        // the current row.
        choose(bank, sound);
        selectSounds(selected);
    }
    emit choiceChanged();
}

void SaFolderView::bankChosen() {
    const int bank = currentBank();
    // The marks go in before the rows, because a filter of the changed sounds picks its rows by
    // them.
    model->setMarks(marksOf(bank));
    model->showBank(shown && bank >= 0 ? &shown->banks[bank] : nullptr);
    sounds->header()->setSortIndicatorShown(false);
    if (model->rowCount() > 0)
        sounds->setCurrentIndex(model->index(0, 0));
    // Sent even when the bank has no rows, where the list's own signals may not come.
    emit choiceChanged();
}

void SaFolderView::showWaveform() {
    const int number = currentBank();
    const std::vector<int> selected = number >= 0 ? selectedSounds() : std::vector<int>();
    // Nothing or several sounds have no single picture, so the waveform is given the count
    // instead.
    if (selected.size() != 1) {
        waveform->showSelection(int(selected.size()));
        return;
    }
    const SaBank &bank = shown->banks[number];
    const int index = selected.front();
    const SaSound &sound = bank.sounds[index];
    // The loop start is turned from samples into bytes: with two bytes a sample, 1000 becomes
    // 2000. The -1 for no loop is passed on as it is, since multiplied it would no longer read as
    // none.
    waveform->showSamples({shown->paks[bank.place.pak].path, index, bank.soundStart(index),
                           sound.size, SampleFormat{16, 1}, sound.sampleRate,
                           sound.loopStart == -1 ? -1 : sound.loopStart * SaSampleBytes});
}

bool SaFolderView::eventFilter(QObject *watched, QEvent *event) {
    // Esc in the field clears it, as in the other games' filter.
    if (watched == filterEdit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && !filterEdit->text().isEmpty()) {
        // Clearing sends textChanged, which resets the model's filter. With the field already
        // empty, Esc is not taken here and goes on to the base class.
        filterEdit->clear();
        return true;
    }
    if (watched == sounds && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Qt gives the keypad's Enter its own key code. Returning true keeps the key from the
        // list's own handling.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit playRequested();
            return true;
        }
    }
    return QSplitter::eventFilter(watched, event);
}

} // namespace sondrel
