// Wrong usage as the command table reads it: a message that says what is wrong, and nothing done.
#include "cli/command_help.h"
#include "cli/command_table.h"
#include "support/bank_fixture.h"
#include "support/cli_runner.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Gives each test a two-sound bank and a WAV path to name on the command line. The file holds just
// the four letters RIFF, which is enough because every import case here must stop at its
// arguments, before the sound matters.
class CliUsage : public testing::Test {
protected:
    void SetUp() override {
        clearSettings();
        sdt = folder.writeBank(u"ste.sdt"_s, backToBack({10, 10}));
        wav = folder.write(u"in.wav"_s, "RIFF");
    }
    BankFolder folder;
    QString sdt;
    QString wav;
};

// Runs each wrong command line against the same bank and compares exit code, output and message.
// The files are compared once, after the last case, so a change made by any case would show there.
TEST_F(CliUsage, WrongUsageSaysWhatIsWrongAndChangesNothing) {
    // Both halves of the bank are kept, because a command could alter the samples and leave the
    // index alone, or the other way round.
    const QByteArray raw = readFileBytes(folder.path(u"ste.raw"_s));
    const QByteArray index = readFileBytes(sdt);
    const QString out = folder.path(u"out.wav"_s);
    // Exit code 2 stands for a command line that is wrong by itself, 1 for one that reads well but
    // does not fit the bank. Limits are tried one step outside: a rate of 0, a width of 16385,
    // sound 0 and sound 3 of a bank with two.
    const struct {
        QStringList arguments;
        int exitCode;
        QString message;
    } cases[] = {
        {{}, 2, u"No command given."_s},
        {{u"frobnicate"_s, sdt}, 2, u"Unknown command 'frobnicate'."_s},
        {{u"list"_s}, 2, u"Missing argument BANK.sdt."_s},
        {{u"export"_s, sdt, u"1"_s}, 2, u"Missing argument OUT.wav."_s},
        {{u"info"_s, sdt, u"extra"_s}, 2, u"Unexpected argument 'extra'."_s},
        {{u"play"_s, sdt, u"1"_s, u"--fast"_s}, 2, u"Unknown option --fast."_s},
        {{u"list"_s, sdt, u"--yes"_s}, 2, u"Unknown option --yes."_s},
        {{u"clear"_s, sdt, u"1"_s, u"--yes=no"_s}, 2, u"Option --yes takes no value."_s},
        {{u"import"_s, sdt, u"1"_s, wav, u"--rate"_s}, 2, u"Option --rate needs a value: HZ."_s},
        {{u"import"_s, sdt, u"1"_s, wav, u"--rate"_s, u"fast"_s},
         2,
         u"--rate must be a whole number above 0, not 'fast'."_s},
        {{u"import"_s, sdt, u"1"_s, wav, u"--rate=0"_s},
         2,
         u"--rate must be a whole number above 0, not '0'."_s},
        {{u"import"_s, sdt, u"1"_s, wav, u"--rate"_s, u"8000"_s, u"--rate"_s, u"11025"_s},
         2,
         u"Option --rate is given twice."_s},
        {{u"import"_s, sdt, u"1"_s, wav, u"--no-convert"_s, u"--rate"_s, u"8000"_s},
         2,
         u"Options --no-convert and --rate cannot be given together."_s},
        {{u"pitch"_s, sdt, u"1"_s}, 2, u"Missing option --rate or --scale."_s},
        {{u"loop"_s, sdt, u"1"_s, u"--start"_s, u"0"_s},
         2,
         u"Missing option --end or --end-of-sound."_s},
        {{u"pitch"_s, sdt, u"1"_s, u"--rate"_s, u"8000"_s, u"--scale-variation"_s},
         2,
         u"Options --rate and --scale-variation cannot be given together."_s},
        {{u"backup"_s, u"gta4"_s, folder.folder()},
         2,
         u"GAME must be gta, gta2, gta3 or sa, not 'gta4'."_s},
        {{u"backup"_s, u"gta"_s, folder.folder(), u"--read-only"_s},
         2,
         u"Missing option --existing."_s},
        {{u"waveform"_s, sdt, u"1"_s, out, u"--width"_s, u"16385"_s},
         2,
         u"--width must be a whole number from 1 to 16384, not '16385'."_s},
        // The sound numbers are checked against the bank once it is read.
        {{u"export"_s, sdt, u"0"_s, out},
         1,
         u"There is no sound 0 in this bank; its sounds are numbered 1 to 2."_s},
        {{u"clear"_s, sdt, u"1"_s, u"3"_s, u"--yes"_s},
         1,
         u"There is no sound 3 in this bank; its sounds are numbered 1 to 2."_s},
    };
    for (const auto &c : cases) {
        // Puts the command line into a failure report, since all cases share the checks below.
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CliRun run = runSondrelCli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // Complaints belong on the error stream; standard output has to stay empty so that a
        // caller reading it gets no stray text.
        EXPECT_EQ(run.out, QString());
        // Split into lines so that the message must match a whole line, not just part of a longer
        // one.
        const QStringList lines = run.err.split(u'\n');
        EXPECT_TRUE(lines.contains(c.message)) << run.err.toStdString();
        // Only wrong usage is answered with the usage line. A sound number missing from the bank
        // gets its message without this check.
        if (c.exitCode == 2) {
            // With no command, or one the table does not know, there is no particular form to
            // show, so the general word COMMAND is expected. The empty list is tested first, which
            // keeps arguments[0] from being read when there is none.
            const QString command = c.arguments.isEmpty() || c.arguments[0] == u"frobnicate"
                                        ? u"COMMAND"_s
                                        : c.arguments[0];
            // The space after the command makes the name match whole: the usage of import-all
            // would not pass for that of import.
            EXPECT_TRUE(run.err.startsWith(u"Usage: sondrel-cli "_s + command + u' '))
                << run.err.toStdString();
        }
    }
    EXPECT_EQ(readFileBytes(folder.path(u"ste.raw"_s)), raw);
    EXPECT_EQ(readFileBytes(sdt), index);
    // The export and waveform cases name this path, so it must not have been created by a command
    // that then failed.
    EXPECT_FALSE(QFile::exists(out));
}

