/*
 * Hands failures and notes to the subclass's showMessage, one call each and notes in list order,
 * after dropping failures not meant to be shown.
 */
#include "ui/window_prompter.h"

#include "common/messages.h"

namespace sondrel {

void WindowPrompter::showFailure(const Failure &failure) {
    if (!failure.shown())
        return;
    showMessage(failure.icon, failure.message.isEmpty() ? fileErrorMessage() : failure.message);
}

void WindowPrompter::showNotes(const Notes &notes) {
    for (const Note &note : notes)
        showMessage(note.icon, note.text);
}

} // namespace sondrel
