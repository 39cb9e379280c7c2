/*
 * Builds the About dialog in one constructor: widgets are made first, then placed in a
 * three-column grid, and the box is sized and centred on the primary screen last. Widgets made
 * without a parent get one when the grid, installed on the dialog, takes them in.
 */
#include "ui/about_box.h"

#include "ui/app_icon.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

const QString ProjectLine = u"The Sondrel project"_s;
const QString Licence = u"GNU General Public License, version 3 or later"_s;

QLabel *centredLine(const QString &name, const QString &text) {
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(u"frmAboutBox"_s);
    setWindowTitle(u"About Sondrel"_s);

    auto *icon = new QLabel;
    icon->setObjectName(u"picIcon"_s);
    icon->setPixmap(appIcon().pixmap(48, 48));
    QLabel *title = centredLine(u"lblTitle"_s, u"Sondrel"_s);
    // A copy is changed and set back, as font() gives no writable reference; a 10 point font
    // becomes 15 point and bold.
    QFont large = title->font();
    large.setPointSizeF(large.pointSizeF() * 1.5);
    large.setBold(true);
    title->setFont(large);

    // Selectable, so the licence's name can be copied into a search.
    auto *licenceLabel = new QLabel(u"&Licence:"_s);
    licenceLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *licence = new QLineEdit(Licence);
    licence->setObjectName(u"txtLicence"_s);
    licence->setReadOnly(true);
    // The text's own width plus 16 pixels, as a line edit does not grow to fit its text.
    licence->setMinimumWidth(licence->fontMetrics().horizontalAdvance(Licence) + 16);
    // Alt+L, from the label's ampersand, moves the focus to its buddy.
    licenceLabel->setBuddy(licence);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(u"cmdOK"_s);
    ok->setDefault(true);
    // OK is also the cancel button: Esc and the title bar's close box close the box the same way.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(title, 0, 1, 1, 2);
    // SONDREL_VERSION must expand to a string literal, which QStringLiteral requires.
    grid->addWidget(centredLine(u"lblVersion"_s, u"Version "_s + QStringLiteral(SONDREL_VERSION)),
                    1, 1, 1, 2);
    grid->addWidget(
        centredLine(u"lblDescription"_s,
                    u"Listen to, replace and retune the sounds of GTA, GTA2 and GTA3."_s),
        2, 1, 1, 2);
    grid->addWidget(centredLine(u"lblProject"_s, ProjectLine), 3, 1, 1, 2);
    grid->addWidget(licenceLabel, 4, 1);
    grid->addWidget(licence, 4, 2);
    grid->addWidget(buttons, 5, 0, 1, 3, Qt::AlignCenter);
    // Ties the dialog to the layout's size hint, so it cannot be resized by hand.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    ok->setFocus();

    // Sized first, because rect() must hold the final size: on a free area of 1920 by 1040 at the
    // origin, a 400 by 300 box moves to 760, 370.
    adjustSize();
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace sondrel
