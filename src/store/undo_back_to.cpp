/*
 * Undoes one change of a bank together with the later ones not yet undone, in a single write.
 * undoBackTo finishes an unfinished change, finds the entry and leaves a lone one to undoChange;
 * undoSeveral unpacks what the entries keep, checks the files against the newest entry's after,
 * and plans one change for each sound concerned. Both directions rest on stateBefore: asked from
 * entry 0 it gives what to write back, asked from entry i + 1 it gives what redoes entry i.
 */
#include "store/history.h"

#include "bank/game_rules.h"
#include "common/messages.h"
#include "store/bank_open.h"
#include "store/detail/history_log.h"
#include "store/detail/kept_files.h"
#include "store/detail/recorded_change.h"
#include "store/detail/zstd_file.h"

#include <QFile>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

Failure fileError() {
    return {FailureKind::Failed, fileErrorMessage()};
}

// One of the entries undone together, with what it keeps.
struct Undone {
    const HistoryEntry *entry;
    KeptFiles kept;
};

// A sound at one point of the history: its record, and where data of the record's length lies.
struct SoundState {
    SdtRecord record;
    // Not owned: the raw of an Undone or the bank's open raw file, and either must outlive the
    // state.
    QIODevice *device;
    qint64 position;
    bool dataKept; // in a kept file, not the bank's
};

// The sound just before the entries from `from` on: the record the first of them to change it
// keeps, and the data the first to change its data keeps (the bank's when none did, since the
// data stayed as it is now).
SoundState stateBefore(const std::vector<Undone> &undone, size_t from, int sound,
                       const SoundBank &now, QIODevice &rawNow) {
    std::optional<SdtRecord> record;
    for (size_t i = from; i < undone.size(); ++i) {
        const std::vector<int> &sounds = undone[i].entry->sounds;
        const auto found = std::find(sounds.begin(), sounds.end(), sound);
        if (found == sounds.end())
            continue;
        const auto at = size_t(found - sounds.begin());
        if (!record)
            record = undone[i].kept.records[at];
        // Record and data may come from different entries: if entry 0 changed only the record and
        // entry 1 the data, the record is entry 0's and the data entry 1's. A negative dataAt
        // sends the search on.
        if (undone[i].kept.dataAt[at] >= 0)
            return {*record, undone[i].kept.raw.get(), undone[i].kept.dataAt[at], true};
    }
    const SdtRecord &current = now.records[size_t(sound)];
    // The data is found by the present record's offset, not the older record's, since the raw file
    // is laid out as it is now.
    return {record.value_or(current), &rawNow, readField(current, now.kind, RecordField::Offset),
            false};
}

Result copyInto(ZstdFileWriter &out, QIODevice &from, qint64 position, qint64 length) {
    if (!from.seek(position))
        return fileError();
    constexpr qint64 PieceSize = qint64(1) << 20;
    QByteArray piece(qsizetype(std::min(PieceSize, length)), Qt::Uninitialized);
    for (qint64 done = 0; done < length;) {
        // A length of 2,500,000 is copied as 1,048,576, 1,048,576 and 402,848 bytes; a length of 0
        // copies nothing.
        const qint64 count = std::min(PieceSize, length - done);
        if (from.read(piece.data(), count) != count)
            return fileError();
        if (Result r = out.add(piece.constData(), count); !r)
            return r;
        done += count;
    }
    return {};
}

// The files that let entry i be redone: its sounds as they were just after it.
ResultOf<QString> keepRedo(const QString &folder, const std::vector<Undone> &undone, size_t i,
                           const SoundBank &now, QIODevice &rawNow) {
    const HistoryEntry &entry = *undone[i].entry;
    const QString stem = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QByteArray records;
    std::vector<SoundState> data;
    for (size_t at = 0; at < entry.sounds.size(); ++at) {
        // The state just after entry i is the state before entry i + 1. For the newest entry that
        // range is empty, so the bank as it is now answers.
        SoundState state = stateBefore(undone, i + 1, entry.sounds[at], now, rawNow);
        records += state.record;
        if (entry.withData[at])
            data.push_back(state);
    }
    ZstdFileWriter kept(keptSoundsFile(folder, stem));
    Result r = kept.addHeader(pendingHeader(HistoryEntry::Pending::Undo, entry.id, stem));
    if (r)
        r = kept.add(records.constData(), records.size());
    // Data follows all the records, in the order of the sounds and only where the entry changed
    // data; the first failure ends the loop.
    for (auto state = data.begin(); r && state != data.end(); ++state)
        r = copyInto(kept, *state->device, state->position,
                     readField(state->record, now.kind, RecordField::Length));
    if (r)
        r = kept.finish();
    if (!r) {
        removeKept(folder, stem);
        return r.failure();
    }
    return stem;
}

