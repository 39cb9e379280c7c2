#include "cli/cli_prompter.h"

namespace sondrel {

void CliPrompter::message(MessageIcon, const QString &text) {
    std::fputs((text + u'\n').toUtf8().constData(), err);
}

Answer CliPrompter::question(MessageIcon, const QString &text, QuestionButtons buttons, Answer) {
    const bool yesNo = buttons != QuestionButtons::OkCancel;
    const QString answer = answerYes ? (yesNo ? QStringLiteral("Yes") : QStringLiteral("OK"))
                                     : (yesNo ? QStringLiteral("No") : QStringLiteral("Cancel"));
    std::fputs((text + QStringLiteral(" [") + answer + QStringLiteral("]\n")).toUtf8().constData(),
               err);
    if (answerYes)
        return yesNo ? Answer::Yes : Answer::Ok;
    return yesNo ? Answer::No : Answer::Cancel;
}

} // namespace sondrel
