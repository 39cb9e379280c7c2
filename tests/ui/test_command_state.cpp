/*
 * Checks commandStateFor against a table of selection size, game and external editing. In these
 * cases, with nothing selected every command is off, even during an edit; export needs a single
 * sound, import also needs no edit running. Outside an edit, variation is offered for Gta2 alone
 * and loop for Gta2 and Gta3.
 */
#include "ui/command_state.h"

#include <gtest/gtest.h>

namespace sondrel {

namespace {

TEST(CommandState, FollowsSelectionGameAndExternalEdit) {
    //                       play  export import clear  variation loop  restore
    const SoundCommandState none{};
    const struct {
        int selected;
        GameKind kind;
        bool editing;
        SoundCommandState expected;
    } cases[] = {
        {0, GameKind::Gta2, false, none},
        {0, GameKind::Gta2, true, none},
        {1, GameKind::Gta, false, {true, true, true, true, false, false, true}},
        {1, GameKind::Gta2, false, {true, true, true, true, true, true, true}},
        {1, GameKind::Gta3, false, {true, true, true, true, false, true, true}},
        {2, GameKind::Gta, false, {true, false, false, true, false, false, true}},
        {2, GameKind::Gta2, false, {true, false, false, true, true, true, true}},
        {2, GameKind::Gta3, false, {true, false, false, true, false, true, true}},
        {1, GameKind::Gta2, true, {true, true, false, false, false, false, false}},
        {3, GameKind::Gta2, true, {true, false, false, false, false, false, false}},
    };
    // The rows have no names, so a failure prints its inputs. EXPECT_EQ lets the remaining rows
    // run after one fails.
    for (const auto &c : cases)
        EXPECT_EQ(commandStateFor(c.selected, c.kind, c.editing), c.expected)
            << c.selected << " selected, game " << int(c.kind) << ", editing " << c.editing;
}

} // namespace

} // namespace sondrel
