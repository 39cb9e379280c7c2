/*
 * Words the messages of an external edit and starts the program that does it. Both ways of
 * starting end in WatchedProgram::start, so the caller's watcher follows whichever program runs.
 */
#include "extedit/editor_program.h"

#include "common/default_application.h"
#include "extedit/watched_program.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace sondrel {

QString externalEditorFailureMessage(const QString &editorProgram) {
    return u"Cannot open external editor '"_s + editorProgram +
           u"'. Set the sound editor in Options under the Edit menu."_s;
}

QString associatedProgramFailureMessage() {
    return u"Cannot open the editing program associated with WAV files. Choose a default "
           u"application for WAV files in your desktop's settings, or set an external editor in "
           u"Options under the Edit menu."_s;
}

QString updateSoundQuestion(const QString &description, const QString &bankName) {
    return u"Do you want to update '"_s + description + u"' in "_s + bankName + u"?"_s;
}

bool startExternalEditor(WatchedProgram &editor, const QString &editorProgram,
                         const QString &wavPath) {
    return editor.start(editorProgram, {QDir::toNativeSeparators(wavPath)});
}

bool startAssociatedProgram(WatchedProgram &program, const QString &document) {
    // The type asked for is audio/x-wav whatever the document is called. Without a call, start()
    // is not reached, so a program already being watched stays watched.
    const std::optional<ProgramCall> call = defaultApplicationCall(u"audio/x-wav"_s, document);
    return call && program.start(call->program, call->arguments);
}

} // namespace sondrel
