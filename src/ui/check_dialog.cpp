/*
 * Turns the findings into report lines and stores each finding's sound index in its list item. A
 * double-click reads that index back and emits soundChosen; the dialog itself stays open and
 * leaves the reaction to its listener.
 */
#include "ui/check_dialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace sondrel {

CheckDialog::CheckDialog(const std::vector<Finding> &findings, const QString &sdtTitle,
                         QWidget *parent)
    : QDialog(parent), list(new QListWidget(this)) {
    setObjectName(u"frmCheck"_s);
    setWindowTitle(u"Check '"_s + sdtTitle + u"'"_s);
    list->setObjectName(u"lstFindings"_s);
    list->setWordWrap(true);
    const QStringList report = checkReport(findings);
    // Relies on checkReport giving one line per finding in the same order, then the count: with 3
    // findings, rows 0 to 2 carry an index and row 3 gets -1.
    for (int i = 0; i < report.size(); ++i) {
        auto *item = new QListWidgetItem(report[i], list);
        // The last line, the count, is about no sound.
        item->setData(Qt::UserRole, i < int(findings.size()) ? findings[i].index : -1);
    }
    // Index 0 is a real sound, so only negative values are ignored.
    connect(list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (const int index = item->data(Qt::UserRole).toInt(); index >= 0)
            emit soundChosen(index);
    });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(u"cmdClose"_s);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addWidget(buttons);
    resize(640, 320);
}

} // namespace sondrel
