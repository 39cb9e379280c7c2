/*
 * Checks the choice between the desktop's text viewer and the program's own window for showing
 * ReadMe.txt, and the text that window gets. The fixture makes a desktop out of environment
 * variables and two small files, so that showReadMe finds only the viewer a case set up.
 * showReadMe then has to tell a viewer that took the file from one that could not start or failed
 * at once, while readReadMe turns the file's bytes into a text and a note.
 */
#include "settings/readme.h"

#include "support/bank_fixture.h"
#include "support/scoped_globals.h"
#include "support/stand_in_program.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace sondrel {

namespace {

// A desktop of the test's own, whose only text viewer is the entry a case writes.
class ReadMe : public testing::Test {
protected:
    // Writes the entry and names it as the default for plain text; the desktop puts the opened
    // file's path in place of %f.
    void viewerEntry(const QByteArray &exec, const QByteArray &extra = {}) const {
        desktop.write(u"data/applications/viewer.desktop"_s,
                      "[Desktop Entry]\nType=Application\nExec=" + exec + " %f\n" + extra);
        desktop.write(u"config/mimeapps.list"_s,
                      "[Default Applications]\ntext/plain=viewer.desktop\n");
    }

    // The note groups digits by locale; US English gives the commas in 1,100,002.
    ScopedLocale locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    BankFolder program;
    BankFolder desktop;
    // Built from desktop, so it must be declared after it. These variables keep the machine's own
    // viewers out of sight.
    ScopedEnvironment dataHome{"XDG_DATA_HOME", QFile::encodeName(desktop.path(u"data"_s))};
    ScopedEnvironment dataDirs{"XDG_DATA_DIRS", QFile::encodeName(desktop.path(u"none"_s))};
    ScopedEnvironment configHome{"XDG_CONFIG_HOME", QFile::encodeName(desktop.path(u"config"_s))};
};

TEST_F(ReadMe, TheWindowShowsItWhenTheDesktopsViewerCannot) {
    const QString readMe = program.write(u"ReadMe.txt"_s, "Sondrel\n");
    enum Viewer { None, Missing, StandIn };
    const struct {
        const char *name;
        Viewer viewer;
        QStringList steps; // of the stand-in, after it records its start
        QByteArray extra;  // more lines of the entry
        bool started;
        ReadMeShown expected;
    } cases[] = {
        {"no viewer", None, {}, {}, false, ReadMeShown::InWindow},
        {"a terminal program", StandIn, {}, "Terminal=true\n", false, ReadMeShown::InWindow},
        {"a program that is not there", Missing, {}, {}, false, ReadMeShown::InWindow},
        {"ends at once with a failure", StandIn, {u"exit 3"_s}, {}, true, ReadMeShown::InWindow},
        {"ends at once, handing the file on", StandIn, {}, {}, true, ReadMeShown::ByDesktop},
        {"still showing", StandIn, {u"sleep 1500"_s}, {}, true, ReadMeShown::ByDesktop},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(desktop.path(u"config/mimeapps.list"_s));
        // Each case its own viewer, so one still running from a case before records nothing.
        const QString viewer = desktop.path(u"viewer "_s + QString::number(++n));
        const QString shown = viewer + u".shown"_s;
        if (c.viewer == StandIn)
            installStandIn(viewer, QStringList{u"record-first "_s + shown} + c.steps);
        // The path holds a space, as in "viewer 1", so Exec needs it in quotes.
        if (c.viewer != None)
            viewerEntry(QFile::encodeName(u'"' + viewer + u'"'), c.extra);

        const ResultOf<ReadMeShown> outcome = showReadMe(program.folder());
        ASSERT_TRUE(outcome);
        EXPECT_EQ(*outcome, c.expected);
        // A viewer that started and then failed has still recorded the file, so the start is
        // checked apart from the outcome.
        if (c.started)
            EXPECT_TRUE(waitUntil(
                [&] { return readFileBytes(shown) == QFile::encodeName(readMe) + '\n'; }));
        else
            EXPECT_FALSE(QFileInfo::exists(shown));
    }
}

TEST_F(ReadMe, AMissingFileIsTheOnlyMessage) {
    // result() turns the two differing types into one, so that both can stand in one list.
    for (const auto &shown :
         {showReadMe(program.folder()).result(), readReadMe(program.folder()).result()}) {
        ASSERT_FALSE(shown);
        EXPECT_EQ(shown.failure().message, u"The ReadMe.txt file is missing."_s);
        EXPECT_EQ(shown.failure().icon, MessageIcon::Exclamation);
    }
    // A folder of that name is no file either.
    QDir(program.folder()).mkdir(u"ReadMe.txt"_s);
    EXPECT_EQ(showReadMe(program.folder()).failure().message, u"The ReadMe.txt file is missing."_s);
}

TEST_F(ReadMe, TheWindowsTextIsTheFilesWithItsLineBreaksAndOldCharacters) {
    // Byte 0x96 is an en dash in Windows-1252 and is not valid UTF-8 by itself, so the text has to
    // be read in the older encoding.
    program.write(u"ReadMe.txt"_s, "Sondrel \x96 a sound bank editor\r\n\r\nUse it.\r\n");
    const ResultOf<ReadMeText> readMe = readReadMe(program.folder());
    ASSERT_TRUE(readMe);
    EXPECT_EQ(readMe->text, u"Sondrel \u2013 a sound bank editor\n\nUse it.\n"_s);
    EXPECT_TRUE(readMe->note.isEmpty());
}

TEST_F(ReadMe, AHugeFileShowsItsStartToALineEndAndABinaryOneIsRefused) {
    QByteArray line(99, 'x');
    line += '\n';
    QByteArray huge = line.repeated(11'000); // 1,100,000 bytes
    huge.append("\xc3\xa9");                 // a character of two bytes where no cut may fall
    program.write(u"ReadMe.txt"_s, huge);
    const ResultOf<ReadMeText> readMe = readReadMe(program.folder());
    ASSERT_TRUE(readMe);
    // Lines are 100 bytes, so 10,485 of them make 1,048,500; one more would end at 1,048,600, past
    // 1 MiB (1,048,576). The cut goes back to the last whole line.
    EXPECT_EQ(readMe->text, QString::fromLatin1(line.repeated(10'485)));
    EXPECT_EQ(readMe->note, u"ReadMe.txt is 1,100,002 bytes; only its first 1,048,500 bytes are "
                            u"shown."_s);

    // The length is given because the text holds zero bytes and would otherwise end at the first,
    // after three bytes.
    const QString path = program.write(u"ReadMe.txt"_s, QByteArray("MZ\x90\0\x03\0\0\0", 8));
    const Result binary = readReadMe(program.folder()).result();
    ASSERT_FALSE(binary);
    EXPECT_EQ(binary.failure().message,
              u"Cannot show '"_s + QDir::toNativeSeparators(path) + u"': it is not a text file."_s);
}

} // namespace

} // namespace sondrel
