#include "platform/process_watch.h"

#include "platform/support/child_process.h"
#include "platform/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace sondrel::platform {

namespace {

namespace fs = std::filesystem;

// Whether the watch sees the end within a generous time; an end is never assumed.
bool endsSoon(const ProcessWatch &watch) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (watch.running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !watch.running();
}

class ProcessWatchTest : public testing::Test {
protected:
    fs::path keepRunning() {
        const fs::path file = scratch.path() / "running";
        std::ofstream(file) << "x";
        return file;
    }

    ScratchFolder scratch;
};

TEST_F(ProcessWatchTest, SeesAProgramRunUntilItEnds) {
    const fs::path file = keepRunning();
    ChildProcess program(file);
    ASSERT_GT(program.pid(), 0);
    const ProcessWatch watch(program.pid());
    EXPECT_TRUE(watch.running());
    fs::remove(file);
    EXPECT_TRUE(endsSoon(watch));
}

// The program ends though its file is still there: it was asked to close.
TEST_F(ProcessWatchTest, AskingToCloseEndsTheProgram) {
    ChildProcess program(keepRunning());
    ASSERT_GT(program.pid(), 0);
    ProcessWatch watch(program.pid());
    // On Windows the program is asked through a window it makes once started: ask again until
    // it has one, however slow the start.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (watch.running() && std::chrono::steady_clock::now() < until) {
        watch.askToClose();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_FALSE(watch.running());
    EXPECT_TRUE(fs::exists(scratch.path() / "running"));
}

TEST_F(ProcessWatchTest, AProcessThatIsGoneIsNotRunning) {
    std::int64_t ended = 0;
    {
        ChildProcess program(scratch.path() / "never made");
        ended = program.pid();
        program.waitForEnd();
    }
    for (const std::int64_t pid : {ended, std::int64_t{0}, std::int64_t{-1}}) {
        SCOPED_TRACE(pid);
        ProcessWatch watch(pid);
        EXPECT_FALSE(watch.running());
        watch.askToClose();
    }
}

} // namespace

} // namespace sondrel::platform
