/*
 * Checks how a folder of exported WAV files and its sounds.csv are brought back into a bank. The
 * fixture exports a small bank, then each test edits the files or the manifest. planFolderImport
 * compares the folder with the bank and yields changes or a list of refusals; importFolder also
 * asks the user and applies the changes to the bank in memory and on disk. Answers are queued in
 * the order the questions come, so a new question in the import shifts the answers of these tests.
 */
#include "edit/import_folder.h"

#include "audio/smpl_chunk.h"
#include "bank/bank_reader.h"
#include "bank/record_fields.h"
#include "common/messages.h"
#include "edit/export_all.h"
#include "store/bank_open.h"
#include "store/history.h"
#include "support/bank_fixture.h"
#include "support/bank_opener.h"
#include "support/scripted_prompter.h"
#include "support/wav_bytes.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Shared by the tests that need an exported bank: the names, bank, export and user's names each
// have a folder of their own, so a test can check that one changes while the others stay.
class ImportFolderTest : public testing::Test {
protected:
    void SetUp() override {
        program.write(u"ste.sdf"_s, "Door\nEngine\nHorn\nSiren\n");
        // The sounds start at 0, 100, 300 and 600 of a 1000-byte raw file; later offsets into the
        // raw data rest on this. The range and the loop give the manifest values other than the
        // defaults to carry.
        std::vector<TestRecord> records = backToBack({100, 200, 300, 400});
        records[0].variationRange = 500;
        records[2].loopStart = 10;
        records[2].loopEnd = 250;
        bank = *readBank(games.writeBank(u"ste.sdt"_s, records), program.folder());
        // The export has to come after the bank is read and before any test edits the folder. It
        // starts from an empty folder, so no question about replacing is asked and the answers
        // stay unused.
        ASSERT_TRUE(prompter.shown(exportAll(bank, prompter, out.folder(), progress)).ok());
        names = descriptionFilesOf(bank, program.folder(), user.folder());
    }
    ResultOf<FolderPlan> plan() { return planFolderImport(bank, out.folder(), progress); }
    // Replaces every occurrence, so the text given must be long enough to match just the row
    // meant. The check for it stops a changed manifest format from turning an edit into no edit;
    // being an ASSERT in a helper, it leaves only the helper, and the test goes on with a recorded
    // failure.
    void editManifest(const QByteArray &from, const QByteArray &to) {
        QByteArray manifest = readFileBytes(out.path(u"sounds.csv"_s));
        ASSERT_TRUE(manifest.contains(from)) << from.constData();
        manifest.replace(from, to);
        out.write(u"sounds.csv"_s, manifest);
    }
    // Uses EXPECT because an ASSERT cannot return from a function that gives a value. If the plan
    // unexpectedly succeeds, the empty string makes the caller's text checks fail too instead of
    // reading a failure that is not there.
    QString refusals() {
        const ResultOf<FolderPlan> planned = plan();
        EXPECT_FALSE(planned.ok());
        return planned ? QString() : planned.failure().message;
    }

    BankFolder program, games, out, user;
    SoundBank bank;
    DescriptionFiles names;
    RecordingPrompter prompter;
    NoProgress progress;
};

TEST_F(ImportFolderTest, AnUneditedExportChangesNothing) {
    const ResultOf<FolderPlan> planned = plan();
    ASSERT_TRUE(planned.ok()) << planned.failure().message.toStdString();
    EXPECT_TRUE(planned->changes.empty());
    EXPECT_EQ(planned->unchanged, 4);
    // With no changes the summary is a sentence of its own, not a row of counts.
    EXPECT_EQ(folderImportSummary(*planned),
              u"Nothing changed: the 4 sounds of sounds.csv are as the bank has them."_s);
}

