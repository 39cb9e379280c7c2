/*
 * Asks for a new pitch as either a constant sample rate or a percentage. The two modes and their
 * texts live in a ConstantOrScale widget, to which this dialog adds a check box and a preview
 * button. fields() gathers the input as it stands, and playRequested leaves the preview to whoever
 * is connected.
 */
#include "ui/pitch_dialog.h"

#include "ui/constant_or_scale.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace sondrel {

PitchDialog::PitchDialog(bool variationOffered, QWidget *parent)
    : PropertyDialog(u"frmPitch"_s, u"Change Pitch"_s, parent), variationOffered(variationOffered) {
    choice = new ConstantOrScale(
        {u"Set &constant sample rate of"_s, u"Hz"_s, u"% of current sample rate(s)"_s},
        {22050, 1000, 4000, 44100});
    variation = new QCheckBox(u"Scale pitch &variation range(s)"_s);
    variation->setObjectName(u"chkVariation"_s);
    variation->setChecked(true);
    choice->grid()->addWidget(variation, 2, 0, 1, 3);
    content()->addWidget(choice);
    pressOkOnDoubleClick(choice->constantOption());
    pressOkOnDoubleClick(choice->scaleOption());
    connect(addPreviewButton(u"&Play"_s, u"cmdPlay"_s), &QPushButton::clicked, this,
            &PitchDialog::playRequested);
    connect(choice, &ConstantOrScale::modeChanged, this, &PitchDialog::updateVariationBox);
    // Sets the starting state, as modeChanged has had no chance to do so.
    updateVariationBox();
}

PitchFields PitchDialog::fields() const {
    return {choice->constantSelected(), choice->constantText(), choice->scaleText(),
            variation->isChecked()};
}

void PitchDialog::setConstantText(const QString &text) {
    choice->setConstantText(text);
}

void PitchDialog::setScaleText(const QString &text) {
    choice->setScaleText(text);
}

void PitchDialog::selectConstant(bool constant) {
    choice->selectConstant(constant);
}

void PitchDialog::setVariationTicked(bool ticked) {
    variation->setChecked(ticked);
}

void PitchDialog::updateVariationBox() {
    // Available only in scale mode and when offered at construction. Disabling leaves the tick
    // alone, so fields() still reports it.
    variation->setEnabled(variationOffered && !choice->constantSelected());
}

} // namespace sondrel
