/*
 * Lays out the dialog for a loop's start and end and passes its contents on as typed. The end is
 * either the end of the sound or a position, chosen by two radio buttons, and a change of the end
 * field's text selects the position. The caller fills the fields, reads them back with fields()
 * and answers the preview signals, as nothing is checked or played here.
 */
#include "ui/loop_points_dialog.h"

#include "ui/step_field.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

const QString BytesLabel = u"bytes from start of sound(s)"_s;
constexpr StepField::Steps PointSteps{0, 1000, 0, 999999};

} // namespace

LoopPointsDialog::LoopPointsDialog(QWidget *parent)
    : PropertyDialog(u"frmLoopPos"_s, u"Change Loop Start/End Points"_s, parent) {
    auto *startFrame = new QGroupBox(u"Loop start point"_s);
    auto *startRow = new QHBoxLayout(startFrame);
    start = new StepField(u"txtLoopStart"_s, u"updLoopStart"_s, PointSteps);
    auto *startLabel = new QLabel(u"&Set loop start point to"_s);
    startLabel->setBuddy(start);
    startRow->addWidget(startLabel);
    startRow->addWidget(start);
    startRow->addWidget(new QLabel(BytesLabel));
    content()->addWidget(startFrame);

    auto *endFrame = new QGroupBox(u"Loop end point"_s);
    auto *endGrid = new QGridLayout(endFrame);
    endOfSound = new QRadioButton(u"Set loop end point to end of sound(s)"_s);
    endOfSound->setObjectName(u"optSetEnd"_s);
    endAt = new QRadioButton(u"Set loop end point to"_s);
    endAt->setObjectName(u"optSetPos"_s);
    end = new StepField(u"txtLoopEnd"_s, u"updLoopEnd"_s, PointSteps);
    endGrid->addWidget(endOfSound, 0, 0, 1, 3);
    endGrid->addWidget(endAt, 1, 0);
    endGrid->addWidget(end, 1, 1);
    endGrid->addWidget(new QLabel(BytesLabel), 1, 2);
    content()->addWidget(endFrame);
    // Both buttons have endFrame as parent, so Qt lets only one be checked: checking one clears
    // the other.
    endOfSound->setChecked(true);
    connect(end, &StepField::fieldTextChanged, this, [this] { endAt->setChecked(true); });

    addLoopPreviewButtons([this](bool loop) { emit playRequested(loop); },
                          [this] { emit stopRequested(); });
}

LoopFields LoopPointsDialog::fields() const {
    // The end text is handed over even when the end of the sound is chosen, so look at the flag
    // before the text.
    return {start->fieldText(), endOfSound->isChecked(), end->fieldText()};
}

void LoopPointsDialog::setStartText(const QString &text) {
    start->setFieldText(text);
}

void LoopPointsDialog::setEnd(int32_t point) {
    if (point == -1)
        endOfSound->setChecked(true);
    else
        end->setFieldText(QString::number(point));
}

void LoopPointsDialog::selectStartText() {
    start->setFocus();
    start->selectAll();
}

} // namespace sondrel
