/*
 * Checks a mod's way from one copy of a bank to another and back out again. makeMod changes four
 * sounds of the modded bank, exportChangedSounds writes what differs from the backup as WAV files
 * and a sounds.csv, importFolder applies that folder to the fresh bank, and removeMod restores the
 * mod's sounds from the backup. The outcome is judged mainly by the bytes of the .sdt and .raw
 * files, so a record or sample out of place fails a test.
 */
#include "backup/mod_export.h"
#include "backup/mod_removal.h"

#include "bank/record_fields.h"
#include "bank/user_descriptions.h"
#include "common/messages.h"
#include "edit/import_folder.h"
#include "edit/replace_sound.h"
#include "support/bank_fixture.h"
#include "support/bank_opener.h"
#include "support/scripted_prompter.h"
#include "support/wav_bytes.h"

#include <QBuffer>
#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The game's bank in its backup, and two copies of it in two installs: one the modder changes,
// one another player applies the mod to.
class ModFolderTest : public testing::Test {
protected:
    void SetUp() override {
        std::vector<TestRecord> records = backToBack({100, 200, 300, 400, 50});
        // Sounds 3 and 4 get values of their own before any mod, so a restore that dropped them
        // would show in the bytes.
        records[2].variationRange = 400;
        records[3].loopStart = 10;
        records[3].loopEnd = 250;
        // The backup and both banks are written from the same records, so bytes that differ later
        // come from a change made by a test.
        backups.writeBank(u"ste.sdt"_s, records);
        backupBase = backups.path(u"ste"_s);
        modded = openBankOrFail(modder.writeBank(u"ste.sdt"_s, records), program.folder());
        fresh = openBankOrFail(player.writeBank(u"ste.sdt"_s, records), program.folder());
        // Odd fixtures pass the games' limits on purpose.
        prompter.acceptsLimitQuestions = true;
    }

    // New samples of another length for sound 2, a rate for sound 3, a variation range and loop
    // points for sound 4, new samples of the same length for sound 5.
    void makeMod() {
        QBuffer longer;
        longer.setData(QByteArray(260, 'm'));
        longer.open(QIODevice::ReadOnly);
        QBuffer same;
        same.setData(QByteArray(50, 's'));
        same.open(QIODevice::ReadOnly);
        // Indexes count from 0 while sounds are numbered from 1, so index 1 is sound 2; sound 1
        // stays untouched.
        std::vector<SoundChange> changes(4);
        changes[0].index = 1;
        // The samples are read through a pointer to the buffer, so both buffers have to live until
        // changeSounds returns. 260 bytes in place of 200 make the bank's data 60 bytes longer.
        changes[0].data = SampleData{&longer, 0, 260};
        changes[1].index = 2;
        changes[1].fields = {{RecordField::SampleRate, 11025}};
        changes[2].index = 3;
        changes[2].fields = {{RecordField::VariationRange, 1000},
                             {RecordField::LoopStart, 40},
                             {RecordField::LoopEnd, 300}};
        changes[3].index = 4;
        // 50 bytes replace 50, so only the content can tell that this sound changed.
        changes[3].data = SampleData{&same, 0, 50};
        ChangeSession session;
        session.BankBackupBase = backupBase;
        // A failed ASSERT here leaves makeMod alone; the calling test runs on.
        ASSERT_TRUE(prompter.shown(changeSounds(modded, session, prompter, changes)).ok());
    }

    void exportMod() {
        makeMod();
        ASSERT_TRUE(
            prompter
                .shown(exportChangedSounds(modded, backupBase, prompter, out.folder(), progress))
                .ok());
    }
    ResultOf<ChangeOutcome> remove(SoundBank &bank, const QString &folder) {
        ChangeSession session;
        session.BankBackupBase = backupBase;
        return prompter.shown(removeMod(bank, session, prompter, folder));
    }
    // Both files in one array, so one comparison covers records and samples.
    QByteArray bankBytes(const SoundBank &bank) const {
        return readFileBytes(bank.sdtPath) + readFileBytes(bank.rawPath);
    }
    QByteArray originalBytes() const {
        return readFileBytes(backups.path(u"ste.sdt"_s)) +
               readFileBytes(backups.path(u"ste.raw"_s));
    }

    // The banks and the backup share the name ste.sdt, so each needs a folder of its own; out
    // takes the exported mod.
    BankFolder program, backups, modder, player, out, user;
    QString backupBase;
    SoundBank modded;
    SoundBank fresh;
    RecordingPrompter prompter;
    NoProgress progress;
};

