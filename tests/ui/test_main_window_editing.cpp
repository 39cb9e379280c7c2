/*
 * Drives the editing of sounds in the main window: import by command and by drop, conversion,
 * export, clearing, undo and redo, changes made by another program, and dragging sounds out. A
 * test selects rows or drops files, with the prompter's answers queued in the order the questions
 * come, and then compares the list's cells with the bank's files on disk. Offsets and totals
 * follow from the sizes the fixture gives the four sounds. No backups are set up, so the first
 * change of a test takes an additional Ok, which later changes do not need.
 */
#include "bank/record_fields.h"
#include "common/messages.h"
#include "settings/settings_store.h"
#include "store/bank_change.h"
#include "support/audio_tools.h"
#include "support/bank_opener.h"
#include "support/wav_bytes.h"
#include "support/window_fixture.h"
#include "ui/sound_list_view.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Opens a bank with sounds of 100, 200, 300 and 400 bytes, so they start at offsets 0, 100, 300
// and 600 and fill 1000 bytes of ste.raw.
class MainWindowEditing : public WindowTest {
protected:
    void SetUp() override {
        program.write(u"ste.sdf"_s, "Door: open?\nEngine\nHorn\nSiren\n");
        trigger(commands().mnuPlayAutoPlay);
        open(games.writeBank(u"ste.sdt"_s, backToBack({100, 200, 300, 400})));
        prompter.answers = {Answer::Ok}; // no backups: the first change warns
    }
    // Replaces the selection with whole rows, counted as the list shows them after sorting. The
    // first row given also becomes the current one; NoUpdate keeps that step from changing the
    // selection. The list of rows must not be empty.
    void select(std::initializer_list<int> rows) {
        list()->clearSelection();
        list()->selectionModel()->setCurrentIndex(list()->model()->index(*rows.begin(), 0),
                                                  QItemSelectionModel::NoUpdate);
        for (int row : rows)
            list()->selectionModel()->select(list()->model()->index(row, 0),
                                             QItemSelectionModel::Select |
                                                 QItemSelectionModel::Rows);
    }
    // Writes a mono PCM file. Each call reuses the name new.wav, so a path from an earlier call
    // then leads to the newer content.
    QString wav(int bits, const QByteArray &pcm, uint32_t rate = 8000) {
        return other.write(u"new.wav"_s,
                           riff(chunk("fmt ", formatBody(1, 1, rate, bits)) + chunk("data", pcm)));
    }
    // Offers a copy unless told otherwise; the result tells whether the list accepted the drop,
    // not whether a sound was imported.
    bool dropOnRow(const QStringList &files, int row, Qt::DropActions offered = Qt::CopyAction) {
        return WindowTest::dropOnRow(*static_cast<SoundListView *>(list()), files, row, offered);
    }

    BankFolder other;
};

TEST_F(MainWindowEditing, ImportsThroughTheCommand) {
    select({1});
    ASSERT_TRUE(commands().mnuSoundImport->isEnabled());
    const QString file = wav(16, QByteArray(1500, 'i'), 11025);
    chooser.files.push_back(file);
    // Yes agrees to the replacement, and Ok goes on without backups.
    prompter.answers = {Answer::Yes, Answer::Ok};
    trigger(commands().mnuSoundImport);
    EXPECT_EQ(chooser.titles.last(), u"Import"_s);
    EXPECT_EQ(
        chooser.filters.last(),
        u"Sound (*.wav *.wave *.flac *.ogg *.oga *.mp3 *.aif *.aiff *.aifc);;All files (*)"_s);
    EXPECT_EQ(prompter.questions[0].text, u"Are you sure you want to replace 'Engine' with '"_s +
                                              QDir::toNativeSeparators(file) + u"'?"_s);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(cell(1, 1), u"1,500 bytes"_s);
    EXPECT_EQ(cell(1, 2), u"11,025 Hz"_s);
    // The file now has 2,300 bytes, and 2,300 + 6,097,700 gives the limit of 6,100,000.
    EXPECT_EQ(panel(3), u"6,097,700 bytes under limit"_s);
    // Engine goes from 200 to 1500 bytes: 1000 - 200 + 1500 = 2300.
    EXPECT_EQ(QFile(games.path(u"ste.raw"_s)).size(), 2300);

    // The wrong format, not to be converted, is refused and changes nothing.
    chooser.files.push_back(wav(8, "xx"));
    // The replacement is agreed to, but the conversion of the 8-bit file is refused.
    prompter.answers = {Answer::Yes, Answer::No};
    trigger(commands().mnuSoundImport);
    ASSERT_EQ(prompter.messages.size(), 1u);
    // The start alone is compared, as the rest of the message goes on after the opening quote.
    EXPECT_TRUE(prompter.messages[0].second.startsWith(
        u"File error. Make sure the sound is a 16-bit mono WAV file."_s + lineBreak() + u"'"_s));
    EXPECT_EQ(cell(1, 1), u"1,500 bytes"_s);

    // The chooser then starts where the last file lay.
    trigger(commands().mnuSoundImport);
    // No file was queued for this last call; what counts is the folder the chooser was opened
    // with.
    EXPECT_EQ(chooser.folders.last(), other.folder() + u'/');
}

