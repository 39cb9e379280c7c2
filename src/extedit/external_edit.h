#pragma once

#include "bank/sound_bank.h"
#include "extedit/file_stamp.h"
#include "extedit/watched_program.h"
#include "store/bank_session.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace sondrel {

class Prompter;

enum class EditMode {
    AssociatedProgram, // the desktop's default application for WAV files
    ExternalEditor,    // the program of the "EditorProgram" setting
};

// How the edit reaches the bank: the sound written out whole, the edited file imported back. Both
// report their own failures; true when they did their work.
struct SoundTransfer {
    std::function<bool(const QString &path, int index)> writeSound;
    std::function<bool(const QString &path, int index)> importSound;
};

// The one external edit that can exist.
struct EditState {
    int EditItem = -1;
    QString description;
    EditMode mode = EditMode::ExternalEditor;
    FileStamp EditWavTime;
    // The associated program's document: its name and how it looked when opened.
    QString containerName;
    FileStamp documentStamp;
    bool EmbedChanged = false;
};

// Hands a sound to another program and takes the edited sound back. In editor mode the WAV file
// is watched every 100 ms and each new save asks whether to import it; in associated-program mode
// the sound goes to the desktop's WAV application as a document named after the bank, and the
// question comes when that program ends.
class ExternalEdit : public QObject {
    Q_OBJECT

public:
    ExternalEdit(BankSession &session, bool &ExternalEditing, const QString &EditWavPath,
                 Prompter &prompter, SoundTransfer transfer, QObject *parent = nullptr);

    // Starts editing the sound; the "Editor" and "EditorProgram" settings say how. The caller
    // holds the bank.
    void start(const SoundBank &bank, int index);
    // Esc: abandons an edit in editor mode, leaving the editor running, unless other work holds
    // the bank. True when it did.
    bool escape();
    // Whether an external editor is being watched, which the status bar says.
    bool watching() const { return ExternalEditing && state.mode == EditMode::ExternalEditor; }
    const EditState &editState() const { return state; }

    static QString statusText();
    // Removes documents left by an earlier run (or this one) from the temporary folder.
    static void removeDocuments(const QString &EditWavPath);

signals:
    void began();
    void watchStarted();
    void ended();
    // The main window is to come to the front.
    void raiseWindow();
    // The edit could not start or bring its sound back: the window shows why.
    void failed(const sondrel::Failure &failure);

private:
    void startEditor(const QString &program);
    void startAssociated();
    void tick();
    void documentClosed();
    void end();
    QString documentPath() const;

    BankSession &session;
    bool &ExternalEditing;
    const QString &EditWavPath;
    Prompter &prompter;
    SoundTransfer transfer;
    EditState state;
    QTimer tmrExternalEdit;
    WatchedProgram editor;
};

} // namespace sondrel
