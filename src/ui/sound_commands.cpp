/*
 * Moves sample data between files and the open bank. Import, clear, undo and drop run their edit
 * inside the work runner's change, which hands it the bank, the change session and a prompter, and
 * pass the outcome to soundsChanged so that the lists follow. Export only reads the bank, so it
 * writes straight away and shows just a failure. Drag and drop first try to hold the session and
 * do nothing when that fails.
 */
#include "ui/sound_commands.h"

#include "audio/smpl_chunk.h"
#include "audio/sound_file_info.h"
#include "audio/sound_wav.h"
#include "edit/clean_file_name.h"
#include "edit/clear_sounds.h"
#include "edit/history_steps.h"
#include "edit/wav_import.h"
#include "settings/settings_store.h"
#include "ui/command_state.h"
#include "ui/sound_drag.h"
#include "ui/sound_list_view.h"
#include "ui/window_prompter.h"

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

const QString WavFilter = u"Sound (*.wav);;All files (*)"_s;
// Whatever the import can read or convert.
QString importFilter() {
    // The separator carries the star and dot of each following extension: wav and mp3 would give
    // "Sound (*.wav *.mp3)".
    return u"Sound (*."_s + soundFileExtensions().join(u" *."_s) + u");;All files (*)"_s;
}

} // namespace

// The loop goes into the finished file as a second step, so it is tried only after the WAV was
// written. A failure of either step is the result.
Result writeExportedSound(AppState &state, const QString &path, int index) {
    Result written = WriteSoundWav(state.session.bank, state.previewOverrides, state.random, path,
                                   index, state.session.bank.sdtPath, false, false);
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
    // The sound is picked before the file dialog opens, and the import goes to that one whatever
    // the selection is afterwards.
    const int index = list.firstSelectedSound();
    if (index < 0)
        return;
    const auto chosen =
        chooser.chooseExistingFile(u"Import"_s, importChooser.folder(), importFilter());
    if (!chosen)
        return;
    // The choice is remembered before the import runs, so it is kept even when the import fails or
    // is declined.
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
    prompter.showFailure(writeExportedSound(state, *chosen, index));
}

void SoundCommands::clearSound() {
    // The selection is copied before the change starts. An empty one is not stopped here but
    // handed on to clearSounds.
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
    // The hold lasts until the function returns, and the drag runs to its end within it, so the
    // bank reference used by both callbacks stays under the hold throughout.
    const auto hold = state.session.tryHold();
    if (!hold || state.TempFolder.isEmpty())
        return;
    const SoundBank &bank = state.session.bank;
    drag.dragOut(
        list, prompter, state.TempFolder, list.selectedSounds(),
        [&](int index) { return CleanFileName(bank.descriptions[index]) + u".wav"_s; },
        [&](int index, const QString &path) {
            return WriteSoundWav(bank, state.previewOverrides, state.random, path, index,
                                 bank.sdtPath, false, false);
        });
}

// The cheap checks of the session and the bank come first, and the dragged data is looked at last.
bool SoundCommands::acceptsDrop(const QMimeData *data) const {
    return !state.session.busy() && state.session.bank.isOpen() &&
           mayImport(state.session.bank.kind, state.ExternalEditing) && holdsOneLocalFile(data);
}

// Tests only that the session can be held. Whether the bank may be imported into and the data is
// one local file is for acceptsDrop to settle beforehand.
void SoundCommands::drop(const QString &path, int row) {
    const auto hold = state.session.tryHold();
    if (!hold)
        return;
    // The row is turned into a sound index at once, since rows shift with sorting and filtering.
    const int index = list.soundAt(row);
    soundsChanged(work.change([&](SoundBank &bank, ChangeSession &session, Prompter &asker) {
        return confirmAndImport(bank, session, asker, path, index);
    }));
}

} // namespace sondrel
