#pragma once

#include "common/prompter.h"

#include <cstdio>

// Messages go to standard error; any message means the command did not do its work.
class CliPrompter : public Prompter {
public:
    explicit CliPrompter(FILE *err) : err(err) {}

    void message(MessageIcon icon, const QString &text) override;
    void setBusy(bool) override {}

    bool anyMessage() const { return messageShown; }

private:
    FILE *err;
    bool messageShown = false;
};
