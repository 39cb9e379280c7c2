#pragma once

#include "common/prompter.h"
#include "ui/file_chooser.h"

#include <QStringList>

#include <deque>
#include <optional>
#include <utility>
#include <vector>

// Records every message and the busy pointer's changes.
class RecordingPrompter : public Prompter {
public:
    void message(MessageIcon icon, const QString &text) override { messages.emplace_back(icon, text); }
    void setBusy(bool busy) override
    {
        busyDepth += busy ? 1 : -1;
        busyWasShown = busyWasShown || busy;
    }

    std::vector<std::pair<MessageIcon, QString>> messages;
    int busyDepth = 0;
    bool busyWasShown = false;
};

// Answers each chooser with the next scripted file; nothing left means the user cancelled.
class ScriptedChooser : public FileChooser {
public:
    std::optional<QString> chooseExistingFile(const QString &folder, const QString &filter) override
    {
        folders.append(folder);
        filters.append(filter);
        if (files.empty())
            return std::nullopt;
        auto next = files.front();
        files.pop_front();
        return next;
    }

    std::deque<QString> files;
    QStringList folders;
    QStringList filters;
};
