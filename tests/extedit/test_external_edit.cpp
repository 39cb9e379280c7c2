/*
 * The tests run ExternalEdit against real child processes: scripts that stand in for a sound
 * editor and save, delete or spoil the exported WAV. An edit exports the sound through the first
 * SoundTransfer callback, starts the editor, and brings a changed file back through the second
 * one. The tests drive this by running the event loop until state.ExternalEditing drops, then look
 * at the prompter, the bank's raw file and the leftover files. One group uses a program chosen in
 * the settings, whose saves are noticed while it runs; the AssociatedEdit group uses the desktop's
 * default application and asks once that closes.
 */
#include "extedit/external_edit.h"

#include "audio/sound_wav.h"
#include "bank/bank_reader.h"
#include "bank/record_fields.h"
#include "common/messages.h"
#include "edit/wav_import.h"
#include "settings/setting_keys.h"
#include "settings/settings_store.h"
#include "store/bank_open.h"
#include "support/bank_fixture.h"
#include "support/scoped_globals.h"
#include "support/scripted_prompter.h"
#include "support/stand_in_program.h"
#include "support/wav_bytes.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace sondrel {

namespace {

// Only the start of the question, so it is compared with startsWith.
const QString ChangedQuestionStart =
    u"The sound being externally edited has changed. Import the new sound?"_s;

// What an edit reaches of the window's state.
struct EditPieces {
    BankSession session;
    PreviewOverrides previewOverrides;
    std::mt19937 random;
    bool ExternalEditing = false;
    QString EditWavPath;
};

// The user of a test: may do something (close the editor) before answering.
class EditPrompter : public RecordingPrompter {
public:
    Answer question(MessageIcon icon, const QString &text, QuestionButtons buttons,
                    Answer defaultAnswer) override {
        // The hook runs before the base class records the question and picks the answer, so
        // whatever it waits for has happened by the time the edit sees the reply.
        if (beforeAnswer)
            beforeAnswer();
        return RecordingPrompter::question(icon, text, buttons, defaultAnswer);
    }
    std::function<void()> beforeAnswer;
};

// Builds a bank of three sounds of 100, 200 and 300 bytes, and an ExternalEdit whose callbacks do
// real exports and imports on it. No editor is set here, so a test picks one with useEditor() or
// relies on the desktop's association.
class ExternalEditTest : public testing::Test {
protected:
    void SetUp() override {
        // An editor saved by an earlier test would otherwise decide which kind of edit this one
        // starts.
        clearSettings();
        // The lines name the sounds in order, so index 1 is 'Engine', the name that the update
        // question shows later.
        program.write(u"ste.sdf"_s, "Door\nEngine\nHorn\n");
        state.session.bank =
            *readBank(games.writeBank(u"ste.sdt"_s, backToBack({100, 200, 300})), program.folder());
        state.session.changes.BankBackupBase = u"backup"_s; // no backup warning
        // The blank in the folder name is deliberate: a path that is split or left unquoted on its
        // way to the editor makes the tests fail. The folder has to exist before the sound is
        // exported.
        state.EditWavPath = temp.path(u"with blank/~Sondrel.wav"_s);
        QDir().mkpath(QFileInfo(state.EditWavPath).path());
        raw = readFileBytes(state.session.bank.rawPath);
        // The edit works on the fixture's own state. It raises and lowers state.ExternalEditing
        // itself, and that is the flag the tests wait on.
        edit = std::make_unique<ExternalEdit>(
            state.session, state.ExternalEditing, state.EditWavPath, prompter,
            SoundTransfer{[this](const QString &path, int index) {
                              return WriteSoundWav(state.session.bank, state.previewOverrides,
                                                   state.random, path, index,
                                                   state.session.bank.sdtPath, false, false)
                                  .ok();
                          },
                          [this](const QString &path, int index) {
                              // Noted before the import runs, so a test can tell an import that
                              // failed from one that was never tried.
                              imports.push_back(index);
                              return prompter
                                  .shown(ImportWavFile(state.session.bank, state.session.changes,
                                                       prompter, path, index))
                                  .ok();
                          }});
        // Shown as the window shows them.
        QObject::connect(edit.get(), &ExternalEdit::failed,
                         [this](const Failure &failure) { prompter.showFailure(failure); });
        // Counts the ended signals, since an edit must report its end exactly once however it
        // ends.
        QObject::connect(edit.get(), &ExternalEdit::ended, [this] { ++endings; });
    }
    // A 16-bit mono WAV, the format of the bank's sounds.
    QString newWav(const QString &name, int samples, char fill) {
        // A 16-bit mono sample takes two bytes, so 50 samples give 100 bytes of data.
        return editors.write(name, riff(chunk("fmt ", formatBody(1, 1, 11025, 16)) +
                                        chunk("data", QByteArray(qsizetype(samples) * 2, fill))));
    }
    // An editor that notes its process id and arguments first.
    QString editor(const QStringList &steps) {
        // The script's own name holds a blank too, which tests the quoting of the program as well
        // as that of its argument.
        return installStandIn(editors.path(u"ed it"_s),
                              QStringList{u"record-pid "_s + editors.path(u"pid"_s),
                                          u"record-call "_s + editors.path(u"args"_s)} +
                                  steps);
    }
    // An editor's last step: open until the test ends.
    QStringList staysOpen() const { return {u"stay-while "_s + editors.folder()}; }
    // Saves as editors do, whole or not at all: written beside, then renamed over the file.
    QStringList saves(const QString &wav) { return {u"sleep 200"_s, u"save-from "_s + wav}; }
    void useEditor(const QString &path) {
        SettingsStore settings;
        // This setting switches from the desktop's associated application to the program stored
        // under EditorProgram.
        settings.save(settings::Editor, u"1"_s);
        settings.save(settings::EditorProgram, path);
    }
    // The id arrives from another process, so the event loop runs until the file has content.
    // Tests also call this just to be sure that the editor is up.
    qint64 editorPid() {
        waitUntil([this] { return !readFileBytes(editors.path(u"pid"_s)).isEmpty(); });
        return readFileBytes(editors.path(u"pid"_s)).trimmed().toLongLong();
    }
    int32_t length(int index) const {
        return readField(state.session.bank.records[index], state.session.bank.kind,
                         RecordField::Length);
    }
    bool questionAsked() const { return !prompter.questions.empty(); }

