#include "ui/qt_prompter.h"

#include <QApplication>
#include <QMessageBox>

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
    return QMessageBox::NoIcon;
}

} // namespace

void QtPrompter::message(MessageIcon icon, const QString &text) {
    QMessageBox box(boxIcon(icon), QStringLiteral("Sondrel"), text, QMessageBox::Ok, parent);
    box.exec();
}

Answer QtPrompter::question(MessageIcon icon, const QString &text, QuestionButtons buttons,
                            Answer defaultAnswer) {
    const bool yesNo = buttons == QuestionButtons::YesNo;
    QMessageBox box(
        boxIcon(icon), QStringLiteral("Sondrel"), text,
        yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok | QMessageBox::Cancel, parent);
    const auto standard = [](Answer answer) {
        switch (answer) {
        case Answer::Yes:
            return QMessageBox::Yes;
        case Answer::No:
            return QMessageBox::No;
        case Answer::Ok:
            return QMessageBox::Ok;
        case Answer::Cancel:
            break;
        }
        return QMessageBox::Cancel;
    };
    box.setDefaultButton(standard(defaultAnswer));
    box.setEscapeButton(standard(yesNo ? Answer::No : Answer::Cancel));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

void QtPrompter::setBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
