#pragma once

#include "ui/window_prompter.h"

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QWidget>

class QLabel;

namespace sondrel {

// The current folder, its parents above it and its subfolders below; activating an entry makes
// that folder current.
class FolderList : public QListWidget {
    Q_OBJECT

public:
    explicit FolderList(QWidget *parent = nullptr);

    // The current folder in the platform's form, without a trailing separator unless a root.
    QString path() const;
    // Moves to the folder; a folder that cannot be listed keeps the list where it was.
    bool setPath(const QString &folder);

signals:
    void pathChanged(const QString &folder);

private:
    void fill();

    QString current;
};

// The mounted volumes (drives on Windows).
class DriveList : public QComboBox {
    Q_OBJECT

public:
    struct Volume {
        QString root;
        QString label;
    };

    explicit DriveList(QWidget *parent = nullptr);

    void setVolumes(const QList<Volume> &volumes);
    // Selects the volume holding the folder.
    void selectVolumeOf(const QString &folder);
    QString selectedRoot() const;

    static QList<Volume> mountedVolumes();
};

// A path line, a folder list and a drive list working together. The drive selected when the
// browser starts is the one it returns to when another cannot be read.
class FolderBrowser : public QObject {
    Q_OBJECT

public:
    FolderBrowser(QLabel *pathLine, FolderList *folders, DriveList *drives,
                  WindowPrompter &prompter, QObject *parent = nullptr);

    // Starts at the folder and remembers its drive as the start drive.
    void start(const QString &folder);
    bool moveTo(const QString &folder);
    QString path() const;

private:
    void driveChosen(int index);
    void showPath();

    QLabel *pathLine;
    FolderList *folders;
    DriveList *drives;
    WindowPrompter &prompter;
    int startDrive = -1;
    QString startFolder;
};

} // namespace sondrel
