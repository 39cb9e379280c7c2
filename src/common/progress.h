#pragma once

#include <QMutex>
#include <QString>

#include <atomic>

namespace sondrel {

// Where long work says how far it has come, and learns whether the user wants it stopped.
// Work reports from its own thread; the window and the terminal read it from theirs.
class Progress {
public:
    virtual ~Progress() = default;
    // The sound the work is on now.
    virtual void setItem(const QString &item) = 0;
    // The bytes the work will take in all, and how many of them are done.
    virtual void setBytes(qint64 done, qint64 total) = 0;
    // Work that can no longer be undone (the renames of a rewrite) cannot be cancelled.
    virtual void setCancellable(bool cancellable) = 0;
    virtual bool cancelled() const = 0;
};

// For work nobody watches: reports go nowhere and nothing cancels it.
class NoProgress : public Progress {
public:
    void setItem(const QString &) override {}
    void setBytes(qint64, qint64) override {}
    void setCancellable(bool) override {}
    bool cancelled() const override { return false; }
};

// Progress kept for another thread to read: the window polls it and sets its cancel flag.
class SharedProgress : public Progress {
public:
    struct Snapshot {
        QString item;
        qint64 done = 0;
        qint64 total = 0;
        bool cancellable = true;
    };

    void setItem(const QString &item) override;
    void setBytes(qint64 done, qint64 total) override;
    void setCancellable(bool cancellable) override;
    bool cancelled() const override { return cancelRequested.load(); }

    void cancel() { cancelRequested = true; }
    Snapshot snapshot() const;

private:
    mutable QMutex mutex;
    Snapshot current;
    std::atomic<bool> cancelRequested{false};
};

// Counts the bytes of work made of several parts, so each part reports into one total.
class ProgressCounter {
public:
    ProgressCounter(Progress &progress, qint64 total) : progress(progress), total(total) {
        progress.setBytes(0, total);
    }
    void add(qint64 bytes) {
        done += bytes;
        progress.setBytes(done, total);
    }
    Progress &sink() { return progress; }
    bool cancelled() const { return progress.cancelled(); }

private:
    Progress &progress;
    qint64 total;
    qint64 done = 0;
};

} // namespace sondrel
