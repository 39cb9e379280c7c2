// Makes the engine's writes fail part way and checks that the bank stays as it was.
#include "edit/replace_sound.h"

#include "bank/record_fields.h"
#include "support/bank_fixture.h"
#include "support/bank_opener.h"
#include "support/result_kind.h"
#include "support/scripted_prompter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

enum ChildResult { ReplacedAnyway = 10, FileErrorShown = 11, OtherMessage = 12 };

// Runs one replacement in a child process whose files may not grow past limit bytes.
int replaceWithFileSizeLimit(SoundBank &bank, ChangeSession &session, rlim_t limit,
                             const QByteArray &data) {
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of killing
        const rlimit fileSize{limit, limit};
        setrlimit(RLIMIT_FSIZE, &fileSize);
        RecordingPrompter prompter;
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        const auto result = prompter.shown(ReplaceSound(
            bank, session, prompter, 0, SampleData{&buffer, 0, data.size()}, QByteArray()));
        if (result)
            _exit(ReplacedAnyway);
        const bool fileError = prompter.messages.size() == 1 &&
                               prompter.messages[0].second == u"File error"_s &&
                               session.ReplaceAborted && prompter.busyDepth == 0;
        _exit(fileError ? FileErrorShown : OtherMessage);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ReplaceFaults, AFailedWriteAtAnyPointLeavesBothFilesAsTheyWere) {
    BankFolder folder;
    // An index file larger than the data file, so a limit can fail either one.
    const QString sdtPath =
        folder.writeBank(u"ste.sdt"_s, backToBack(std::vector<int32_t>(2000, 3)));
    SoundBank bank = openBankOrFail(sdtPath, folder.folder());
    ChangeSession session;
    session.BankBackupBase = u"backup"_s;
    const QByteArray raw = readFileBytes(bank.rawPath);
    const QByteArray sdt = readFileBytes(sdtPath);
    ASSERT_EQ(raw.size(), 6000);
    ASSERT_EQ(sdt.size(), 48000);

    const QByteArray data(3000, 'n');
    // Limits inside the bytes before, the new data, the bytes after, and the index file.
    for (rlim_t limit : {rlim_t(0), rlim_t(1), rlim_t(2000), rlim_t(5000), rlim_t(8000),
                         rlim_t(8999), rlim_t(20000), rlim_t(47999)}) {
        SCOPED_TRACE(limit);
        EXPECT_EQ(replaceWithFileSizeLimit(bank, session, limit, data), FileErrorShown);
        EXPECT_EQ(readFileBytes(bank.rawPath), raw);
        EXPECT_EQ(readFileBytes(sdtPath), sdt);
        EXPECT_EQ(QDir(folder.folder()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
    // With room for the new data file and the journal of the index file it goes through.
    EXPECT_EQ(replaceWithFileSizeLimit(bank, session, 49000, data), ReplacedAnyway);
    EXPECT_EQ(readFileBytes(bank.rawPath).size(), 8997);
}

TEST(ReplaceFaults, WritableFilesInAFolderThatRefusesNewFilesAreChangedInPlace) {
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    BankFolder folder;
    const QString sdtPath = folder.writeBank(u"ste.sdt"_s, backToBack({10, 10}));
    SoundBank bank = openBankOrFail(sdtPath, folder.folder());
    ChangeSession session;
    session.BankBackupBase = u"backup"_s;
    const QByteArray raw = readFileBytes(bank.rawPath);
    QFile::setPermissions(folder.folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    RecordingPrompter prompter;
    const auto result = prompter.shown(ReplaceSound(bank, session, prompter, 0, SampleData{}, {}));
    QFile::setPermissions(folder.folder(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->method, WriteMethod::InPlace);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(readFileBytes(bank.rawPath), raw.mid(10));
    EXPECT_EQ(readField(bank.records[0], bank.kind, RecordField::Length), 0);
}

} // namespace

} // namespace sondrel
