#include "support/wav_bytes.h"
#include "support/window_fixture.h"
#include "ui/progress_dialog.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace sondrel {

namespace {

class MainWindowBatch : public WindowTest {
protected:
    MainWindowBatch() {
        program.write(u"ste.sdf"_s, "Door: open?\nEngine\nHorn\n");
        std::vector<TestRecord> records = backToBack({100, 200, 300});
        records[2].loopStart = 10;
        records[2].loopEnd = 250;
        open(games.writeBank(u"ste.sdt"_s, records));
    }
    void exportAll() {
        chooser.files.push_back(out.folder());
        trigger(commands().mnuFileExportAll);
    }
    BankFolder out;
};

TEST_F(MainWindowBatch, ExportAllWritesEverySoundIntoTheChosenFolder) {
    exportAll();
    EXPECT_EQ(chooser.titles.last(), u"Export All"_s);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].first, MessageIcon::Information);
    EXPECT_EQ(prompter.messages[0].second, u"3 sounds and sounds.csv written to '"_s +
                                               QDir::toNativeSeparators(out.folder()) + u"'."_s);
    EXPECT_EQ(QDir(out.folder()).entryList(QDir::Files),
              QStringList({u"0001 Door- open..wav"_s, u"0002 Engine.wav"_s, u"0003 Horn.wav"_s,
                           u"sounds.csv"_s}));
    EXPECT_EQ(readFileBytes(out.path(u"0003 Horn.wav"_s)),
              expectedWav(22050, 1, 16, readFileBytes(games.path(u"ste.raw"_s)).mid(300)));
    // Commands are back once the work has ended, and the chooser starts where it was left.
    EXPECT_TRUE(action(u"mnuFileOpen"_s)->isEnabled());
    EXPECT_TRUE(action(u"mnuFileExportAll"_s)->isEnabled());
    exportAll();
    EXPECT_EQ(chooser.folders.last(), out.folder() + u'/');
    EXPECT_EQ(prompter.questions.size(), 1u); // the files are there now
}

TEST_F(MainWindowBatch, CommandsWaitWhileTheWorkRunsAndTheWindowStaysOpen) {
    exportAll();
    bool onWindowThread = false;
    bool commandsDisabled = false;
    bool closeRefused = false;
    prompter.whileAsking = [&] {
        onWindowThread = QThread::currentThread() == window().thread();
        commandsDisabled = !commands().mnuFileOpen->isEnabled() &&
                           !commands().mnuFileExportAll->isEnabled() &&
                           !commands().mnuPlayAutoPlay->isEnabled();
        closeRefused = !window().close();
    };
    prompter.answers = {Answer::Yes};
    exportAll(); // asks, from the work, before replacing the files
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_TRUE(onWindowThread);
    EXPECT_TRUE(commandsDisabled);
    EXPECT_TRUE(closeRefused);
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(commands().mnuFileOpen->isEnabled());
    EXPECT_TRUE(commands().mnuPlayAutoPlay->isEnabled());
}

TEST_F(MainWindowBatch, ExportAllIsOfferedOnlyWithABank) {
    trigger(commands().mnuFileClose);
    EXPECT_FALSE(action(u"mnuFileExportAll"_s)->isEnabled());
}

} // namespace

} // namespace sondrel
