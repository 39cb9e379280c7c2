#pragma once

#include <QAbstractSpinBox>
#include <QLineEdit>

#include <cstdint>

namespace sondrel {

// A text field with spinner arrows. The field takes any text; the arrows step from the number it
// holds (or from their last value when it holds none) and stay within their range, which limits
// nothing typed.
class StepField : public QAbstractSpinBox {
    Q_OBJECT

public:
    struct Steps {
        int32_t value;
        int32_t step;
        int32_t minimum;
        int32_t maximum;
    };
    StepField(const QString &fieldName, const QString &spinnerName, Steps steps,
              QWidget *parent = nullptr);

    QString fieldText() const { return lineEdit()->text(); }
    void setFieldText(const QString &text) { lineEdit()->setText(text); }
    QLineEdit *field() const { return lineEdit(); }

    void stepBy(int steps) override;
    QValidator::State validate(QString &, int &) const override { return QValidator::Acceptable; }
    void fixup(QString &) const override {}
    QSize sizeHint() const override;

signals:
    void fieldTextChanged(const QString &text);

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    Steps steps;
};

} // namespace sondrel
