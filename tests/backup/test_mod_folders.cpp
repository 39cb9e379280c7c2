#include "backup/mod_export.h"

#include "bank/record_fields.h"
#include "bank/user_descriptions.h"
#include "common/messages.h"
#include "edit/import_folder.h"
#include "edit/replace_sound.h"
#include "support/bank_fixture.h"
#include "support/bank_opener.h"
#include "support/scripted_prompter.h"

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
        records[2].variationRange = 400;
        records[3].loopStart = 10;
        records[3].loopEnd = 250;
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
        std::vector<SoundChange> changes(4);
        changes[0].index = 1;
        changes[0].data = SampleData{&longer, 0, 260};
        changes[1].index = 2;
        changes[1].fields = {{RecordField::SampleRate, 11025}};
        changes[2].index = 3;
        changes[2].fields = {{RecordField::VariationRange, 1000},
                             {RecordField::LoopStart, 40},
                             {RecordField::LoopEnd, 300}};
        changes[3].index = 4;
        changes[3].data = SampleData{&same, 0, 50};
        ChangeSession session;
        session.BankBackupBase = backupBase;
        ASSERT_TRUE(prompter.shown(changeSounds(modded, session, prompter, changes)).ok());
    }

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
    EXPECT_EQ(
        QDir(out.folder()).entryList(QDir::Files),
        QStringList({u"0002.wav"_s, u"0003.wav"_s, u"0004.wav"_s, u"0005.wav"_s, u"sounds.csv"_s}));

    ChangeSession session;
    session.BankBackupBase = backupBase;
    prompter.answers = {Answer::Yes};
    const ResultOf<FolderPlan> imported =
        prompter.shown(importFolder(fresh, session, prompter, out.folder(),
                                    descriptionFilesOf(fresh, program.folder(), user.folder())));
    ASSERT_TRUE(imported.ok());
    EXPECT_EQ(
        folderImportSummary(*imported),
        u"2 sounds replaced, 1 sample rate changed, 1 variation range changed, 0 unchanged"_s);
    EXPECT_EQ(readFileBytes(fresh.sdtPath), readFileBytes(modded.sdtPath));
    EXPECT_EQ(readFileBytes(fresh.rawPath), readFileBytes(modded.rawPath));
}

TEST_F(ModFolderTest, NoBackupOrNothingChangedWritesNothing) {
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

} // namespace

} // namespace sondrel
