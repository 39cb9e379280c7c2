// A WAV file's smpl loop on San Andreas import: asked about and taken as the sound's loop start in
// the change that brings the samples; the game loops on to the sound's end, so a loop that ends
// sooner is offered for its start alone, saying so.
#include "audio/smpl_chunk.h"
#include "edit/sa_import_folder.h"
#include "edit/sa_sound_edit.h"
#include "store/sa_open.h"
#include "support/bank_fixture.h"
#include "support/looped_wav.h"
#include "support/sa_fixture.h"
#include "support/scripted_prompter.h"
#include "support/wav_bytes.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

const QString EndedSooner = u"'take.wav' has a loop from 200 to 1,200. A San Andreas sound loops "
                            u"from its loop start to its end: use 200 as the loop start?"_s;

struct LoopCase {
    const char *name;
    std::optional<SampleLoop> loop;
    Answer answer;
    QString question;  // empty: none asked
    int32_t loopStart; // in samples, as the sound then holds it
};

// Bank 0 in GENRL: one sound of 100 bytes looped from sample 5.
class SaImportLoop : public testing::Test {
protected:
    void SetUp() override {
        audio = fixture.write({u"GENRL"_s}, {{0, {{100, 5, 22050, 0}}}});
        folder = openSaFolder(audio).value();
    }

    SaFolderFixture fixture;
    QString audio;
    SaFolder folder;
    BankFolder wavs;
    RecordingPrompter prompter;
    FileOps ops;
};

TEST_F(SaImportLoop, TheFilesLoopIsAskedAboutAndTakenAsTheLoopStart) {
    const LoopCase cases[] = {
        {"to the end of the file", SampleLoop{100, 1000}, Answer::Yes,
         u"'take.wav' has a loop from 200 to end of sound. Use it?"_s, 100},
        {"ending sooner", SampleLoop{100, 600}, Answer::Yes, EndedSooner, 100},
        {"declined", SampleLoop{100, 600}, Answer::No, EndedSooner, 5},
        {"the sound's own start", SampleLoop{5, 1000}, Answer::Yes, {}, 5},
        {"no loop", std::nullopt, Answer::Yes, {}, 5},
        {"starting past the samples", SampleLoop{1200, 1400}, Answer::Yes, {}, 5},
    };
    for (const LoopCase &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const QString wav = wavs.write(u"take.wav"_s, loopedWav(c.loop));
        prompter.questions.clear();
        prompter.answers = {Answer::Yes, c.answer};
        const auto outcome = importSaSound(folder, 0, 0, prompter, wav, {}, ops);
        ASSERT_TRUE(outcome.ok()) << outcome.failure().message.toStdString();
        ASSERT_EQ(prompter.questions.size(), c.question.isEmpty() ? 1u : 2u);
        if (!c.question.isEmpty()) {
            EXPECT_EQ(prompter.questions[1].text, c.question);
        }
        const SaSound sound = openSaFolder(audio).value().banks[0].sounds[0];
        EXPECT_EQ(sound.size, 2000u);
        EXPECT_EQ(sound.loopStart, c.loopStart);
    }
}

TEST_F(SaImportLoop, AResampledImportKeepsTheLoopAtTheSameMoment) {
    const QString wav = wavs.write(u"take.wav"_s, loopedWav(SampleLoop{100, 1000}));
    prompter.answers = {Answer::Yes, Answer::Yes};
    ASSERT_TRUE(importSaSound(folder, 0, 0, prompter, wav, {11025}, ops).ok());
    ASSERT_EQ(prompter.questions.size(), 2u);
    EXPECT_EQ(prompter.questions[1].text,
              u"'take.wav' has a loop from 100 to end of sound. Use it?"_s);
    const SaSound sound = openSaFolder(audio).value().banks[0].sounds[0];
    EXPECT_EQ(sound.size, 1000u);
    EXPECT_EQ(sound.loopStart, 50);
}

// Import Folder offers a file's loop only where the manifest leaves the loop start as the sound
// has it; a sound that would change by its loop alone stays as it is when it is declined.
TEST_F(SaImportLoop, ImportFolderOffersTheFilesLoopWhereTheManifestLeavesTheLoop) {
    const struct {
        const char *name;
        QByteArray row;
        LoopCase loop;
        QString summary;
    } cases[] = {
        {"the loop alone, taken",
         "1,take.wav,22050,10,0.00,16,1\r\n",
         {"", SampleLoop{100, 600}, Answer::Yes, EndedSooner, 100},
         u"1 sound of bank 0 changed from"_s},
        {"the loop alone, declined",
         "1,take.wav,22050,10,0.00,16,1\r\n",
         {"", SampleLoop{100, 600}, Answer::No, EndedSooner, 5},
         u"No sound of bank 0 differs from"_s},
        {"with a new rate, declined",
         "1,take.wav,8000,10,0.00,16,1\r\n",
         {"", SampleLoop{100, 1000}, Answer::No,
          u"'take.wav' has a loop from 200 to end of sound. Use it?"_s, 5},
         u"1 sound of bank 0 changed from"_s},
        {"a loop start the manifest sets",
         "1,take.wav,22050,40,0.00,16,1\r\n",
         {"", SampleLoop{100, 1000}, Answer::Yes, {}, 20},
         u"1 sound of bank 0 changed from"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The sound holds the file's samples already, so only fields and loops can change.
        QBuffer samples;
        samples.setData(QByteArray(2000, 'w'));
        samples.open(QIODevice::ReadOnly);
        ASSERT_TRUE(changeSaSounds(folder, 0, prompter,
                                   {{0, SampleData{&samples, 0, 2000}, {}, {}, {}}}, ops)
                        .ok());
        BankFolder exported;
        exported.write(u"take.wav"_s, loopedWav(c.loop.loop));
        exported.write(u"sounds.csv"_s,
                       "Index,File,Sample Rate,Loop Start,Headroom,Bits,Channels\r\n" + c.row);
        prompter.questions.clear();
        prompter.answers = {Answer::Yes, c.loop.answer};
        const auto imported = importSaFolder(folder, 0, prompter, exported.folder(), ops);
        ASSERT_TRUE(imported.ok()) << imported.failure().message.toStdString();
        EXPECT_TRUE(saFolderImportSummary(*imported, exported.folder()).startsWith(c.summary))
            << saFolderImportSummary(*imported, exported.folder()).toStdString();
        ASSERT_EQ(prompter.questions.size(), c.loop.question.isEmpty() ? 1u : 2u);
        if (!c.loop.question.isEmpty()) {
            EXPECT_EQ(prompter.questions[1].text, c.loop.question);
        }
        EXPECT_EQ(openSaFolder(audio).value().banks[0].sounds[0].loopStart, c.loop.loopStart);
    }
}

} // namespace

} // namespace sondrel
