#pragma once

#include "bank/san_andreas/sa_folder.h"
#include "edit/sa_sound_edit.h"

#include <functional>
#include <vector>

class QMimeData;
class QWidget;

namespace sondrel {

class BankWorkRunner;
class BatchCommands;
class FileChooser;
class Playback;
class PlayingStatus;
class SaBackupMarks;
class SaFolderView;
class SoundCommands;
class SoundPlayer;
class StatusPanels;
class WindowPrompter;
struct AppState;
struct Commands;
struct PropertyDialogMemory;

// The commands on an open San Andreas audio folder: play, export, import, clear, the fields'
// dialogs, Export All, Import Folder, Check, Compact Pak, Restore and Restore All, with the command
// state and the status panels they follow. Without a backup of the folder, its first change asks
// the warning the other games ask.
class SaCommands {
public:
    struct Parts {
        SaFolderView &view;
        AppState &state;
        WindowPrompter &prompter;
        FileChooser &chooser;
        BankWorkRunner &work;
        SoundPlayer &player;
        Playback &playback;
        PlayingStatus &playing;
        StatusPanels &panels;
        const Commands &actions;
        PropertyDialogMemory &propertyMemory;
        SaBackupMarks &marks;
        // Their choosers' folders are shared with the other games' commands.
        SoundCommands &sounds;
        BatchCommands &batch;
        QWidget *window;
    };

    // refreshCommands sets the whole window's command state after a change of the folder.
    SaCommands(const Parts &parts, std::function<void()> refreshCommands);

    void updateCommandState();
    void play(bool loop);
    void exportSound();
    void importSound();
    // The drag and the drop are not commands: they hold the bank themselves.
    void dragOut();
    bool acceptsDrop(const QMimeData *data) const;
    void drop(const QString &path, int row);
    void clearSounds();
    void exportAll();
    void importFolder();
    void check();
    void changePitch();
    void changeLoopStart();
    // Writes the loop start dragged on the waveform as Loop Start's OK would.
    void writeDraggedLoop(int index, int32_t startBytes);
    void changeHeadroom();
    void compactPak();
    // The newest change undone, or the undone one made again.
    void undoLastChange(bool redo);
    // After the folder was read again: the chosen bank shows what it holds now.
    void showRewrittenFolder();
    void restoreSounds();
    // Selects the chosen bank's sounds that differ from the backup.
    void selectChanged();
    // The chosen bank's sounds, or those of every bank of the chosen pak.
    void restoreAll();

private:
    // Replaces the sound with the file after the questions Import asks.
    void importFile(int bank, int index, const QString &path);
    void showPanels();
    // The sound as bank has it, which may be a preview's copy of the folder's bank.
    void playOf(const SaBank &bank, int index, bool loop);
    // Writes the changes of the bank's sounds after the limits question, showing what fails; the
    // history names the change for verb.
    void applyChanges(int bank, const std::vector<SaSoundChange> &changes, const QString &verb);
    // The warning before a change of a folder without a backup, once for the folder.
    bool backupWarningAccepted();

    Parts parts;
    std::function<void()> refreshCommands;
};

} // namespace sondrel
