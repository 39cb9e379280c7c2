/*
 * Shows history entries as rows and leaves going back and clearing to two callbacks set by the
 * caller. showHistory rebuilds the rows, each carrying its entry's id and undone flag, and selects
 * one; updateButtons then sets Go Back from the selection and the stored refusal, as it does on
 * each later selection change. A callback may call showHistory again while the dialog is open.
 */
#include "ui/history_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The order matches the header labels, and rowOf colours from TimeColumn to KeptColumn, so these
// two must stay first and last.
enum Column { TimeColumn, ChangeColumn, SoundsColumn, KeptColumn };
// Both roles are stored on TimeColumn only, so they must be read from that column.
constexpr int IdRole = Qt::UserRole;
constexpr int UndoneRole = Qt::UserRole + 1;

// The item has no owner until showHistory adds it to the tree, which then deletes it.
QTreeWidgetItem *rowOf(const HistoryEntry &entry, const QLocale &locale, const QBrush &undone) {
    auto *item = new QTreeWidgetItem;
    item->setText(TimeColumn, locale.toString(entry.time.toLocalTime(), QLocale::ShortFormat));
    item->setText(ChangeColumn, entry.undone ? entry.name + u" (undone)"_s : entry.name);
    item->setText(SoundsColumn, entry.wholeBank ? u"All"_s : QString::number(entry.sounds.size()));
    item->setText(KeptColumn, locale.toString(entry.bytesKept) + u" bytes"_s);
    item->setTextAlignment(SoundsColumn, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(KeptColumn, Qt::AlignRight | Qt::AlignVCenter);
    item->setData(TimeColumn, IdRole, entry.id);
    item->setData(TimeColumn, UndoneRole, entry.undone);
    if (entry.undone) {
        for (int column = TimeColumn; column <= KeptColumn; ++column)
            item->setForeground(column, undone);
    }
    return item;
}

} // namespace

// The traditional format divides by powers of 1024 but writes units such as GB: a limit of
// 2147483648 with no decimals reads "2 GB". A count of 1 takes the singular wording.
QString droppedText(int dropped, qint64 limit, const QLocale &locale) {
    if (dropped <= 0)
        return {};
    const QString size = locale.formattedDataSize(limit, 0, QLocale::DataSizeTraditionalFormat);
    return (dropped == 1 ? u"1 older change was"_s
                         : QString::number(dropped) + u" older changes were"_s) +
           u" dropped to keep the history under "_s + size + u'.';
}

HistoryDialog::HistoryDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(u"frmHistory"_s);
    setWindowTitle(u"History"_s);

    lvwHistory = new QTreeWidget;
    lvwHistory->setObjectName(u"lvwHistory"_s);
    lvwHistory->setRootIsDecorated(false);
    // Lets the view measure one row for all of them, which holds while each row is a single line
    // of text.
    lvwHistory->setUniformRowHeights(true);
    lvwHistory->setHeaderLabels({u"Time"_s, u"Change"_s, u"Sounds"_s, u"Kept"_s});
    lvwHistory->header()->setSectionResizeMode(ChangeColumn, QHeaderView::Stretch);
    // Otherwise Kept, the last column, would stretch too; the spare width is meant for Change.
    lvwHistory->header()->setStretchLastSection(false);
    lvwHistory->setMinimumSize(560, 260);
    connect(lvwHistory, &QTreeWidget::itemSelectionChanged, this, &HistoryDialog::updateButtons);

    lblDropped = new QLabel;
    lblDropped->setObjectName(u"lblDropped"_s);
    lblDropped->setWordWrap(true);

    cmdGoBack = new QPushButton(u"&Go Back"_s);
    cmdGoBack->setObjectName(u"cmdGoBack"_s);
    // A push button in a dialog is otherwise an automatic default, which Enter could press.
    cmdGoBack->setAutoDefault(false);
    connect(cmdGoBack, &QPushButton::clicked, this, [this] {
        // The id is passed as a string of its own, so it outlives the row when goBack leads to
        // showHistory, which deletes all rows.
        const QList<QTreeWidgetItem *> chosen = lvwHistory->selectedItems();
        if (!chosen.isEmpty() && goBack)
            goBack(chosen.front()->data(TimeColumn, IdRole).toString());
    });
    cmdClear = new QPushButton(u"C&lear History..."_s);
    cmdClear->setObjectName(u"cmdClear"_s);
    cmdClear->setAutoDefault(false);
    connect(cmdClear, &QPushButton::clicked, this, [this] {
        if (clear)
            clear();
    });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setObjectName(u"cmdClose"_s);
    buttons->addButton(cmdGoBack, QDialogButtonBox::ActionRole);
    buttons->addButton(cmdClear, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lvwHistory);
    layout->addWidget(lblDropped);
    layout->addWidget(buttons);
}

void HistoryDialog::showHistory(const std::vector<HistoryEntry> &entries, int dropped, qint64 limit,
                                const QString &refusal) {
    // Stored before the rows change, because selecting a row below already runs updateButtons,
    // which reads it.
    this->refusal = refusal;
    lvwHistory->clear();
    const QLocale locale;
    const QBrush undone = palette().brush(QPalette::Disabled, QPalette::Text);
    QList<QTreeWidgetItem *> rows;
    // Entries arrive oldest first, so walking them backwards puts the newest on top.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        rows.append(rowOf(*entry, locale, undone));
    lvwHistory->addTopLevelItems(rows);
    for (int column : {TimeColumn, SoundsColumn, KeptColumn})
        lvwHistory->resizeColumnToContents(column);
    // The newest change not undone is where going back starts.
    const auto newest = std::find_if(rows.begin(), rows.end(), [](const QTreeWidgetItem *row) {
        return !row->data(TimeColumn, UndoneRole).toBool();
    });
    // Entries A, B and C with C undone give the rows C, B, A, and B is selected. If all are
    // undone, no row is selected here and Go Back stays disabled.
    if (newest != rows.end())
        lvwHistory->setCurrentItem(*newest);
    lblDropped->setText(droppedText(dropped, limit, locale));
    lblDropped->setVisible(!lblDropped->text().isEmpty());
    cmdClear->setEnabled(!entries.empty());
    // Needed even though selecting a row triggers it: an empty or fully undone history selects
    // nothing and may send no signal.
    updateButtons();
}

void HistoryDialog::updateButtons() {
    const QList<QTreeWidgetItem *> chosen = lvwHistory->selectedItems();
    const bool undone = !chosen.isEmpty() && chosen.front()->data(TimeColumn, UndoneRole).toBool();
    // The first reason that applies wins: no selection, then a change already undone, then the
    // caller's refusal. An empty text means nothing stands in the way, so the same string both
    // enables the button and supplies its tooltip.
    const QString why = chosen.isEmpty() ? u"Choose the change to go back to before."_s
                        : undone         ? u"This change is undone already; Redo makes it again."_s
                                         : refusal;
    cmdGoBack->setEnabled(why.isEmpty());
    cmdGoBack->setToolTip(why.isEmpty() ? u"Undo this change and every later one."_s : why);
}

} // namespace sondrel
