/*
 * Carries a sound through an external edit, from writing it out as a WAV to importing it back. In
 * editor mode the timer runs tick(), which compares the WAV's stamp with the stored one; in
 * associated-program mode the program's end starts the timer, and tick() goes on to
 * documentClosed(). ExternalEditing refers to a flag owned elsewhere: start() sets it and end()
 * clears it, so whatever finishes an edit has to go through end(). Questions are asked while the
 * bank is held, and ticks that arrive meanwhile turn back at session.busy().
 */
#include "extedit/external_edit.h"

#include "common/messages.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "extedit/editor_program.h"
#include "settings/setting_keys.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

QString changedQuestion() {
    const QString br = lineBreak();
    return u"The sound being externally edited has changed. Import the new sound?"_s + br + br +
           u"Click Yes to import the edited sound"_s + br +
           u"Click No to abandon editing the sound"_s + br +
           u"Click Cancel to continue editing the sound"_s;
}

// The name is joined straight onto what FolderOf returns, so that text has to end in a separator.
QString documentFolder(const QString &EditWavPath) {
    return FolderOf(EditWavPath) + u"~Sondrel edit"_s;
}

} // namespace

ExternalEdit::ExternalEdit(BankSession &session, bool &ExternalEditing, const QString &EditWavPath,
                           Prompter &prompter, SoundTransfer transfer, QObject *parent)
    : QObject(parent), session(session), ExternalEditing(ExternalEditing), EditWavPath(EditWavPath),
      prompter(prompter), transfer(std::move(transfer)) {
    tmrExternalEdit.setInterval(100);
    connect(&tmrExternalEdit, &QTimer::timeout, this, &ExternalEdit::tick);
    connect(&editor, &WatchedProgram::finished, this, [this] {
        // The end of an external editor is not acted on here: the timer keeps comparing stamps, so
        // a save made just before closing still brings up the question.
        if (!this->ExternalEditing || state.mode != EditMode::AssociatedProgram)
            return;
        // The document's question waits its turn on the timer, as the editor's saves do.
        tmrExternalEdit.start();
        // Saves waiting for the first interval. If the bank is busy, this call returns and the
        // running timer tries again.
        tick();
    });
}

QString ExternalEdit::statusText() {
    return u"Sound currently being externally edited. Press Esc to cancel."_s;
}

void ExternalEdit::removeDocuments(const QString &EditWavPath) {
    QDir(documentFolder(EditWavPath)).removeRecursively();
}

QString ExternalEdit::documentPath() const {
    return documentFolder(EditWavPath) + u'/' + state.containerName + u".wav"_s;
}

void ExternalEdit::start(const SoundBank &bank, int index) {
    if (ExternalEditing || index < 0 || index >= bank.count())
        return;
    ExternalEditing = true;
    emit began();
    state = EditState();
    state.EditItem = index;
    state.description = bank.descriptions.value(index);
    const SettingsStore settings;
    if (settings.getNumber(settings::Editor) != 0) {
        state.mode = EditMode::ExternalEditor;
        if (transfer.writeSound(EditWavPath, index))
            startEditor(settings.get(settings::EditorProgram));
        else
            end(); // the writer has said why
        return;
    }
    state.mode = EditMode::AssociatedProgram;
    // Cuts the last four characters, taken to be the extension: "Drums.sdt" gives the document
    // Drums.wav. A title of four characters or fewer is kept whole.
    state.containerName = bank.sdtTitle.size() > 4 ? bank.sdtTitle.chopped(4) : bank.sdtTitle;
    if (transfer.writeSound(EditWavPath, index))
        startAssociated();
    else
        end();
}

void ExternalEdit::startEditor(const QString &program) {
    emit watchStarted();
    // Stamped before the editor runs, so that even its quickest save counts as a change.
    state.EditWavTime = stampOf(EditWavPath);
    if (!startExternalEditor(editor, program, EditWavPath)) {
        // Ended before the failure is reported, so the flag is already clear and ended() sent when
        // the window shows the message.
        end();
        emit failed({FailureKind::Failed, externalEditorFailureMessage(program)});
        return;
    }
    tmrExternalEdit.start();
}

