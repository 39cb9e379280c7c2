/*
 * Keeps free text beside a stepping number. Typing changes only the text; steps.value remembers
 * where the arrows last stopped, and stepBy() hands both to steppedValue() and stores the result
 * in both.
 */
#include "ui/step_field.h"

#include "edit/field_numbers.h"

namespace sondrel {

StepField::StepField(const QString &fieldName, const QString &spinnerName, Steps steps,
                     QWidget *parent)
    : QAbstractSpinBox(parent), steps(steps) {
    setObjectName(spinnerName);
    lineEdit()->setObjectName(fieldName);
    lineEdit()->setText(QString::number(steps.value));
    connect(lineEdit(), &QLineEdit::textChanged, this, &StepField::fieldTextChanged);
}

void StepField::stepBy(int count) {
    steps.value =
        steppedValue(fieldText(), steps.value, count, steps.step, steps.minimum, steps.maximum);
    lineEdit()->setText(QString::number(steps.value));
    // The arrows leave the keyboard in the field.
    setFocus();
    selectAll();
}

// Never narrower than seven digits plus 30 pixels, however small the base class's hint is.
QSize StepField::sizeHint() const {
    const QSize hint = QAbstractSpinBox::sizeHint();
    return {std::max(hint.width(), fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 30),
            hint.height()};
}

} // namespace sondrel
