#include "edit/clear_sounds.h"

#include "common/prompter.h"
#include "edit/replace_sound.h"

using namespace Qt::StringLiterals;

namespace sondrel {

void ClearSounds(AppState &state, Prompter &prompter, const std::vector<int> &indexes,
                 const std::function<void(int)> &onChanged) {
    if (indexes.empty())
        return;
    const QString question =
        indexes.size() == 1
            ? u"Are you sure want to clear '"_s + state.bank.descriptions[indexes.front()] + u"'?"_s
            : u"Are you sure want to clear these "_s + QString::number(indexes.size()) +
                  u" sounds?"_s;
    if (prompter.question(MessageIcon::Question, question, QuestionButtons::YesNo, Answer::Yes) !=
        Answer::Yes)
        return;
    state.ReplaceAborted = false;
    for (int index : indexes) {
        if (ReplaceSound(state, prompter, index, nullptr, 0, {}) == ReplaceResult::Replaced)
            onChanged(index);
        if (state.ReplaceAborted) {
            state.ReplaceAborted = false;
            return;
        }
    }
}

} // namespace sondrel
