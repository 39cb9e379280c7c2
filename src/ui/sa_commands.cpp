/*
 * Carries out the menu, drag and drop commands for an open San Andreas folder. A command takes the
 * chosen pak, bank and sounds from the view, gets a file, a folder or a dialog's values, and
 * changes the files through the view's folder. It shows a failure through the prompter and tells
 * the view which banks changed, even after a failure, so that the window shows what the folder
 * holds. Work on whole paks and undo go through runLongWork(), whose result stays empty if the
 * work did not run.
 */
#include "ui/sa_commands.h"

#include "audio/playback.h"
#include "audio/sa_sound_wav.h"
#include "audio/sound_player.h"
#include "backup/sa_backup.h"
#include "bank/san_andreas/sa_limits.h"
#include "bank/san_andreas/sa_texts.h"
#include "bank/status_texts.h"
#include "edit/export_all.h"
#include "edit/field_numbers.h"
#include "edit/history_steps.h"
#include "edit/property_dialog_memory.h"
#include "edit/sa_compact_pak.h"
#include "edit/sa_export_all.h"
#include "edit/sa_import_folder.h"
#include "edit/sa_sound_edit.h"
#include "settings/settings_store.h"
#include "ui/app_state.h"
#include "ui/bank_work_runner.h"
#include "ui/batch_commands.h"
#include "ui/check_dialog.h"
#include "ui/drag_drop_list_view.h"
#include "ui/file_chooser.h"
#include "ui/menu_tree.h"
#include "ui/pitch_dialog.h"
#include "ui/playing_status.h"
#include "ui/sa_backup_marks.h"
#include "ui/sa_field_dialog.h"
#include "ui/sa_folder_view.h"
#include "ui/sa_loop_start_dialog.h"
#include "ui/sound_commands.h"
#include "ui/sound_drag.h"
#include "ui/status_panels.h"
#include "ui/waveform_view.h"
#include "ui/window_prompter.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QLocale>

#include <optional>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Runs the dialog; the changes its OK check accepted, none after a Cancel.
std::optional<std::vector<SaSoundChange>>
acceptedChanges(PropertyDialog &dialog, WindowPrompter &prompter,
                const std::function<ResultOf<std::vector<SaSoundChange>>()> &changesOf) {
    std::optional<std::vector<SaSoundChange>> accepted;
    // The check holds references to the locals here, which is sound because it is needed only
    // while exec() runs below. A failure is shown over the open dialog, which then stays open for
    // another try.
    dialog.setAcceptCheck([&] {
        ResultOf<std::vector<SaSoundChange>> changes = changesOf();
        prompter.showFailure(changes);
        if (changes)
            accepted = std::move(*changes);
        return changes.ok();
    });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return accepted;
}

} // namespace

SaCommands::SaCommands(const Parts &parts, std::function<void()> refreshCommands)
    : parts(parts), refreshCommands(std::move(refreshCommands)) {}

// Three conditions decide: a current sound for playing and exporting, a selection for the edits,
// and a pak for the commands that take whole banks. A pak chosen without a bank therefore still
// offers Export All, Import Folder, Compact and Restore All.
void SaCommands::updateCommandState() {
    const Commands &c = parts.actions;
    const bool sound = parts.view.currentSound() >= 0;
    c.mnuFileClose->setEnabled(true);
    c.mnuFileCheck->setEnabled(true);
    c.mnuFileExportAll->setEnabled(parts.view.currentPak() >= 0);
    c.mnuSoundPlay->setEnabled(sound);
    c.mnuSoundPlayLoop->setEnabled(sound);
    c.mnuSoundExport->setEnabled(sound);
    const int selected = parts.view.selectedCount();
    // A file replaces one sound, so Import needs exactly one selected, while Clear and the
    // property commands take several.
    c.mnuSoundImport->setEnabled(sound && selected == 1);
    c.mnuSoundClear->setEnabled(selected > 0);
    c.mnuSoundPitch->setEnabled(selected > 0);
    c.mnuSoundLoopPos->setEnabled(selected > 0);
    c.mnuSoundHeadroom->setEnabled(selected > 0);
    c.mnuFileCompact->setEnabled(parts.view.currentPak() >= 0);
    c.mnuFileImportFolder->setEnabled(parts.view.currentPak() >= 0);
    c.mnuSoundRestore->setEnabled(selected > 0);
    c.mnuSoundRestoreAll->setEnabled(parts.view.currentPak() >= 0);
    // Select Changed works from the marks against the backup, so it needs a bank and a backup
    // folder.
    c.mnuEditSelectChanged->setEnabled(parts.view.currentBank() >= 0 &&
                                       !parts.state.session.changes.BankBackupBase.isEmpty());
    c.mnuEditSelectAll->setEnabled(true);
    c.mnuEditInvert->setEnabled(true);
    showPanels();
}

