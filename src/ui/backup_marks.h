#pragma once

#include "backup/sound_marks.h"
#include "store/bank_session.h"

#include <QFutureWatcher>
#include <QObject>

#include <memory>
#include <optional>
#include <vector>

namespace sondrel {

// Compares the open bank with its backup off the window's thread: every sound after an open, only
// the changed ones after a change (the others' bytes only moved). The marks of files compared
// before and unchanged since come from a cache. A change while a comparison runs has it run again,
// since it may have read the bank half changed.
class BackupMarks : public QObject {
    Q_OBJECT

public:
    // Reads the session's bank and backup base when a comparison starts.
    explicit BackupMarks(const BankSession &session, QObject *parent = nullptr);
    ~BackupMarks() override;
    BackupMarks(const BackupMarks &) = delete;
    BackupMarks &operator=(const BackupMarks &) = delete;

    const SoundMarks &marks() const { return current; }
    bool isMarked(int index) const { return current.isMarked(index); }
    // Whether a comparison is asked for or running.
    bool busy() const { return pending || running; }

    // Every sound again: after an open, a read again or another backup. Without a backup, no
    // marks.
    void compareAll();
    // These sounds again, after a change.
    void compareSounds(std::vector<int> indexes);
    // No marks, and what runs is forgotten: the bank closed.
    void clear();

signals:
    void marksChanged();

private:
    struct Request {
        bool all = false;
        std::vector<int> indexes; // increasing
        void add(const Request &other);
    };
    struct Job {
        ResultOf<std::vector<SoundDifference>> found{std::vector<SoundDifference>()};
    };

    void ask(const Request &request);
    void start();
    void finished();
    void apply(const Request &request, const ComparedFiles &files,
               const ResultOf<std::vector<SoundDifference>> &found);

    const BankSession &session;
    SoundMarks current;
    // The marks come from a comparison of every sound, so a cache may keep them.
    bool complete = false;
    ComparisonCache cache;
    std::optional<Request> pending;
    std::optional<Request> running;
    ComparedFiles runningFiles;
    // The bank changed while the running comparison read it.
    bool stale = false;
    // Counts clear(): what ran before one is dropped.
    int generation = 0;
    int runningGeneration = 0;
    // Cancels the running comparison once its outcome no longer counts.
    std::shared_ptr<SharedProgress> runningProgress;
    QFutureWatcher<Job> watcher;
};

} // namespace sondrel