    BankFolder program;
    BankFolder games;
    BankFolder editors;
    BankFolder temp;
    EditPieces state;
    EditPrompter prompter;
    QByteArray raw;
    // Members are destroyed in reverse order, so the edit goes before the prompter, the state and
    // the folders that it works with.
    std::unique_ptr<ExternalEdit> edit;
    std::vector<int> imports;
    int endings = 0;
};

TEST_F(ExternalEditTest, EditorGetsTheSoundAsItsOnlyArgumentAndTheEditShowsWhileItRuns) {
    useEditor(editor(staysOpen()));
    edit->start(state.session.bank, 1);
    EXPECT_TRUE(state.ExternalEditing);
    EXPECT_TRUE(edit->watching());
    ASSERT_TRUE(waitUntil([this] { return !readFileBytes(editors.path(u"args"_s)).isEmpty(); }));
    // The expected record holds the whole path after "1:", blank included, so a path broken in two
    // would not match.
    EXPECT_EQ(QString::fromLocal8Bit(readFileBytes(editors.path(u"args"_s)).trimmed()),
              u"1:"_s + state.EditWavPath);
    // The sound's own bytes behind a WAV header.
    EXPECT_EQ(readFileBytes(state.EditWavPath).mid(44), raw.mid(100, 200));
    // Gives a false change report time to show up: the edit's own export of the file must not
    // count as a save by the editor.
    runEventsFor(400);
    EXPECT_FALSE(questionAsked());
    EXPECT_TRUE(state.ExternalEditing);
}

// One row of the EditorSaves table: whether the editor stays open after saving, what the user
// answers, and what must come of it.
struct SavedCase {
    const char *name;
    bool keepsRunning;
    Answer answer;
    bool imported;
    const char *message; // after the answer; nullptr for none
};

// GoogleTest finds this overload through the namespace of SavedCase and prints the row's name in
// place of its raw bytes.
void PrintTo(const SavedCase &saved, std::ostream *out) {
    *out << saved.name;
}

class EditorSaves : public ExternalEditTest, public testing::WithParamInterface<SavedCase> {};

TEST_P(EditorSaves, AnswerDecidesTheSoundAndTheEditEnds) {
    const SavedCase &c = GetParam();
    const QString wav = newWav(u"new.wav"_s, 50, 'n');
    useEditor(editor(saves(wav) + (c.keepsRunning ? staysOpen() : QStringList{u"exit 0"_s})));
    prompter.answers = {c.answer};
    edit->start(state.session.bank, 1);
    const qint64 pid = editorPid();
    // For the rows with a closed editor, the answer is held back until the process has really
    // ended. Otherwise Cancel could arrive while the editor still runs, and would then mean
    // waiting for the next save.
    if (!c.keepsRunning)
        prompter.beforeAnswer = [pid] { waitUntil([pid] { return processEnded(pid); }); };
    ASSERT_TRUE(waitUntil([this] { return !state.ExternalEditing; }));

    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].buttons, QuestionButtons::YesNoCancel);
    EXPECT_TRUE(prompter.questions[0].text.startsWith(ChangedQuestionStart));
    // The 50 new samples are 100 bytes, half of the sound's former 200.
    EXPECT_EQ(length(1), c.imported ? 100 : 200);
    EXPECT_EQ(readFileBytes(state.session.bank.rawPath).mid(100, 100),
              c.imported ? QByteArray(100, 'n') : raw.mid(100, 100));
    if (c.message) {
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].second, QString::fromLatin1(c.message));
    } else {
        EXPECT_TRUE(prompter.messages.empty());
    }
    EXPECT_FALSE(QFileInfo::exists(state.EditWavPath));
    EXPECT_EQ(endings, 1);
    // An editor still open is asked to close.
    EXPECT_TRUE(waitUntil([pid] { return processEnded(pid); }));
}

