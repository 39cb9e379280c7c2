#include "ui/text_viewer.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Whether a narrow and a wide letter take the same room: the font's own flag is not to be trusted
// (variable fonts of monospaced families often lack it).
bool isMonospaced(const QFont &font) {
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(u'i') == metrics.horizontalAdvance(u'W');
}

// The desktop's fixed font; some desktop themes name a proportional one, so then the system's
// monospace family, or the first monospaced family it has.
QFont fixedFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (isMonospaced(font))
        return font;
    font.setFamilies({u"monospace"_s});
    font.setStyleHint(QFont::TypeWriter);
    if (isMonospaced(font))
        return font;
    for (const QString &family : QFontDatabase::families()) {
        font.setFamilies({family});
        if (QFontDatabase::isFixedPitch(family) && isMonospaced(font))
            return font;
    }
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

} // namespace

TextViewer::TextViewer(const QString &title, const QString &text, const QString &note,
                       QWidget *parent)
    : QDialog(parent), view(new QPlainTextEdit(this)), findBar(new QWidget(this)),
      field(new QLineEdit(findBar)), notFound(new QLabel(u"Not found"_s, findBar)) {
    setObjectName(u"frmTextViewer"_s);
    setWindowTitle(title);
    view->setObjectName(u"txtText"_s);
    view->setReadOnly(true);
    // Text files lay out their columns with spaces and their own line breaks.
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(fixedFont());
    view->setPlainText(text);

    auto *findLabel = new QLabel(u"&Find:"_s, findBar);
    findLabel->setBuddy(field);
    field->setObjectName(u"txtFind"_s);
    field->setClearButtonEnabled(true);
    auto *next = new QPushButton(u"Find &Next"_s, findBar);
    next->setObjectName(u"cmdFindNext"_s);
    // Enter in the field finds, and must not press a default button that closes the viewer.
    next->setAutoDefault(false);
    notFound->setObjectName(u"lblNotFound"_s);
    notFound->hide();
    auto *findRow = new QHBoxLayout(findBar);
    findRow->setContentsMargins(0, 0, 0, 0);
    findRow->addWidget(findLabel);
    findRow->addWidget(field, 1);
    findRow->addWidget(next);
    findRow->addWidget(notFound);
    findBar->hide();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *close = buttons->button(QDialogButtonBox::Close);
    close->setObjectName(u"cmdClose"_s);
    close->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this,
            &TextViewer::showFindBar);
    connect(new QShortcut(QKeySequence::FindNext, this), &QShortcut::activated, this,
            &TextViewer::findNext);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(key, field, nullptr, nullptr, Qt::WidgetShortcut),
                &QShortcut::activated, this, &TextViewer::findNext);
    connect(next, &QPushButton::clicked, this, &TextViewer::findNext);
    connect(field, &QLineEdit::textChanged, notFound, &QWidget::hide);

    auto *layout = new QVBoxLayout(this);
    if (!note.isEmpty()) {
        auto *noteLabel = new QLabel(note, this);
        noteLabel->setObjectName(u"lblNote"_s);
        noteLabel->setWordWrap(true);
        layout->addWidget(noteLabel);
    }
    layout->addWidget(view, 1);
    layout->addWidget(findBar);
    layout->addWidget(buttons);

    // Room for 92 columns and 40 lines, the usual shape of a ReadMe, within the screen.
    const QFontMetrics metrics(view->font());
    const QMargins margins = layout->contentsMargins();
    const int chrome = 2 * (int(view->document()->documentMargin()) + view->frameWidth());
    const QSize wanted(metrics.horizontalAdvance(u'M') * 92 + chrome +
                           style()->pixelMetric(QStyle::PM_ScrollBarExtent) + margins.left() +
                           margins.right(),
                       metrics.lineSpacing() * 40 + chrome + margins.top() + margins.bottom() +
                           buttons->sizeHint().height() + layout->spacing());
    resize(screen() ? wanted.boundedTo(screen()->availableSize() * 9 / 10) : wanted);
}

void TextViewer::showFindBar() {
    findBar->show();
    field->setFocus(Qt::ShortcutFocusReason);
    field->selectAll();
}

void TextViewer::findNext() {
    const QString wanted = field->text();
    if (wanted.isEmpty()) {
        showFindBar();
        return;
    }
    const QTextCursor before = view->textCursor();
    bool found = view->find(wanted);
    if (!found) {
        QTextCursor top = before;
        top.movePosition(QTextCursor::Start);
        view->setTextCursor(top);
        found = view->find(wanted);
    }
    if (!found)
        view->setTextCursor(before);
    notFound->setVisible(!found);
}

} // namespace sondrel
