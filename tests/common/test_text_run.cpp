#include "common/text_run.h"

#include <QString>

#include <gtest/gtest.h>

namespace sondrel {

namespace {

// Pieces of every size past the reserved room, so the run grows from empty, by one character and
// by pieces larger than all it holds.
TEST(TextRun, KeepsEveryPieceInOrderAsItGrows) {
    TextRun run;
    QString expected;
    for (int length = 0; length < 300; length += 7) {
        const QString piece(length, QChar(u'a' + length % 26));
        run.append(piece);
        run.append(QChar(u'|'));
        expected += piece + u'|';
    }
    EXPECT_EQ(run.view(), expected);
    EXPECT_EQ(run.size(), expected.size());

    run.clear();
    run.reserve(4);
    run.append(u"\u00B1 \U0001F50A");
    EXPECT_EQ(run.view(), QStringView(u"\u00B1 \U0001F50A"));
}

} // namespace

} // namespace sondrel