TEST_F(ImportFolderTest, EachEditBecomesAChangeCountedOnce) {
    // New samples of the same length, a new take of another length and rate, a rate, a loop.
    const QByteArray raw = readFileBytes(bank.rawPath);
    QByteArray door = raw.left(100);
    // One byte differs while length and rate stay the same, so only a comparison of the samples
    // themselves can find this change.
    door[50] = char(door[50] + 1);
    out.write(u"0001 Door.wav"_s, expectedWav(22050, 1, 16, door));
    // An odd byte of 16-bit samples is no whole sample: it is left out.
    out.write(u"0002 Engine.wav"_s, expectedWav(11025, 1, 16, QByteArray(65, 'e')));
    // The row's leading number, name and description are included to tie the edit to sound 4, as
    // other rows hold the same rate.
    editManifest("4,0004 Siren.wav,Siren,22050,", "4,0004 Siren.wav,Siren,44100,");
    // Only sound 3 has these loop points. The new end equals its length of 300, the largest it can
    // take.
    editManifest(",10,250,", ",0,300,");

    const ResultOf<FolderPlan> planned = plan();
    ASSERT_TRUE(planned.ok()) << planned.failure().message.toStdString();
    ASSERT_EQ(planned->changes.size(), 4u);
    const FolderChange &first = planned->changes[0];
    EXPECT_TRUE(first.replacesSamples);
    // The plan holds the place of the samples in the WAV file, past the 44-byte header.
    EXPECT_EQ(first.dataOffset, 44);
    EXPECT_EQ(first.dataLength, 100);
    // The file's rate equals the bank's 22050, so the change carries no rate at all.
    EXPECT_FALSE(first.sampleRate);
    const FolderChange &second = planned->changes[1];
    EXPECT_TRUE(second.replacesSamples);
    EXPECT_EQ(second.sampleRate, 11025); // the file's rate, as an import takes it
    EXPECT_EQ(second.dataLength, 64);
    const FolderChange &third = planned->changes[2];
    EXPECT_FALSE(third.replacesSamples);
    EXPECT_EQ(third.loopStart, 0);
    EXPECT_EQ(third.loopEnd, 300);
    const FolderChange &fourth = planned->changes[3];
    EXPECT_EQ(fourth.sampleRate, 44100);
    // Sound 2 has new samples and a new rate but counts only as replaced. Two replaced, one rate
    // and one loop thus add up to the four changes, and none of the four sounds is left unchanged.
    EXPECT_EQ(folderImportSummary(*planned),
              u"2 sounds replaced, 1 sample rate changed, 1 loop points changed, 0 unchanged"_s);
}

TEST_F(ImportFolderTest, AManifestOfSomeSoundsChangesThoseAndLeavesTheRest) {
    // A mod: the rows and files of sounds 2 and 4 only, in another order.
    const QList<QByteArray> lines = readFileBytes(out.path(u"sounds.csv"_s)).split('\n');
    out.write(u"sounds.csv"_s, lines[0] + '\n' + lines[4] + '\n' + lines[2] + '\n');
    for (const QString &name : {u"0001 Door.wav"_s, u"0003 Horn.wav"_s})
        ASSERT_TRUE(QFile::remove(out.path(name)));
    // 61 bytes hold 30 whole 16-bit samples, so 60 bytes go into the bank.
    out.write(u"0002 Engine.wav"_s, expectedWav(22050, 1, 16, QByteArray(61, 'e')));
    editManifest("4,0004 Siren.wav,Siren,22050,", "4,0004 Siren.wav,Siren,11025,");
    const QByteArray raw = readFileBytes(bank.rawPath);

    ChangeSession session;
    prompter.answers = {Answer::Yes, Answer::Ok}; // the batch, the missing backups
    const ResultOf<FolderPlan> imported =
        prompter.shown(importFolder(bank, session, prompter, out.folder(), names));
    ASSERT_TRUE(imported.ok()) << imported.failure().message.toStdString();
    // Unchanged counts the rows of the manifest, not the sounds of the bank: sounds 1 and 3 have
    // no row and are not counted.
    EXPECT_EQ(folderImportSummary(*imported),
              u"1 sound replaced, 1 sample rate changed, 0 unchanged"_s);
    EXPECT_TRUE(
        prompter.questions[0].text.startsWith(u"Are you sure you want to change 2 sounds"_s));
    // Sound 2 held bytes 100 to 299. The 60 new bytes take their place and everything from 300 on
    // moves down.
    EXPECT_EQ(readFileBytes(bank.rawPath), raw.left(100) + QByteArray(60, 'e') + raw.mid(300));
    const SoundBank read = *readBank(bank.sdtPath, program.folder());
    EXPECT_EQ(readField(read.records[0], GameKind::Gta2, RecordField::VariationRange), 500);
    // Loop points count from the start of their sound, so they stay the same when the sound moves.
    EXPECT_EQ(readField(read.records[2], GameKind::Gta2, RecordField::LoopEnd), 250);
    // The new take is 140 bytes shorter, which moves sound 3 from 300 to 160.
    EXPECT_EQ(readField(read.records[2], GameKind::Gta2, RecordField::Offset), 160);
    EXPECT_EQ(readField(read.records[3], GameKind::Gta2, RecordField::SampleRate), 11025);

    // Applied once, the folder is what the bank holds, the odd byte of its file included.
    const ResultOf<FolderPlan> again = plan();
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(again->changes.empty());
    EXPECT_EQ(again->unchanged, 2);
}