TEST_F(MainWindowEditing, ImportsAFileDroppedOnARow) {
    const QString file = wav(16, QByteArray(10, 'd'));
    prompter.answers = {Answer::Yes, Answer::Ok};
    ASSERT_TRUE(dropOnRow({file}, 2));
    EXPECT_EQ(prompter.questions[0].text, u"Are you sure you want to replace 'Horn' with '"_s +
                                              QDir::toNativeSeparators(file) + u"'?"_s);
    EXPECT_EQ(cell(2, 1), u"10 bytes"_s);

    // Two files, a drag that only moves (such as sounds dragged out of the list), or a refused
    // answer import nothing.
    EXPECT_FALSE(dropOnRow({file, file}, 0));
    EXPECT_FALSE(dropOnRow({file}, 0, Qt::MoveAction));
    // The drop itself is accepted, and the question comes after it, so a No still gives true but
    // leaves the sound at 100 bytes.
    prompter.answers = {Answer::No};
    ASSERT_TRUE(dropOnRow({file}, 0));
    EXPECT_EQ(cell(0, 1), u"100 bytes"_s);
}

TEST_F(MainWindowEditing, ConvertsADroppedSoundFileOfAnotherFormatOnYes) {
    // Stereo: left and right average to 2000.
    QByteArray stereo;
    for (int i = 0; i < 50; ++i)
        stereo += littleEndian(1000, 2) + littleEndian(3000, 2);
    const QString file = other.write(
        u"pair.wav"_s, riff(chunk("fmt ", formatBody(1, 2, 11025, 16)) + chunk("data", stereo)));
    // In order: replace the sound, convert the file, go on without backups.
    prompter.answers = {Answer::Yes, Answer::Yes, Answer::Ok};
    ASSERT_TRUE(dropOnRow({file}, 1));
    ASSERT_EQ(prompter.questions.size(), 3u);
    EXPECT_EQ(prompter.questions[1].text, u"'pair.wav' is 11,025 Hz, stereo, 16-bit. This sound "
                                          u"must be 16-bit mono. Convert it?"_s);
    // 50 stereo frames of 4 bytes become 50 mono samples of 2 bytes, so 200 bytes turn into 100.
    EXPECT_EQ(cell(1, 1), u"100 bytes"_s);
    EXPECT_EQ(cell(1, 2), u"11,025 Hz"_s);
    // Engine starts at offset 100, behind Door; the first two samples are compared.
    EXPECT_EQ(readFileBytes(games.path(u"ste.raw"_s)).mid(100, 4),
              littleEndian(2000, 2) + littleEndian(2000, 2));

    // A FLAC of the sound's own format is decoded without asking.
    const QString flac = other.path(u"tone.flac"_s);
    // A tenth of a second at 16,000 Hz is 1,600 samples, or 3,200 bytes at 16 bits.
    runAudioTool(u"sox"_s, {u"-n"_s, u"-r"_s, u"16000"_s, u"-b"_s, u"16"_s, u"-c"_s, u"1"_s, flac,
                            u"synth"_s, u"0.1"_s, u"sine"_s, u"440"_s});
    // A fresh prompter forgets the three questions above, so the count below belongs to the FLAC
    // alone.
    prompter = RecordingPrompter();
    prompter.answers = {Answer::Yes};
    ASSERT_TRUE(dropOnRow({flac}, 3));
    EXPECT_EQ(prompter.questions.size(), 1u);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(cell(3, 1), u"3,200 bytes"_s);
    EXPECT_EQ(cell(3, 2), u"16,000 Hz"_s);
}