void SaCommands::showPanels() {
    const int bank = parts.view.currentBank();
    if (bank < 0) {
        parts.panels.showTexts({});
        return;
    }
    const NumberFormat format;
    const SaBank &shown = parts.view.folder().banks[bank];
    const std::vector<int> selected = parts.view.selectedSounds();
    qint64 bytes = 0;
    for (int index : selected)
        bytes += shown.sounds[index].size;
    // With no sound selected the size is that of the whole bank's data; otherwise it is the sum of
    // the selection, so sounds of 4000 and 6000 bytes show as 10000.
    parts.panels.showTexts(
        {selectionPanelText(int(shown.sounds.size()), int(selected.size())),
         totalSizeText(selected.empty() ? qint64(shown.place.dataSize) : bytes, format),
         saSlotStatusText(parts.view.folder(), shown, format)});
}

void SaCommands::play(bool loop) {
    const int bank = parts.view.currentBank();
    const int index = parts.view.currentSound();
    if (bank >= 0 && index >= 0)
        playOf(parts.view.folder().banks[bank], index, loop);
}

// The bank is a parameter so that the dialogs can pass a copy with a rate or loop start not yet
// written. The samples still come from the view's folder, found through the bank's place.
void SaCommands::playOf(const SaBank &shown, int index, bool loop) {
    const int bank = shown.number;
    if (parts.state.PlayWavPath.isEmpty())
        return;
    // As with the other games, a sound that cannot be written plays nothing, silently.
    parts.playback.stopSound();
    // The sound before was stopped first because each play writes to the same path, which the
    // player may still be reading.
    if (!writeSaSoundWav(parts.view.folder(), shown, index, parts.state.PlayWavPath, loop, false))
        return;
    if (loop)
        parts.player.loop(parts.state.PlayWavPath);
    else
        parts.player.play(parts.state.PlayWavPath);
    // Set only after the file was written, so a failed attempt leaves the state of the play
    // before.
    parts.state.LoopPlaying = loop;
    // A loop is heard from its start, so the cursor begins there; a plain play, or a sound without
    // a loop, begins at 0.
    const std::optional<SampleLoop> section = loop ? saLoopOf(shown.sounds[index]) : std::nullopt;
    parts.view.waveformView()->followPlay(index, section ? section->start : 0);
    parts.playing.started(saSoundTitle(bank, index), loop);
}

void SaCommands::exportSound() {
    const int bank = parts.view.currentBank();
    const int index = parts.view.currentSound();
    if (bank < 0 || index < 0)
        return;
    const auto chosen =
        parts.chooser.chooseSaveFile(u"Export"_s, parts.sounds.exportChooser.folder(),
                                     saExportFileName(index), u"Sound (*.wav);;All files (*)"_s);
    if (!chosen)
        return;
    // Told only after a choice, so a cancelled dialog leaves the remembered folder as it was.
    parts.sounds.exportChooser.chosen(*chosen);
    // The setting is read at each export, so a change in the options counts from the next one. The
    // file holds the sound once from its beginning; the setting decides only whether the loop
    // points go with it.
    const bool loopChunk = SettingsStore().getNumber(settings::WriteLoopPoints) != 0;
    parts.prompter.showFailure(writeSaSoundWav(parts.view.folder(), parts.view.folder().banks[bank],
                                               index, *chosen, false, loopChunk));
}

