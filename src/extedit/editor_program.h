#pragma once

#include <QString>

namespace sondrel {

class WatchedProgram;

// The texts of an external edit, shared by the window and the command line.
QString externalEditorFailureMessage(const QString &editorProgram);
QString associatedProgramFailureMessage();
QString updateSoundQuestion(const QString &description, const QString &bankName);

// Starts the external editor (the "EditorProgram" setting, or the program given) with the WAV
// file as its last argument; false when it cannot be started.
bool startExternalEditor(WatchedProgram &editor, const QString &editorProgram,
                         const QString &wavPath);
// Opens the file in the desktop's default application for its type; false when there is none
// or it cannot be started.
bool startAssociatedProgram(WatchedProgram &program, const QString &document);

} // namespace sondrel
