/*
 * Reclaims the unused space of one pak: it measures the space, asks with the number of bytes,
 * rewrites the pak through compactSaPak and returns a note with the result.
 */
#include "edit/sa_compact_pak.h"

#include "bank/row_texts.h"
#include "store/sa_change.h"

using namespace Qt::StringLiterals;

namespace sondrel {

ResultOf<Notes> compactSaPakAfterQuestion(SaFolder &folder, int pak, Prompter &prompter,
                                          FileOps &ops, Progress *progress) {
    const NumberFormat format;
    const QString name = folder.paks[pak].name;
    const qint64 unused = unusedSaPakBytes(folder, pak);
    // Leaves before the question, so a pak with nothing to reclaim is neither asked about nor
    // rewritten.
    if (unused == 0)
        return Notes{{MessageIcon::Information,
                      u"'"_s + name + u"' has no unused space: there is nothing to reclaim."_s}};
    if (prompter.question(MessageIcon::Question,
                          u"Compacting '"_s + name + u"' reclaims "_s +
                              format.grouped(unused, u" bytes") +
                              u" no bank uses, by rewriting the pak. Do you want to compact it?"_s,
                          QuestionButtons::YesNo, Answer::Yes) != Answer::Yes)
        return cancelled();
    // The closing note gives the count returned here, not the one measured for the question.
    const ResultOf<qint64> reclaimed = compactSaPak(folder, pak, ops, progress);
    if (!reclaimed)
        return reclaimed.failure();
    return Notes{{MessageIcon::Information,
                  format.grouped(*reclaimed, u" bytes") + u" reclaimed from '"_s + name + u"'."_s}};
}

} // namespace sondrel
