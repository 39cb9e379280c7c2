/*
 * Undoes a mod by sorting the sounds its folder lists with the help of two comparisons: bank
 * against mod folder and bank against backup. Sounds that match the mod and differ from the backup
 * are restored; those that differ from both are reported and left alone. Both comparisons come
 * before the question, and the bank is changed only by the restoreSounds call at the end. The
 * helpers above build the question and notes from the same two lists of indexes.
 */
#include "backup/mod_removal.h"

#include "backup/backup_comparison.h"
#include "common/messages.h"
#include "edit/import_folder.h"
#include "edit/restore_sounds.h"
#include "edit/sound_manifest.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// A note stays readable in a message box however many sounds a mod holds.
constexpr std::size_t LongestList = 30;

QString shownFolder(const QString &folder) {
    return u"'"_s + QDir::toNativeSeparators(folder) + u"'"_s;
}

QString soundList(const SoundBank &bank, const std::vector<int> &indexes) {
    QString text;
    // Indexes count from 0 and are shown from 1, so index 0 reads as sound 1. For 34 sounds, 30
    // are listed and the last line says "and 4 more".
    for (std::size_t i = 0; i < std::min(indexes.size(), LongestList); ++i)
        text += lineBreak() + QString::number(indexes[i] + 1) + u' ' +
                bank.descriptions.value(indexes[i]);
    if (indexes.size() > LongestList)
        text +=
            lineBreak() + u"and "_s + QString::number(indexes.size() - LongestList) + u" more"_s;
    return text;
}

QString changedSinceNote(const SoundBank &bank, const std::vector<int> &indexes) {
    const QString told =
        indexes.size() == 1
            ? u"This sound differs from the mod's files: it was changed after the mod and stays "
              u"as it is."_s
            : u"These "_s + QString::number(indexes.size()) +
                  u" sounds differ from the mod's files: they were changed after the mod and stay "
                  u"as they are."_s;
    return told + soundList(bank, indexes);
}

QString nothingToRestoreNote(const FolderPlan &plan, const QString &folder) {
    // Both lists are empty only when the plan holds no sound at all. Otherwise there were sounds,
    // but they are the backup's already or were changed since, which the second text covers.
    if (plan.asInBank.empty() && plan.changes.empty())
        return u"Nothing to restore: the "_s + manifestName() + u" of "_s + shownFolder(folder) +
               u" lists no sound."_s;
    return u"Nothing to restore: no sound of "_s + shownFolder(folder) +
           u" is still as the mod made it and different from the backup."_s;
}

QString removeQuestion(const std::vector<int> &restorable, const std::vector<int> &changedSince,
                       const QString &folder) {
    QString text =
        u"Are you sure you want to restore "_s +
        (restorable.size() == 1 ? u"the sound"_s
                                : u"the "_s + QString::number(restorable.size()) + u" sounds"_s) +
        u" of the mod "_s + shownFolder(folder) + u" from the backup?"_s;
    // The question gives just the count of these sounds; their names are in the note that comes
    // with the outcome.
    if (!changedSince.empty())
        text += lineBreak() + (changedSince.size() == 1
                                   ? u"1 sound changed since the mod stays as it is."_s
                                   : QString::number(changedSince.size()) +
                                         u" sounds changed since the mod stay as they are."_s);
    return text;
}

} // namespace

ResultOf<ChangeOutcome> removeMod(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                                  const QString &folder) {
    if (session.BankBackupBase.isEmpty())
        return Failure{FailureKind::NotFound, backupsNotFoundMessage()};
    // The plan needs a Progress to report to, and a session may have none.
    NoProgress unwatched;
    const ResultOf<FolderPlan> plan =
        planFolderImport(bank, folder, session.progress ? *session.progress : unwatched);
    if (!plan)
        return plan.failure();
    const auto differences = compareWithBackup(bank, session.BankBackupBase);
    if (!differences)
        return differences.failure();
    // A sound that is the backup's already needs nothing, whatever the mod made it.
    std::vector<bool> differs(std::size_t(bank.count()), false);
    for (const SoundDifference &difference : *differences)
        differs[std::size_t(difference.index)] = true;

    std::vector<int> restorable;
    // Suppose the mod lists sounds 3, 5 and 8, where 3 and 5 match its files and 8 does not, and
    // the backup differs at 5 and 8. Then 5 is restorable, 8 was changed since, and 3 is left out
    // because the backup's sound is already there.
    for (const int index : plan->asInBank) {
        if (differs[std::size_t(index)])
            restorable.push_back(index);
    }
    std::vector<int> changedSince;
    for (const FolderChange &change : plan->changes) {
        // A sound that differs from the mod but equals the backup is not reported: it has already
        // been put back.
        if (change.changesBank() && differs[std::size_t(change.index)])
            changedSince.push_back(change.index);
    }
    // The plan's order is not relied on: sorting makes the note follow the bank's numbering and
    // hands restoreSounds rising indexes.
    std::sort(restorable.begin(), restorable.end());
    std::sort(changedSince.begin(), changedSince.end());

    Notes notes;
    if (!changedSince.empty())
        notes.push_back({MessageIcon::Information, changedSinceNote(bank, changedSince)});
    // Having nothing to restore counts as success: the outcome carries the notes and the user is
    // asked nothing.
    if (restorable.empty()) {
        notes.push_back({MessageIcon::Information, nothingToRestoreNote(*plan, folder)});
        ChangeOutcome nothing;
        nothing.notes = std::move(notes);
        return nothing;
    }
    // Yes is the default answer here. Any other answer leaves the bank as it is, and the notes
    // gathered so far are dropped with it.
    if (prompter.question(MessageIcon::Question, removeQuestion(restorable, changedSince, folder),
                          QuestionButtons::YesNo, Answer::Yes) != Answer::Yes)
        return cancelled();
    // cleanPath removes a trailing separator, after which fileName() would be empty: "mods/Rain/"
    // gives the title "Remove Mod 'Rain'".
    ResultOf<ChangeOutcome> restored =
        restoreSounds(bank, session, prompter, restorable,
                      u"Remove Mod '"_s + QFileInfo(QDir::cleanPath(folder)).fileName() + u"'"_s);
    // The note on sounds left alone goes ahead of those from the restore. After a failure only the
    // failure is returned.
    if (restored)
        restored->notes.insert(restored->notes.begin(), notes.begin(), notes.end());
    return restored;
}

} // namespace sondrel
