/*
 * Keeps a path line, a folder list and a drive list showing the same place. FolderList holds the
 * current folder: setPath checks it, refills the list and emits pathChanged, which refreshes the
 * path line. FolderBrowser ties the three together and should be given start() first, since that
 * records the drive and folder to fall back on. Paths are kept internally with '/' and converted
 * to the platform's form for display.
 */
#include "ui/folder_browser.h"

#include "backup/backup_texts.h"
#include "common/prompter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStorageInfo>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

constexpr int PathRole = Qt::UserRole;

// A folder in the program's form: clean, '/' separators, absolute.
QString cleanFolder(const QString &folder) {
    // Made absolute before cleaning, so relative input resolves against the working directory and
    // paths can be compared as text.
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(folder)).absoluteFilePath());
}

// The folder and its parents, outermost first.
QStringList chainOf(const QString &folder) {
    QStringList chain;
    QDir dir(folder);
    chain.prepend(dir.absolutePath());
    // cdUp also fails when the parent cannot be entered, which ends the chain early instead of
    // looping.
    while (!dir.isRoot() && dir.cdUp())
        chain.prepend(dir.absolutePath());
    return chain;
}

} // namespace

FolderList::FolderList(QWidget *parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The path is copied out of the item before the call, because setPath refills the list and
    // deletes that item.
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { setPath(item->data(PathRole).toString()); });
}

QString FolderList::path() const {
    return QDir::toNativeSeparators(current);
}

// Checks before touching anything, so a refused folder leaves the current folder and the entries
// as they were and emits nothing.
bool FolderList::setPath(const QString &folder) {
    const QString clean = cleanFolder(folder);
    const QDir dir(clean);
    if (!dir.exists() || !dir.isReadable())
        return false;
    // fill() reads current, and listeners read path(), so the order is assign, refill, then
    // announce.
    current = clean;
    fill();
    emit pathChanged(path());
    return true;
}

void FolderList::fill() {
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QStringList chain = chainOf(current);
    int depth = 0;
    for (const QString &folder : chain) {
        // A root has no directory name, so the outermost entry shows its whole path.
        const QString name = depth == 0 ? QDir::toNativeSeparators(folder) : QDir(folder).dirName();
        // Two spaces per level: for /home/a, the rows are indented 0, 2 and 4, and the subfolders
        // of a get 6.
        auto *item = new QListWidgetItem(open, QString(qsizetype(depth) * 2, u' ') + name, this);
        item->setData(PathRole, folder);
        ++depth;
    }
    // Must come before the subfolders are added, while the last row is still the current folder.
    setCurrentRow(count() - 1);
    const QDir dir(current);
    const QStringList children =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &child : children) {
        auto *item = new QListWidgetItem(closed, QString(qsizetype(depth) * 2, u' ') + child, this);
        item->setData(PathRole, dir.filePath(child));
    }
}

DriveList::DriveList(QWidget *parent) : QComboBox(parent) {
    setVolumes(mountedVolumes());
}

QList<DriveList::Volume> DriveList::mountedVolumes() {
    QList<Volume> volumes;
    for (const QStorageInfo &storage : QStorageInfo::mountedVolumes()) {
        if (storage.isValid())
            volumes.append({storage.rootPath(), storage.displayName()});
    }
    return volumes;
}

void DriveList::setVolumes(const QList<Volume> &volumes) {
    // Clearing and refilling move the current index; listeners are not told of these passing
    // states.
    const QSignalBlocker quiet(this);
    clear();
    for (const Volume &volume : volumes) {
        const QString root = QDir::toNativeSeparators(volume.root);
        const QString text = volume.label.isEmpty() || volume.label == volume.root
                                 ? root
                                 : root + u"  ["_s + volume.label + u']';
        addItem(text, volume.root);
    }
}

// Volumes can nest, so the longest root that holds the folder wins: for /mnt/usb/x, both / and
// /mnt/usb match and the second is taken. Comparing with a trailing '/' keeps /mnt/usb2 from
// matching /mnt/usb. With no match, the index becomes -1 and nothing is selected.
void DriveList::selectVolumeOf(const QString &folder) {
    const QString clean = cleanFolder(folder);
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < count(); ++i) {
        const QString root = cleanFolder(itemData(i).toString());
        const bool holds =
            clean == root || clean.startsWith(root.endsWith(u'/') ? root : root + u'/');
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    const QSignalBlocker quiet(this);
    setCurrentIndex(best);
}

QString DriveList::selectedRoot() const {
    return currentData().toString();
}

FolderBrowser::FolderBrowser(QLabel *pathLine, FolderList *folders, DriveList *drives,
                             WindowPrompter &prompter, QObject *parent)
    : QObject(parent), pathLine(pathLine), folders(folders), drives(drives), prompter(prompter) {
    connect(folders, &FolderList::pathChanged, this, [this] { showPath(); });
    // activated fires only on the user's choice, so setting the index from code does not come back
    // into driveChosen.
    connect(drives, &QComboBox::activated, this, &FolderBrowser::driveChosen);
}

void FolderBrowser::start(const QString &folder) {
    moveTo(folder);
    // Read back from the list, not taken from the argument, so a refused folder is not remembered
    // as the start.
    startFolder = folders->path();
    startDrive = drives->currentIndex();
}

bool FolderBrowser::moveTo(const QString &folder) {
    const bool moved = folders->setPath(folder);
    // Done even when the move was refused, so the drive and path line match the folder the list
    // really shows.
    drives->selectVolumeOf(folders->path());
    showPath();
    return moved;
}

QString FolderBrowser::path() const {
    return folders->path();
}

void FolderBrowser::driveChosen(int index) {
    const QString root = drives->itemData(index).toString();
    // Readiness counts only where Qt recognises the volume; otherwise the directory checks alone
    // decide.
    const QStorageInfo storage(root);
    const bool readable =
        QDir(root).exists() && QDir(root).isReadable() && (!storage.isValid() || storage.isReady());
    if (readable && folders->setPath(root)) {
        drives->setCurrentIndex(index);
        return;
    }
    prompter.showMessage(MessageIcon::Exclamation, driveUnavailableMessage());
    const QSignalBlocker quiet(drives);
    drives->setCurrentIndex(startDrive);
    // Returns to the start folder, not the one shown just before; its pathChanged also restores
    // the path line.
    folders->setPath(startFolder);
}

void FolderBrowser::showPath() {
    pathLine->setText(folders->path());
}

} // namespace sondrel