TEST_F(ImportFolderTest, RefusesTheBatchListingEveryFaultWithItsPlace) {
    QFile::remove(out.path(u"0001 Door.wav"_s));
    // An 8-bit file, where the import takes only 16-bit mono.
    out.write(u"0002 Engine.wav"_s, expectedWav(22050, 1, 8, "xx"));
    // Both points are now odd and the end lies past the sound's 300 bytes, yet the row adds only
    // one problem to the count: the one about its start.
    editManifest(",10,250,", ",11,301,");
    // The field after the rate is the variation range: 500 is above the new rate of 400 and so too
    // large.
    editManifest("4,0004 Siren.wav,Siren,22050,0,", "4,0004 Siren.wav,Siren,400,500,");
    const QString text = refusals();
    EXPECT_TRUE(text.startsWith(u"Nothing was changed: 4 problems were found."_s))
        << text.toStdString();
    for (const QString &line :
         {u"sounds.csv, line 2: '0001 Door.wav' is missing"_s,
          u"sounds.csv, line 3: '0002 Engine.wav': File error. Make sure the sound is a 16-bit "
          u"mono WAV file."_s,
          u"sounds.csv, line 4: The loop start must be a multiple of 2 bytes (10 or 12)."_s,
          u"sounds.csv, line 5: Pitch variation range is too large for sound"_s})
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
}

// The rows' files are checked after the manifest is read; the list still follows its lines.
TEST_F(ImportFolderTest, ListsTheManifestsAndTheFilesFaultsInTheOrderOfItsLines) {
    QFile::remove(out.path(u"0001 Door.wav"_s));
    editManifest("2,0002 Engine.wav,Engine,22050,", "2,0002 Engine.wav,Engine,fast,");
    QFile::remove(out.path(u"0003 Horn.wav"_s));
    // The bank holds four sounds, so number 9 names none, although the WAV file in that row
    // exists.
    editManifest("4,0004 Siren.wav,", "9,0004 Siren.wav,");
    // The whole text is compared, so an extra problem or a changed order fails as surely as a
    // missing one.
    EXPECT_EQ(refusals(), u"Nothing was changed: 4 problems were found."_s + lineBreak() +
                              u"sounds.csv, line 2: '0001 Door.wav' is missing"_s + lineBreak() +
                              u"sounds.csv, line 3: Sample Rate 'fast' is not a whole number "
                              u"from 0 to 2147483647"_s +
                              lineBreak() + u"sounds.csv, line 4: '0003 Horn.wav' is missing"_s +
                              lineBreak() +
                              u"sounds.csv, line 5: there is no sound 9 in this bank (it holds "
                              u"sounds 1 to 4)"_s);
}

