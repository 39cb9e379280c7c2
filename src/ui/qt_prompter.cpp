/*
 * Shows the program's messages and questions as modal boxes and turns the pressed button back into
 * an Answer. One table pairs answers with Qt buttons and is read in both directions, so the
 * default button and the result agree. Closing a box without a choice counts as the most cautious
 * answer it offers.
 */
#include "ui/qt_prompter.h"

#include "edit/sound_file_import.h"
#include "ui/convert_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>

#include <utility>

namespace sondrel {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Information:
        return QMessageBox::Information;
    }
    // Reached only by a value outside the cases above; the switch has no default, so a compiler
    // can warn about a case left out.
    return QMessageBox::NoIcon;
}

// A new Answer needs a row here, or buttonOf turns it into Cancel and question cannot return it.
const std::pair<Answer, QMessageBox::StandardButton> AnswerButtons[] = {
    {Answer::Yes, QMessageBox::Yes},
    {Answer::No, QMessageBox::No},
    {Answer::Ok, QMessageBox::Ok},
    {Answer::Cancel, QMessageBox::Cancel},
};

QMessageBox::StandardButton buttonOf(Answer answer) {
    for (const auto &[candidate, button] : AnswerButtons) {
        if (candidate == answer)
            return button;
    }
    return QMessageBox::Cancel;
}

QMessageBox::StandardButtons buttonsOf(QuestionButtons buttons) {
    switch (buttons) {
    case QuestionButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case QuestionButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    // Shares the return below, which also serves a value outside the enum.
    case QuestionButtons::OkCancel:
        break;
    }
    return QMessageBox::Ok | QMessageBox::Cancel;
}

// Wide enough for the title bar to show the program's name over a short text ("File error").
constexpr int SmallestBoxWidth = 280;

// The box takes its size from its layout, so the width is asked for there. A spacer of no height
// goes in a new last row across all columns; rowCount is the first free row. If the layout is not
// a grid, the box keeps its own width.
void keepTitleReadable(QMessageBox &box) {
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(
            new QSpacerItem(SmallestBoxWidth, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
            grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

void QtPrompter::showMessage(MessageIcon icon, const QString &text) {
    QMessageBox box(boxIcon(icon), QStringLiteral("Sondrel"), text, QMessageBox::Ok, parent);
    keepTitleReadable(box);
    box.exec();
}

Answer QtPrompter::question(MessageIcon icon, const QString &text, QuestionButtons buttons,
                            Answer defaultAnswer) {
    const bool yesNo = buttons == QuestionButtons::YesNo;
    QMessageBox box(boxIcon(icon), QStringLiteral("Sondrel"), text, buttonsOf(buttons), parent);
    box.setDefaultButton(buttonOf(defaultAnswer));
    // Esc and the close button give No in a Yes/No box, which has no Cancel, and Cancel in the
    // others.
    box.setEscapeButton(buttonOf(yesNo ? Answer::No : Answer::Cancel));
    keepTitleReadable(box);
    const int pressed = box.exec();
    for (const auto &[answer, button] : AnswerButtons) {
        if (button == pressed)
            return answer;
    }
    // Covers a result that is not in the table, with the same answer as Esc.
    return yesNo ? Answer::No : Answer::Cancel;
}

// Qt keeps override cursors on a stack, so each call with true needs one with false, or the wait
// cursor stays.
void QtPrompter::setBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

ConvertAnswer QtPrompter::askConvert(const ConvertQuestion &convert) {
    ConvertDialog dialog(parent);
    dialog.setQuestion(convert.text);
    dialog.setRates(offeredRates(convert.soundRate, convert.fileRate), convert.soundRate,
                    convert.fileRate);
    // A cancelled dialog answers No and hands back the file's own rate, not the one picked in the
    // dialog.
    if (dialog.exec() != QDialog::Accepted)
        return {Answer::No, convert.fileRate};
    return {Answer::Yes, dialog.rate()};
}

} // namespace sondrel