ResultOf<ChangeOutcome> undoSeveral(SoundBank &bank, FileOps &ops, Progress *progress,
                                    const std::vector<HistoryEntry> &entries, size_t first) {
    const QString folder = historyFolderOf(bank.sdtPath);
    std::vector<Undone> undone;
    for (size_t i = first; i < entries.size() && !entries[i].undone; ++i) {
        if (entries[i].wholeBank)
            return refusal(u"A change of the whole bank is undone only on its own: undo the "
                           u"changes after it first."_s);
        auto kept = unpackKept(folder, entries[i], bank.kind);
        if (!kept)
            return kept.failure();
        undone.push_back({&entries[i], std::move(*kept)});
    }
    // Not empty: undoBackTo comes here only when at least two entries in a row are not undone.
    const BankIdentity expected = undone.back().entry->after;
    // Read from the files rather than taken from bank, because its offsets are used on the raw
    // file opened below.
    auto now = readBank(bank.sdtPath, {});
    if (!now)
        return now.failure();
    auto identity = identityOfFiles(bank.sdtPath, bank.rawPath, bank.kind, expected.hash());
    if (!identity)
        return identity.failure();
    if (*identity != expected || now->kind != bank.kind)
        return refusal(changedOutsideMessage());
    QFile rawNow(bank.rawPath);
    if (!rawNow.open(QIODevice::ReadOnly))
        return fileError();

    HistoryStep step{HistoryEntry::Pending::Undo, {}, entries[first].id, expected, {}};
    // keepRedo reads present data through rawNow, so this has to run before the write replaces
    // that data.
    step.prepare = [&]() -> ResultOf<std::vector<std::pair<QString, QString>>> {
        std::vector<std::pair<QString, QString>> prepared;
        for (size_t i = 0; i < undone.size(); ++i) {
            auto stem = keepRedo(folder, undone, i, *now, rawNow);
            if (!stem) {
                // keepRedo removes its own unfinished file, so only the earlier stems are left to
                // remove.
                for (const auto &[id, kept] : prepared)
                    removeKept(folder, kept);
                return stem.failure();
            }
            prepared.emplace_back(undone[i].entry->id, *stem);
        }
        return prepared;
    };
    std::vector<int> sounds;
    for (const Undone &each : undone)
        sounds.insert(sounds.end(), each.entry->sounds.begin(), each.entry->sounds.end());
    std::sort(sounds.begin(), sounds.end());
    // A sound may appear in several entries but gets one change: {3, 5} and {5, 2} give 2, 3, 5.
    sounds.erase(std::unique(sounds.begin(), sounds.end()), sounds.end());
    std::vector<SoundChange> changes;
    for (const int sound : sounds) {
        const SoundState state = stateBefore(undone, 0, sound, *now, rawNow);
        std::optional<SampleData> data;
        // Without kept data no entry changed the sound's data, so only its record goes back.
        if (state.dataKept)
            data = SampleData{state.device, state.position,
                              readField(state.record, bank.kind, RecordField::Length)};
        changes.push_back(changeBack(bank.kind, sound, state.record, data));
    }
    return writeRecordedChange(bank, changes, ops, WriteMethod::Cheapest, progress, step);
}

} // namespace

ResultOf<ChangeOutcome> undoBackTo(SoundBank &bank, FileOps &ops, const QString &entryId,
                                   Progress *progress) {
    if (Result r = finishUnfinishedChange(bank.sdtPath, bank.rawPath); !r)
        return r.failure();
    auto log = settledHistory(historySubjectOf(bank));
    if (!log)
        return log.failure();
    const std::vector<HistoryEntry> &entries = log->entries;
    const auto first = std::find_if(entries.begin(), entries.end(),
                                    [&](const HistoryEntry &entry) { return entry.id == entryId; });
    if (first == entries.end())
        return refusal(u"This change is no longer in the bank's history."_s);
    if (first->undone)
        return refusal(u"This change is undone already."_s);
    // One entry remains when it is the last or the next is undone; this also keeps a lone change
    // of the whole bank from undoSeveral, which would refuse it.
    if (first + 1 == entries.end() || (first + 1)->undone)
        return undoChange(bank, ops, progress);
    return undoSeveral(bank, ops, progress, entries, size_t(first - entries.begin()));
}

} // namespace sondrel
