/*
 * Shows the progress of work that runs elsewhere and passes on the wish to cancel it. A timer
 * polls snapshots of the shared progress object, which must outlive the dialog.
 */
#include "ui/progress_dialog.h"

#include "bank/row_texts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

constexpr int BarSteps = 1000;
constexpr int RefreshMilliseconds = 50;

} // namespace

ProgressDialog::ProgressDialog(SharedProgress &progress, QWidget *parent)
    : QDialog(parent), progress(progress), item(new QLabel(this)), bytes(new QLabel(this)),
      bar(new QProgressBar(this)), timer(new QTimer(this)) {
    setObjectName(u"frmProgress"_s);
    setWindowTitle(u"Sondrel"_s);
    setModal(true);
    item->setObjectName(u"lblItem"_s);
    item->setMinimumWidth(360);
    // Shows names containing markup characters literally.
    item->setTextFormat(Qt::PlainText);
    bytes->setObjectName(u"lblBytes"_s);
    bar->setRange(0, BarSteps);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    cancelButton = buttons->button(QDialogButtonBox::Cancel);
    cancelButton->setObjectName(u"cmdCancel"_s);
    connect(buttons, &QDialogButtonBox::rejected, this, &ProgressDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(item);
    layout->addWidget(bar);
    layout->addWidget(bytes);
    layout->addWidget(buttons);

    connect(timer, &QTimer::timeout, this, &ProgressDialog::refresh);
    timer->start(RefreshMilliseconds);
    refresh();
}

void ProgressDialog::refresh() {
    const SharedProgress::Snapshot now = progress.snapshot();
    // Shortened to the label's width, so a long name does not stretch the dialog.
    const QString elided = item->fontMetrics().elidedText(now.item, Qt::ElideRight, item->width());
    item->setText(elided);
    const NumberFormat format;
    bytes->setText(format.grouped(now.done) + u" of "_s + format.grouped(now.total, u" bytes"));
    // Multiplying first keeps the fraction in integer arithmetic: 512 of 2048 bytes gives 250 of
    // 1000 steps. A total of 0 leaves the bar empty.
    bar->setValue(now.total > 0 ? int(now.done * BarSteps / now.total) : 0);
    // Greyed once cancelling has been requested, or while the work cannot be stopped.
    cancelButton->setEnabled(now.cancellable && !progress.cancelled());
}

void ProgressDialog::reject() {
    // The work ends the dialog; Cancel and Esc only ask it to stop.
    if (progress.snapshot().cancellable)
        progress.cancel();
    // Updates the Cancel button at once instead of at the next tick.
    refresh();
}

} // namespace sondrel