void SaCommands::importSound() {
    const int bank = parts.view.currentBank();
    const int index = parts.view.currentSound();
    if (bank < 0 || index < 0)
        return;
    const auto chosen = parts.chooser.chooseExistingFile(
        u"Import"_s, parts.sounds.importChooser.folder(), u"Sound (*.wav);;All files (*)"_s);
    if (!chosen)
        return;
    parts.sounds.importChooser.chosen(*chosen);
    importFile(bank, index, *chosen);
}

// Both Import and a dropped file end here. The backup question comes before anything is touched,
// and a refusal leaves the bank as it is.
void SaCommands::importFile(int bank, int index, const QString &path) {
    if (!backupWarningAccepted())
        return;
    FileOps ops;
    BusyPointer busy(parts.prompter);
    const ResultOf<SaChangeOutcome> imported =
        importSaSound(parts.view.folderToChange(), bank, index, parts.prompter, path, {}, ops);
    // The busy pointer ends before the failure is shown, so that the message box does not appear
    // under it.
    busy.end();
    parts.prompter.showFailure(imported);
    parts.view.bankChanged(bank);
}

void SaCommands::dragOut() {
    const int bank = parts.view.currentBank();
    const auto hold = parts.state.session.tryHold();
    // The hold was taken above and lasts until the drag is over, so no other command can change
    // the bank while its sounds are being written out. Without a temporary folder there is nowhere
    // to write them.
    if (!hold || bank < 0 || parts.state.TempFolder.isEmpty())
        return;
    const SaBank &shown = parts.view.folder().banks[bank];
    parts.sounds.drag.dragOut(
        *parts.view.soundList(), parts.prompter, parts.state.TempFolder,
        parts.view.selectedSounds(), saExportFileName, [&](int index, const QString &path) {
            // Sounds dragged out are written without loop points, whatever the setting for Export
            // says.
            return writeSaSoundWav(parts.view.folder(), shown, index, path, false, false);
        });
}

bool SaCommands::acceptsDrop(const QMimeData *data) const {
    // This only answers whether a drop would be welcome and takes no hold; drop() has to ask
    // again, because a command may have begun since.
    return !parts.state.session.busy() && parts.view.currentBank() >= 0 && holdsOneLocalFile(data);
}

void SaCommands::drop(const QString &path, int row) {
    const int bank = parts.view.currentBank();
    const auto hold = parts.state.session.tryHold();
    // The file goes to the sound at the row it was dropped on, which need not be the selected one.
    if (hold && bank >= 0)
        importFile(bank, parts.view.soundAtRow(row), path);
}

void SaCommands::clearSounds() {
    const int bank = parts.view.currentBank();
    const std::vector<int> chosen = parts.view.selectedSounds();
    // The conditions run from left to right, so the backup question is asked only when there is
    // something to clear.
    if (bank < 0 || chosen.empty() || !backupWarningAccepted())
        return;
    FileOps ops;
    parts.prompter.showFailure(
        clearSaSounds(parts.view.folderToChange(), bank, parts.prompter, chosen, ops).result());
    parts.view.bankChanged(bank);
}

