#include "ui/file_chooser.h"

#include <QFileDialog>

std::optional<QString> QtFileChooser::chooseExistingFile(const QString &folder,
                                                         const QString &filter)
{
    QFileDialog dialog(parent, QString(), folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
