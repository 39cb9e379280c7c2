#include "cli/cli_prompter.h"

void CliPrompter::message(MessageIcon, const QString &text)
{
    std::fputs((text + u'\n').toUtf8().constData(), err);
    messageShown = true;
}
