/*
 * Builds the common frame of the property dialogs: a layout for the derived dialog's own controls
 * above a bottom row with preview buttons on the left and OK and Cancel on the right. OK, Enter
 * and a double click on a registered option all end in accept(), where the derived dialog's user
 * can refuse to close through the check.
 */
#include "ui/property_dialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace sondrel {

PropertyDialog::PropertyDialog(const QString &objectName, const QString &title, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(objectName);
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    // The layout holds the dialog at its size hint, so it grows by itself as derived dialogs add
    // controls and preview buttons.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    contentLayout = new QVBoxLayout;
    layout->addLayout(contentLayout);
    auto *bottom = new QHBoxLayout;
    previewRow = new QHBoxLayout;
    bottom->addLayout(previewRow);
    bottom->addStretch();
    // Made inside the dialog, so that OK becomes the dialog's default: made outside, it lost that
    // at the first change of focus and Enter pressed nothing.
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton()->setObjectName(u"cmdOK"_s);
    okButton()->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(u"cmdCancel"_s);
    // The pointer names QDialog's slot, but the slot is virtual, so the call lands in accept()
    // below and the check is run.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
}

// Without a check OK closes at once. When the check returns false the dialog stays open with what
// was typed.
void PropertyDialog::accept() {
    if (!acceptCheck || acceptCheck())
        QDialog::accept();
}

// Reaches the buttons added so far; one added later starts enabled, so call this after the buttons
// are made.
void PropertyDialog::setPreviewEnabled(bool enabled) {
    for (QPushButton *button : previewButtons)
        button->setEnabled(enabled);
}

QPushButton *PropertyDialog::addPreviewButton(const QString &caption, const QString &objectName) {
    auto *button = new QPushButton(caption);
    button->setObjectName(objectName);
    // Enter always means OK.
    button->setAutoDefault(false);
    previewRow->addWidget(button);
    previewButtons.append(button);
    return button;
}

void PropertyDialog::addLoopPreviewButtons(const std::function<void(bool loop)> &play,
                                           const std::function<void()> &stop) {
    // The connections keep copies of play and stop until the dialog is destroyed, so whatever
    // those functions refer to must live as long.
    connect(addPreviewButton(u"&Play Sound"_s, u"cmdPlay0"_s), &QPushButton::clicked, this,
            [play] { play(false); });
    connect(addPreviewButton(u"Play &Loop"_s, u"cmdPlay1"_s), &QPushButton::clicked, this,
            [play] { play(true); });
    connect(addPreviewButton(u"S&top Playing"_s, u"cmdStop"_s), &QPushButton::clicked, this, stop);
}

QPushButton *PropertyDialog::okButton() const {
    return buttons->button(QDialogButtonBox::Ok);
}

void PropertyDialog::pressOkOnDoubleClick(QAbstractButton *option) {
    option->installEventFilter(this);
}

bool PropertyDialog::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonDblClick && qobject_cast<QAbstractButton *>(watched)) {
        // A click, rather than a direct accept(), goes the same way as the user's own press and
        // does nothing while OK is disabled.
        okButton()->click();
        // Returning true ends the event here, so the option does not handle the double click as
        // well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace sondrel
