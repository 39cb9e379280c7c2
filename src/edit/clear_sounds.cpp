#include "edit/clear_sounds.h"

#include "common/prompter.h"
#include "edit/replace_sound.h"

using namespace Qt::StringLiterals;

namespace sondrel {

Result clearSounds(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                   const std::vector<int> &indexes, const std::function<void(int)> &onChanged) {
    if (indexes.empty())
        return {};
    const QString question =
        indexes.size() == 1
            ? u"Are you sure want to clear '"_s + bank.descriptions[indexes.front()] + u"'?"_s
            : u"Are you sure want to clear these "_s + QString::number(indexes.size()) +
                  u" sounds?"_s;
    if (prompter.question(MessageIcon::Question, question, QuestionButtons::YesNo, Answer::Yes) !=
        Answer::Yes)
        return Result::fail(FailureKind::Cancelled);
    session.ReplaceAborted = false;
    Result outcome;
    for (int index : indexes) {
        Result cleared = ReplaceSound(bank, session, prompter, index, nullptr, 0, {});
        if (cleared)
            onChanged(index);
        else if (outcome)
            outcome = std::move(cleared);
        if (session.ReplaceAborted) {
            session.ReplaceAborted = false;
            break;
        }
    }
    return outcome;
}

} // namespace sondrel
