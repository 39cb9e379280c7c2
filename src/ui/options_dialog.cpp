/*
 * Builds the Options dialog and carries its settings in and out as one OptionsValues. The
 * constructor has each group made by a helper that also fills the member pointers, and setValues
 * and values work on those controls. Nothing is saved here: whoever opens the dialog gives it
 * values first and reads them back after OK. Whether the editor's path can be edited depends on
 * both the radio choice and the lock, which updateEditorControls combines.
 */
#include "ui/options_dialog.h"

#include "ui/file_chooser.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
namespace sondrel {

namespace {

// The programs a game or an editor may be: Windows programs, and anything on other systems.
#ifdef Q_OS_WIN
const QString ProgramFilter = u"Programs (*.bat *.com *.exe);;All files (*.*)"_s;
#else
const QString ProgramFilter = u"Programs (*.exe *.sh *.AppImage);;All files (*)"_s;
#endif

// A push button in a dialog is an auto default by default, and would then take the Enter key from
// OK while it has the focus.
QPushButton *browseButton(const QString &name) {
    auto *button = new QPushButton(u"Browse..."_s);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// The 64-bit type matters where a limit is multiplied out: the largest one the spin box allows, 1
// << 20 MB, is far beyond 32 bits in bytes.
constexpr qint64 Megabyte = qint64(1) << 20;

// A limit shown in whole MB: at least one, rounded up so that it never shows less than it keeps.
int megabytesOf(qint64 bytes) {
    // Adding one byte less than a megabyte makes the division round up: 1048576 bytes give 1,
    // 1048577 give 2, and 0 is raised to 1.
    return int(std::max<qint64>(1, (bytes + Megabyte - 1) / Megabyte));
}

// Made without a parent; the group box takes ownership when its grid receives the widget.
QLineEdit *textBox(const QString &name) {
    auto *text = new QLineEdit;
    text->setObjectName(name);
    text->setMinimumWidth(260);
    return text;
}

} // namespace

// Inside the body the name chooseBackupFolder still means the parameter, which has been moved from
// by then. Code that needs the callback uses the member, as fileFrame does.
OptionsDialog::OptionsDialog(FileChooser &chooser, BackupFolderChooser chooseBackupFolder,
                             QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      chooser(chooser), chooseBackupFolder(std::move(chooseBackupFolder)) {
    setObjectName(u"frmOptions"_s);
    setWindowTitle(u"Options"_s);

    auto *left = new QVBoxLayout;
    left->addWidget(fileFrame(0));
    left->addWidget(fileFrame(1));
    left->addWidget(fileFrame(2));
    left->addWidget(editorFrame());

    auto *buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(u"cmdOK"_s);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(u"cmdCancel"_s);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *right = new QVBoxLayout;
    right->addWidget(doubleClickFrame());
    chkWriteLoopPoints = new QCheckBox(u"Write loop points into exported WAV files"_s, this);
    chkWriteLoopPoints->setObjectName(u"chkWriteLoopPoints"_s);
    right->addWidget(chkWriteLoopPoints);
    right->addWidget(historyFrame());
    right->addStretch();
    right->addWidget(buttons, 0, Qt::AlignRight);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right);
    // Ties the dialog to the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Choosing the default editor in editorFrame does not toggle optExternal, so the slot has not
    // run yet and the path box would start out enabled.
    updateEditorControls();
}

// Makes the group for one game, where 0 is GTA, 1 is GTA2 and 2 is GTA3. The number indexes the
// captions and the member arrays alike. For 2 it returns early, so txtProgram is filled for 0 and
// 1 only.
QGroupBox *OptionsDialog::fileFrame(int game) {
    // Becomes part of the object names, as in txtBackup(1) for GTA2.
    const QString index = u'(' + QString::number(game) + u')';
    const QString titles[] = {u"GTA File Locations"_s, u"GTA2 File Locations"_s,
                              u"GTA3 File Locations"_s};
    const QString backupCaptions[] = {u"&Backup Folder:"_s, u"B&ackup Folder:"_s,
                                      u"Bac&kup Folder:"_s};
    auto *frame = new QGroupBox(titles[game]);
    frame->setObjectName(u"fraFile"_s + index);
    auto *grid = new QGridLayout(frame);

    auto *backupLabel = new QLabel(backupCaptions[game]);
    backupLabel->setObjectName(u"lblBackup"_s + index);
    txtBackup[game] = textBox(u"txtBackup"_s + index);
    backupLabel->setBuddy(txtBackup[game]);
    QPushButton *backupBrowse = browseButton(u"cmdBackup"_s + index);
    connect(backupBrowse, &QPushButton::clicked, this, [this, game] {
        // The callback may be empty, and calling an empty std::function would throw; the button
        // then does nothing.
        if (!chooseBackupFolder)
            return;
        // The callback counts games from 1, so GTA2, index 1 here, is passed as 2. No folder
        // chosen leaves the text as it was.
        if (const std::optional<QString> folder = chooseBackupFolder(game + 1))
            txtBackup[game]->setText(*folder);
    });
    grid->addWidget(backupLabel, 0, 0, 1, 2);
    grid->addWidget(txtBackup[game], 1, 0);
    grid->addWidget(backupBrowse, 1, 1);
    // GTA3 is not started from here.
    if (game == 2)
        return frame;

    auto *programLabel = new QLabel(game == 0 ? u"&GTA Program File:"_s : u"G&TA2 Program File:"_s);
    programLabel->setObjectName(u"lblProgram"_s + index);
    txtProgram[game] = textBox(u"txtProgram"_s + index);
    programLabel->setBuddy(txtProgram[game]);
    QPushButton *programBrowse = browseButton(u"cmdProgram"_s + index);
    connect(programBrowse, &QPushButton::clicked, this,
            [this, game] { browseProgram(txtProgram[game]); });

    grid->addWidget(programLabel, 2, 0, 1, 2);
    grid->addWidget(txtProgram[game], 3, 0);
    grid->addWidget(programBrowse, 3, 1);
    return frame;
}

QGroupBox *OptionsDialog::editorFrame() {
    fraEditor = new QGroupBox(u"Sound Editor"_s);
    fraEditor->setObjectName(u"fraEditor"_s);
    optDefault = new QRadioButton(u"&Default program associated with WAV files"_s);
    optDefault->setObjectName(u"optDefault"_s);
    optExternal = new QRadioButton(u"&External editor:"_s);
    optExternal->setObjectName(u"optExternal"_s);
    optDefault->setChecked(true);
    txtEditor = textBox(u"txtEditor"_s);
    cmdEditor = browseButton(u"cmdEditor"_s);
    // The two choices exclude each other inside the group box, so this one signal reports a change
    // in either direction.
    connect(optExternal, &QRadioButton::toggled, this, &OptionsDialog::updateEditorControls);
    connect(cmdEditor, &QPushButton::clicked, this, [this] { browseProgram(txtEditor); });

    auto *grid = new QGridLayout(fraEditor);
    grid->addWidget(optDefault, 0, 0, 1, 2);
    grid->addWidget(optExternal, 1, 0, 1, 2);
    grid->addWidget(txtEditor, 2, 0);
    grid->addWidget(cmdEditor, 2, 1);
    // Lets eventFilter see double clicks on the two choices.
    for (QRadioButton *choice : {optDefault, optExternal})
        choice->installEventFilter(this);
    return fraEditor;
}

QGroupBox *OptionsDialog::doubleClickFrame() {
    auto *frame = new QGroupBox(u"On Double Click"_s);
    frame->setObjectName(u"fraDoubleClick"_s);
    auto *column = new QVBoxLayout(frame);
    // The order must match the values of DoubleClickChoice, because setValues and values cast
    // between that type and the index. The table also needs a row for each element of
    // doubleClickChoices.
    const std::pair<QString, QString> choices[] = {
        {u"optNothing"_s, u"Do &Nothing"_s},
        {u"optOpen"_s, u"&Open Sound"_s},
        {u"optPlay"_s, u"&Play Sound"_s},
        {u"optPlayLoop"_s, u"Play &Loop"_s},
    };
    for (std::size_t i = 0; i < doubleClickChoices.size(); ++i) {
        auto *choice = new QRadioButton(choices[i].second);
        choice->setObjectName(choices[i].first);
        choice->installEventFilter(this);
        column->addWidget(choice);
        doubleClickChoices[i] = choice;
    }
    // Open Sound is ticked until setValues says otherwise.
    doubleClickChoices[1]->setChecked(true);
    return frame;
}

QGroupBox *OptionsDialog::historyFrame() {
    auto *frame = new QGroupBox(u"Undo"_s);
    frame->setObjectName(u"fraHistory"_s);
    auto *label = new QLabel(u"&History size limit per bank:"_s);
    label->setObjectName(u"lblHistoryLimit"_s);
    updHistoryLimit = new QSpinBox;
    updHistoryLimit->setObjectName(u"updHistoryLimit"_s);
    // Up to 1 TB; the oldest changes go first when a new one would pass it.
    updHistoryLimit->setRange(1, 1 << 20);
    updHistoryLimit->setSuffix(u" MB"_s);
    updHistoryLimit->setGroupSeparatorShown(true);
    // The label's & key moves the focus to the spin box only through this link.
    label->setBuddy(updHistoryLimit);
    auto *column = new QVBoxLayout(frame);
    column->addWidget(label);
    column->addWidget(updHistoryLimit);
    return frame;
}

// Watches the radio buttons of the editor and double click groups, where the filter was installed.
bool OptionsDialog::eventFilter(QObject *watched, QEvent *event) {
    // A double click on a choice picks it and confirms the dialog.
    if (event->type() == QEvent::MouseButtonDblClick) {
        // While the editor group is locked its choices count as disabled, so a double click there
        // does not confirm the dialog.
        if (auto *choice = qobject_cast<QRadioButton *>(watched); choice && choice->isEnabled()) {
            choice->setChecked(true);
            accept();
            // True ends the event here, so the button does not handle it after the dialog has been
            // accepted.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Shared by the program and editor boxes. A cancelled choice leaves the text alone, and a chosen
// path is written with the system's own separators.
void OptionsDialog::browseProgram(QLineEdit *text) {
    // Starting at the text itself preselects the file it names.
    if (const std::optional<QString> chosen =
            chooser.chooseExistingFile(u"Browse"_s, text->text(), ProgramFilter))
        text->setText(QDir::toNativeSeparators(*chosen));
}

// Runs after each change to the radio choice or the lock, since both have to allow editing.
void OptionsDialog::updateEditorControls() {
    const bool external = optExternal->isChecked() && fraEditor->isEnabled();
    txtEditor->setEnabled(external);
    cmdEditor->setEnabled(external);
}

// Ends by refreshing the editor controls, because toggled is not sent when the choice given is the
// one already set.
void OptionsDialog::setValues(const OptionsValues &values) {
    txtBackup[0]->setText(values.BackupDir);
    txtBackup[1]->setText(values.BackupDir2);
    txtBackup[2]->setText(values.BackupDir3);
    txtProgram[0]->setText(values.GTAProgFile);
    txtProgram[1]->setText(values.GTAProgFile2);
    (values.externalEditor ? optExternal : optDefault)->setChecked(true);
    txtEditor->setText(values.EditorProgram);
    doubleClickChoices[static_cast<std::size_t>(values.doubleClick)]->setChecked(true);
    chkWriteLoopPoints->setChecked(values.writeLoopPoints);
    // The exact byte count is kept because the spin box can only show whole megabytes; values
    // compares against it.
    givenHistoryLimit = values.historyLimit;
    updHistoryLimit->setValue(megabytesOf(values.historyLimit));
    updateEditorControls();
}

OptionsValues OptionsDialog::values() const {
    OptionsValues values;
    values.BackupDir = txtBackup[0]->text();
    values.BackupDir2 = txtBackup[1]->text();
    values.BackupDir3 = txtBackup[2]->text();
    values.GTAProgFile = txtProgram[0]->text();
    values.GTAProgFile2 = txtProgram[1]->text();
    values.externalEditor = optExternal->isChecked();
    values.EditorProgram = txtEditor->text();
    values.writeLoopPoints = chkWriteLoopPoints->isChecked();
    // An unchanged display gives back the exact limit. Given 1500000 bytes the box shows 2 MB, and
    // leaving it there returns 1500000, not 2097152; changing it to 3 returns 3145728.
    values.historyLimit = updHistoryLimit->value() == megabytesOf(givenHistoryLimit)
                              ? givenHistoryLimit
                              : updHistoryLimit->value() * Megabyte;
    // The buttons exclude each other, so at most one index matches. With none ticked the field
    // keeps its initial value.
    for (std::size_t i = 0; i < doubleClickChoices.size(); ++i) {
        if (doubleClickChoices[i]->isChecked())
            values.doubleClick = static_cast<DoubleClickChoice>(i);
    }
    return values;
}

// Unlocking needs the refresh as well: updateEditorControls disabled the path box and its button
// explicitly, and enabling the group alone would not bring them back.
void OptionsDialog::setSoundEditorLocked(bool locked) {
    fraEditor->setEnabled(!locked);
    updateEditorControls();
}

} // namespace sondrel
