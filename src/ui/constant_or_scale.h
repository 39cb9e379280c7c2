#pragma once

#include "ui/step_field.h"

#include <QWidget>

class QGridLayout;
class QRadioButton;

namespace sondrel {

// The choice the pitch and variation dialogs share: one value for every sound, or a percentage of
// each sound's own. Typing into either field, or stepping it, selects its option.
class ConstantOrScale : public QWidget {
    Q_OBJECT

public:
    struct Captions {
        QString constantOption;
        QString constantUnit;
        QString scaleUnit;
    };
    ConstantOrScale(const Captions &captions, StepField::Steps constantSteps,
                    QWidget *parent = nullptr);

    bool constantSelected() const;
    void selectConstant(bool constant);
    QString constantText() const { return constantField->fieldText(); }
    void setConstantText(const QString &text) { constantField->setFieldText(text); }
    QString scaleText() const { return scaleField->fieldText(); }
    void setScaleText(const QString &text) { scaleField->setFieldText(text); }

    QRadioButton *constantOption() const { return constant; }
    QRadioButton *scaleOption() const { return scale; }
    // Room under the options for a further control.
    QGridLayout *grid() const { return layout; }

signals:
    void modeChanged(bool constant);

private:
    QRadioButton *constant;
    QRadioButton *scale;
    StepField *constantField;
    StepField *scaleField;
    QGridLayout *layout;
};

} // namespace sondrel
