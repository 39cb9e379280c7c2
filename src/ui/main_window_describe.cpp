// The main window's Describe command: the user names the current sound.
#include "ui/main_window.h"

#include "bank/user_descriptions.h"
#include "ui/list_filter.h"
#include "ui/sound_list_model.h"
#include "ui/sound_list_view.h"
#include "ui/window_prompter.h"

#include <QInputDialog>

using namespace Qt::StringLiterals;

namespace sondrel {

void MainWindow::describeSound() {
    const int index = list->currentSound();
    if (index < 0)
        return;
    QInputDialog dialog(this);
    dialog.setObjectName(u"frmDescribe"_s);
    dialog.setWindowTitle(u"Describe Sound"_s);
    dialog.setLabelText(u"Description of sound "_s + QString::number(index + 1) +
                        u" (empty for the shipped name):"_s);
    dialog.setTextValue(appState.session.bank.descriptions[index]);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const Result described = sondrel::describeSound(
        appState.session.bank,
        descriptionFilesOf(appState.session.bank, programFolder, descriptionFolder), index,
        dialog.textValue());
    if (!described) {
        prompter.showFailure(described.failure());
        return;
    }
    model->soundChanged(index);
    // A new name changes no bytes, so only the filter may think again.
    filter->apply();
}

} // namespace sondrel