TEST_F(ImportFolderTest, ANewTakeResetsLoopPointsItNoLongerHoldsAsAnImportDoes) {
    // The loop end of 250 was not edited, so the shorter take brings it back within the sound.
    out.write(u"0003 Horn.wav"_s, expectedWav(22050, 1, 16, QByteArray(200, 'h')));
    const ResultOf<FolderPlan> planned = plan();
    ASSERT_TRUE(planned.ok()) << planned.failure().message.toStdString();
    ASSERT_EQ(planned->changes.size(), 1u);
    EXPECT_TRUE(planned->changes[0].replacesSamples);
    // The plan names no loop end of its own here. The point is adjusted as part of replacing the
    // samples, so it is not counted as an edit of the loop.
    EXPECT_FALSE(planned->changes[0].loopEnd);
}

// A 16-bit mono WAV file of the samples with a smpl loop in frames.
QByteArray loopedWav(const QByteArray &samples, SampleLoop loop) {
    // The loop is given in frames, and a frame of 16-bit mono is 2 bytes, so a test that writes
    // {20, 100} expects 40 to 200 in the bank's byte offsets.
    return riff(chunk("fmt ", formatBody(1, 1, 22050, 16)) + chunk("data", samples) +
                smplChunk(22050, loop));
}

TEST_F(ImportFolderTest, EachFilesOwnLoopIsAskedAboutAndTheTakenOnesGoInTheOneChange) {
    const QByteArray raw = readFileBytes(bank.rawPath);
    // The door and the horn keep their samples and gain a loop; the siren is a new take.
    out.write(u"0001 Door.wav"_s, loopedWav(raw.left(100), {0, 25}));
    // Bytes 300 to 599 of the raw file are sound 3's own samples, so the file's loop is the only
    // thing that differs from the bank.
    out.write(u"0003 Horn.wav"_s, loopedWav(raw.mid(300, 300), {20, 100}));
    out.write(u"0004 Siren.wav"_s, loopedWav(QByteArray(200, 's'), {10, 50}));
    const ResultOf<FolderPlan> planned = plan();
    ASSERT_TRUE(planned.ok()) << planned.failure().message.toStdString();
    // Before anything is asked, both offered loops count as changes. The siren's loop is part of
    // its replacement and is not counted again; only the engine is unchanged.
    EXPECT_EQ(folderImportSummary(*planned),
              u"1 sound replaced, 2 loop points changed, 1 unchanged"_s);

    ChangeSession session;
    // With a backup base set, the warning about missing backups does not come up, so the list of
    // questions holds just the batch and the loops.
    session.BankBackupBase = u"backup"_s;
    // In order: the batch, then the door's loop declined, the horn's taken and the siren's
    // declined.
    prompter.answers = {Answer::Yes, Answer::No, Answer::Yes, Answer::No};
    const ResultOf<FolderPlan> imported =
        prompter.shown(importFolder(bank, session, prompter, out.folder(), names));
    ASSERT_TRUE(imported.ok()) << imported.failure().message.toStdString();
    std::vector<QString> asked;
    for (const auto &question : prompter.questions)
        asked.push_back(question.text);
    // The questions give the loops in bytes, twice the frames written above: 25 becomes 50, 100
    // becomes 200, 50 becomes 100.
    EXPECT_EQ(asked, (std::vector<QString>{
                         u"Are you sure you want to change 3 sounds with the files of '"_s +
                             QDir::toNativeSeparators(out.folder()) + u"'?"_s,
                         u"'0001 Door.wav' has a loop from 0 to 50. Use it?"_s,
                         u"'0003 Horn.wav' has a loop from 40 to 200. Use it?"_s,
                         u"'0004 Siren.wav' has a loop from 20 to 100. Use it?"_s}));
    // The declined door stays as it was; so do the siren's points beside its new samples.
    EXPECT_EQ(folderImportSummary(*imported),
              u"1 sound replaced, 1 loop points changed, 2 unchanged"_s);
    // Read again from disk, so the checks below cover what was written, and the comparison shows
    // that the bank in memory was kept in step with it.
    const SoundBank reread = openBankOrFail(bank.sdtPath, program.folder());
    EXPECT_EQ(reread.records, bank.records);
    const auto field = [&](int index, RecordField f) {
        return readField(reread.records[index], reread.kind, f);
    };
    EXPECT_EQ(field(0, RecordField::LoopStart), 0);
    EXPECT_EQ(field(0, RecordField::LoopEnd), -1);
    EXPECT_EQ(field(2, RecordField::LoopStart), 40);
    EXPECT_EQ(field(2, RecordField::LoopEnd), 200);
    // The siren has its new 200 bytes but keeps a loop end of -1, as declining the loop does not
    // decline the samples.
    EXPECT_EQ(field(3, RecordField::Length), 200);
    EXPECT_EQ(field(3, RecordField::LoopEnd), -1);
    const ResultOf<std::vector<HistoryEntry>> history = readHistory(bank);
    ASSERT_TRUE(history.ok());
    // Samples and loops go in as one change, so they can be undone together. It names the horn and
    // the siren by index and leaves out the declined door.
    ASSERT_EQ(history->size(), 1U);
    EXPECT_EQ(history->front().sounds, (std::vector<int>{2, 3}));
}

