/*
 * Answers questions without reading any input: the text goes out with the fixed answer in
 * brackets, so the user sees what was decided. Failures and notes are written to the given stream
 * as UTF-8 lines.
 */
#include "cli/cli_prompter.h"

#include "common/messages.h"

namespace sondrel {

Answer CliPrompter::question(MessageIcon, const QString &text, QuestionButtons buttons, Answer) {
    // Anything but OkCancel gets Yes or No, so a caller that compares with Answer::Yes must not
    // ask with OkCancel.
    const bool yesNo = buttons != QuestionButtons::OkCancel;
    const QString answer = answerYes ? (yesNo ? QStringLiteral("Yes") : QStringLiteral("OK"))
                                     : (yesNo ? QStringLiteral("No") : QStringLiteral("Cancel"));
    std::fputs((text + QStringLiteral(" [") + answer + QStringLiteral("]\n")).toUtf8().constData(),
               err);
    if (answerYes)
        return yesNo ? Answer::Yes : Answer::Ok;
    return yesNo ? Answer::No : Answer::Cancel;
}

// A failure without its own message gets fileErrorMessage(); the status is 1 even when nothing is
// shown.
int reportFailure(FILE *err, const Failure &failure) {
    if (failure.shown())
        std::fputs(((failure.message.isEmpty() ? fileErrorMessage() : failure.message) + u'\n')
                       .toUtf8()
                       .constData(),
                   err);
    return 1;
}

void printNotes(FILE *err, const Notes &notes) {
    for (const Note &note : notes)
        std::fputs((note.text + u'\n').toUtf8().constData(), err);
}

} // namespace sondrel
