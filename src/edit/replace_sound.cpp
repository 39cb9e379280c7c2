/*
 * Carries out changes to a bank's sounds after putting the needed questions to the user.
 * changeSounds is the main path: it settles the backup warning, looks for the data file, gets both
 * bank files writable, and then lets writeBankChange do the work under a busy pointer, with
 * confirmNewBreaches as a last question about game limits. ReplaceSound wraps a single sound for
 * that path. The session carries state between calls: whether the warning was accepted, and
 * whether a replacement was aborted.
 */
#include "edit/replace_sound.h"

#include "bank/game_limits.h"
#include "common/messages.h"
#include "common/read_only.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

QString backupWarning(const QString &game) {
    return u"WARNING! The backups for this file could not be found. Changing a sound will "
           u"overwrite it permanently."_s +
           lineBreak() + lineBreak() + u"You MUST run the "_s + game +
           u" Backup Wizard from the File menu if you want to restore the original "_s + game +
           u" sounds. You should run this Wizard even if you have already made backups."_s +
           lineBreak() + lineBreak() + u"Press OK if you still want to modify the sound."_s;
}

// Either file may be the read-only one, so both are named; a title of X.SDT gives 'X.SDT' and
// 'X.RAW'.
QString readOnlyQuestion(const QString &sdtTitle) {
    return u"'"_s + sdtTitle + u"' and/or '"_s + withoutExtension(sdtTitle) +
           u".RAW' are read-only. To continue, they must be made writable."_s + lineBreak() +
           lineBreak() + u"Do you want to make them writable?"_s;
}

// The state is read again after the attempt, so a file that still shows as read-only counts as a
// failure even if makeWritable reported success.
bool becomesWritable(const QString &path) {
    return makeWritable(path) && !isReadOnly(path);
}

} // namespace

Result confirmNewBreaches(Prompter &prompter, BusyPointer &busy,
                          const std::vector<LimitBreach> &before,
                          const std::vector<LimitBreach> &after) {
    // Only limits that the change newly breaks count; a bank already past a limit can be changed
    // without being asked about that one again.
    const auto added = newBreaches(before, after);
    if (added.empty())
        return {};
    // The busy pointer is lifted while the user answers and put back for either answer, because
    // the caller's work or its clean-up still follows.
    busy.end();
    const Answer answer = prompter.question(MessageIcon::Exclamation, limitQuestion(added),
                                            QuestionButtons::YesNo, Answer::No);
    busy.start();
    return answer == Answer::Yes ? Result() : cancelled();
}

Result acceptBackupWarning(const SoundBank &bank, ChangeSession &session, Prompter &prompter) {
    return acceptBackupWarning(gameName(bank.kind), session, prompter);
}

Result acceptBackupWarning(const QString &game, ChangeSession &session, Prompter &prompter) {
    // The tests run left to right, so the question appears only with no backup and no earlier
    // acceptance in this session. Declining leaves the flag unset, and the next change asks again.
    if (session.BankBackupBase.isEmpty() && !session.BackupWarningGiven &&
        prompter.question(MessageIcon::Exclamation, backupWarning(game), QuestionButtons::OkCancel,
                          Answer::Cancel) != Answer::Ok)
        return cancelled();
    session.BackupWarningGiven = true;
    return {};
}

Result confirmBankWritable(const SoundBank &bank, Prompter &prompter) {
    if (!isReadOnly(bank.sdtPath) && !isReadOnly(bank.rawPath))
        return {};
    if (prompter.question(MessageIcon::Question, readOnlyQuestion(bank.sdtTitle),
                          QuestionButtons::YesNo, Answer::Yes) != Answer::Yes)
        return cancelled();
    // Both or neither: a file owned by someone else stays read-only, and so does the other.
    const auto sdtPermissions = QFile::permissions(bank.sdtPath);
    // The index file is tried first, and if that fails the data file is not touched. If the data
    // file fails, the index file gets back the permissions saved above.
    if (!becomesWritable(bank.sdtPath) || !becomesWritable(bank.rawPath)) {
        QFile::setPermissions(bank.sdtPath, sdtPermissions);
        return Result::fail(FailureKind::AccessDenied, readOnlyMessage());
    }
    return {};
}

// The description is used for exactly one sound; other counts give the number, so three sounds
// read "Clear 3 sounds".
QString changeNameOf(const QString &verb, const SoundBank &bank, const std::vector<int> &indexes) {
    if (indexes.size() == 1)
        return verb + u" '"_s + bank.descriptions.value(indexes.front()) + u"'"_s;
    return verb + u' ' + QString::number(indexes.size()) + u" sounds"_s;
}

ResultOf<ChangeOutcome> changeSounds(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                                     const std::vector<SoundChange> &changes, const QString &name) {
    // Declining here returns without setting ReplaceAborted, unlike a refusal or failure at the
    // read-only step or in the engine.
    if (Result goOn = acceptBackupWarning(bank, session, prompter); !goOn)
        return goOn.failure();
    // Looked for before the read-only question, so the user is not asked to unlock files for a
    // change that cannot go ahead.
    if (!QFileInfo::exists(bank.rawPath))
        return Failure{FailureKind::NotFound, cannotFindMessage(bank.rawPath)};
    if (Result writable = confirmBankWritable(bank, prompter); !writable) {
        session.ReplaceAborted = true;
        return writable.failure();
    }
    BusyPointer busy(prompter);
    FileOps plain;
    // The session may supply its own file operations; the plain ones stand in otherwise and live
    // until the engine returns.
    FileOps &ops = session.fileOps ? *session.fileOps : plain;
    // The engine calls this with the bank's shape before and after the change. It uses prompter
    // and busy by reference, so it must not be kept beyond this function.
    const auto withinLimits = [&](const BankShape &before, const BankShape &after) {
        return confirmNewBreaches(prompter, busy, limitsBroken(before), limitsBroken(after));
    };
    auto outcome = writeBankChange(bank, changes, ops, WriteMethod::Cheapest, session.progress,
                                   name, withinLimits);
    if (!outcome)
        session.ReplaceAborted = true;
    return outcome;
}

// SampleData refers to its source instead of holding the bytes (restoreSounds builds one from an
// open file, an offset and a length), so the source has to stay open until this returns.
ResultOf<ChangeOutcome> ReplaceSound(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                                     int index, SampleData data, const QByteArray &rateField,
                                     const QString &name, std::vector<FieldValue> fields) {
    SoundChange change;
    change.index = index;
    change.fields = std::move(fields);
    change.data = data;
    change.rateField = rateField;
    return changeSounds(bank, session, prompter, {change}, name);
}

} // namespace sondrel
