// Work on the open bank takes turns: nothing touches the bank while a command, a question or long
// work holds it.
#include "settings/settings_store.h"
#include "support/stand_in_program.h"
#include "support/wav_bytes.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

class BankGate : public WindowTest {
protected:
    // An editor that saves a 40-byte sound once the test lets it, then stays open.
    void useEditorSavingOnSignal() {
        const QString wav =
            editors.write(u"new.wav"_s, riff(chunk("fmt ", formatBody(1, 1, 11025, 16)) +
                                             chunk("data", QByteArray(40, 'w'))));
        SettingsStore settings;
        settings.save(settings::Editor, u"1"_s);
        settings.save(settings::EditorProgram,
                      installStandIn(editors.path(u"editor"_s),
                                     {u"wait-for "_s + goFile(), u"save-from "_s + wav,
                                      u"stay-while "_s + editors.folder()}));
    }
    QString goFile() const { return editors.path(u"go"_s); }
    void letEditorSave() { QFile(goFile()).open(QIODevice::WriteOnly); }
    bool editorSaved() { return QFile(window().state().EditWavPath).size() == 44 + 40; }
    void exportAll() {
        chooser.files.push_back(out.folder());
        trigger(commands().mnuFileExportAll);
    }
    QByteArray exported(const QString &prefix) {
        const QStringList names = QDir(out.folder()).entryList({prefix + u"*.wav"_s});
        return names.size() == 1 ? readFileBytes(out.path(names[0])) : QByteArray();
    }

    BankFolder editors;
    BankFolder out;
};

TEST_F(BankGate, AnEditSavedDuringExportAllIsTakenBackOnlyAfterTheExport) {
    useEditorSavingOnSignal();
    open(games.writeBank(u"ste.sdt"_s, backToBack({100, 200})));
    const QByteArray raw = readFileBytes(games.path(u"ste.raw"_s));
    exportAll(); // files already there make the next export ask before it writes
    clickRow(0);
    trigger(commands().mnuSoundOpen);
    ASSERT_TRUE(window().state().ExternalEditing);

    // The editor saves while the export's question is open; the watch goes on ticking meanwhile.
    bool editQuestionDuringExport = false;
    prompter.whileAsking = [&] {
        if (prompter.questions.size() != 1)
            return;
        letEditorSave();
        ASSERT_TRUE(waitUntil([&] { return editorSaved(); }));
        runEventsFor(400);
        editQuestionDuringExport = prompter.questions.size() > 1;
    };
    prompter.answers = {Answer::Yes, Answer::Yes, Answer::Ok}; // replace; import; no backups
    exportAll();
    EXPECT_FALSE(editQuestionDuringExport);
    EXPECT_EQ(exported(u"0002"_s), expectedWav(22050, 1, 16, raw.mid(100, 200)));

    // Once the bank is free the edit's question comes and the sound is taken back.
    prompter.whileAsking = nullptr;
    ASSERT_TRUE(waitUntil([this] { return !window().state().ExternalEditing; }));
    ASSERT_EQ(prompter.questions.size(), 3u);
    EXPECT_TRUE(prompter.questions[1].text.startsWith(u"The sound being externally edited"_s));
    EXPECT_EQ(cell(0, 1), u"40 bytes"_s);
    EXPECT_EQ(readFileBytes(games.path(u"ste.raw"_s)).mid(40), raw.mid(100, 200));
}

} // namespace

} // namespace sondrel
