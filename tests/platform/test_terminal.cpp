#include "platform/terminal.h"

#include <gtest/gtest.h>

namespace sondrel::platform {

namespace {

// A file takes no progress drawn over itself.
TEST(Terminal, AFileIsNoTerminal) {
    std::FILE *file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(isTerminal(file));
    std::fclose(file);
}

} // namespace

} // namespace sondrel::platform
