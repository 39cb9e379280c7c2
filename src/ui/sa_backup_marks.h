#pragma once

#include "backup/sound_marks.h"
#include "common/progress.h"

#include <QFutureWatcher>
#include <QObject>

#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace sondrel {

class SaFolderView;
struct ChangeSession;
struct SaBankDifferences;

// Compares the open San Andreas folder with its backup off the window's thread, a pak's banks at a
// time so their marks come as they are found: every bank after an open or another backup, a bank
// again after its change. A bank changed while a comparison reads it is compared again after it.
// The marks of every bank, found for files unchanged since, come back at the next open at once.
class SaBackupMarks : public QObject {
    Q_OBJECT

public:
    // Reads the view's folder and the session's backup folder when a comparison starts.
    SaBackupMarks(const SaFolderView &view, const ChangeSession &changes,
                  QObject *parent = nullptr);
    ~SaBackupMarks() override;
    SaBackupMarks(const SaBackupMarks &) = delete;
    SaBackupMarks &operator=(const SaBackupMarks &) = delete;

    // The marks of the bank's sounds; none before its comparison or without a backup.
    const SoundMarks *marksOf(int bank) const;
    // Whether a comparison is asked for or running.
    bool busy() const { return !pending.empty() || running.has_value(); }

    // Every bank again: after an open or another backup. Without a backup, no marks.
    void compareAll();
    // The bank again, after a change.
    void compareBank(int bank);
    // Every bank again, keeping the marks meanwhile: after an undo, which may have changed any.
    void compareEveryBank();
    // No marks, and what runs is forgotten: the folder closed.
    void clear();

signals:
    void marksChanged();

private:
    struct Job {
        std::optional<std::vector<SaBankDifferences>> found;
    };

    void start();
    void finished();
    ComparedFiles filesNow() const;

    const SaFolderView &view;
    const ChangeSession &changes;
    std::vector<std::optional<SoundMarks>> banks; // by number
    std::set<int> pending;
    std::optional<std::vector<int>> running;
    // The files as the comparison that left nothing to compare found them; empty for another.
    ComparedFiles runningFiles;
    struct Cached {
        ComparedFiles files;
        std::vector<std::optional<SoundMarks>> banks;
    };
    std::optional<Cached> cached;
    // Counts clear(): what ran before one is dropped.
    int generation = 0;
    int runningGeneration = 0;
    std::shared_ptr<SharedProgress> runningProgress;
    QFutureWatcher<Job> watcher;
};

} // namespace sondrel
