#pragma once

#include "common/app_state.h"

#include <QMainWindow>

#include <array>

class FileChooser;
class Prompter;
class QLabel;
class QTreeView;
class SoundListModel;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(Prompter &prompter, FileChooser &chooser, QString programFolder,
               QWidget *parent = nullptr);

    const AppState &state() const { return appState; }

    void OpenBank(bool reopen);
    void CloseBank();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void InitialiseMainWindow();
    void LoadSettings();
    void ShutDown();

    void buildMenus();
    void buildList();
    void buildStatusBar();
    QAction *addCommand(QMenu *menu, const QString &name, const QString &caption,
                        const QKeySequence &shortcut = {});
    void setCommandsEnabled(std::initializer_list<const char *> names, bool enabled);

    void UpdateSelectionPanel();
    void UpdateTotalSize();
    void UpdateLimitStatus();
    QString openChooserFolder() const;

    Prompter &prompter;
    FileChooser &chooser;
    const QString programFolder;
    AppState appState;

    SoundListModel *model = nullptr;
    QTreeView *list = nullptr;
    std::array<QLabel *, 3> panels{};

    // The Open chooser starts at the stored folder once, then where the last chosen file lies.
    QString openStartFolder;
    QString openLastFile;
};
