/*
 * Builds test data for the limits the games set on a bank: data size, record count, order of
 * offsets, comment length and even byte positions. limitCases makes record lists with backToBack
 * or sounds, changes single fields where a case needs it, and stores each pair with the sentence
 * expected for the outside bank. Record indexes count from 0 while the sentences count sounds from
 * 1, so index 459 is sound 460.
 */
#pragma once

#include "support/bank_fixture.h"

#include <QString>

#include <vector>

namespace sondrel {

// Each of the games' limits as a bank just inside it and the same bank just outside it, with the
// one sentence the outside bank earns.
struct LimitCase {
    const char *name;
    // The index file's name, which the count sentences quote; the data size sentences quote the
    // same name ending in .raw.
    QString title;
    std::vector<TestRecord> inside;
    std::vector<TestRecord> outside;
    int index; // the sound the sentence is about, or -1
    QString sentence;
};

// Equal sounds back to back: sound i, from 0, starts at i * length. The parentheses matter, as
// braces would make a list of the two numbers.
inline std::vector<TestRecord> sounds(int count, int32_t length) {
    return backToBack(std::vector<int32_t>(count, length));
}

inline std::vector<LimitCase> limitCases() {
    using namespace Qt::StringLiterals;
    std::vector<LimitCase> cases;
    cases.push_back({"GTA level data", u"level001.sdt"_s, backToBack({1'048'576}),
                     backToBack({1'048'577}), -1,
                     u"'level001.raw' is 1,048,577 bytes, 1 bytes over GTA's limit of 1,048,576 "
                     u"bytes: the game stops with a fatal error."_s});
    cases.push_back({"GTA level records", u"LEVEL002.SDT"_s, sounds(131, 10), sounds(132, 10), -1,
                     u"'LEVEL002.SDT' is 132 sounds, 1 more than the 131 GTA reads: the game "
                     u"never plays the sounds after sound 131."_s});
    // The outside bank is two bytes longer, not one, so its length stays even and does not also
    // break the rule on odd lengths.
    cases.push_back({"GTA2 data", u"wil.sdt"_s, backToBack({6'100'000}), backToBack({6'100'002}),
                     -1,
                     u"'wil.raw' is 6,100,002 bytes, 2 bytes over GTA2's limit of 6,100,000 "
                     u"bytes: the game will load no sounds from it."_s});
    cases.push_back({"GTA2 records", u"wil.sdt"_s, sounds(320, 2), sounds(321, 2), -1,
                     u"'wil.sdt' is 321 sounds, 1 more than the 320 GTA2 reads: the game never "
                     u"plays the sounds after sound 320."_s});
    // Here the count is a minimum: the inside bank has exactly as many records as the game reads,
    // and the outside bank lacks one.
    cases.push_back({"GTA3 records", u"sfx.sdt"_s, sounds(3032, 2), sounds(3031, 2), -1,
                     u"'sfx.sdt' is 3,031 sounds, 1 fewer than the 3,032 GTA3 reads: the game "
                     u"reads past the end of the file."_s});
    cases.push_back({"Vice City records", u"sfx.sdt"_s, sounds(9941, 2), sounds(9940, 2), -1,
                     u"'sfx.sdt' is 9,940 sounds, 1 fewer than the 9,941 Vice City reads: the "
                     u"game reads past the end of the file."_s});
    {
        // Offsets start as 2 * index, so this swap gives index 458 offset 918 and index 459 offset
        // 916, a step back at the block's edge.
        auto unordered = sounds(3032, 2);
        std::swap(unordered[458].offset, unordered[459].offset);
        auto afterBlock = sounds(3032, 2);
        // The same swap one place later leaves indexes 0 to 458 in order; the step back from 920
        // to 918 falls after the block and is allowed.
        std::swap(afterBlock[459].offset, afterBlock[460].offset);
        cases.push_back({"GTA3 block order", u"sfx.sdt"_s, afterBlock, unordered, 459,
                         u"Sound 460's offset is 916 bytes, below sound 459's offset of 918 bytes: "
                         u"the game's block of sounds 1 to 459 in memory breaks."_s});
    }
    {
        auto inside = sounds(3032, 2);
        inside[459].length = 79'000;
        auto outside = inside;
        outside[459].length = 79'002;
        // Moves the later sounds up behind the longer one so that none overlap: index 460 starts
        // at 918 + 79,000 = 79,918 inside and at 79,920 outside.
        for (int i = 460; i < 3032; ++i) {
            inside[i].offset = inside[i - 1].offset + inside[i - 1].length;
            outside[i].offset = outside[i - 1].offset + outside[i - 1].length;
        }
        cases.push_back({"GTA3 comment", u"sfx.sdt"_s, inside, outside, 459,
                         u"Sound 460 is 79,002 bytes long, 2 bytes over the 79,000 bytes GTA3 "
                         u"keeps for a pedestrian comment: it overwrites the next comment in "
                         u"memory."_s});
    }
    cases.push_back({"odd length", u"wil.sdt"_s, backToBack({1000}), backToBack({1001}), 0,
                     u"Sound 1 is 1,001 bytes long, an odd number for a sound of 2-byte samples: "
                     u"the game plays noise."_s});
    {
        auto inside = backToBack({1000});
        // The loop end keeps its default of -1, which the inside bank may hold although it is odd.
        inside[0].loopStart = 4;
        auto outside = inside;
        outside[0].loopStart = 5;
        cases.push_back({"odd loop start", u"wil.sdt"_s, inside, outside, 0,
                         u"Sound 1's loop start is 5 bytes, between two 2-byte samples: the game "
                         u"plays noise."_s});
        inside[0].loopEnd = 6;
        // Copying inside again brings the loop start back to 4, so the odd loop end is the one
        // difference between the banks.
        outside = inside;
        outside[0].loopEnd = 7;
        cases.push_back({"odd loop end", u"wil.sdt"_s, inside, outside, 0,
                         u"Sound 1's loop end is 7 bytes, between two 2-byte samples: the game "
                         u"plays noise."_s});
    }
    return cases;
}

} // namespace sondrel
