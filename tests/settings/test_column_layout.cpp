/*
 * Checks that column widths and order survive being written as comma-separated text and read back,
 * and that unusable text falls back to the defaults. Widths and order are two separate texts,
 * parsed in one call but judged apart.
 */
#include "settings/column_layout.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace sondrel;

namespace {

TEST(ColumnLayout, RoundTripsThroughTheSettingsTexts) {
    ColumnLayout layout;
    layout.widths = {0, 120, 0, 0, 95, 0, 0, 0, 40};
    // A valid order names each of the nine columns 0 to 8 once.
    layout.order = {0, 8, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(columnWidthsText(layout), u"0,120,0,0,95,0,0,0,40"_s);
    EXPECT_EQ(columnOrderText(layout), u"0,8,1,2,3,4,5,6,7"_s);
    EXPECT_EQ(parseColumnLayout(columnWidthsText(layout), columnOrderText(layout)), layout);
}

TEST(ColumnLayout, UnreadableTextsGiveTheDefaults) {
    const ColumnLayout defaults;
    for (const auto &[widths, order] : {
             std::pair{u""_s, u""_s},
             std::pair{u"1,2,3"_s, u"0,1,2"_s},                             // too few
             std::pair{u"0,0,0,0,0,0,0,0,0,0"_s, u"0,1,2,3,4,5,6,7,8,9"_s}, // too many
             std::pair{u"0,-5,0,0,0,0,0,0,0"_s, u"0,1,2,3,4,5,6,7,9"_s},    // out of range
             std::pair{u"0,99999,0,0,0,0,0,0,0"_s, u"0,0,2,3,4,5,6,7,8"_s}, // twice
             std::pair{u"a,b,c,d,e,f,g,h,i"_s, u"x,1,2,3,4,5,6,7,8"_s},
         }) {
        // Both texts are bad in each row, so the whole layout must equal the defaults; one good
        // half would show up as a difference.
        EXPECT_EQ(parseColumnLayout(widths, order), defaults) << widths.toStdString();
    }
    // Each part stands on its own.
    EXPECT_EQ(parseColumnLayout(u"0,1,2,3,4,5,6,7,8"_s, u"junk"_s).widths[8], 8);
}

} // namespace
