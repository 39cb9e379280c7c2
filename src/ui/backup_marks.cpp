/*
 * Gathers requests for comparison in one pending slot and runs at most one comparison at a time on
 * a pool thread. ask() queues a request and cancels what runs, start() answers from the cache or
 * launches a job, and finished() applies, repeats or drops the outcome before starting what waits.
 * The job works on copies and shares only its progress object with the window's side.
 */
#include "ui/backup_marks.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace sondrel {

// Both index lists must be increasing, as set_union needs: {3, 5} and {5, 9} become {3, 5, 9}. The
// union goes into a new list because its output may not overlap its inputs.
void BackupMarks::Request::add(const Request &other) {
    all = all || other.all;
    std::vector<int> merged;
    std::set_union(indexes.begin(), indexes.end(), other.indexes.begin(), other.indexes.end(),
                   std::back_inserter(merged));
    indexes = std::move(merged);
}

BackupMarks::BackupMarks(const BankSession &session, QObject *parent)
    : QObject(parent), session(session) {
    connect(&watcher, &QFutureWatcherBase::finished, this, &BackupMarks::finished);
}

BackupMarks::~BackupMarks() {
    // A comparison still running works on copies; it stops soon and delivers to nobody.
    watcher.disconnect();
    // The job holds its own share of the progress, which therefore outlives this object.
    if (runningProgress)
        runningProgress->cancel();
}

void BackupMarks::compareAll() {
    ask({true, {}});
}

void BackupMarks::compareSounds(std::vector<int> indexes) {
    std::sort(indexes.begin(), indexes.end());
    // unique drops only neighbouring repeats, hence the sort first: 7, 2, 7 becomes 2, 7.
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    // Marks that never covered the whole bank are made whole first.
    ask({!complete, std::move(indexes)});
}

void BackupMarks::clear() {
    // A running job is only outdated here: finished() finds the older number and ignores its
    // result.
    ++generation;
    if (running)
        runningProgress->cancel();
    pending.reset();
    stale = false;
    complete = false;
    current.clear();
    emit marksChanged();
}

void BackupMarks::ask(const Request &request) {
    if (pending)
        pending->add(request);
    else
        pending = request;
    if (running) {
        // Set together with the cancel, so that a result cut short is asked for again and not
        // applied.
        stale = true;
        runningProgress->cancel();
    } else {
        start();
    }
}

void BackupMarks::start() {
    // A request met from the cache, or with no backup to compare, leaves running empty and the
    // loop goes on; a launched job ends it.
    while (pending && !running) {
        const Request request = *std::exchange(pending, std::nullopt);
        const SoundBank &bank = session.bank;
        const QString base = session.changes.BankBackupBase;
        if (!bank.isOpen() || base.isEmpty()) {
            current.clear();
            complete = false;
            emit marksChanged();
            continue;
        }
        const ComparedFiles files = comparedFilesOf(bank, base);
        if (request.all) {
            if (const std::vector<SoundDifference> *known = cache.find(files)) {
                apply(request, files, *known);
                continue;
            }
        }
        running = request;
        runningFiles = files;
        runningGeneration = generation;
        runningProgress = std::make_shared<SharedProgress>();
        // The comparison owns its copies: the bank may change while it runs.
        watcher.setFuture(
            QtConcurrent::run([bank, base, request, progress = runningProgress]() -> Job {
                if (request.all)
                    return {compareWithBackup(bank, base, progress.get())};
                return {compareSoundsWithBackup(bank, base, request.indexes, progress.get())};
            }));
    }
}

void BackupMarks::finished() {
    const Job job = watcher.result();
    const Request request = *std::exchange(running, std::nullopt);
    if (runningGeneration != generation) {
        // Asked before the bank closed: what was asked since is for the bank open now.
    } else if (std::exchange(stale, false)) {
        // The interrupted request joins what was asked since, so its sounds still get compared.
        if (pending)
            pending->add(request);
        else
            pending = request;
    } else {
        apply(request, runningFiles, job.found);
    }
    start();
}

void BackupMarks::apply(const Request &request, const ComparedFiles &files,
                        const ResultOf<std::vector<SoundDifference>> &found) {
    if (!found) {
        // A backup that cannot be read marks nothing; its reason shows where it is used.
        current.clear();
        complete = false;
    } else if (request.all) {
        current.replace(*found);
        complete = true;
    } else {
        current.update(request.indexes, *found);
    }
    // A partial update keeps complete as it was. The marks are stored under the files as they
    // stood when the comparison began.
    if (complete)
        cache.store(files, current.all());
    emit marksChanged();
}

} // namespace sondrel