// Cancel with the editor still open has no row, because it does not end the edit;
// CancelWaitsForTheNextSave covers it. The names become part of the test names, so they may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorSaves,
    testing::Values(SavedCase{"KeptOpenYes", true, Answer::Yes, true, nullptr},
                    SavedCase{"KeptOpenNo", true, Answer::No, false, nullptr},
                    SavedCase{"ClosedYes", false, Answer::Yes, true, nullptr},
                    SavedCase{"ClosedNo", false, Answer::No, false, nullptr},
                    SavedCase{"ClosedCancel", false, Answer::Cancel, false,
                              "The external editor has already been closed. Sound not changed."}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(ExternalEditTest, CancelWaitsForTheNextSave) {
    const QString first = newWav(u"first.wav"_s, 50, 'a');
    const QString second = newWav(u"second.wav"_s, 60, 'b');
    const QString next = editors.path(u"save again"_s);
    // The second save is held back until the file "save again" exists, so the test decides when it
    // happens and can first check that the first save asks just once.
    useEditor(
        editor(saves(first) + QStringList{u"wait-for "_s + next} + saves(second) + staysOpen()));
    prompter.answers = {Answer::Cancel, Answer::Yes};
    edit->start(state.session.bank, 2);
    ASSERT_TRUE(waitUntil([this] { return questionAsked(); }));
    runEventsFor(400);
    EXPECT_EQ(prompter.questions.size(), 1u); // the same save does not ask twice
    EXPECT_TRUE(state.ExternalEditing);
    editors.write(u"save again"_s, {});
    ASSERT_TRUE(waitUntil([this] { return !state.ExternalEditing; }));
    EXPECT_EQ(prompter.questions.size(), 2u);
    // Sixty samples of two bytes each: the second file was imported, not the first, which would
    // give 100.
    EXPECT_EQ(length(2), 120);
    EXPECT_TRUE(prompter.messages.empty());
}

// A question stays on the screen a while, as a real message box does, running the event loop.
class SlowPrompter : public RecordingPrompter {
public:
    Answer question(MessageIcon icon, const QString &text, QuestionButtons buttons,
                    Answer defaultAnswer) override {
        const Answer answer = RecordingPrompter::question(icon, text, buttons, defaultAnswer);
        // The wait of 800 ms is longer than the 300 ms between the editor's two writes, so news of
        // the second write can arrive while this call has not yet returned.
        runEventsFor(800);
        return answer;
    }
};

TEST_F(ExternalEditTest, NeverTwoQuestionsAtOnce) {
    SlowPrompter slow;
    // The fixture's edit is built around its own prompter, so this test makes a second one around
    // the slow prompter and leaves the first idle. The answer will be No, so the import callback
    // is a mere stub.
    ExternalEdit slowEdit(state.session, state.ExternalEditing, state.EditWavPath, slow,
                          {[this](const QString &path, int index) {
                               return WriteSoundWav(state.session.bank, state.previewOverrides,
                                                    state.random, path, index,
                                                    state.session.bank.sdtPath, false, false)
                                   .ok();
                           },
                           [](const QString &, int) { return true; }});
    const QString wav = newWav(u"new.wav"_s, 50, 'n');
    // Saves again while the question is open.
    useEditor(editor(saves(wav) + QStringList{u"sleep 300"_s, u"append more"_s} + staysOpen()));
    slow.answers = {Answer::No};
    slowEdit.start(state.session.bank, 0);
    ASSERT_TRUE(waitUntil([this] { return !state.ExternalEditing; }));
    EXPECT_EQ(slow.questions.size(), 1u);
}

TEST_F(ExternalEditTest, EscapeAbandonsTheEditAndLeavesTheEditorRunning) {
    useEditor(editor(staysOpen()));
    edit->start(state.session.bank, 0);
    // Waits for the editor to be up, so that the escape meets a running process and the later
    // check of its id means something.
    const qint64 pid = editorPid();
    EXPECT_TRUE(edit->escape());
    EXPECT_FALSE(state.ExternalEditing);
    EXPECT_FALSE(edit->watching());
    EXPECT_FALSE(QFileInfo::exists(state.EditWavPath));
    EXPECT_EQ(endings, 1);
    EXPECT_FALSE(edit->escape()); // nothing left to abandon
    runEventsFor(300);
    // Unlike an answered question, which asks an open editor to close, escape leaves the process
    // alone.
    EXPECT_FALSE(processEnded(pid));
    EXPECT_TRUE(prompter.questions.empty());
}

TEST_F(ExternalEditTest, EditorThatCannotStartEndsTheEditWithItsName) {
    const QString folder = editors.path(u"a folder"_s);
    QDir().mkpath(folder);
    const QString plain = editors.write(u"plain.sh"_s, "#!/bin/sh\n");
    // Four ways to fail: no program set, a path that does not exist, a folder, and a script
    // written as a plain file that is never marked executable here.
    for (const QString &program : {QString(), editors.path(u"missing"_s), folder, plain}) {
        prompter.messages.clear();
        endings = 0;
        useEditor(program);
        edit->start(state.session.bank, 0);
        // Checked right after start() without running the event loop, so the failure must be
        // handled within the call. The ended signal is still due once, although no editor ever
        // ran.
        EXPECT_FALSE(state.ExternalEditing) << program.toStdString();
        EXPECT_EQ(endings, 1);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].first, MessageIcon::Critical);
        EXPECT_EQ(prompter.messages[0].second,
                  u"Cannot open external editor '"_s + program +
                      u"'. Set the sound editor in Options under the Edit menu."_s);
    }
}