TEST_F(ImportFolderTest, AFilesLoopYieldsToTheManifestAndMustFitItsSound) {
    const QByteArray raw = readFileBytes(bank.rawPath);
    // An export with loop chunks brings back the points the sounds have: nothing to ask.
    prompter.answers = {Answer::Yes}; // over the export of the fixture
    // The last argument asks the export to write loop chunks. The fixture has already filled the
    // folder, so this export asks before replacing.
    ASSERT_TRUE(prompter.shown(exportAll(bank, prompter, out.folder(), progress, true)).ok());
    // Header and samples alone make 344 bytes; anything more shows that the chunk was written.
    // Without this check the test could pass with no loop in the file at all.
    ASSERT_GT(QFile(out.path(u"0003 Horn.wav"_s)).size(), 44 + 300); // with its loop
    ResultOf<FolderPlan> planned = plan();
    ASSERT_TRUE(planned.ok()) << planned.failure().message.toStdString();
    EXPECT_TRUE(planned->changes.empty());

    // Points edited in the manifest win over the file's.
    out.write(u"0003 Horn.wav"_s, loopedWav(raw.mid(300, 300), {20, 100}));
    editManifest(",10,250,", ",0,300,");
    planned = plan();
    ASSERT_TRUE(planned.ok()) << planned.failure().message.toStdString();
    ASSERT_EQ(planned->changes.size(), 1U);
    EXPECT_EQ(planned->changes[0].loopStart, 0);
    EXPECT_EQ(planned->changes[0].loopEnd, 300);
    // An empty file loop means that the import has nothing to ask about for this sound.
    EXPECT_FALSE(planned->changes[0].fileLoop);

    // A loop that starts beyond the samples is refused with the loop dialog's words.
    editManifest(",0,300,", ",10,250,");
    // Frames 200 to 260 are bytes 400 to 520, while the sound has only 300.
    out.write(u"0003 Horn.wav"_s, loopedWav(raw.mid(300, 300), {200, 260}));
    EXPECT_TRUE(refusals().contains(u"sounds.csv, line 4: '0003 Horn.wav' has a loop the sound "
                                    u"cannot take: Loop start point is too large for sound"_s))
        << refusals().toStdString();
}

