#include "settings/launch.h"

#include "settings/setting_keys.h"
#include "settings/settings_store.h"
#include "store/bank_change.h"
#include "store/detail/bank_place.h"
#include "support/bank_fixture.h"
#include "support/bank_opener.h"
#include "support/killed_run.h"
#include "support/scripted_prompter.h"
#include "support/stand_in_program.h"

#include <QBuffer>
#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace sondrel {

namespace {

class Launch : public testing::Test {
protected:
    // The current folder and PATH belong to the whole process and the tests change both, so they
    // are saved here and put back in TearDown.
    void SetUp() override {
        clearSettings();
        startFolder = QDir::currentPath();
        savedPath = qgetenv("PATH");
    }
    void TearDown() override {
        QDir::setCurrent(startFolder);
        qputenv("PATH", savedPath);
    }
    void setGame(int game, const QString &path) {
        SettingsStore().save(game == 2 ? settings::GTAProgFile2 : settings::GTAProgFile, path);
    }
    // Gives a text only when exactly one message was shown; none or two give an empty string, so
    // comparing the text also checks the count.
    QString messageText() const {
        return prompter.messages.size() == 1 ? prompter.messages[0].second : QString();
    }

    BankFolder games;
    RecordingPrompter prompter;
    QString startFolder;
    QByteArray savedPath;
};

TEST_F(Launch, NoProgramFileSaysWhereToSetIt) {
    prompter.showFailure(runGame(1, SettingsStore()));
    EXPECT_EQ(messageText(), u"No GTA program file specified. Set the GTA Program File in Options "
                             u"under the Edit menu."_s);
    prompter.messages.clear();
    prompter.showFailure(runGame(2, SettingsStore()));
    EXPECT_EQ(messageText(), u"No GTA2 program file specified. Set the GTA2 Program File in "
                             u"Options under the Edit menu."_s);
    EXPECT_EQ(prompter.messages[0].first, MessageIcon::Exclamation);
    EXPECT_EQ(QDir::currentPath(), startFolder);
}

TEST_F(Launch, GameRunsInItsOwnFolder) {
    const QString folder = games.path(u"GTA 2"_s);
    QDir().mkpath(folder);
    const QString ran = games.path(u"ran"_s);
    setGame(2, installStandIn(folder + u"/gta2.exe"_s,
                              {u"record-dir "_s + ran, u"record-count "_s + ran}));
    prompter.showFailure(runGame(2, SettingsStore()));
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(QDir::currentPath(), folder);
    ASSERT_TRUE(waitUntil([&] { return readFileBytes(ran).count('\n') == 2; }));
    EXPECT_EQ(readFileBytes(ran), QFile::encodeName(folder) + "\n0\n");
}

TEST_F(Launch, AWindowsProgramRunsThroughWineWhenItIsThere) {
    const QString bin = games.path(u"bin"_s);
    QDir().mkpath(bin);
    const QString ran = games.path(u"wine ran"_s);
    installStandIn(bin + u"/wine"_s, {u"record-dir "_s + ran, u"record-first "_s + ran});
    const QString game = games.write(u"gta/GTA.EXE"_s, "MZ not for this system");
    setGame(1, game);

    qputenv("PATH", QFile::encodeName(bin));
    prompter.showFailure(runGame(1, SettingsStore()));
    EXPECT_TRUE(prompter.messages.empty());
    ASSERT_TRUE(waitUntil([&] { return readFileBytes(ran).count('\n') == 2; }));
    EXPECT_EQ(readFileBytes(ran),
              QFile::encodeName(games.path(u"gta"_s)) + "\n" + QFile::encodeName(game) + "\n");

    qputenv("PATH", QFile::encodeName(games.path(u"nowhere"_s)));
    prompter.showFailure(runGame(1, SettingsStore()));
    EXPECT_EQ(messageText(),
              u"Cannot run '"_s + game +
                  u"'. Check the GTA Program File in Options under the Edit menu."_s);
}

TEST_F(Launch, MissingGameFilesCannotRun) {
    const QString folder = games.path(u"gta2"_s);
    QDir().mkpath(folder + u"/a folder"_s);
    qputenv("PATH", QFile::encodeName(games.path(u"nowhere"_s)));
    const struct {
        QString path;
        QString currentAfter; // the folder is made current even when the file then fails
    } cases[] = {
        {folder + u"/deleted.exe"_s, folder},
        {folder + u"/a folder"_s, folder},
        {games.path(u"no such folder/gta2.exe"_s), startFolder},
    };
    for (const auto &c : cases) {
        // A run may have moved the current folder; without the reset the last case would start in
        // the folder of the one before and not in startFolder.
        QDir::setCurrent(startFolder);
        prompter.messages.clear();
        setGame(2, c.path);
        prompter.showFailure(runGame(2, SettingsStore()));
        EXPECT_EQ(messageText(),
                  u"Cannot run '"_s + c.path +
                      u"'. Check the GTA2 Program File in Options under the Edit menu."_s);
        EXPECT_EQ(QDir::currentPath(), c.currentAfter);
    }
}

// A GTA2 folder whose bank a killed program left half changed, at every step of its change.
class GameBanks : public Launch {
protected:
    void SetUp() override {
        Launch::SetUp();
        QDir().mkpath(audio);
        setGame(2, installStandIn(folder + u"/gta2.exe"_s,
                                  {u"seen "_s + sdt, u"seen "_s + raw, u"record-count "_s + ran}));
        writeBefore();
    }
    void writeBefore() const {
        BankFolder scratch;
        scratch.writeBank(u"wil.sdt"_s, backToBack(std::vector<int32_t>(10, 1000)));
        for (const auto &[from, to] : {std::pair{u"wil.sdt"_s, sdt}, {u"wil.raw"_s, raw}}) {
            // QFile::copy does not overwrite, so the old file has to be removed first.
            QFile::remove(to);
            QFile::copy(scratch.path(from), to);
        }
    }
    std::pair<QByteArray, QByteArray> bank(const QString &suffix = {}) const {
        return {readFileBytes(sdt + suffix), readFileBytes(raw + suffix)};
    }
    // Sound 2 twice as long and sound 9 cleared.
    bool change(FileOps &ops, WriteMethod method) const {
        SoundBank opened = openBankOrFail(sdt, games.folder());
        QBuffer longer;
        longer.setData(QByteArray(2000, 'n'));
        longer.open(QIODevice::ReadOnly);
        // Indexes count from 0, so 1 and 8 are sounds 2 and 9. One grows by 1,000 bytes and the
        // other loses 1,000, so the data file stays 10,000 bytes long and its size cannot tell
        // before from after.
        return writeBankChange(
                   opened, {{1, {}, SampleData{&longer, 0, 2000}, {}}, {8, {}, SampleData{}, {}}},
                   ops, method)
            .ok();
    }