TEST_F(ExternalEditTest, EditorThatDeletesTheSoundEndsTheEditWithAFileError) {
    useEditor(editor(QStringList{u"sleep 200"_s, u"remove"_s} + staysOpen()));
    edit->start(state.session.bank, 0);
    ASSERT_TRUE(waitUntil([this] { return !state.ExternalEditing; }));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].second, fileErrorMessage());
    // With the file gone there is nothing to import, so the user must get the error without being
    // asked first.
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_EQ(readFileBytes(state.session.bank.rawPath), raw);
}

TEST_F(ExternalEditTest, EditorThatWritesNoWavLeavesTheSound) {
    useEditor(editor(QStringList{u"sleep 200"_s, u"replace not a sound"_s} + staysOpen()));
    // The user agrees to the import, so it is the import itself that turns the text down. The edit
    // has to end all the same and remove its file.
    prompter.answers = {Answer::Yes};
    edit->start(state.session.bank, 0);
    ASSERT_TRUE(waitUntil([this] { return !state.ExternalEditing; }));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].second.startsWith(u"File error. Make sure the sound is a"_s));
    EXPECT_EQ(readFileBytes(state.session.bank.rawPath), raw);
    EXPECT_FALSE(QFileInfo::exists(state.EditWavPath));
}

TEST_F(ExternalEditTest, NothingStartsForAMissingSoundOrDuringAnEdit) {
    useEditor(editor(staysOpen()));
    // The bank has three sounds, so index 7 is past the end; the call must return without raising
    // the flag.
    edit->start(state.session.bank, 7);
    EXPECT_FALSE(state.ExternalEditing);
    edit->start(state.session.bank, 0);
    // Called for its wait only. Once the first editor has written its id, the file can be removed,
    // and a second editor would give itself away by writing it again.
    editorPid();
    QFile::remove(editors.path(u"pid"_s));
    edit->start(state.session.bank, 1); // the running edit stays the only one
    EXPECT_EQ(edit->editState().EditItem, 0);
    runEventsFor(300);
    EXPECT_TRUE(readFileBytes(editors.path(u"pid"_s)).isEmpty());
    edit->escape();
}

