/*
 * The tests check how a desktop entry's Exec line turns into a program with arguments, and which
 * entry is picked for a MIME type. The lookup tests write entries and association lists into
 * temporary folders and point the XDG variables at them, so the results come from those files.
 */
#include "common/default_application.h"

#include "support/bank_fixture.h"
#include "support/scoped_globals.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace sondrel {

namespace {

TEST(DefaultApplication, ExecLinesBecomeArgumentLists) {
    const QString file = u"/tmp/a b/x.wav"_s;
    // A line without a file code gets the file appended, as "editor" shows. %i and %c vanish here,
    // %k becomes the entry's own path, %% a percent sign, and a blank line gives no arguments.
    const struct {
        const char *exec;
        QStringList expected;
    } cases[] = {
        {"editor %f", {u"editor"_s, file}},
        {"editor %U --new", {u"editor"_s, file, u"--new"_s}},
        {"editor", {u"editor"_s, file}},
        {"\"/opt/my editor/run\" --open=%f", {u"/opt/my editor/run"_s, u"--open="_s + file}},
        {"run \"say \\\"hi\\\"\" %i %c %F", {u"run"_s, u"say \"hi\""_s, file}},
        {"run 100%% %k", {u"run"_s, u"100%"_s, u"/e.desktop"_s, file}},
        {"  ", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(execArguments(QString::fromLatin1(c.exec), file, u"/e.desktop"_s), c.expected)
            << c.exec;
}

class DesktopFiles : public testing::Test {
protected:
    void entry(const BankFolder &where, const QString &id, const QByteArray &exec,
               const QByteArray &extra = {}) {
        where.write(u"applications/"_s + id,
                    "[Desktop Entry]\nType=Application\nExec=" + exec + "\n" + extra);
    }

    BankFolder home;
    BankFolder system;
    // These initialisers take paths from home and system, so the folders must stay declared above
    // them.
    ScopedEnvironment dataHome{"XDG_DATA_HOME", QFile::encodeName(home.path(u"data"_s))};
    ScopedEnvironment dataDirs{"XDG_DATA_DIRS", QFile::encodeName(system.folder())};
    ScopedEnvironment configHome{"XDG_CONFIG_HOME", QFile::encodeName(home.path(u"config"_s))};
};

TEST_F(DesktopFiles, UserDefaultWinsOverTheSystemsCache) {
    entry(system, u"player.desktop"_s, "player %f");
    system.write(u"applications/mimeinfo.cache"_s, "[MIME Cache]\naudio/x-wav=player.desktop;\n");
    auto call = defaultApplicationCall(u"audio/x-wav"_s, u"/s/x.wav"_s);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->program, u"player"_s);

    entry(system, u"vendor-editor.desktop"_s, "wave-editor %f");
    // No gone.desktop was ever written, so the lookup must pass over it and take the second name
    // in the list.
    home.write(u"config/mimeapps.list"_s,
               "[Default Applications]\naudio/x-wav=gone.desktop;vendor-editor.desktop\n");
    call = defaultApplicationCall(u"audio/x-wav"_s, u"/s/x.wav"_s);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->program, u"wave-editor"_s);
    EXPECT_EQ(call->arguments, QStringList{u"/s/x.wav"_s});
}

TEST_F(DesktopFiles, HiddenOrMissingApplicationsAreNoDefault) {
    entry(system, u"hidden.desktop"_s, "hidden %f", "Hidden=true\n");
    system.write(u"applications/mimeinfo.cache"_s,
                 "[MIME Cache]\naudio/x-wav=hidden.desktop;absent.desktop;\n");
    // Both listed entries are unusable, one hidden and one absent, so the result is empty instead
    // of a broken call.
    EXPECT_FALSE(defaultApplicationCall(u"audio/x-wav"_s, u"/s/x.wav"_s));
    EXPECT_FALSE(defaultApplicationCall(u"text/plain"_s, u"/s/readme.txt"_s));
}

} // namespace

} // namespace sondrel