void SaCommands::exportAll() {
    const int bank = parts.view.currentBank();
    const int pak = parts.view.currentPak();
    // Only the pak is required; a bank below zero here means that a whole pak is chosen.
    if (pak < 0)
        return;
    const auto folder =
        parts.chooser.chooseFolder(u"Export All"_s, parts.batch.exportAllChooser.folder());
    if (!folder)
        return;
    // The slash makes the path end as a folder with no file name after it, where Export passes the
    // path of a file.
    parts.batch.exportAllChooser.chosen(*folder + u'/');
    // A bank chosen goes into the folder; a pak chosen, each of its banks into one of its own.
    const std::vector<int> banks =
        bank >= 0 ? std::vector<int>{bank} : parts.view.folder().banksOf(pak);
    const bool loopChunks = SettingsStore().getNumber(settings::WriteLoopPoints) != 0;
    // Empty until the work has run, which keeps work that never ran apart from work that failed.
    // Only the second has a failure to show.
    std::optional<ResultOf<int>> written;
    parts.work.runLongWork([&](Prompter &workPrompter, Progress &progress) {
        written =
            exportSaBanks(parts.view.folder(), banks, workPrompter, *folder, progress, loopChunks);
    });
    if (!written)
        return;
    parts.prompter.showFailure(*written);
    if (written->ok())
        parts.prompter.showMessage(MessageIcon::Information, exportAllSummary(**written, *folder));
}

void SaCommands::importFolder() {
    const int bank = parts.view.currentBank();
    const int pak = parts.view.currentPak();
    if (pak < 0)
        return;
    const auto folder =
        parts.chooser.chooseFolder(u"Import Folder"_s, parts.batch.importFolderChooser.folder());
    if (!folder)
        return;
    parts.batch.importFolderChooser.chosen(*folder + u'/');
    // Asked after the folder is chosen, so a cancelled choice brings no question.
    if (!backupWarningAccepted())
        return;
    // A bank chosen takes the folder Export All wrote of it; a pak chosen, that of its banks.
    std::optional<ResultOf<SaFolderImported>> imported;
    parts.work.runLongWork([&](Prompter &workPrompter, Progress &progress) {
        FileOps ops;
        SaFolder &sa = parts.view.folderToChange();
        imported = bank >= 0 ? importSaFolder(sa, bank, workPrompter, *folder, ops, &progress)
                             : importSaPakFolder(sa, pak, workPrompter, *folder, ops, &progress);
    });
    // Each bank the work could have written is reported, before the result is looked at: a failure
    // part of the way may leave some of them already changed.
    for (const int changed : bank >= 0 ? std::vector<int>{bank} : parts.view.folder().banksOf(pak))
        parts.view.bankChanged(changed);
    if (!imported)
        return;
    parts.prompter.showFailure(*imported);
    if (imported->ok())
        parts.prompter.showMessage(MessageIcon::Information,
                                   saFolderImportSummary(**imported, *folder));
}

void SaCommands::check() {
    const std::vector<Finding> findings = checkSaFolder(parts.view.folder());
    // The dialog and its double click handler refer to findings, which lives until exec() has
    // returned.
    CheckDialog dialog(findings, QDir::toNativeSeparators(parts.view.folder().audioPath),
                       parts.window);
    // A line chooses its bank, and its sound when it is about one.
    QObject::connect(dialog.lines(), &QListWidget::itemDoubleClicked, &dialog,
                     [this, &findings, &dialog](QListWidgetItem *item) {
                         const int row = dialog.lines()->row(item);
                         // Rows match findings one to one from the top; a line beyond the last
                         // finding chooses nothing.
                         if (row < int(findings.size()))
                             parts.view.choose(findings[row].bank, findings[row].index);
                     });
    dialog.exec();
}

bool SaCommands::backupWarningAccepted() {
    return acceptSaBackupWarning(parts.state.session.changes, parts.prompter).ok();
}

// The common end of Pitch, Loop Start, Headroom and a dragged loop marker. The verb is the name
// each of them gives its change.
void SaCommands::applyChanges(int bank, const std::vector<SaSoundChange> &changes,
                              const QString &verb) {
    if (!backupWarningAccepted()) {
        // What a drag moved goes back to what the bank holds.
        parts.view.bankChanged(bank);
        return;
    }
    FileOps ops;
    parts.prompter.showFailure(changeSaSounds(parts.view.folderToChange(), bank, parts.prompter,
                                              changes, ops, nullptr, verb)
                                   .result());
    parts.view.bankChanged(bank);
}

