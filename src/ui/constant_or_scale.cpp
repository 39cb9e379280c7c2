/*
 * Builds two radio options, each with its own step field, and keeps the choice in the radio
 * buttons alone. Editing a field selects its option, and the change of option is then announced
 * through modeChanged.
 */
#include "ui/constant_or_scale.h"

#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace sondrel {

ConstantOrScale::ConstantOrScale(const Captions &captions, StepField::Steps constantSteps,
                                 QWidget *parent)
    : QWidget(parent) {
    constant = new QRadioButton(captions.constantOption);
    constant->setObjectName(u"optConstant"_s);
    scale = new QRadioButton(u"&Scale to"_s);
    scale->setObjectName(u"optScale"_s);
    constantField = new StepField(u"txtConstant"_s, u"updConstant"_s, constantSteps);
    scaleField = new StepField(u"txtScale"_s, u"updScale"_s, {100, 10, 0, 500});

    // The buttons were made without a parent; adding them to this layout makes them siblings,
    // which is what lets Qt keep them mutually exclusive.
    layout = new QGridLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(constant, 0, 0);
    layout->addWidget(constantField, 0, 1);
    layout->addWidget(new QLabel(captions.constantUnit), 0, 2);
    layout->addWidget(scale, 1, 0);
    layout->addWidget(scaleField, 1, 1);
    layout->addWidget(new QLabel(captions.scaleUnit), 1, 2);

    constant->setChecked(true);
    connect(constantField, &StepField::fieldTextChanged, this, [this] { selectConstant(true); });
    connect(scaleField, &StepField::fieldTextChanged, this, [this] { selectConstant(false); });
    // One connection covers both options: selecting Scale unchecks this button, so modeChanged
    // carries false.
    connect(constant, &QRadioButton::toggled, this, &ConstantOrScale::modeChanged);
}

bool ConstantOrScale::constantSelected() const {
    return constant->isChecked();
}

// Checks the wanted button instead of unchecking the other, since Qt ignores unchecking the
// selected button of an exclusive group.
void ConstantOrScale::selectConstant(bool on) {
    (on ? constant : scale)->setChecked(true);
}

} // namespace sondrel
