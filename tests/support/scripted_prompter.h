#pragma once

#include "store/bank_change.h"
#include "ui/file_chooser.h"
#include "ui/window_prompter.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace sondrel {

// Records every message shown, question and change of the busy pointer; answers questions from a
// script, and with No (or Cancel) when the script has run out.
class RecordingPrompter : public WindowPrompter {
public:
    void showMessage(MessageIcon icon, const QString &text) override {
        messages.emplace_back(icon, text);
    }
    Answer question(MessageIcon icon, const QString &text, QuestionButtons buttons,
                    Answer defaultAnswer) override {
        if (acceptsLimitQuestions && text.startsWith(QStringLiteral("This change makes "))) {
            limitQuestions.append(text);
            return Answer::Yes;
        }
        questions.push_back({icon, text, buttons, defaultAnswer, busyDepth > 0});
        if (whileAsking)
            whileAsking();
        if (!answers.empty()) {
            const Answer next = answers.front();
            answers.pop_front();
            return next;
        }
        return buttons == QuestionButtons::YesNo ? Answer::No : Answer::Cancel;
    }
    void setBusy(bool busy) override {
        busyDepth += busy ? 1 : -1;
        busyWasShown = busyWasShown || busy;
    }

    // Shows what a core function returned as the window does, and passes it on.
    ResultOf<Notes> shown(ResultOf<Notes> outcome) {
        showOutcome(outcome);
        return outcome;
    }
    ResultOf<ChangeOutcome> shown(ResultOf<ChangeOutcome> outcome) {
        if (outcome)
            showNotes(outcome->notes);
        showFailure(outcome);
        return outcome;
    }
    template <typename T> T shown(T outcome) {
        showFailure(outcome);
        return outcome;
    }

    struct Question {
        MessageIcon icon;
        QString text;
        QuestionButtons buttons;
        Answer defaultAnswer;
        bool whileBusy;
    };
    std::vector<std::pair<MessageIcon, QString>> messages;
    std::vector<Question> questions;
    std::deque<Answer> answers;
    // For fixtures whose banks pass the games' limits on purpose: those questions are answered
    // Yes and kept apart.
    bool acceptsLimitQuestions = false;
    QStringList limitQuestions;
    // Runs while each question is open, to look at the program as the user would then.
    std::function<void()> whileAsking;
    int busyDepth = 0;
    bool busyWasShown = false;
};

// Answers each chooser with the next scripted file; nothing left means the user cancelled.
class ScriptedChooser : public FileChooser {
public:
    std::optional<QString> chooseExistingFile(const QString &title, const QString &folder,
                                              const QString &filter) override {
        return next(title, folder, filter, {});
    }
    std::optional<QString> chooseSaveFile(const QString &title, const QString &folder,
                                          const QString &proposedName,
                                          const QString &filter) override {
        return next(title, folder, filter, proposedName);
    }
    std::optional<QString> chooseFolder(const QString &title, const QString &folder) override {
        return next(title, folder, {}, {});
    }
    // The tick comes from ticks (left as shown when none is scripted).
    std::optional<TickedFolder> chooseFolderWithTick(const QString &title, const QString &folder,
                                                     const QString &tick, bool ticked) override {
        tickTexts.append(tick);
        shownTicks.push_back(ticked);
        const std::optional<QString> chosen = next(title, folder, {}, {});
        if (!ticks.empty()) {
            ticked = ticks.front();
            ticks.pop_front();
        }
        if (!chosen)
            return std::nullopt;
        return TickedFolder{*chosen, ticked};
    }

    std::deque<QString> files;
    std::deque<bool> ticks;
    QStringList tickTexts;
    std::vector<bool> shownTicks;
    QStringList titles;
    QStringList folders;
    QStringList filters;
    QStringList proposedNames;

private:
    std::optional<QString> next(const QString &title, const QString &folder, const QString &filter,
                                const QString &proposedName) {
        titles.append(title);
        folders.append(folder);
        filters.append(filter);
        proposedNames.append(proposedName);
        if (files.empty())
            return std::nullopt;
        auto chosen = files.front();
        files.pop_front();
        return chosen;
    }
};

} // namespace sondrel
