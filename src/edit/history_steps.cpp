/*
 * Runs undo and redo for sound banks and San Andreas folders by passing the work to the store's
 * history functions, with a busy pointer and a FileOps that live only for the call. The bank steps
 * first confirm that the bank can be written, and a refusal there ends them before the history is
 * touched.
 */
#include "edit/history_steps.h"

#include "edit/replace_sound.h"
#include "store/history.h"
#include "store/sa_history.h"

namespace sondrel {

ResultOf<ChangeOutcome> undoStep(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                                 bool redo) {
    if (Result writable = confirmBankWritable(bank, prompter); !writable)
        return writable.failure();
    // Created after the confirmation, so it covers only the work itself; it lasts until the result
    // has been returned.
    BusyPointer busy(prompter);
    FileOps ops;
    return redo ? redoChange(bank, ops, session.progress) : undoChange(bank, ops, session.progress);
}

ResultOf<ChangeOutcome> undoBackToStep(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                                       const QString &entryId) {
    if (Result writable = confirmBankWritable(bank, prompter); !writable)
        return writable.failure();
    BusyPointer busy(prompter);
    FileOps ops;
    return undoBackTo(bank, ops, entryId, session.progress);
}

Result undoSaStep(SaFolder &folder, Prompter &prompter, bool redo, Progress *progress) {
    BusyPointer busy(prompter);
    FileOps ops;
    return redo ? redoSaChange(folder, ops, progress) : undoSaChange(folder, ops, progress);
}

Result undoSaBackToStep(SaFolder &folder, Prompter &prompter, const QString &entryId,
                        Progress *progress) {
    BusyPointer busy(prompter);
    FileOps ops;
    return undoSaBackTo(folder, ops, entryId, progress);
}

} // namespace sondrel