TEST_F(MainWindowEditing, ExportsUnderTheCleanedDescription) {
    select({0});
    const QString target = other.path(u"Door- open."_s);
    // The name has no .wav extension, and the file must appear under exactly the name the chooser
    // returned.
    chooser.files.push_back(target);
    trigger(commands().mnuSoundExport);
    EXPECT_EQ(chooser.titles.last(), u"Export"_s);
    // The description "Door: open?" is proposed with the colon as a hyphen and the question mark
    // as a dot.
    EXPECT_EQ(chooser.proposedNames.last(), u"Door- open."_s);
    EXPECT_EQ(readFileBytes(target),
              expectedWav(22050, 1, 16, readFileBytes(games.path(u"ste.raw"_s)).left(100)));

    // The settings are read after the window has closed, by which time the export folder has to be
    // stored there, in native form and with its trailing separator.
    window().close();
    EXPECT_EQ(SettingsStore().get(u"Directories"_s, u"Export"_s),
              QDir::toNativeSeparators(other.folder() + u'/'));
}

TEST_F(MainWindowEditing, ClearsSeveralSoundsInListOrder) {
    // Sort by size descending first: the walk follows the list, not the index.
    QTest::mouseClick(list()->header()->viewport(), Qt::LeftButton, {},
                      QPoint(list()->header()->sectionViewportPosition(1) + 5, 5));
    // The second click on the size column turns the order round, which gives Siren, Horn, Engine,
    // Door.
    QTest::mouseClick(list()->header()->viewport(), Qt::LeftButton, {},
                      QPoint(list()->header()->sectionViewportPosition(1) + 5, 5));
    ASSERT_EQ(cell(0, 0), u"Siren"_s);
    // These rows are Siren, Horn and Door, so Engine in row 2 is the one left with its bytes.
    select({0, 1, 3});
    prompter.answers = {Answer::Yes, Answer::Ok};
    trigger(commands().mnuSoundClear);
    EXPECT_EQ(prompter.questions[0].text, u"Are you sure want to clear these 3 sounds?"_s);
    // The rows keep their places although their sizes have changed, so the same row numbers can be
    // checked.
    EXPECT_EQ(cell(0, 1), u"0 bytes"_s);
    EXPECT_EQ(cell(1, 1), u"0 bytes"_s);
    EXPECT_EQ(cell(2, 1), u"200 bytes"_s);
    EXPECT_EQ(cell(3, 1), u"0 bytes"_s);
    // Of the 1000 bytes, 400 + 300 + 100 are gone, which leaves Engine's 200.
    EXPECT_EQ(readFileBytes(games.path(u"ste.raw"_s)).size(), 200);
    EXPECT_EQ(panel(2), u"0 bytes"_s); // the selected sounds' total
}

TEST_F(MainWindowEditing, AnAmpersandInAChangesNameIsShownNotTakenAsAnAccessKey) {
    program.write(u"ste.sdf"_s, "Rock & Roll\nEngine\nHorn\nSiren\n");
    // Opened again so that the new descriptions are read.
    open(games.path(u"ste.sdt"_s));
    select({0});
    prompter.answers = {Answer::Yes, Answer::Ok};
    trigger(commands().mnuSoundClear);
    QAction *undo = commands().mnuEditUndo;
    ASSERT_TRUE(undo->isEnabled());
    // In a menu text a single ampersand marks the access key and a doubled one is drawn as a plain
    // ampersand. The tooltip has no access keys, so the name appears there as written.
    EXPECT_EQ(undo->text(), u"U&ndo Clear 'Rock && Roll'"_s);
    EXPECT_EQ(undo->toolTip(), u"Undo Clear 'Rock & Roll'"_s);
}

TEST_F(MainWindowEditing, UndoAndRedoNameTheChangeAndBringBackTheRowsAndFiles) {
    const QByteArray raw = readFileBytes(games.path(u"ste.raw"_s));
    QAction *undo = commands().mnuEditUndo;
    QAction *redo = commands().mnuEditRedo;
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->toolTip(), u"There is nothing to undo."_s);
    select({0, 1});
    prompter.answers = {Answer::Yes, Answer::Ok};
    trigger(commands().mnuSoundClear);
    ASSERT_LT(readFileBytes(games.path(u"ste.raw"_s)).size(), raw.size());
    ASSERT_TRUE(undo->isEnabled());
    // Two sounds cleared by one command form one change, so a single undo brings back both.
    EXPECT_EQ(undo->text(), u"U&ndo Clear 2 sounds"_s);

    trigger(undo);
    // The whole file is compared, as the sounds behind the cleared ones had moved and must be back
    // at their offsets too.
    EXPECT_EQ(readFileBytes(games.path(u"ste.raw"_s)), raw);
    EXPECT_NE(cell(0, 1), u"0 bytes"_s);
    EXPECT_EQ(redo->text(), u"Re&do Clear 2 sounds"_s);
    trigger(redo);
    EXPECT_EQ(cell(0, 1), u"0 bytes"_s);
    EXPECT_EQ(cell(1, 1), u"0 bytes"_s);

    // Another program changes the bank: the change can no longer be undone, and the tooltip says
    // why.
    QFile file(games.path(u"ste.raw"_s));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("x");
    file.close();
    // Selecting a row after the outside change makes the window look again at whether the undo is
    // possible.
    select({2});
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->toolTip(), u"The bank was changed outside Sondrel after this change."_s);
}