void ExternalEdit::startAssociated() {
    const QString document = documentPath();
    // QFile::copy does not overwrite, so a document left under the same name would make the copy
    // below fail.
    removeDocuments(EditWavPath);
    const bool embedded =
        QDir().mkpath(documentFolder(EditWavPath)) && QFile::copy(EditWavPath, document);
    // Taken before the program opens the document, so documentClosed() can tell a save from an
    // untouched copy. The timer stays off until the program's end is announced.
    state.documentStamp = stampOf(document);
    if (!embedded || !startAssociatedProgram(editor, document)) {
        end();
        emit failed({FailureKind::Failed, associatedProgramFailureMessage()});
    }
}

void ExternalEdit::tick() {
    // Whatever holds the bank ends first, this edit's own question included: the next tick retries.
    if (!ExternalEditing || session.busy())
        return;
    const FileStamp now = stampOf(EditWavPath);
    // A missing WAV does not count as unchanged: it goes on to the NotFound branch below.
    if (state.mode == EditMode::ExternalEditor && now.exists && now == state.EditWavTime)
        return;
    // Held from here on, so the bank stays as the question shows it until the edit has ended.
    const std::optional<BankHold> hold = session.tryHold();
    if (state.mode == EditMode::AssociatedProgram) {
        documentClosed();
        return;
    }
    if (!now.exists) {
        end();
        emit failed({FailureKind::NotFound, fileErrorMessage()});
        return;
    }
    emit raiseWindow();
    const Answer answer = prompter.question(MessageIcon::Question, changedQuestion(),
                                            QuestionButtons::YesNoCancel, Answer::Yes);
    if (answer == Answer::Cancel) {
        // Stamped after the answer, so the version just asked about does not raise the question
        // again at the next tick; a later save does.
        state.EditWavTime = stampOf(EditWavPath);
        if (!editor.running()) {
            emit failed({FailureKind::Failed,
                         u"The external editor has already been closed. Sound not changed."_s,
                         MessageIcon::Exclamation});
            DeleteIfExists(EditWavPath);
            end();
        }
        return;
    }
    // Import and deletion follow with the timer off and the bank still held, so the removed file
    // is not taken for a lost one.
    tmrExternalEdit.stop();
    editor.terminate();
    emit raiseWindow();
    if (answer == Answer::Yes)
        transfer.importSound(EditWavPath, state.EditItem);
    DeleteIfExists(EditWavPath);
    end();
}

bool ExternalEdit::escape() {
    // watching() is false in associated-program mode, so Esc leaves such an edit alone.
    if (!watching() || session.busy())
        return false;
    tmrExternalEdit.stop();
    DeleteIfExists(EditWavPath);
    end();
    return true;
}

void ExternalEdit::documentClosed() {
    // Clears the way for saved.copy() below, which would fail if the WAV written at the start were
    // still there.
    DeleteIfExists(EditWavPath);
    const QString document = documentPath();
    // A deleted document counts as changed too, since its stamp has exists false. The question is
    // then asked, and a Yes ends in the failed copy's message.
    state.EmbedChanged = state.EmbedChanged || stampOf(document) != state.documentStamp;
    if (state.EmbedChanged) {
        emit raiseWindow();
        const QString question = updateSoundQuestion(state.description, state.containerName);
        if (prompter.question(MessageIcon::Question, question, QuestionButtons::YesNo,
                              Answer::Yes) == Answer::Yes) {
            QFile saved(document);
            if (saved.copy(EditWavPath)) {
                transfer.importSound(EditWavPath, state.EditItem);
            } else {
                emit failed(saved.error() == QFileDevice::PermissionsError
                                ? Failure{FailureKind::AccessDenied, readOnlyMessage()}
                                : Failure{FailureKind::Failed, fileErrorMessage()});
            }
            DeleteIfExists(EditWavPath);
        }
    }
    state.EmbedChanged = false;
    end();
}

void ExternalEdit::end() {
    tmrExternalEdit.stop();
    // An editor left open runs on; what it saves from now on is ignored.
    editor.release();
    if (state.mode == EditMode::AssociatedProgram)
        removeDocuments(EditWavPath);
    // Cleared before ended() goes out, so a receiver that calls start() is not turned away by the
    // flag.
    ExternalEditing = false;
    emit ended();
}

} // namespace sondrel