    const QString folder = games.path(u"GTA2"_s);
    const QString audio = folder + u"/data/Audio"_s;
    // The index file's name in capitals, as some installs have it.
    const QString sdt = audio + u"/WIL.SDT"_s;
    const QString raw = audio + u"/wil.raw"_s;
    const QString ran = games.path(u"ran"_s);
};

TEST_F(GameBanks, TheGameStartsOnTheBankBeforeOrAfterAKilledChange) {
    for (const WriteMethod method : {WriteMethod::FullRewrite, WriteMethod::InPlace}) {
        const auto before = bank();
        int steps = 0;
        FileOps counting;
        // Counts the steps of an undisturbed change; returning 0 lets each step go on. The count
        // is the range of kill points below.
        counting.faultHook = [&] { return ++steps, 0; };
        ASSERT_TRUE(change(counting, method));
        const auto after = bank();
        int sawBefore = 0;
        int sawAfter = 0;
        for (int killed = 1; killed <= steps; ++killed) {
            SCOPED_TRACE(testing::Message() << "killed at step " << killed << " of " << steps);
            writeBefore();
            runKilledAtStep(killed, [&](FileOps &dying) { return change(dying, method); });
            // An old record would end the wait below at once, before this run's game had looked at
            // the bank.
            QFile::remove(ran);
            prompter.showFailure(runGame(2, SettingsStore()));
            EXPECT_TRUE(prompter.messages.empty());
            ASSERT_TRUE(waitUntil([&] { return readFileBytes(ran) == "0\n"; }));
            const auto seen = bank(u".seen"_s);
            // Index and data are compared as a pair, so an old index with new data fails.
            EXPECT_TRUE(seen == before || seen == after);
            (seen == before ? sawBefore : sawAfter) += 1;
        }
        // Both outcomes must turn up, or the kills all fell on one side of the point where the
        // change takes hold.
        EXPECT_GT(sawBefore, 0);
        EXPECT_GT(sawAfter, 0);
        // The next method reads its own before state from these files.
        writeBefore();
    }
}

TEST_F(GameBanks, AChangeThatCannotBeFinishedIsSaidOnceAndTheGameStaysStopped) {
    // A journal that cannot be read: a folder where the journal lies.
    ASSERT_TRUE(QDir().mkpath(locateBank(sdt, raw).journalFile));
    prompter.showFailure(runGame(2, SettingsStore()));
    EXPECT_EQ(messageText(), u"File error\n\nGTA2 was not started: '"_s + sdt +
                                 u"' holds a change that could not be finished, and the game "
                                 u"would read it half made."_s);
    EXPECT_EQ(prompter.messages[0].first, MessageIcon::Critical);
    // Gives a game started by mistake the time to leave its record; checked at once, its absence
    // would prove nothing.
    runEventsFor(300);
    EXPECT_FALSE(QFileInfo::exists(ran));
}

} // namespace

} // namespace sondrel
