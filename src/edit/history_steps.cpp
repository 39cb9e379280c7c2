#include "edit/history_steps.h"

#include "edit/replace_sound.h"
#include "store/history.h"

namespace sondrel {

ResultOf<ChangeOutcome> undoStep(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                                 bool redo) {
    if (Result writable = confirmBankWritable(bank, prompter); !writable)
        return writable.failure();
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

} // namespace sondrel