TEST_F(ModFolderTest, TheChangedSoundsAppliedToAnotherCopyGiveTheModdedBankByteForByte) {
    makeMod();
    const ResultOf<int> written =
        prompter.shown(exportChangedSounds(modded, backupBase, prompter, out.folder(), progress));
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(*written, 4);
    // File names carry the sound number, index 1 giving 0002.wav; there is no 0001.wav because
    // sound 1 equals its backup.
    EXPECT_EQ(
        QDir(out.folder()).entryList(QDir::Files),
        QStringList({u"0002.wav"_s, u"0003.wav"_s, u"0004.wav"_s, u"0005.wav"_s, u"sounds.csv"_s}));

    ChangeSession session;
    session.BankBackupBase = backupBase;
    // One Yes for the question importFolder puts before it changes the bank.
    prompter.answers = {Answer::Yes};
    const ResultOf<FolderPlan> imported =
        prompter.shown(importFolder(fresh, session, prompter, out.folder(),
                                    descriptionFilesOf(fresh, program.folder(), user.folder())));
    ASSERT_TRUE(imported.ok());
    // Sounds 2 and 5 are the replaced ones, 3 has the new rate and 4 the new variation range; its
    // new loop points are not in the summary, so the byte comparison below has to cover them.
    EXPECT_EQ(
        folderImportSummary(*imported),
        u"2 sounds replaced, 1 sample rate changed, 1 variation range changed, 0 unchanged"_s);
    EXPECT_EQ(readFileBytes(fresh.sdtPath), readFileBytes(modded.sdtPath));
    EXPECT_EQ(readFileBytes(fresh.rawPath), readFileBytes(modded.rawPath));
}

TEST_F(ModFolderTest, NoBackupOrNothingChangedWritesNothing) {
    // An empty base path stands for a bank without a backup; the second call has one, but the bank
    // still equals it.
    ResultOf<int> written =
        exportChangedSounds(modded, QString(), prompter, out.folder(), progress);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.failure().message, u"The backups for this file could not be found."_s);
    written = exportChangedSounds(modded, backupBase, prompter, out.folder(), progress);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.failure().message,
              u"No sound of this file differs from its backup, so there is nothing to export."_s);
    EXPECT_TRUE(QDir(out.folder()).isEmpty());
    EXPECT_TRUE(prompter.questions.empty());
}

TEST_F(ModFolderTest, RemoveModRestoresItsSoundsAndLeavesOneChangedSince) {
    exportMod();
    // Sound 3 was given another rate after the mod.
    SoundChange later;
    // Sound 3 ends up at rate 8000, neither the mod's 11025 nor the rate in the backup, so it is
    // no longer as the mod made it.
    later.index = 2;
    later.fields = {{RecordField::SampleRate, 8000}};
    ChangeSession session;
    session.BankBackupBase = backupBase;
    ASSERT_TRUE(prompter.shown(changeSounds(modded, session, prompter, {later})).ok());

    prompter.answers = {Answer::Yes};
    const ResultOf<ChangeOutcome> removed = remove(modded, out.folder());
    ASSERT_TRUE(removed.ok());
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].text,
              u"Are you sure you want to restore the 3 sounds of the mod '"_s +
                  QDir::toNativeSeparators(out.folder()) + u"' from the backup?\n"_s +
                  u"1 sound changed since the mod stays as it is."_s);
    EXPECT_EQ(removed->changed, (std::vector<int>{1, 3, 4}));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].second,
              u"This sound differs from the mod's files: it was changed after the mod and stays "
              u"as it is.\n3 Sound 3"_s);
    // The wanted bank is the original with the later rate of sound 3 and nothing of the mod; sound
    // 2 is back at 200 bytes, and the sounds after it are back at their old offsets.
    std::vector<TestRecord> expected = backToBack({100, 200, 300, 400, 50});
    expected[2].variationRange = 400;
    expected[2].sampleRate = 8000;
    expected[3].loopStart = 10;
    expected[3].loopEnd = 250;
    BankFolder wanted;
    wanted.writeBank(u"ste.sdt"_s, expected);
    EXPECT_EQ(readFileBytes(modded.sdtPath), readFileBytes(wanted.path(u"ste.sdt"_s)));
    EXPECT_EQ(readFileBytes(modded.rawPath), readFileBytes(wanted.path(u"ste.raw"_s)));

    // Taken out once, the mod leaves nothing to restore, and no question.
    prompter.messages.clear();
    const ResultOf<ChangeOutcome> again = remove(modded, out.folder());
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(again->changed.empty());
    // The questions were not cleared, so this 1 is still the question of the first removal.
    EXPECT_EQ(prompter.questions.size(), 1u);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].second,
              u"Nothing to restore: no sound of '"_s + QDir::toNativeSeparators(out.folder()) +
                  u"' is still as the mod made it and different from the backup."_s);
}

