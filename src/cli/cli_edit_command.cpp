/*
 * Lets an outside editor change one sound. The sound is written to a temporary WAV file, the
 * editor is started on it, and a local event loop holds the command until the editor has finished.
 * If the file's stamp has changed and the user agrees, the file is imported in place of the sound.
 */
#include "cli/cli_edit_command.h"

#include "audio/sound_wav.h"
#include "backup/bank_backup.h"
#include "bank/game_rules.h"
#include "bank/sound_bank.h"
#include "cli/cli_output.h"
#include "cli/cli_prompter.h"
#include "cli/invocation.h"
#include "cli/terminal_progress.h"
#include "common/messages.h"
#include "common/temp_folder.h"
#include "edit/wav_import.h"
#include "extedit/editor_program.h"
#include "extedit/file_stamp.h"
#include "extedit/watched_program.h"
#include "settings/settings_store.h"

#include <QEventLoop>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace sondrel {

int runEdit(CommandRun &run) {
    SoundBank &bank = *run.bank;
    const int index = run.sounds.front();
    FILE *err = run.err;
    const SettingsStore settings;
    const ResultOf<QString> folder = privateTempFolder();
    if (!folder)
        return reportFailure(err, folder.failure());
    // Removed on every way out; a private name, so a window editing at the same time is not met.
    QTemporaryFile wav(*folder + u"edit-XXXXXX.wav"_s);
    if (!wav.open())
        return reportFailure(
            err, {FailureKind::Failed, u"Cannot create a temporary file in "_s + *folder});
    // Only the name is needed from here on: the writer and the editor open the file themselves,
    // and QTemporaryFile still removes it when it is destroyed.
    wav.close();
    CliPrompter prompter(err, run.invocation.has(u"--yes"_s));
    PreviewOverrides noOverrides;
    std::mt19937 random{std::random_device{}()};
    if (const Result written = WriteSoundWav(bank, noOverrides, random, wav.fileName(), index,
                                             bank.sdtPath, false, false);
        !written)
        return reportFailure(err, written.failure());

    // The editor given on the command line goes before the one in the settings.
    const QString program = run.invocation.has(u"--editor"_s)
                                ? run.invocation.value(u"--editor"_s)
                                : settings.get(settings::EditorProgram);
    // Taken after the sound is written and before the editor starts, so that only later changes
    // count.
    const FileStamp before = stampOf(wav.fileName());
    WatchedProgram editor;
    QEventLoop untilClosed;
    // Connected before the editor starts, so its finished signal has a receiver from the outset.
    QObject::connect(&editor, &WatchedProgram::finished, &untilClosed, &QEventLoop::quit);
    if (!startExternalEditor(editor, program, wav.fileName()))
        return reportFailure(err, {FailureKind::Failed, externalEditorFailureMessage(program)});
    untilClosed.exec();
    // An equal stamp means there is nothing to import: the command succeeds without a question.
    if (stampOf(wav.fileName()) == before)
        return ExitSuccess;

    const QString question =
        updateSoundQuestion(bank.descriptions.value(index), withoutExtension(bank.sdtTitle));
    // Any answer but Yes leaves the bank as it was and discards the edit with the temporary file,
    // hence the failure status.
    if (prompter.question(MessageIcon::Question, question, QuestionButtons::YesNo, Answer::Yes) !=
        Answer::Yes)
        return ExitFailure;
    ChangeSession changes;
    changes.BankBackupBase = FindBankBackup(bank, settings);
    TerminalProgress progress(err);
    changes.progress = &progress;
    return exitStatus(err, ImportWavFile(bank, changes, prompter, wav.fileName(), index));
}

} // namespace sondrel
