/*
 * Runs Qt file dialogs and turns each outcome into an optional path. The choosers differ in how
 * they set up the dialog before the shared run, and saving repeats it until the chosen folder
 * exists. ChooserMemory opens no dialog: folder gives the place to start, and chosen records a
 * pick so that later starts follow it.
 */
#include "ui/file_chooser.h"

#include "common/paths.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>

namespace sondrel {

namespace {

// Blocks until the dialog closes. The test for an empty selection guards constFirst, so an
// accepted dialog without a file counts as a cancel.
std::optional<QString> run(QFileDialog &dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> QtFileChooser::chooseExistingFile(const QString &title,
                                                         const QString &folder,
                                                         const QString &filter) {
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return run(dialog);
}

std::optional<QString> QtFileChooser::chooseSaveFile(const QString &title, const QString &folder,
                                                     const QString &proposedName,
                                                     const QString &filter) {
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(proposedName);
    // The dialog takes a name in a folder that is not there; ask again until the folder exists.
    for (;;) {
        std::optional<QString> chosen = run(dialog);
        // Only the parent folder is tested, as the file itself may be new. A cancel also ends the
        // loop, returning nothing.
        if (!chosen || QFileInfo(QFileInfo(*chosen).path()).isDir())
            return chosen;
        QMessageBox::warning(parent, QStringLiteral("Sondrel"), noSuchFolderMessage(*chosen));
        QString nearest = QFileInfo(*chosen).path();
        // Climbs to the closest folder that exists. If only /music exists, a choice of
        // /music/a/b/x.wav tries /music/a/b, then /music/a, and stops at /music. The second
        // condition ends the climb at a root, whose path is itself, where the loop would otherwise
        // never finish.
        while (!QFileInfo(nearest).isDir() && nearest != QFileInfo(nearest).path())
            nearest = QFileInfo(nearest).path();
        dialog.setDirectory(nearest);
        // Keeps the typed file name, so only the folder has to be chosen again.
        dialog.selectFile(QFileInfo(*chosen).fileName());
    }
}

QString noSuchFolderMessage(const QString &chosenFile) {
    return QStringLiteral("The folder '") + QDir::toNativeSeparators(QFileInfo(chosenFile).path()) +
           QStringLiteral("' does not exist. Choose a folder that does.");
}

std::optional<QString> QtFileChooser::chooseFolder(const QString &title, const QString &folder) {
    QFileDialog dialog(parent, title, folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return run(dialog);
}

std::optional<TickedFolder> QtFileChooser::chooseFolderWithTick(const QString &title,
                                                                const QString &folder,
                                                                const QString &tick, bool ticked) {
    QFileDialog dialog(parent, title, folder);
    dialog.setFileMode(QFileDialog::Directory);
    // A native chooser takes no widget of ours.
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // The dialog owns the box and destroys it on return, so its state is read before this method
    // ends.
    auto *box = new QCheckBox(tick, &dialog);
    box->setObjectName(QStringLiteral("chooserTick"));
    box->setChecked(ticked);
    // The chooser's own grid, below its folder list and buttons.
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
        grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
    else
        dialog.layout()->addWidget(box);
    const std::optional<QString> chosen = run(dialog);
    if (!chosen)
        return std::nullopt;
    return TickedFolder{*chosen, box->isChecked()};
}

// The stored folder wins only while it is set; chosen clears it, and from then on the last file
// decides.
QString ChooserMemory::folder() const {
    return startFolder.isEmpty() ? FolderOf(lastFile) : startFolder;
}

void ChooserMemory::chosen(const QString &file) {
    lastFile = file;
    startFolder.clear();
}

// Prefers the last file's folder, the reverse of folder. Without one, the stored folder is written
// back, so a session in which nothing was chosen does not lose it.
QString ChooserMemory::folderToSave() const {
    const QString last = FolderOf(lastFile);
    return QDir::toNativeSeparators(last.isEmpty() ? startFolder : last);
}

} // namespace sondrel
