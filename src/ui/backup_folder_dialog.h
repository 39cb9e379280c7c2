#pragma once

#include "bank/game_rules.h"
#include "ui/window_prompter.h"

#include <QDialog>

#include <optional>

class QLabel;

namespace sondrel {

class FolderBrowser;

// Picks the folder that holds a game's backups. Starts at the program's current folder.
class BackupFolderDialog : public QDialog {
    Q_OBJECT

public:
    explicit BackupFolderDialog(WindowPrompter &prompter, QWidget *parent = nullptr);

    // GTA or GTA2: the game named by the prompt.
    void setBackupFolderGame(GameKind game);
    // The folder current in the list, without a trailing separator unless it is a root.
    QString chosenFolder() const;

private:
    QLabel *prompt = nullptr;
    FolderBrowser *browser = nullptr;
};

// Shows the dialog modally; nothing when it was left without OK.
std::optional<QString> chooseBackupFolder(WindowPrompter &prompter, GameKind game, QWidget *parent);

} // namespace sondrel
