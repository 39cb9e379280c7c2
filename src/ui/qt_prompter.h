#pragma once

#include "ui/window_prompter.h"

class QWidget;

namespace sondrel {

// Message boxes titled "Sondrel" over the window, and the override cursor as the busy pointer.
class QtPrompter : public WindowPrompter {
public:
    explicit QtPrompter(QWidget *parent = nullptr) : parent(parent) {}
    void setParent(QWidget *widget) { parent = widget; }

    void showMessage(MessageIcon icon, const QString &text) override;
    Answer question(MessageIcon icon, const QString &text, QuestionButtons buttons,
                    Answer defaultAnswer) override;
    void setBusy(bool busy) override;
    // The question with a choice of the rate to resample to.
    ConvertAnswer askConvert(const ConvertQuestion &convert) override;

private:
    QWidget *parent;
};

} // namespace sondrel
