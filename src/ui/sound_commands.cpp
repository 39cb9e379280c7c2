/*
 * Moves sample data between the open bank and sound files, by file chooser or by drag and drop.
 * Commands that alter the bank wrap the edit in a function for the work runner and pass its
 * outcome, good or bad, to soundsChanged. Export and dragging out only read the bank and write WAV
 * files. Files dragged out are remembered until removeDraggedFiles deletes them.
 */
#include "ui/sound_commands.h"

#include "audio/smpl_chunk.h"
#include "audio/sound_file_info.h"
#include "audio/sound_wav.h"
#include "common/paths.h"
#include "edit/clean_file_name.h"
#include "edit/clear_sounds.h"
#include "edit/history_steps.h"
#include "edit/wav_import.h"
#include "settings/settings_store.h"
#include "ui/command_state.h"
#include "ui/sound_list_view.h"
#include "ui/window_prompter.h"

#include <QDrag>
#include <QMimeData>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

const QString WavFilter = u"Sound (*.wav);;All files (*)"_s;
// Whatever the import can read or convert.
QString importFilter() {
    // With the extensions wav and mp3, the join gives "Sound (*.wav *.mp3)" followed by the entry
    // for all files.
    return u"Sound (*."_s + soundFileExtensions().join(u" *."_s) + u");;All files (*)"_s;
}

} // namespace

Result writeExportedSound(AppState &state, const QString &path, int index) {
    Result written = WriteSoundWav(state.session.bank, state.previewOverrides, state.random, path,
                                   index, state.session.bank.sdtPath, false, false);
    // The loop is added to the finished file, so it needs a successful write first. A setting of 0
    // leaves the plain WAV.
    if (!written || SettingsStore().getNumber(settings::WriteLoopPoints) == 0)
        return written;
    return writeLoopChunk(state.session.bank, index, path);
}

SoundCommands::SoundCommands(AppState &state, WindowPrompter &prompter, FileChooser &chooser,
                             BankWorkRunner &work, SoundListView &list,
                             std::function<void(const ResultOf<ChangeOutcome> &)> soundsChanged)
    : state(state), prompter(prompter), chooser(chooser), work(work), list(list),
      soundsChanged(std::move(soundsChanged)) {}

void SoundCommands::importSound() {
    // Fixed before the chooser opens, so the import goes to the sound that was selected when the
    // command began.
    const int index = list.firstSelectedSound();
    if (index < 0)
        return;
    const auto chosen =
        chooser.chooseExistingFile(u"Import"_s, importChooser.folder(), importFilter());
    if (!chosen)
        return;
    // The folder is remembered before the import runs, so it is kept even if the import is refused
    // or fails.
    importChooser.chosen(*chosen);
    soundsChanged(work.change([&](SoundBank &bank, ChangeSession &session, Prompter &asker) {
        return confirmAndImport(bank, session, asker, *chosen, index);
    }));
}

void SoundCommands::exportSound() {
    const int index = list.firstSelectedSound();
    if (index < 0)
        return;
    const auto chosen =
        chooser.chooseSaveFile(u"Export"_s, exportChooser.folder(),
                               CleanFileName(state.session.bank.descriptions[index]), WavFilter);
    if (!chosen)
        return;
    exportChooser.chosen(*chosen);
    // The result is passed on without a test, as exporting changes no row and soundsChanged is not
    // needed.
    prompter.showFailure(writeExportedSound(state, *chosen, index));
}

void SoundCommands::clearSound() {
    // Copied out before the work starts, so the edit does not depend on the list's selection while
    // it runs.
    const std::vector<int> sounds = list.selectedSounds();
    soundsChanged(work.change([&](SoundBank &bank, ChangeSession &session, Prompter &asker) {
        return clearSounds(bank, session, asker, sounds);
    }));
}

void SoundCommands::undoLastChange(bool redo) {
    soundsChanged(work.change([&](SoundBank &bank, ChangeSession &session, Prompter &asker) {
        return undoStep(bank, session, asker, redo);
    }));
}

void SoundCommands::dragOut() {
    // Kept until the function returns, so the bank stays held while the files are written and
    // during the drag itself.
    const auto hold = state.session.tryHold();
    if (!hold || state.TempFolder.isEmpty())
        return;
    QList<QUrl> files;
    for (int index : list.selectedSounds()) {
        // The parts are joined as they are, so TempFolder must end in a separator: "C:/T/" and a
        // cleaned name "Door" give "C:/T/Door.wav".
        const QString path =
            state.TempFolder + CleanFileName(state.session.bank.descriptions[index]) + u".wav"_s;
        if (const Result written =
                WriteSoundWav(state.session.bank, state.previewOverrides, state.random, path, index,
                              state.session.bank.sdtPath, false, false);
            !written) {
            // The drag goes on with the files written before.
            prompter.showFailure(written);
            break;
        }
        files.append(QUrl::fromLocalFile(path));
    }
    // Happens when nothing is selected or the very first write fails; there is then nothing to
    // drag.
    if (files.isEmpty())
        return;
    auto *data = new QMimeData;
    data->setUrls(files);
    QDrag drag(&list);
    drag.setMimeData(data);
    // Only a move is offered, so a target that accepts may take the files away. If the drag is
    // dropped nowhere, nobody has use for them and they are deleted at once.
    if (drag.exec(Qt::MoveAction) == Qt::IgnoreAction) {
        for (const QUrl &file : files)
            DeleteIfExists(file.toLocalFile());
        return;
    }
    // The target may still be reading these files when exec returns, so they are only noted here
    // and deleted later.
    for (const QUrl &file : files)
        draggedFiles.append(file.toLocalFile());
}

// The order matters at the end: the test for exactly one URL must come before constFirst, which
// needs a list that is not empty.
bool SoundCommands::acceptsDrop(const QMimeData *data) const {
    return !state.session.busy() && state.session.bank.isOpen() &&
           mayImport(state.session.bank.kind, state.ExternalEditing) && data->hasUrls() &&
           data->urls().size() == 1 && data->urls().constFirst().isLocalFile();
}

// Checks neither the kind of bank nor the file, so the caller should have asked acceptsDrop first.
// If the bank is held elsewhere, the drop does nothing.
void SoundCommands::drop(const QString &path, int row) {
    const auto hold = state.session.tryHold();
    if (!hold)
        return;
    const int index = list.soundAt(row);
    soundsChanged(work.change([&](SoundBank &bank, ChangeSession &session, Prompter &asker) {
        return confirmAndImport(bank, session, asker, path, index);
    }));
}

void SoundCommands::removeDraggedFiles() {
    // A file that the target moved is already gone, hence the delete that allows for a missing
    // one.
    for (const QString &file : draggedFiles)
        DeleteIfExists(file);
}

} // namespace sondrel