// Changes the rate of the selected sounds, either to one constant or by a percentage. With one
// sound selected its present rate is filled in and can be previewed; with several there is no
// single rate to show, so the field is left alone.
void SaCommands::changePitch() {
    const int bank = parts.view.currentBank();
    const std::vector<int> chosen = parts.view.selectedSounds();
    if (bank < 0 || chosen.empty())
        return;
    const SaBank &shown = parts.view.folder().banks[bank];
    PitchDialog dialog(false, parts.window);
    if (chosen.size() == 1)
        dialog.setConstantText(QString::number(shown.sounds[chosen.front()].sampleRate));
    dialog.setPreviewEnabled(chosen.size() == 1);
    // Play previews the sound at the rate typed, from a copy of its bank.
    QObject::connect(&dialog, &PitchDialog::playRequested, &dialog, [&] {
        // The first sound is the only one here, since the preview button is enabled for a
        // selection of one.
        const int index = chosen.front();
        const ResultOf<int32_t> rate =
            pitchPreviewRate(dialog.fields(), shown.sounds[index].sampleRate, SampleFormat{16, 1});
        parts.prompter.showFailure(rate);
        if (!rate)
            return;
        // Checked before the rate is cut to 16 bits below: 70000 would otherwise turn into 4464
        // and play at a wrong speed without a word.
        if (const Result fits = checkSaRate(*rate); !fits) {
            parts.prompter.showFailure(fits);
            return;
        }
        // The rate goes into a copy, so the folder's own bank stays as it is if the dialog is
        // cancelled.
        SaBank preview = shown;
        preview.sounds[index].sampleRate = uint16_t(*rate);
        playOf(preview, index, false);
    });
    dialog.setScaleText(percentText(parts.propertyMemory.ScalePercent));
    dialog.selectConstant(parts.propertyMemory.ConstantMode);
    const auto changes =
        acceptedChanges(dialog, parts.prompter, [&]() -> ResultOf<std::vector<SaSoundChange>> {
            // The text is read again on OK, so the change follows what stands in the dialog then,
            // not the last preview.
            const ResultOf<PitchChange> pitch =
                acceptPitch(dialog.fields(), parts.propertyMemory, SampleFormat{16, 1});
            if (!pitch)
                return pitch.failure();
            return saPitchChanges(shown, chosen, *pitch);
        });
    // A preview may still be playing after OK or Cancel; it is stopped before any change is
    // written.
    parts.playback.stopSound();
    if (changes)
        applyChanges(bank, *changes, u"Pitch"_s);
}

