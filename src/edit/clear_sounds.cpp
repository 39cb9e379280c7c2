/*
 * Empties the chosen sounds by handing changeSounds one list of changes, each with empty sample
 * data. The user is asked once about the whole choice, then the backup warning can drop sounds
 * from it, and what is left goes through in a single call.
 */
#include "edit/clear_sounds.h"

using namespace Qt::StringLiterals;

namespace sondrel {

QString clearQuestion(const QString &first, int count) {
    return count == 1
               ? u"Are you sure want to clear '"_s + first + u"'?"_s
               : u"Are you sure want to clear these "_s + QString::number(count) + u" sounds?"_s;
}

ResultOf<ChangeOutcome> clearSounds(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                                    std::vector<int> indexes) {
    const Failure cancelled{FailureKind::Cancelled, {}};
    if (indexes.empty())
        return cancelled;
    if (prompter.question(MessageIcon::Question,
                          clearQuestion(bank.descriptions[indexes.front()], int(indexes.size())),
                          QuestionButtons::YesNo, Answer::Yes) != Answer::Yes)
        return cancelled;
    session.ReplaceAborted = false;
    // The check runs once per sound and ignores which one it is: with three chosen and only the
    // first warning refused, two remain.
    std::erase_if(indexes, [&](int) { return !acceptBackupWarning(bank, session, prompter).ok(); });
    if (indexes.empty())
        return cancelled;
    std::vector<SoundChange> changes;
    changes.reserve(indexes.size());
    for (int index : indexes)
        changes.push_back({index, {}, SampleData{}, {}});
    auto outcome =
        changeSounds(bank, session, prompter, changes, changeNameOf(u"Clear"_s, bank, indexes));
    session.ReplaceAborted = false;
    return outcome;
}

} // namespace sondrel
