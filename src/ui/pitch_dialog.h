#pragma once

#include "edit/pitch_rules.h"
#include "ui/property_dialog.h"

class QCheckBox;

namespace sondrel {

class ConstantOrScale;

// Change Pitch: one sample rate for every selected sound, or a percentage of each one's rate.
class PitchDialog : public PropertyDialog {
    Q_OBJECT

public:
    // The variation box can be ticked only for GTA2 banks.
    PitchDialog(bool variationOffered, QWidget *parent);

    PitchFields fields() const;
    void setConstantText(const QString &text);
    void setScaleText(const QString &text);
    void selectConstant(bool constant);
    void setVariationTicked(bool ticked);

signals:
    void playRequested();

private:
    void updateVariationBox();

    ConstantOrScale *choice;
    QCheckBox *variation;
    const bool variationOffered;
};

} // namespace sondrel