// Sets one loop start for all selected sounds, or takes it away. The bank counts the start in
// samples and the dialog in bytes, so the value is converted on the way in and on the way out.
void SaCommands::changeLoopStart() {
    const int bank = parts.view.currentBank();
    const std::vector<int> chosen = parts.view.selectedSounds();
    if (bank < 0 || chosen.empty())
        return;
    const SaBank &shown = parts.view.folder().banks[bank];
    SaLoopStartDialog dialog(parts.window);
    if (chosen.size() == 1) {
        const int32_t start = shown.sounds[chosen.front()].loopStart;
        dialog.setNoneTicked(start == -1);
        // A start of -1 means no loop, and the field then shows 0 instead of a negative offset.
        // The product is made in 64 bits because a large 32-bit start times the sample size could
        // overflow.
        dialog.setText(start == -1 ? u"0"_s : QString::number(int64_t(start) * SaSampleBytes));
    }
    dialog.setPreviewEnabled(chosen.size() == 1);
    // Used by both the preview and OK, so a value that one refuses is refused by the other too. It
    // is checked against the whole selection, not just the first sound.
    const auto typedStart = [&]() -> ResultOf<int32_t> {
        // The tick wins over the text, so whatever is left in the field is not even read.
        if (dialog.noneTicked())
            return int32_t(-1);
        return saLoopStartOf(dialog.text(), shown, chosen);
    };
    // The previews play the sound with the loop start typed, from a copy of its bank.
    QObject::connect(&dialog, &SaLoopStartDialog::playRequested, &dialog, [&](bool loop) {
        const ResultOf<int32_t> start = typedStart();
        parts.prompter.showFailure(start);
        if (!start)
            return;
        SaBank preview = shown;
        preview.sounds[chosen.front()].loopStart = *start;
        playOf(preview, chosen.front(), loop);
    });
    QObject::connect(&dialog, &SaLoopStartDialog::stopRequested, &dialog,
                     [this] { parts.playback.stopSound(); });
    const auto changes =
        acceptedChanges(dialog, parts.prompter, [&]() -> ResultOf<std::vector<SaSoundChange>> {
            const ResultOf<int32_t> start = typedStart();
            if (!start)
                return start.failure();
            // Only the loop start carries a value; the empty fields are those the command has
            // nothing to say about.
            return saSameChanges(chosen, {0, std::nullopt, std::nullopt, *start, std::nullopt});
        });
    parts.playback.stopSound();
    if (changes)
        applyChanges(bank, *changes, u"Loop start"_s);
}

void SaCommands::writeDraggedLoop(int index, int32_t startBytes) {
    const int bank = parts.view.currentBank();
    if (bank < 0)
        return;
    // The state of the command is read before the hold is taken, because holding the bank disables
    // the commands. The drag must also belong to the one selected sound.
    const bool offered = parts.actions.mnuSoundLoopPos->isEnabled() &&
                         parts.view.selectedSounds() == std::vector<int>{index};
    if (const auto hold = offered ? parts.state.session.tryHold() : std::nullopt) {
        // The offset goes through text so that a drag meets the same checks as a number typed in
        // the dialog.
        const ResultOf<int32_t> start =
            saLoopStartOf(QString::number(startBytes), parts.view.folder().banks[bank], {index});
        if (start) {
            applyChanges(
                bank, saSameChanges({index}, {0, std::nullopt, std::nullopt, *start, std::nullopt}),
                u"Loop start"_s);
            // applyChanges() has already told the view, whether the change was written, refused or
            // failed, so the report at the end is not needed.
            return;
        }
        parts.prompter.showFailure(start);
    }
    // The marker goes back to what the bank holds.
    parts.view.bankChanged(bank);
}

void SaCommands::changeHeadroom() {
    const int bank = parts.view.currentBank();
    const std::vector<int> chosen = parts.view.selectedSounds();
    if (bank < 0 || chosen.empty())
        return;
    SaFieldDialog dialog({u"frmSaHeadroom"_s,
                          u"Change Headroom"_s,
                          u"&Set headroom to"_s,
                          u"dB"_s,
                          u"txtHeadroom"_s,
                          {},
                          {}},
                         parts.window);
    // Headroom is held in hundredths of a decibel, so 350 is shown as 3.50. The C locale gives a
    // decimal point whatever the system's own settings are.
    if (chosen.size() == 1)
        dialog.setText(QLocale::c().toString(
            parts.view.folder().banks[bank].sounds[chosen.front()].headroom / 100.0, 'f', 2));
    const auto changes =
        acceptedChanges(dialog, parts.prompter, [&]() -> ResultOf<std::vector<SaSoundChange>> {
            const ResultOf<int16_t> headroom = saHeadroomOf(dialog.text());
            if (!headroom)
                return headroom.failure();
            // Every selected sound gets the same headroom, and only that field carries a value.
            return saSameChanges(chosen, {0, std::nullopt, std::nullopt, std::nullopt, *headroom});
        });
    if (changes)
        applyChanges(bank, *changes, u"Headroom"_s);
}

