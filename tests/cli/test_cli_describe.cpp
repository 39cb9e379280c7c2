#include "bank/user_descriptions.h"
#include "support/bank_fixture.h"
#include "support/cli_runner.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The first cell of each listed row.
QStringList names(const QString &listing) {
    QStringList first;
    for (const QString &row : listing.split(u'\n', Qt::SkipEmptyParts))
        first.append(row.section(u'\t', 0, 0));
    return first;
}

TEST(CliDescribe, NamesASoundThatTheListingThenShows) {
    QDir(userDescriptionFolder()).removeRecursively();
    BankFolder folder;
    const QString sdt = folder.writeBank(u"ste.sdt"_s, backToBack({10, 20}));
    ASSERT_EQ(runSondrelCli({u"describe"_s, sdt, u"2"_s, u"Tyre screech"_s}).exitCode, 0);
    EXPECT_EQ(names(runSondrelCli({u"list"_s, sdt}).out),
              (QStringList{u"Sound 1"_s, u"Tyre screech"_s}));
    EXPECT_EQ(readFileBytes(QDir(userDescriptionFolder()).filePath(u"ste.sdf"_s)),
              "\r\nTyre screech\r\n");

    ASSERT_EQ(runSondrelCli({u"describe"_s, sdt, u"2"_s}).exitCode, 0);
    EXPECT_EQ(names(runSondrelCli({u"list"_s, sdt}).out),
              (QStringList{u"Sound 1"_s, u"Sound 2"_s}));

    const CliRun noSuchSound = runSondrelCli({u"describe"_s, sdt, u"3"_s, u"x"_s});
    EXPECT_EQ(noSuchSound.exitCode, 1);
    EXPECT_FALSE(noSuchSound.err.isEmpty());
    EXPECT_EQ(runSondrelCli({u"describe"_s, sdt}).exitCode, 2);
    EXPECT_TRUE(runSondrelCli({u"--help"_s}).out.contains(u"describe BANK.sdt N [TEXT]"_s));
    QDir(userDescriptionFolder()).removeRecursively();
}

} // namespace

} // namespace sondrel
