#pragma once

#include "store/bank_change.h"
#include "ui/app_state.h"
#include "ui/bank_work_runner.h"
#include "ui/file_chooser.h"
#include "ui/sound_drag.h"

#include <functional>

class QMimeData;

namespace sondrel {

class SoundListView;
class WindowPrompter;

// The sound as Export and the external edit write it: with its loop when Options says so.
Result writeExportedSound(AppState &state, const QString &path, int index);

// The commands that copy sample data into and out of the open bank: Import, Export, Clear, and
// dragging sounds out of the list or one file onto a row.
class SoundCommands {
public:
    // soundsChanged refreshes the rows and panels a change touched.
    SoundCommands(AppState &state, WindowPrompter &prompter, FileChooser &chooser,
                  BankWorkRunner &work, SoundListView &list,
                  std::function<void(const ResultOf<ChangeOutcome> &)> soundsChanged);

    void importSound();
    void exportSound();
    void clearSound();
    // The newest change undone, or the undone one made again.
    void undoLastChange(bool redo);
    // The drag and the drop are not commands: they hold the bank themselves.
    void dragOut();
    bool acceptsDrop(const QMimeData *data) const;
    void drop(const QString &path, int row);

    ChooserMemory importChooser;
    ChooserMemory exportChooser;
    // Shared with the San Andreas list, whose sounds are dragged out the same way.
    SoundDrag drag;

private:
    AppState &state;
    WindowPrompter &prompter;
    FileChooser &chooser;
    BankWorkRunner &work;
    SoundListView &list;
    std::function<void(const ResultOf<ChangeOutcome> &)> soundsChanged;
};

} // namespace sondrel
