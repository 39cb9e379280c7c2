// The main window's commands that change the fields of San Andreas sounds, and Compact Pak.
#include "ui/main_window.h"

#include "edit/field_numbers.h"
#include "edit/sa_compact_pak.h"
#include "edit/sa_sound_edit.h"
#include "ui/pitch_dialog.h"
#include "ui/sa_field_dialog.h"
#include "ui/sa_folder_view.h"

#include <QLocale>

#include <optional>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Runs the dialog; the changes its OK check accepted, none after a Cancel.
std::optional<std::vector<SaSoundChange>>
acceptedChanges(PropertyDialog &dialog, WindowPrompter &prompter,
                const std::function<ResultOf<std::vector<SaSoundChange>>()> &changesOf) {
    // Stays empty until a check succeeds. The check writes to it by reference, which works because
    // exec returns before this function does.
    std::optional<std::vector<SaSoundChange>> accepted;
    dialog.setAcceptCheck([&] {
        ResultOf<std::vector<SaSoundChange>> changes = changesOf();
        prompter.showFailure(changes);
        if (changes)
            accepted = std::move(*changes);
        return changes.ok();
    });
    // Cancel gives nullopt, which callers treat as nothing to write.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return accepted;
}

} // namespace

// The view is told about the bank whether or not the write succeeded, so after a failure it also
// shows what the bank holds.
void MainWindow::applySaChanges(int bank, const std::vector<SaSoundChange> &changes) {
    FileOps ops;
    prompter.showFailure(
        changeSaSounds(saView->folderToChange(), bank, prompter, changes, ops).result());
    saView->bankChanged(bank);
}

// Collects a pitch for the selected sounds and writes it only after OK. No current bank or an
// empty selection ends it before a dialog opens.
void MainWindow::changeSaPitch() {
    const int bank = saView->currentBank();
    const std::vector<int> chosen = saView->selectedSounds();
    if (bank < 0 || chosen.empty())
        return;
    const SaBank &shown = saView->folder().banks[bank];
    PitchDialog dialog(false, this);
    // With several sounds there is no single rate to show, so the field is not filled in.
    if (chosen.size() == 1)
        dialog.setConstantText(QString::number(shown.sounds[chosen.front()].sampleRate));
    // Preview needs exactly one sound, and this is what makes chosen.front() the right index in
    // the play handler below.
    dialog.setPreviewEnabled(chosen.size() == 1);
    // Play previews the sound at the rate typed, from a copy of its bank.
    QObject::connect(&dialog, &PitchDialog::playRequested, &dialog, [&] {
        const int index = chosen.front();
        const ResultOf<int32_t> rate =
            pitchPreviewRate(dialog.fields(), shown.sounds[index].sampleRate, SampleFormat{16, 1});
        prompter.showFailure(rate);
        if (!rate)
            return;
        // The check comes before the cast to 16 bits, which would otherwise wrap without a word:
        // 70000 would turn into 4464.
        if (const Result fits = checkSaRate(*rate); !fits) {
            prompter.showFailure(fits);
            return;
        }
        // Only the copy gets the typed rate, so the view's bank keeps its own after a Cancel and
        // saPitchChanges still works from the real one.
        SaBank preview = shown;
        preview.sounds[index].sampleRate = uint16_t(*rate);
        playSaSoundOf(preview, index, false);
    });
    dialog.setScaleText(percentText(propertyMemory.ScalePercent));
    dialog.selectConstant(propertyMemory.ConstantMode);
    const auto changes =
        acceptedChanges(dialog, prompter, [&]() -> ResultOf<std::vector<SaSoundChange>> {
            const ResultOf<PitchChange> pitch =
                acceptPitch(dialog.fields(), propertyMemory, SampleFormat{16, 1});
            if (!pitch)
                return pitch.failure();
            return saPitchChanges(shown, chosen, *pitch);
        });
    // Runs after OK and Cancel alike, so a preview does not play on after the dialog, and it comes
    // before the bank is written.
    playback.stopSound();
    if (changes)
        applySaChanges(bank, *changes);
}

