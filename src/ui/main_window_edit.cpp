// The main window's commands that change or copy out sample data.
#include "ui/main_window.h"

#include "audio/sound_file_info.h"
#include "audio/sound_wav.h"
#include "common/paths.h"
#include "edit/clean_file_name.h"
#include "edit/clear_sounds.h"
#include "edit/wav_import.h"
#include "ui/command_state.h"
#include "ui/property_commands.h"
#include "ui/sound_list_model.h"
#include "ui/sound_list_view.h"

#include <QDrag>
#include <QMimeData>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Imports, exports and clears sounds, and handles files dragged out of or dropped onto the list.
// Changes to the bank run through work.change, and their outcome goes to soundsChanged, which
// brings the list and panels up to date. Exports and drags only read the bank and write WAV files.
// A drop takes the same confirmAndImport path as the Import command.
const QString WavFilter = u"Sound (*.wav);;All files (*)"_s;
// Whatever the import can read or convert.
QString importFilter() {
    // The first extension gets its "*." from the opening text and the others from the separator:
    // wav and mp3 would give "Sound (*.wav *.mp3);;All files (*)".
    return u"Sound (*."_s + soundFileExtensions().join(u" *."_s) + u");;All files (*)"_s;
}

} // namespace

void MainWindow::soundsChanged(const ResultOf<ChangeOutcome> &outcome) {
    if (!outcome)
        return;
    // Another program changed the bank first: every row may differ.
    if (outcome->reread)
        model->allChanged();
    for (int index : outcome->changed) {
        model->soundChanged(index);
        columns->widenFor(index);
    }
    panels->showSelection(list->selectionModel()->selectedRows());
    updateLimitStatus();
}

PropertyCommandContext MainWindow::propertyCommandContext() {
    return {appState,
            propertyMemory,
            playback,
            prompter,
            this,
            list->selectedSounds(),
            [this](int index) { model->soundChanged(index); }};
}

void MainWindow::importSound() {
    const int index = list->firstSelectedSound();
    if (index < 0)
        return;
    const auto chosen =
        chooser.chooseExistingFile(u"Import"_s, importChooser.folder(), importFilter());
    if (!chosen)
        return;
    // Stored before the import runs, so the folder is remembered even when the import is refused
    // or fails.
    importChooser.chosen(*chosen);
    soundsChanged(work.change([&](SoundBank &bank, ChangeSession &session, Prompter &asker) {
        return confirmAndImport(bank, session, asker, *chosen, index);
    }));
}

void MainWindow::exportSound() {
    const int index = list->firstSelectedSound();
    if (index < 0)
        return;
    // The description serves as the suggested file name, cleaned first because it is free text the
    // user can edit.
    const auto chosen =
        chooser.chooseSaveFile(u"Export"_s, exportChooser.folder(),
                               CleanFileName(appState.session.bank.descriptions[index]), WavFilter);
    if (!chosen)
        return;
    exportChooser.chosen(*chosen);
    prompter.showFailure(WriteSoundWav(appState.session.bank, appState.previewOverrides,
                                       appState.random, *chosen, index,
                                       appState.session.bank.sdtPath, false, false));
}

void MainWindow::clearSound() {
    // Copied before the work begins, so the clear applies to the selection as it was when the
    // command was given.
    const std::vector<int> sounds = list->selectedSounds();
    soundsChanged(work.change([&](SoundBank &bank, ChangeSession &session, Prompter &asker) {
        return clearSounds(bank, session, asker, sounds);
    }));
}

void MainWindow::dragSoundsOut() {
    // The hold lasts until the method returns, so it also covers the event loop that runs inside
    // drag.exec.
    const auto hold = appState.session.tryHold();
    if (!hold || appState.TempFolder.isEmpty())
        return;
    QList<QUrl> files;
    for (int index : list->selectedSounds()) {
        // The parts are joined without a separator, so TempFolder has to end in one.
        const QString path = appState.TempFolder +
                             CleanFileName(appState.session.bank.descriptions[index]) + u".wav"_s;
        if (const Result written =
                WriteSoundWav(appState.session.bank, appState.previewOverrides, appState.random,
                              path, index, appState.session.bank.sdtPath, false, false);
            !written) {
            // The drag goes on with the files written before.
            prompter.showFailure(written);
            break;
        }
        files.append(QUrl::fromLocalFile(path));
    }
    if (files.isEmpty())
        return;
    // Never deleted here: setMimeData hands it over to the drag.
    auto *data = new QMimeData;
    data->setUrls(files);
    QDrag drag(list);
    drag.setMimeData(data);
    // IgnoreAction means that no target took the files, so they can go at once. After an accepted
    // drop the target may still be reading them, so their paths are kept in dragFiles instead.
    if (drag.exec(Qt::MoveAction) == Qt::IgnoreAction) {
        for (const QUrl &file : files)
            DeleteIfExists(file.toLocalFile());
        return;
    }
    for (const QUrl &file : files)
        dragFiles.append(file.toLocalFile());
}

bool MainWindow::acceptsDrop(const QMimeData *data) const {
    // The order of the tests matters: constFirst needs a list that is not empty, which the size
    // test ahead of it ensures. A drop of two files is refused, as is a link that is not a local
    // file.
    return !appState.session.busy() && appState.session.bank.isOpen() &&
           mayImport(appState.session.bank.kind, appState.ExternalEditing) && data->hasUrls() &&
           data->urls().size() == 1 && data->urls().constFirst().isLocalFile();
}

void MainWindow::dropFile(const QString &path, int row) {
    const auto hold = appState.session.tryHold();
    if (!hold)
        return;
    // A row is only a place in the list as now sorted; the model turns it into the sound's index
    // in the bank.
    const int index = model->soundIndexAt(row);
    soundsChanged(work.change([&](SoundBank &bank, ChangeSession &session, Prompter &asker) {
        return confirmAndImport(bank, session, asker, path, index);
    }));
}

} // namespace sondrel