// The message depends on whether WAV files are there: with them it explains what the manifest is
// for, without them it only says that the folder holds neither.
TEST_F(ImportFolderTest, AFolderWithoutManifestSaysWhatIsMissing) {
    QFile::remove(out.path(u"sounds.csv"_s));
    EXPECT_EQ(refusals(), u"'"_s + QDir::toNativeSeparators(out.folder()) +
                              u"' holds WAV files but no sounds.csv, which lists the sound each "
                              u"of them replaces. Export All writes one."_s);
    const BankFolder empty;
    const ResultOf<FolderPlan> planned = planFolderImport(bank, empty.folder(), progress);
    ASSERT_FALSE(planned.ok());
    EXPECT_EQ(planned.failure().message, u"'"_s + QDir::toNativeSeparators(empty.folder()) +
                                             u"' holds no sounds.csv and no WAV files."_s);
}

TEST_F(ImportFolderTest, ReadOnlyBankFilesAreAskedAboutOnceForTheBatch) {
    out.write(u"0001 Door.wav"_s, expectedWav(22050, 1, 16, QByteArray(10, 'a')));
    out.write(u"0003 Horn.wav"_s, expectedWav(22050, 1, 16, QByteArray(20, 'b')));
    // Both files of the bank are made read-only, so asking for each file would give a fourth
    // question.
    for (const QString &file : {bank.sdtPath, bank.rawPath})
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup);
    ChangeSession session;
    prompter.answers = {Answer::Yes, Answer::Ok, Answer::Yes};
    const ResultOf<FolderPlan> imported =
        prompter.shown(importFolder(bank, session, prompter, out.folder(), names));
    ASSERT_TRUE(imported.ok()) << imported.failure().message.toStdString();
    ASSERT_EQ(prompter.questions.size(), 3u); // the batch, the missing backups, read-only once
    EXPECT_TRUE(prompter.questions[2].text.contains(u"are read-only"_s));
    // The two new takes are 10 and 20 bytes long, the other sounds keep 200 and 400: 630 bytes, so
    // both replacements reached the raw file.
    EXPECT_EQ(QFile(bank.rawPath).size(), 10 + 200 + 20 + 400);
}

TEST_F(ImportFolderTest, ACancelledImportChangesNothing) {
    out.write(u"0001 Door.wav"_s, expectedWav(22050, 1, 16, QByteArray(10, 'a')));
    const QByteArray rawBefore = readFileBytes(bank.rawPath);
    SharedProgress cancelled;
    cancelled.cancel();
    ChangeSession session;
    // importFolder takes no progress of its own as an argument; a cancel reaches it through the
    // session.
    session.progress = &cancelled;
    prompter.answers = {Answer::Yes, Answer::Ok};
    const ResultOf<FolderPlan> imported =
        prompter.shown(importFolder(bank, session, prompter, out.folder(), names));
    ASSERT_FALSE(imported.ok());
    EXPECT_EQ(imported.failure().kind, FailureKind::Cancelled);
    EXPECT_TRUE(prompter.messages.empty());
    // The raw file must be the same byte for byte, as a cancel may leave no part of the batch
    // behind.
    EXPECT_EQ(readFileBytes(bank.rawPath), rawBefore);
}

TEST_F(ImportFolderTest, ANewDescriptionNamesTheSoundAmongTheUsersNames) {
    const QByteArray sdtBefore = readFileBytes(bank.sdtPath);
    const QByteArray rawBefore = readFileBytes(bank.rawPath);
    // A description with a comma has to be quoted in the manifest, or its second half would be
    // read as the next field.
    editManifest("2,0002 Engine.wav,Engine,", "2,0002 Engine.wav,\"Engine, idling\",");
    editManifest("4,0004 Siren.wav,Siren,", "4,0004 Siren.wav,Police siren,");
    ChangeSession session;
    prompter.answers = {Answer::Yes};
    const ResultOf<FolderPlan> imported =
        prompter.shown(importFolder(bank, session, prompter, out.folder(), names));
    ASSERT_TRUE(imported.ok()) << imported.failure().message.toStdString();
    EXPECT_EQ(folderImportSummary(*imported), u"2 sounds renamed, 2 unchanged"_s);
    EXPECT_EQ(prompter.questions.size(), 1u); // no backup warning: the bank files stay
    EXPECT_EQ(bank.descriptions[1], u"Engine, idling"_s);
    EXPECT_EQ(bank.descriptions[3], u"Police siren"_s);
    EXPECT_EQ(readFileBytes(bank.sdtPath), sdtBefore);
    EXPECT_EQ(readFileBytes(bank.rawPath), rawBefore);
    // One line for each sound: 1 and 3 were not renamed, and their empty lines keep the names of 2
    // and 4 in their places.
    EXPECT_EQ(readFileBytes(names.user), "\r\nEngine, idling\r\n\r\nPolice siren\r\n");
}