TEST_F(ModFolderTest, AModAppliedElsewhereComesOutByteForByte) {
    exportMod();
    // A file with an odd byte of 16-bit samples, which the import leaves out.
    out.write(u"0002.wav"_s, expectedWav(22050, 1, 16, QByteArray(261, 'm')));
    ChangeSession session;
    session.BankBackupBase = backupBase;
    prompter.answers = {Answer::Yes};
    ASSERT_TRUE(prompter
                    .shown(importFolder(fresh, session, prompter, out.folder(),
                                        descriptionFilesOf(fresh, program.folder(), user.folder())))
                    .ok());
    // Equal although 0002.wav held 261 bytes: 130 whole samples make 260, and the byte left over
    // stays out.
    ASSERT_EQ(bankBytes(fresh), bankBytes(modded));
    prompter.answers = {Answer::Yes};
    const ResultOf<ChangeOutcome> removed = remove(fresh, out.folder());
    ASSERT_TRUE(removed.ok());
    EXPECT_EQ(removed->changed.size(), 4u);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(bankBytes(fresh), originalBytes());

    // Declined, nothing changes.
    ASSERT_EQ(bankBytes(modded).size(), originalBytes().size() + 60);
    const QByteArray before = bankBytes(modded);
    // The one Yes was used up by the removal above, so this question finds no answer, which ends
    // as Cancelled.
    const ResultOf<ChangeOutcome> declined = remove(modded, out.folder());
    ASSERT_FALSE(declined.ok());
    EXPECT_EQ(declined.failure().kind, FailureKind::Cancelled);
    EXPECT_EQ(bankBytes(modded), before);
}

// Folders that are no mod of this bank, each with what the message must say.
TEST_F(ModFolderTest, RemoveModRefusesFoldersThatAreNoModOfTheBankAndChangesNothing) {
    exportMod();
    const QByteArray manifest = readFileBytes(out.path(u"sounds.csv"_s));
    const QByteArray header = manifest.left(manifest.indexOf('\n') + 1);
    // The last case gives the length of its bytes because the zero among them would end a plain
    // string early.
    const struct {
        const char *name;
        QByteArray manifest; // empty: none at all
        QString says;
    } cases[] = {
        {"no manifest", {}, u"holds WAV files but no sounds.csv"_s},
        {"a sound past the end", header + "6,0002.wav,Sound 6,22050,0,0,,16,1\r\n",
         u"line 2: there is no sound 6 in this bank (it holds sounds 1 to 5)"_s},
        {"a file outside the folder", header + "2,../ste.raw,Sound 2,22050,0,0,,16,1\r\n",
         u"line 2: the file '../ste.raw' lies outside the folder"_s},
        {"a quote never closed", header + "2,\"0002.wav,Sound 2\r\n",
         u"line 2: a quoted field is never closed"_s},
        {"a rate that is no number", header + "2,0002.wav,Sound 2,-5,0,0,,16,1\r\n",
         u"line 2: Sample Rate '-5' is not a whole number"_s},
        {"not text", QByteArray("\xff\xfe\x00\x01", 4), u"the file is not UTF-8 text"_s},
    };
    const QByteArray before = bankBytes(modded);
    for (const auto &c : cases) {
        // Removed first, so the case without a manifest does not find the exported one.
        QFile::remove(out.path(u"sounds.csv"_s));
        if (!c.manifest.isEmpty())
            out.write(u"sounds.csv"_s, c.manifest);
        // Cleared for each case, so the count below is of this refusal alone.
        prompter.messages.clear();
        const ResultOf<ChangeOutcome> removed = remove(modded, out.folder());
        ASSERT_FALSE(removed.ok()) << c.name;
        EXPECT_TRUE(removed.failure().message.contains(c.says))
            << c.name << ": " << removed.failure().message.toStdString();
        EXPECT_EQ(prompter.messages.size(), 1u) << c.name;
        // The folder is refused before the user is asked anything.
        EXPECT_TRUE(prompter.questions.empty()) << c.name;
        EXPECT_EQ(bankBytes(modded), before) << c.name;
    }

    out.write(u"sounds.csv"_s, manifest);
    // The good manifest is back, so the missing backup is the one thing left to fail; removeMod is
    // called directly because remove would fill in the base path.
    ChangeSession noBackup;
    const ResultOf<ChangeOutcome> removed = removeMod(modded, noBackup, prompter, out.folder());
    ASSERT_FALSE(removed.ok());
    EXPECT_EQ(removed.failure().message, u"The backups for this file could not be found."_s);
    EXPECT_EQ(bankBytes(modded), before);

    // A manifest with a header and no rows is not refused: the call succeeds and says there is
    // nothing to restore.
    out.write(u"sounds.csv"_s, header);
    ASSERT_TRUE(remove(modded, out.folder()).ok());
    EXPECT_EQ(prompter.messages.back().second, u"Nothing to restore: the sounds.csv of '"_s +
                                                   QDir::toNativeSeparators(out.folder()) +
                                                   u"' lists no sound."_s);
    EXPECT_EQ(bankBytes(modded), before);
}

} // namespace

} // namespace sondrel
