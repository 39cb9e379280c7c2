#pragma once

#include "edit/loop_rules.h"
#include "ui/property_dialog.h"

class QRadioButton;

namespace sondrel {

class StepField;

// Change Loop Start/End Points: the loop section of every selected sound, with previews of the
// whole sound and of its loop.
class LoopPointsDialog : public PropertyDialog {
    Q_OBJECT

public:
    explicit LoopPointsDialog(QWidget *parent);

    LoopFields fields() const;
    void setStartText(const QString &text);
    // -1 chooses the end of the sound; any other value is shown as the chosen position.
    void setEnd(int32_t end);
    // Focus on the loop start with its whole text selected, ready to type over.
    void selectStartText();

signals:
    void playRequested(bool loop);
    void stopRequested();

private:
    StepField *start;
    StepField *end;
    QRadioButton *endOfSound;
    QRadioButton *endAt;
};

} // namespace sondrel
