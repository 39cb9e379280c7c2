/*
 * Places a choice between a constant and a percentage in the property dialog, with three preview
 * buttons, and applies nothing itself. The choice widget holds the whole state: the setters
 * forward to it and fields() returns its texts unparsed. A preview button only emits
 * playRequested() with its pitch.
 */
#include "ui/variation_dialog.h"

#include "ui/constant_or_scale.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace sondrel {

VariationDialog::VariationDialog(QWidget *parent)
    : PropertyDialog(u"frmVariation"_s, u"Change Pitch Variation Range"_s, parent) {
    choice = new ConstantOrScale({u"Set &constant pitch variation range of \u00B1"_s, u"Hz"_s,
                                  u"% of current pitch variation range(s)"_s},
                                 {1000, 100, 0, 20000});
    content()->addWidget(choice);
    pressOkOnDoubleClick(choice->constantOption());
    pressOkOnDoubleClick(choice->scaleOption());
    const std::pair<QString, VariationPreview> previews[] = {
        {u"Play &Lowest"_s, VariationPreview::Lowest},
        {u"Play &Mean"_s, VariationPreview::Mean},
        {u"Play &Highest"_s, VariationPreview::Highest},
    };
    int number = 0;
    for (const auto &[caption, which] : previews) {
        // The names run from cmdPlay0 for the lowest to cmdPlay2 for the highest.
        QPushButton *button = addPreviewButton(caption, u"cmdPlay"_s + QString::number(number++));
        // The lambda copies the value, since the array is gone once the constructor returns.
        connect(button, &QPushButton::clicked, this,
                [this, which = which] { emit playRequested(which); });
    }
}

VariationFields VariationDialog::fields() const {
    return {choice->constantSelected(), choice->constantText(), choice->scaleText()};
}

void VariationDialog::setConstantText(const QString &text) {
    choice->setConstantText(text);
}

void VariationDialog::setScaleText(const QString &text) {
    choice->setScaleText(text);
}

void VariationDialog::selectConstant(bool constant) {
    choice->selectConstant(constant);
}

} // namespace sondrel