TEST(ImportFolderOfBlankedNames, AnUneditedExportChangesNothingAndWritesNoNames) {
    BankFolder program, games, out, user;
    // Blanks, a tab and a carriage return surround these names. Such characters must not make a
    // name read back from the manifest look like an edit.
    program.write(u"ste.sdf"_s, "  Door \nEngine\t\n Horn\r\n");
    SoundBank bank =
        *readBank(games.writeBank(u"ste.sdt"_s, backToBack({10, 20, 30})), program.folder());
    RecordingPrompter prompter;
    NoProgress progress;
    ASSERT_TRUE(exportAll(bank, prompter, out.folder(), progress).ok());
    const DescriptionFiles names = descriptionFilesOf(bank, program.folder(), user.folder());
    // No answers are queued: with nothing to change, the import must finish without a question.
    ChangeSession session;
    const ResultOf<FolderPlan> imported =
        importFolder(bank, session, prompter, out.folder(), names);
    ASSERT_TRUE(imported.ok()) << imported.failure().message.toStdString();
    EXPECT_EQ(folderImportSummary(*imported),
              u"Nothing changed: the 3 sounds of sounds.csv are as the bank has them."_s);
    EXPECT_TRUE(prompter.questions.empty());
    // Even an empty file of names would be a trace of an import that changed nothing.
    EXPECT_FALSE(QFileInfo::exists(names.user));
}

TEST(ImportFolderOfManyRows, EveryRowIsCheckedAgainstItsOwnSound) {
    // Enough rows to be read in several batches on several threads.
    constexpr int Sounds = 600;
    BankFolder games, out;
    const SoundBank many =
        *readBank(games.writeBank(u"sfx.sdt"_s, backToBack(std::vector<int32_t>(Sounds, 40))),
                  games.folder());
    RecordingPrompter prompter;
    NoProgress progress;
    ASSERT_TRUE(prompter.shown(exportAll(many, prompter, out.folder(), progress)).ok());
    const QByteArray raw = readFileBytes(many.rawPath);
    // The first row, one in the middle and the last, so that a slip at either end of the list
    // would show.
    for (const int index : {0, 299, 599}) {
        // Sound index i starts at i times 40, as all sounds have 40 bytes and lie end to end.
        QByteArray samples = raw.mid(qsizetype(index) * 40, 40);
        samples[7] = char(samples[7] + 1);
        out.write(exportFileName(many, index), expectedWav(22050, 1, 16, samples));
    }
    ResultOf<FolderPlan> planned = planFolderImport(many, out.folder(), progress);
    ASSERT_TRUE(planned.ok()) << planned.failure().message.toStdString();
    ASSERT_EQ(planned->changes.size(), 3u);
    // The changes come in the order of the rows, whichever thread finishes first.
    EXPECT_EQ(planned->changes[0].index, 0);
    EXPECT_EQ(planned->changes[1].index, 299);
    EXPECT_EQ(planned->changes[2].index, 599);
    EXPECT_EQ(planned->unchanged, Sounds - 3);

    QFile::remove(out.path(exportFileName(many, 450)));
    planned = planFolderImport(many, out.folder(), progress);
    ASSERT_FALSE(planned.ok());
    EXPECT_TRUE(planned.failure().message.contains(u"sounds.csv, line 452: '"_s +
                                                   exportFileName(many, 450) + u"' is missing"_s))
        << planned.failure().message.toStdString();
}

} // namespace

} // namespace sondrel