// The desktop's default WAV application, standing in through the freedesktop.org files.
class AssociatedEdit : public ExternalEditTest {
protected:
    void associate(const QStringList &steps) {
        const QString script = editor(steps);
        // The quotes around the program are needed because the script's path contains a blank, at
        // which the Exec line would otherwise be split.
        desktop.write(u"data/applications/wav-standin.desktop"_s,
                      "[Desktop Entry]\nType=Application\nName=Stand-in\nExec=\"" +
                          QFile::encodeName(script) + "\" %U\n");
        desktop.write(u"data/applications/mimeapps.list"_s,
                      "[Default Applications]\naudio/x-wav=wav-standin.desktop;\n");
    }

    BankFolder desktop;
    ScopedEnvironment dataHome{"XDG_DATA_HOME", QFile::encodeName(desktop.path(u"data"_s))};
    // Points at a folder that is never created, which keeps applications from the system's data
    // folders out of the lookup.
    ScopedEnvironment dataDirs{"XDG_DATA_DIRS", QFile::encodeName(desktop.path(u"none"_s))};
};

TEST_F(AssociatedEdit, DocumentIsNamedAfterTheBankAndAChangeAsksOnClosing) {
    const QString wav = newWav(u"new.wav"_s, 30, 'z');
    associate(saves(wav) + QStringList{u"exit 0"_s});
    prompter.answers = {Answer::Yes};
    edit->start(state.session.bank, 1);
    EXPECT_TRUE(state.ExternalEditing);
    EXPECT_FALSE(edit->watching()); // no status text in this mode
    // Escape has no effect on an edit in the associated application; it returns false and the edit
    // goes on until the program closes.
    EXPECT_FALSE(edit->escape());
    ASSERT_TRUE(waitUntil([this] { return !state.ExternalEditing; }));
    // The application gets a document named after the bank, in a folder of its own beside
    // EditWavPath. That folder must be gone once the edit has ended, as the last check shows.
    EXPECT_EQ(QString::fromLocal8Bit(readFileBytes(editors.path(u"args"_s)).trimmed()),
              u"1:"_s + temp.path(u"with blank/~Sondrel edit/ste.wav"_s));
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].text, u"Do you want to update 'Engine' in ste?"_s);
    EXPECT_EQ(prompter.questions[0].buttons, QuestionButtons::YesNo);
    // Thirty samples of two bytes each.
    EXPECT_EQ(length(1), 60);
    EXPECT_FALSE(QFileInfo::exists(state.EditWavPath));
    EXPECT_FALSE(QFileInfo::exists(temp.path(u"with blank/~Sondrel edit"_s)));
}

TEST_F(AssociatedEdit, ClosingUnchangedOrAnsweringNoLeavesTheSound) {
    // The first round closes without touching the document, the second appends to it. No answer is
    // scripted, so the second round's question must fall back to leaving the sound as it is.
    for (const QStringList &steps :
         {QStringList{u"exit 0"_s}, QStringList{u"sleep 200"_s, u"append x"_s}}) {
        associate(steps);
        endings = 0;
        edit->start(state.session.bank, 0);
        ASSERT_TRUE(waitUntil([this] { return !state.ExternalEditing; }));
        EXPECT_EQ(endings, 1);
        EXPECT_EQ(readFileBytes(state.session.bank.rawPath), raw);
        EXPECT_FALSE(QFileInfo::exists(state.EditWavPath));
    }
    EXPECT_EQ(prompter.questions.size(), 1u); // only the change asked
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(AssociatedEdit, DeletedDocumentIsAFileError) {
    associate({u"sleep 200"_s, u"remove"_s});
    prompter.answers = {Answer::Yes};
    edit->start(state.session.bank, 0);
    ASSERT_TRUE(waitUntil([this] { return !state.ExternalEditing; }));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].second, fileErrorMessage());
    // With Yes scripted, an empty list shows that the import was never tried, not that the user
    // declined it.
    EXPECT_TRUE(imports.empty());
    EXPECT_EQ(endings, 1);
}

TEST_F(AssociatedEdit, NoAssociatedApplicationSaysWhatToDo) {
    // associate() is not called here, so the folders behind both XDG variables hold no entry for
    // WAV files and start() must fail at once.
    edit->start(state.session.bank, 0);
    EXPECT_FALSE(state.ExternalEditing);
    EXPECT_EQ(endings, 1);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].first, MessageIcon::Critical);
    EXPECT_TRUE(prompter.messages[0].second.startsWith(
        u"Cannot open the editing program associated with WAV files."_s));
}

} // namespace

} // namespace sondrel