TEST(CliHelp, NamesEveryCommandOfTheTableWithItsOptions) {
    const CliRun help = runSondrelCli({u"--help"_s});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(u"Usage: sondrel-cli COMMAND"_s));
    const QStringList lines = help.out.split(u'\n');
    // Walks the table itself, so a command or form added later is checked without touching this
    // test. The expected text comes from formLine, so the check is that each form is listed, not
    // how it is worded.
    for (const Command &command : commandTable())
        for (const Form &form : command.forms)
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString &line) {
                // Indentation is trimmed, and text may follow the form on the same line.
                return line.trimmed().startsWith(formLine(command, form));
            })) << formLine(command, form).toStdString();
    EXPECT_TRUE(help.out.contains(u"  --help "_s));
}

// What a new entry could get wrong, and the parser would then read wrongly.
TEST(CliCommandTable, DeclaresEachCommandWhole) {
    QSet<QString> names;
    for (const Command &command : commandTable()) {
        SCOPED_TRACE(command.name.toStdString());
        // Checked before the insert, otherwise each name would find itself.
        EXPECT_FALSE(names.contains(command.name));
        names.insert(command.name);
        EXPECT_FALSE(command.help.isEmpty());
        EXPECT_NE(command.run, nullptr);
        EXPECT_FALSE(command.forms.empty());
        // Starts empty for each command, so two commands may read an option of the same name
        // differently, but the forms of one command may not.
        QHash<QString, Option> options;
        for (const Form &form : command.forms) {
            // With two repeating arguments in one form there would be no telling where the first
            // list ends and the second begins.
            EXPECT_LE(std::count_if(form.arguments.begin(), form.arguments.end(),
                                    [](const Argument &a) { return a.repeat != Repeat::Once; }),
                      1);
            EXPECT_LE(
                std::count_if(form.arguments.begin(), form.arguments.end(),
                              [](const Argument &a) { return a.kind == ValueKind::BankPath; }),
                1);
            for (const OptionChoice &choice : form.options)
                for (const Option &option : choice.options) {
                    EXPECT_TRUE(option.name.startsWith(u"--"_s)) << option.name.toStdString();
                    // One option reads its value one way in every form of the command.
                    const Option first = options.value(option.name, option);
                    EXPECT_EQ(first.value, option.value) << option.name.toStdString();
                    EXPECT_EQ(first.kind, option.kind) << option.name.toStdString();
                    options.insert(option.name, option);
                }
        }
    }
}

} // namespace

} // namespace sondrel
