/*
 * Finds the differences between the folder and its backup in a chain of background comparisons.
 * Requests put bank numbers into pending; start() moves one pak's share into running, and
 * finished() stores the marks and calls start() again until pending is empty. One comparison runs
 * at a time. A generation number, raised by clear(), tells finished() whether a result still
 * belongs to the folder being shown.
 */
#include "ui/sa_backup_marks.h"

#include "backup/sa_backup_comparison.h"
#include "bank/san_andreas/sa_folder.h"
#include "store/change_session.h"
#include "ui/sa_folder_view.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace sondrel {

SaBackupMarks::SaBackupMarks(const SaFolderView &view, const ChangeSession &changes,
                             QObject *parent)
    : QObject(parent), view(view), changes(changes) {
    connect(&watcher, &QFutureWatcherBase::finished, this, &SaBackupMarks::finished);
}

SaBackupMarks::~SaBackupMarks() {
    // A comparison still running works on copies; it stops soon and delivers to nobody.
    watcher.disconnect();
    if (runningProgress)
        runningProgress->cancel();
}

// The pointer leads into banks, so it holds only until the bank is compared again or clear() runs;
// do not keep it.
const SoundMarks *SaBackupMarks::marksOf(int bank) const {
    if (bank < 0 || bank >= int(banks.size()) || !banks[bank])
        return nullptr;
    return &*banks[bank];
}

void SaBackupMarks::compareAll() {
    clear();
    if (!view.isOpen() || changes.BankBackupBase.isEmpty())
        return;
    // When the files match those of the last complete comparison, its marks are copied back and
    // pending stays empty, so nothing runs.
    if (cached && cached->files == filesNow()) {
        banks = cached->banks;
        emit marksChanged();
        return;
    }
    banks.resize(view.folder().banks.size());
    for (int bank = 0; bank < int(banks.size()); ++bank)
        pending.insert(bank);
    start();
}

ComparedFiles SaBackupMarks::filesNow() const {
    return comparedSaFilesOf(view.folder(), changes.BankBackupBase);
}

void SaBackupMarks::compareBank(int bank) {
    // An empty banks means no folder with a backup is being compared, so a change has nothing to
    // be compared with.
    if (banks.empty() || bank < 0 || bank >= int(banks.size()))
        return;
    pending.insert(bank);
    start();
}

void SaBackupMarks::compareEveryBank() {
    for (int bank = 0; bank < int(banks.size()); ++bank)
        pending.insert(bank);
    start();
}

void SaBackupMarks::clear() {
    // The comparison still running is only asked to stop and running stays set. New requests
    // therefore wait in pending until finished() has dropped the old result.
    ++generation;
    if (runningProgress)
        runningProgress->cancel();
    pending.clear();
    banks.clear();
    emit marksChanged();
}

void SaBackupMarks::start() {
    if (running || pending.empty())
        return;
    const SaFolder &folder = view.folder();
    // The chosen bank's pak first, then the others in order: one pak's banks a comparison.
    const int first = pending.contains(view.currentBank()) ? view.currentBank() : *pending.begin();
    // With banks 0 to 4 in paks 0, 0, 1, 1, 0 and bank 2 chosen, the first chunk is 2 and 3; the
    // next is 0, 1 and 4.
    const int pak = folder.banks[first].place.pak;
    std::vector<int> chunk;
    for (auto bank = pending.begin(); bank != pending.end();) {
        if (folder.banks[*bank].place.pak == pak) {
            chunk.push_back(*bank);
            bank = pending.erase(bank);
        } else {
            ++bank;
        }
    }
    running = chunk;
    // The files are noted only for the chunk that empties pending, and before the comparison reads
    // them. Noted afterwards, they could describe newer files than those compared.
    runningFiles = pending.empty() ? filesNow() : ComparedFiles();
    runningGeneration = generation;
    runningProgress = std::make_shared<SharedProgress>();
    // The comparison owns its copies: the folder may change while it runs.
    watcher.setFuture(QtConcurrent::run([folder, backupFolder = changes.BankBackupBase, chunk,
                                         progress = runningProgress]() -> Job {
        const ResultOf<SaFolder> backup = readSaFolder(backupFolder);
        if (!backup)
            return {};
        ResultOf<std::vector<SaBankDifferences>> found =
            compareSaBanks(folder, *backup, chunk, progress.get());
        if (!found)
            return {};
        return {std::move(*found)};
    }));
}

void SaBackupMarks::finished() {
    const Job job = watcher.result();
    // Reset before start() below, which returns at once while running is set.
    running.reset();
    // A result from before a clear() is dropped, since its bank numbers may not fit the banks held
    // now.
    if (runningGeneration == generation) {
        // A backup that cannot be read marks nothing; a bank changed meanwhile waits for its
        // comparison again.
        for (const SaBankDifferences &bank : job.found.value_or(std::vector<SaBankDifferences>{}))
            if (!pending.contains(bank.bank)) {
                SoundMarks &marks = banks[bank.bank].emplace();
                marks.replace(bank.sounds);
            }
        const auto known = [](const std::string &stamp) { return !stamp.empty(); };
        const auto compared = [](const std::optional<SoundMarks> &marks) {
            return marks.has_value();
        };
        // Marks are kept for the next open only when nothing waits, each file has a known stamp
        // and each bank was compared. One bank that failed would otherwise come back as finished.
        if (pending.empty() && !runningFiles.stamps.empty() &&
            std::all_of(runningFiles.stamps.begin(), runningFiles.stamps.end(), known) &&
            std::all_of(banks.begin(), banks.end(), compared))
            cached = Cached{runningFiles, banks};
        emit marksChanged();
    }
    // Reached for a dropped result too; this is what starts the requests that waited behind it.
    start();
}

} // namespace sondrel
