#pragma once

#include "ui/sa_field_dialog.h"

namespace sondrel {

// Change Loop Start Point of San Andreas sounds: a start in bytes or no loop (the game loops to
// the sound's end), with previews of the whole sound and of its loop as typed.
class SaLoopStartDialog : public SaFieldDialog {
    Q_OBJECT

public:
    explicit SaLoopStartDialog(QWidget *parent);

signals:
    void playRequested(bool loop);
    void stopRequested();
};

} // namespace sondrel
