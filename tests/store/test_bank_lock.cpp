// The bank's lock as programs meet it: another program holding it, a dead one, two paths to one
// bank, and a bank read with no change to finish.
#include "store/detail/bank_lock.h"

#include "platform/file_size_limit.h"
#include "store/bank_change.h"
#include "store/bank_open.h"
#include "store/detail/bank_journal.h"
#include "support/bank_fixture.h"
#include "support/bank_opener.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
namespace sondrel {

namespace {

// A second program that takes the bank's lock and holds it until told to end.
class LockHolder {
public:
    explicit LockHolder(const QString &sdtPath, const QString &rawPath) {
        int ready[2];
        int finish[2];
        if (pipe(ready) != 0 || pipe(finish) != 0)
            return;
        child = fork();
        if (child == 0) {
            close(ready[0]);
            close(finish[1]);
            auto lock = BankLock::acquire(locateBank(sdtPath, rawPath), 0);
            const char taken = lock ? 'y' : 'n';
            (void)!write(ready[1], &taken, 1);
            char ignored = 0;
            (void)!read(finish[0], &ignored, 1);
            _exit(0);
        }
        close(ready[1]);
        close(finish[0]);
        end = finish[1];
        char taken = 0;
        held = read(ready[0], &taken, 1) == 1 && taken == 'y';
        close(ready[0]);
    }
    ~LockHolder() {
        close(end);
        waitpid(child, nullptr, 0);
    }
    bool held = false;

private:
    pid_t child = -1;
    int end = -1;
};

class BankLockTest : public testing::Test {
protected:
    BankFolder folder;
    QString sdtPath = folder.writeBank(u"ste.sdt"_s, backToBack({100, 100, 100}));
    QString rawPath = folder.path(u"ste.raw"_s);
};

TEST_F(BankLockTest, AnotherProgramHoldingTheLockIsNamedAndNothingChanges) {
    SoundBank bank = openBankOrFail(sdtPath, folder.folder());
    const QByteArray rawBefore = readFileBytes(rawPath);
    {
        // Through a link: every path to the bank meets the one lock.
        ASSERT_TRUE(QFile::link(sdtPath, folder.path(u"link.sdt"_s)));
        LockHolder other(folder.path(u"link.sdt"_s), rawPath);
        ASSERT_TRUE(other.held);
        const auto refused = BankLock::acquire(locateBank(sdtPath, rawPath), 0);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.failure().message, u"Another program is changing '"_s +
                                                 QDir::toNativeSeparators(sdtPath) +
                                                 u"'. Try again when it has finished."_s);
    }
    // The holder has ended: the lock is free at once.
    EXPECT_TRUE(BankLock::acquire(locateBank(sdtPath, rawPath), 0).ok());
    EXPECT_EQ(readFileBytes(rawPath), rawBefore);
}

TEST_F(BankLockTest, ReadingABankWithNoChangeToFinishWritesNothing) {
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QStringList before = QDir(folder.folder()).entryList(QDir::AllEntries | QDir::Hidden);
    {
        // The reader may hold the bank while another program holds the lock.
        LockHolder other(sdtPath, rawPath);
        ASSERT_TRUE(other.held);
        ASSERT_TRUE(readBank(sdtPath, folder.folder()).ok());
    }
    EXPECT_EQ(QDir(folder.folder()).entryList(QDir::AllEntries | QDir::Hidden), before);
    EXPECT_FALSE(QFileInfo::exists(journalFolderIn(dataHome)));
}

// With a file size limit of nothing (a full disk behaves the same for reading), the bank still
// opens, and a change is refused with a message, leaving the bank as it was.
TEST_F(BankLockTest, AFileSizeLimitStillReadsAndRefusesAChangeWithAMessage) {
    const QByteArray sdtBefore = readFileBytes(sdtPath);
    const QByteArray rawBefore = readFileBytes(rawPath);
    const pid_t child = fork();
    if (child == 0) {
        platform::failWritesPastFileSizeLimit();
        const rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
        auto bank = readBank(sdtPath, folder.folder());
        if (!bank)
            _exit(2);
        const QByteArray data(300, 'n');
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        FileOps ops;
        const auto changed =
            writeBankChange(*bank, {{1, {}, SampleData{&buffer, 0, data.size()}, {}}}, ops);
        _exit(!changed && changed.failure().message == u"File error"_s ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(readBank(sdtPath, folder.folder()).ok());
    EXPECT_EQ(readFileBytes(sdtPath), sdtBefore);
    EXPECT_EQ(readFileBytes(rawPath), rawBefore);
}

// A change killed after its journal was sealed, the journal then lying in another user's data
// folder (the place a user who may not write the bank's folder leaves it): the next open of
// anyone who can read it finishes the change.
TEST_F(BankLockTest, AnotherUsersJournalIsFoundAndFinished) {
    const QByteArray data(250, 'n');
    const auto change = [&](FileOps &ops) {
        SoundBank bank = openBankOrFail(sdtPath, folder.folder());
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        return writeBankChange(bank, {{1, {}, SampleData{&buffer, 0, data.size()}, {}}}, ops,
                               WriteMethod::InPlace)
            .ok();
    };
    const QByteArray sdtBefore = readFileBytes(sdtPath);
    const QByteArray rawBefore = readFileBytes(rawPath);
    FileOps plain;
    ASSERT_TRUE(change(plain));
    const QByteArray sdtAfter = readFileBytes(sdtPath);
    const QByteArray rawAfter = readFileBytes(rawPath);
    folder.write(u"ste.sdt"_s, sdtBefore);
    folder.write(u"ste.raw"_s, rawBefore);

    // Killed as the first bank file is written: sealed, not yet carried out.
    const BankPlace place = locateBank(sdtPath, rawPath);
    const pid_t child = fork();
    if (child == 0) {
        FileOps dying;
        dying.faultHook = [&] {
            if (readFileBytes(place.journalFile).endsWith("JOURNEND"))
                raise(SIGKILL);
            return 0;
        };
        _exit(change(dying) ? 0 : 1);
    }
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(readFileBytes(place.journalFile).endsWith("JOURNEND"));

    BankFolder otherUser;
    const BankPlace seenByOthers = locateBank(sdtPath, rawPath, {otherUser.folder()});
    const QString otherJournal = seenByOthers.journalFiles.last();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(otherJournal).path()));
    ASSERT_TRUE(QFile::rename(place.journalFile, otherJournal));

    ASSERT_TRUE(prepareBankForReading(seenByOthers).ok());
    EXPECT_EQ(readFileBytes(sdtPath), sdtAfter);
    EXPECT_EQ(readFileBytes(rawPath), rawAfter);
}

// A sealed journal of version 2, as an older program left it, its checksum FNV-1a's: the next
// open finishes it, and discards it unapplied when a byte of it differs from what was sealed.
TEST_F(BankLockTest, AnOlderProgramsJournalIsFinishedByItsOwnChecksum) {
    const auto number = [](uint64_t value, int width) {
        QByteArray bytes;
        for (int i = 0; i < width; ++i)
            bytes.append(char(value >> (8 * i)));
        return bytes;
    };
    const QByteArray name = "ste.raw";
    QByteArray journal = "SONDRELJ" + number(2, 4) + number(1, 4) + number(name.size(), 4) + name +
                         number(0, 4) + number(uint64_t(-1), 8) + number(1, 4) + number(0, 4) +
                         number(10, 8) + number(3, 8) + "abc";
    uint64_t fnv = 14695981039346656037ull;
    for (const char c : journal)
        fnv = (fnv ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    journal += number(fnv, 8) + "JOURNEND";
    const BankPlace place = locateBank(sdtPath, rawPath);
    const QByteArray rawBefore = readFileBytes(rawPath);

    QByteArray damaged = journal;
    damaged[damaged.size() - 17] = 'x';
    folder.write(QFileInfo(place.journalFile).fileName(), damaged);
    ASSERT_TRUE(prepareBankForReading(place).ok());
    EXPECT_EQ(readFileBytes(rawPath), rawBefore);
    EXPECT_FALSE(QFileInfo::exists(place.journalFile));

    folder.write(QFileInfo(place.journalFile).fileName(), journal);
    ASSERT_TRUE(prepareBankForReading(place).ok());
    EXPECT_EQ(readFileBytes(rawPath), QByteArray(rawBefore).replace(10, 3, "abc"));
    EXPECT_FALSE(QFileInfo::exists(place.journalFile));
}

} // namespace

} // namespace sondrel
