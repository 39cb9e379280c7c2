#pragma once

#include "settings/options_values.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QCheckBox;
class QRadioButton;
class QSpinBox;

namespace sondrel {

class FileChooser;

// The Options dialog: edits the values it is given; the caller loads and saves them.
class OptionsDialog : public QDialog {
    Q_OBJECT

public:
    // Chooses a backup folder for GTA (1), GTA2 (2) or GTA3 (3); nothing when cancelled.
    using BackupFolderChooser = std::function<std::optional<QString>(int game)>;

    OptionsDialog(FileChooser &chooser, BackupFolderChooser chooseBackupFolder,
                  QWidget *parent = nullptr);

    void setValues(const OptionsValues &values);
    OptionsValues values() const;
    // While a sound is being edited its editor cannot change.
    void setSoundEditorLocked(bool locked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGroupBox *fileFrame(int game);
    QGroupBox *editorFrame();
    QGroupBox *doubleClickFrame();
    QGroupBox *historyFrame();
    void browseProgram(QLineEdit *text);
    void updateEditorControls();

    FileChooser &chooser;
    BackupFolderChooser chooseBackupFolder;
    std::array<QLineEdit *, 3> txtBackup{};
    std::array<QLineEdit *, 2> txtProgram{};
    QGroupBox *fraEditor = nullptr;
    QRadioButton *optDefault = nullptr;
    QRadioButton *optExternal = nullptr;
    QLineEdit *txtEditor = nullptr;
    QPushButton *cmdEditor = nullptr;
    std::array<QRadioButton *, 4> doubleClickChoices{};
    QCheckBox *chkWriteLoopPoints = nullptr;
    QSpinBox *updHistoryLimit = nullptr; // in MB
    // The limit as given, kept to the byte while the MB shown are not changed.
    qint64 givenHistoryLimit = 0;
};

} // namespace sondrel