void SaCommands::compactPak() {
    const int pak = parts.view.currentPak();
    if (pak < 0)
        return;
    std::optional<ResultOf<Notes>> compacted;
    parts.work.runLongWork([&](Prompter &workPrompter, Progress &progress) {
        FileOps ops;
        // The question is asked from inside the work, through the prompter the work was given, so
        // a refusal also comes back as its result.
        compacted = compactSaPakAfterQuestion(parts.view.folderToChange(), pak, workPrompter, ops,
                                              &progress);
    });
    if (compacted)
        parts.prompter.showOutcome(*compacted);
    // The banks lie elsewhere now: a comparison reading them meanwhile is not to be believed.
    for (const int bank : parts.view.folder().banksOf(pak))
        parts.view.bankChanged(bank);
    // Compacting may change what the other commands can offer, so their state is worked out again
    // at the end.
    refreshCommands();
}

// Takes one step back, or forward again when redo is true. The window is refreshed whatever the
// result, since a step that failed may have changed files before it stopped.
void SaCommands::undoLastChange(bool redo) {
    std::optional<Result> undone;
    parts.work.runLongWork([&](Prompter &workPrompter, Progress &progress) {
        undone = undoSaStep(parts.view.folderToChange(), workPrompter, redo, &progress);
    });
    if (undone)
        parts.prompter.showFailure(*undone);
    showRewrittenFolder();
}

// Reports the current bank at once so that its sounds are read again, then asks for new marks for
// all banks. The old marks stay in view until each comparison is done.
void SaCommands::showRewrittenFolder() {
    if (const int bank = parts.view.currentBank(); bank >= 0)
        parts.view.bankChanged(bank);
    // The steps undone may have changed any bank's samples.
    parts.marks.compareEveryBank();
    refreshCommands();
}

void SaCommands::restoreSounds() {
    const int bank = parts.view.currentBank();
    const std::vector<int> chosen = parts.view.selectedSounds();
    if (bank < 0 || chosen.empty())
        return;
    // Playing stops before the sounds are replaced, so that what is heard is not a sound that has
    // just gone.
    parts.playback.stopSound();
    FileOps ops;
    parts.prompter.showFailure(restoreSaSounds(parts.view.folderToChange(), bank, parts.prompter,
                                               chosen, parts.state.session.changes.BankBackupBase,
                                               ops)
                                   .result());
    parts.view.bankChanged(bank);
}

void SaCommands::selectChanged() {
    // There are no marks without a bank, without a backup or before the comparison has reached the
    // bank. The list of indexes then stays empty, and so does the selection it is passed on as.
    const SoundMarks *marks = parts.marks.marksOf(parts.view.currentBank());
    std::vector<int> marked;
    for (const SoundDifference &difference : marks ? marks->all() : std::vector<SoundDifference>{})
        marked.push_back(difference.index);
    parts.view.selectSounds(marked);
}

void SaCommands::restoreAll() {
    const int bank = parts.view.currentBank();
    const int pak = parts.view.currentPak();
    if (pak < 0)
        return;
    // One bank if one is chosen, otherwise all banks of the pak. The list is made before the work,
    // and the same banks are reported after it.
    const std::vector<int> banks =
        bank >= 0 ? std::vector<int>{bank} : parts.view.folder().banksOf(pak);
    parts.playback.stopSound();
    std::optional<Result> restored;
    parts.work.runLongWork([&](Prompter &workPrompter, Progress &progress) {
        FileOps ops;
        restored = restoreAllSaSounds(parts.view.folderToChange(), banks, workPrompter,
                                      parts.state.session.changes.BankBackupBase, ops, &progress)
                       .result();
    });
    // The view is told before a failure is shown, so the window behind the message already matches
    // the files.
    for (const int changed : banks)
        parts.view.bankChanged(changed);
    if (restored)
        parts.prompter.showFailure(*restored);
}

} // namespace sondrel
