#pragma once

#include "edit/variation_rules.h"
#include "ui/property_dialog.h"

namespace sondrel {

class ConstantOrScale;

// Change Pitch Variation Range: one range for every selected GTA2 sound, or a percentage of each
// one's range; previews at the lowest, mean and highest pitch.
class VariationDialog : public PropertyDialog {
    Q_OBJECT

public:
    explicit VariationDialog(QWidget *parent);

    VariationFields fields() const;
    void setConstantText(const QString &text);
    void setScaleText(const QString &text);
    void selectConstant(bool constant);

signals:
    void playRequested(VariationPreview which);

private:
    ConstantOrScale *choice;
};

} // namespace sondrel