TEST_F(MainWindowEditing, ABankChangedByAnotherProgramIsReadAgainAndShown) {
    const QString sdt = games.writeBank(u"ste.sdt"_s, backToBack({100, 200, 300, 400}));
    open(sdt);
    // Another program clears the first sound meanwhile.
    SoundBank other = openBankOrFail(sdt, program.folder());
    FileOps ops;
    ASSERT_TRUE(writeBankChange(other, {{0, {}, SampleData{}, {}}}, ops).ok());
    // The list still shows the old size, so the zero found later must come from the window's own
    // clear having read the files again.
    ASSERT_EQ(cell(0, 1), u"100 bytes"_s);

    select({3});
    prompter.answers = {Answer::Yes, Answer::Ok};
    trigger(commands().mnuSoundClear);
    EXPECT_EQ(cell(0, 1), u"0 bytes"_s);
    EXPECT_EQ(cell(3, 1), u"0 bytes"_s);
    // Both changes survive: 1000 - 100 - 400 = 500. Writing from the records read earlier would
    // have lost the other program's.
    EXPECT_EQ(readFileBytes(games.path(u"ste.raw"_s)).size(), 500);
    // The records on disk and those the window holds must agree after the merge.
    EXPECT_EQ(openBankOrFail(sdt, program.folder()).records, window().state().session.bank.records);
}

TEST_F(MainWindowEditing, AGta3SoundTakesAnImportAndADropAsTheOthersDo) {
    open(games.writeBank(u"sfx.sdt"_s, backToBack({100, 200})));
    select({1});
    ASSERT_TRUE(commands().mnuSoundImport->isEnabled());
    chooser.files.push_back(wav(16, QByteArray(60, 'i'), 11025));
    prompter.answers = {Answer::Yes, Answer::Ok};
    trigger(commands().mnuSoundImport);
    EXPECT_EQ(cell(1, 1), u"60 bytes"_s);
    EXPECT_EQ(cell(1, 2), u"11,025 Hz"_s);

    // The backup warning was answered at the import, so the drop asks a single question.
    prompter.answers = {Answer::Yes};
    ASSERT_TRUE(dropOnRow({wav(16, QByteArray(30, 'd'))}, 0));
    EXPECT_EQ(cell(0, 1), u"30 bytes"_s);
    // The first sound shrinks from 100 to 30 bytes and the second moves up behind it, so the file
    // has no gap between them.
    EXPECT_EQ(readFileBytes(games.path(u"sfx.raw"_s)), QByteArray(30, 'd') + QByteArray(60, 'i'));
}

TEST_F(MainWindowEditing, ACancelledDragOutLeavesNoFiles) {
    select({1, 2});
    // A drag writes the sounds into TempFolder under their descriptions, so these are the paths to
    // watch.
    const QString engine = window().state().TempFolder + u"Engine.wav"_s;
    const QString horn = window().state().TempFolder + u"Horn.wav"_s;
    // Stale files of those names: the drag rewrites them, and the refused drop removes them.
    for (const QString &path : {engine, horn}) {
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    // Row 1 is one of the two selected, so pressing there takes hold of both sounds.
    const QPoint at = list()->visualRect(list()->model()->index(1, 0)).center();
    QTest::mousePress(list()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseMove(list()->viewport(), at + QPoint(20, 20)); // past the drag distance
    QTest::mouseMove(list()->viewport(), at + QPoint(40, 40)); // starts the drag
    QTest::mouseRelease(list()->viewport(), Qt::LeftButton, {}, at + QPoint(40, 40));
    EXPECT_FALSE(QFile::exists(engine));
    EXPECT_FALSE(QFile::exists(horn));
}

} // namespace

} // namespace sondrel
