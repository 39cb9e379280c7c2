#pragma once

#include "common/progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace sondrel {

// Shows how far long work has come: the sound it is on, the bytes done of all, and a Cancel
// that asks the work to stop. It reads the work's progress; it never runs the work.
class ProgressDialog : public QDialog {
    Q_OBJECT

public:
    explicit ProgressDialog(SharedProgress &progress, QWidget *parent = nullptr);

    // Reads the progress again; the dialog also does so on a timer of its own.
    void refresh();

protected:
    void reject() override;

private:
    SharedProgress &progress;
    QLabel *item;
    QLabel *bytes;
    QProgressBar *bar;
    QPushButton *cancelButton;
    QTimer *timer;
};

} // namespace sondrel
