/*
 * Runs the edit command with small scripted programs in place of a sound editor. The command hands
 * a sound to the editor as a file, and if the editor changed it, asks before taking it back into
 * the bank. The fixture keeps the bank's original data, so a test can tell whether a run wrote to
 * it, and looks for edit files left in the temporary folder. The editor comes from --editor or
 * else from the stored option.
 */
#include "settings/settings_store.h"
#include "support/bank_fixture.h"
#include "support/cli_runner.h"
#include "support/stand_in_program.h"
#include "support/wav_bytes.h"

#include <QDir>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

class CliEdit : public testing::Test {
protected:
    void SetUp() override {
        clearSettings();
        bank = games.writeBank(u"ste.sdt"_s, backToBack({100, 200}));
        raw = readFileBytes(games.path(u"ste.raw"_s));
        // Already 16-bit mono, so it can be taken back without conversion. Its 60 bytes match
        // neither sound's length, which makes a replacement show in the file size too.
        wav = editors.write(u"new.wav"_s, riff(chunk("fmt ", formatBody(1, 1, 11025, 16)) +
                                               chunk("data", QByteArray(60, 'e'))));
    }
    // The name has a space in it, so a command that split the path there would not find the
    // program.
    QString editor(const QStringList &steps) {
        return installStandIn(editors.path(u"my editor"_s), steps);
    }
    QStringList saves() const { return {u"save-from "_s + wav}; }
    // The edit files the CLI left in its private temporary folder.
    QStringList leftovers() const {
        // The folder's name ends in the user's id. If the folder does not exist the list is simply
        // empty, which also counts as nothing left behind.
        const QString folder = QDir::tempPath() + u"/sondrel-"_s + QString::number(getuid());
        return QDir(folder).entryList({u"edit-*"_s}, QDir::Files);
    }

    BankFolder games;
    BankFolder editors;
    QString bank;
    QString wav;
    QByteArray raw;
};

TEST_F(CliEdit, ChangedSoundIsTakenBackOnlyWithYes) {
    const QString program = editor(saves());
    CliRun run = runSondrelCli({u"edit"_s, bank, u"2"_s, u"--editor"_s, program});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, u"Do you want to update 'Sound 2' in ste? [No]\n"_s);
    EXPECT_EQ(readFileBytes(games.path(u"ste.raw"_s)), raw);

    run = runSondrelCli({u"edit"_s, bank, u"2"_s, u"--editor"_s, program, u"--yes"_s});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith(u"Do you want to update 'Sound 2' in ste? [Yes]\n"_s));
    // Sound 1's 100 bytes stay in front, and sound 2's 200 bytes give way to the 60 from the
    // editor.
    EXPECT_EQ(readFileBytes(games.path(u"ste.raw"_s)), raw.left(100) + QByteArray(60, 'e'));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

TEST_F(CliEdit, UnchangedSoundOrAFailedEditorChangeNothing) {
    // This editor exits without saving. Nothing has changed, so there is no question and the run
    // succeeds.
    CliRun run = runSondrelCli({u"edit"_s, bank, u"1"_s, u"--editor"_s, editor({u"exit 0"_s})});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, QString());

    const QString missing = editors.path(u"no editor"_s);
    run = runSondrelCli({u"edit"_s, bank, u"1"_s, u"--editor"_s, missing, u"--yes"_s});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, u"Cannot open external editor '"_s + missing +
                           u"'. Set the sound editor in Options under the Edit menu.\n"_s);

    // The editor succeeds but leaves something that is no WAV file. Even with --yes the bank's
    // data must stay as it was, and the edit file must be gone after the failure.
    run = runSondrelCli(
        {u"edit"_s, bank, u"1"_s, u"--editor"_s, editor({u"replace not a sound"_s}), u"--yes"_s});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"File error. Make sure the sound is a 16-bit mono"_s))
        << run.err.toStdString();
    EXPECT_EQ(readFileBytes(games.path(u"ste.raw"_s)), raw);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(CliEdit, EditorComesFromOptionsUnlessGiven) {
    // No --editor in the run below, so the stored program has to be used.
    SettingsStore().save(settings::EditorProgram, editor(saves()));
    const CliRun run = runSondrelCli({u"edit"_s, bank, u"1"_s, u"--yes"_s});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(readFileBytes(games.path(u"ste.raw"_s)).left(60), QByteArray(60, 'e'));

    // An empty option is reported like an editor that cannot be opened, with nothing between the
    // quotes.
    SettingsStore().save(settings::EditorProgram, {});
    EXPECT_EQ(runSondrelCli({u"edit"_s, bank, u"1"_s}).err,
              u"Cannot open external editor ''. Set the sound editor in Options under the Edit "
              u"menu.\n"_s);
    for (const QStringList &wrong : {QStringList{u"edit"_s, bank},
                                     {u"edit"_s, bank, u"1"_s, u"--editor"_s},
                                     {u"edit"_s, bank, u"1"_s, u"--loop"_s}})
        EXPECT_EQ(runSondrelCli(wrong).exitCode, 2);
    // The command is well formed but the bank has only two sounds, so the exit code is 1 and not
    // 2.
    EXPECT_EQ(runSondrelCli({u"edit"_s, bank, u"3"_s, u"--editor"_s, u"x"_s}).exitCode, 1);
}

} // namespace

} // namespace sondrel