void MainWindow::changeSaLoopStart() {
    const int bank = saView->currentBank();
    const std::vector<int> chosen = saView->selectedSounds();
    if (bank < 0 || chosen.empty())
        return;
    const SaBank &shown = saView->folder().banks[bank];
    SaFieldDialog dialog({u"frmSaLoopStart"_s, u"Change Loop Start Point"_s,
                          u"&Set loop start point to"_s, u"bytes from start of sound(s)"_s,
                          u"txtLoopStart"_s, u"&No loop"_s, u"chkNoLoop"_s},
                         this);
    if (chosen.size() == 1) {
        const int32_t start = shown.sounds[chosen.front()].loopStart;
        // A loopStart of -1 means no loop: the box is ticked and the text shows 0 in place of -1.
        dialog.setNoneTicked(start == -1);
        // The bank counts in samples and the dialog in bytes. Widening to 64 bits before
        // multiplying keeps a large start from overflowing.
        dialog.setText(start == -1 ? u"0"_s : QString::number(int64_t(start) * SaSampleBytes));
    }
    const auto changes =
        acceptedChanges(dialog, prompter, [&]() -> ResultOf<std::vector<SaSoundChange>> {
            // With the box ticked the text is not read at all, so whatever stands in it cannot
            // cause a failure.
            int32_t start = -1;
            if (!dialog.noneTicked()) {
                const ResultOf<int32_t> typed = saLoopStartOf(dialog.text(), shown, chosen);
                if (!typed)
                    return typed.failure();
                start = *typed;
            }
            // Only the loop start carries a value; the nullopt fields stand for properties this
            // command does not set.
            return saSameChanges(chosen, {0, std::nullopt, std::nullopt, start, std::nullopt});
        });
    if (changes)
        applySaChanges(bank, *changes);
}

// Writes a loop start dragged on the waveform. Where the write is not offered, the hold is not
// free or the value is refused, control reaches the last line, which redraws the marker from the
// bank.
void MainWindow::writeSaDraggedLoop(int index, int32_t startBytes) {
    const int bank = saView->currentBank();
    if (bank < 0)
        return;
    // The drag obeys the same enabled state as the menu command, and the dragged sound must be the
    // whole selection.
    const bool offered =
        actions.mnuSoundLoopPos->isEnabled() && saView->selectedSounds() == std::vector<int>{index};
    if (const auto hold = offered ? appState.session.tryHold() : std::nullopt) {
        // The number goes through text so that a drag is converted and checked by the same
        // function as a value typed in the dialog.
        const ResultOf<int32_t> start =
            saLoopStartOf(QString::number(startBytes), saView->folder().banks[bank], {index});
        if (start) {
            applySaChanges(bank, saSameChanges({index}, {0, std::nullopt, std::nullopt, *start,
                                                         std::nullopt}));
            // applySaChanges has already called bankChanged, so the call at the end is not needed.
            return;
        }
        prompter.showFailure(start);
    }
    // The marker goes back to what the bank holds.
    saView->bankChanged(bank);
}

void MainWindow::changeSaHeadroom() {
    const int bank = saView->currentBank();
    const std::vector<int> chosen = saView->selectedSounds();
    if (bank < 0 || chosen.empty())
        return;
    // The two empty strings fill the places where the loop dialog names its tick box.
    SaFieldDialog dialog({u"frmSaHeadroom"_s,
                          u"Change Headroom"_s,
                          u"&Set headroom to"_s,
                          u"dB"_s,
                          u"txtHeadroom"_s,
                          {},
                          {}},
                         this);
    // Headroom is stored in hundredths of a dB, so 350 is shown as 3.50. The C locale keeps the
    // point as decimal sign whatever the system uses.
    if (chosen.size() == 1)
        dialog.setText(QLocale::c().toString(
            saView->folder().banks[bank].sounds[chosen.front()].headroom / 100.0, 'f', 2));
    const auto changes =
        acceptedChanges(dialog, prompter, [&]() -> ResultOf<std::vector<SaSoundChange>> {
            const ResultOf<int16_t> headroom = saHeadroomOf(dialog.text());
            if (!headroom)
                return headroom.failure();
            return saSameChanges(chosen, {0, std::nullopt, std::nullopt, std::nullopt, *headroom});
        });
    if (changes)
        applySaChanges(bank, *changes);
}

void MainWindow::compactSaPakInWindow() {
    const int pak = saView->currentPak();
    if (pak < 0)
        return;
    // Empty until the work has produced a result, so nothing is reported if it never ran. The work
    // fills it by reference, so runLongWork has to be finished when it returns.
    std::optional<ResultOf<Notes>> compacted;
    work.runLongWork([&](Prompter &workPrompter, Progress &progress) {
        FileOps ops;
        compacted =
            compactSaPakAfterQuestion(saView->folderToChange(), pak, workPrompter, ops, &progress);
    });
    if (compacted)
        prompter.showOutcome(*compacted);
    // Commands are brought up to date after success, failure and a refused question alike.
    updateCommandState();
}

} // namespace sondrel
