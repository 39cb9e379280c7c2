#pragma once

#include <QDialog>

#include <functional>

class QAbstractButton;
class QBoxLayout;
class QDialogButtonBox;
class QPushButton;

namespace sondrel {

// The frame of the sound property dialogs: fixed size, no minimise or maximise, OK (Enter) and
// Cancel (Esc), a row of preview buttons, and a check that decides whether OK may close.
class PropertyDialog : public QDialog {
    Q_OBJECT

public:
    PropertyDialog(const QString &objectName, const QString &title, QWidget *parent);

    // Runs when OK is pressed; the dialog closes only when it returns true.
    void setAcceptCheck(std::function<bool()> check) { acceptCheck = std::move(check); }
    void accept() override;
    // The preview buttons work only on one sound.
    void setPreviewEnabled(bool enabled);

protected:
    QBoxLayout *content() const { return contentLayout; }
    QPushButton *addPreviewButton(const QString &caption, const QString &objectName);
    // Play Sound, Play Loop and Stop Playing, as the loop dialogs have them.
    void addLoopPreviewButtons(const std::function<void(bool loop)> &play,
                               const std::function<void()> &stop);
    QPushButton *okButton() const;
    // A double click on the option presses OK.
    void pressOkOnDoubleClick(QAbstractButton *option);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QBoxLayout *contentLayout;
    QBoxLayout *previewRow;
    QDialogButtonBox *buttons;
    QList<QPushButton *> previewButtons;
    std::function<bool()> acceptCheck;
};

} // namespace sondrel
