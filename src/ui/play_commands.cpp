/*
 * Each play method takes the list's current sound, hands it to the player with the Play menu's
 * switches, shows a failure if there was one, and names the sound in the status bar when it plays.
 * play() and playLoop() also set the waveform's cursor going; playOriginal() first reads the
 * backup and leaves the cursor alone. The constructor keeps the tooltip of Play Original, because
 * updateOriginal() overwrites it and must be able to put it back.
 */
#include "ui/play_commands.h"

#include "audio/sound_loop.h"
#include "backup/backup_comparison.h"
#include "common/messages.h"
#include "ui/playing_status.h"
#include "ui/sound_list_view.h"
#include "ui/waveform_panel.h"
#include "ui/waveform_view.h"

#include <QAction>

namespace sondrel {

PlayCommands::PlayCommands(Parts parts)
    : parts(parts), originalTip(parts.actions.mnuSoundPlayOriginal->toolTip()) {}

PlaySwitches PlayCommands::switches() const {
    const Commands &c = parts.actions;
    return {c.mnuPlayAutoPlay->isChecked(), c.mnuPlayRandom->isChecked(),
            c.mnuPlaySynchronous->isChecked(), c.mnuPlayCutOff->isChecked()};
}

void PlayCommands::play() {
    const int index = parts.list.currentSound();
    const Result played = parts.playback.play(index, switches());
    parts.prompter.showFailure(played);
    // An index below zero names no sound, so it must not reach the descriptions even if the player
    // reported success.
    if (played && index >= 0)
        parts.playing.started(parts.state.session.bank.descriptions.value(index), false);
    parts.waveform.view().followPlay(index, 0);
}

void PlayCommands::playLoop() {
    const int index = parts.list.currentSound();
    const Result played = parts.playback.playLoop(index, switches());
    parts.prompter.showFailure(played);
    if (played && index >= 0)
        parts.playing.started(parts.state.session.bank.descriptions.value(index), true);
    // The cursor starts where the sound is heard to start: at the loop's first frame, or at 0 when
    // the bank holds no loop for it.
    const std::optional<SampleLoop> loop = loopFramesOf(parts.state.session.bank, index);
    parts.waveform.view().followPlay(index, loop ? loop->start : 0);
}

void PlayCommands::playOriginal() {
    const int index = parts.list.currentSound();
    const SoundBank &bank = parts.state.session.bank;
    const ResultOf<SoundBank> backup =
        readBackupOf(bank, parts.state.session.changes.BankBackupBase);
    if (!backup) {
        parts.prompter.showFailure(backup.failure());
        return;
    }
    // Indexes count from 0, so with a backup of 100 sounds, 99 can play and 100 gets the message.
    // A sound added after the backup was made ends here.
    if (index >= backup->count()) {
        parts.prompter.showFailure(Result::fail(FailureKind::NotFound, notInBackupMessage(index)));
        return;
    }
    const Result played = parts.playback.playOriginal(*backup, index, switches());
    parts.prompter.showFailure(played);
    if (played && index >= 0)
        parts.playing.startedOriginal(bank.descriptions.value(index));
}

void PlayCommands::updateOriginal(bool bankOpen, bool soundPlays, bool backupFound) {
    QAction *command = parts.actions.mnuSoundPlayOriginal;
    command->setEnabled(soundPlays && backupFound);
    // The explanation shows only while a bank is open and its backup was not found; with no bank
    // open the original tooltip returns.
    command->setToolTip(bankOpen && !backupFound ? backupsNotFoundMessage() : originalTip);
}

} // namespace sondrel
