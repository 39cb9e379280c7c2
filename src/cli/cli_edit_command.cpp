#include "cli/cli_edit_command.h"

#include "audio/sound_wav.h"
#include "backup/bank_backup.h"
#include "bank/game_rules.h"
#include "bank/user_descriptions.h"
#include "cli/cli_output.h"
#include "cli/cli_prompter.h"
#include "cli/cli_sound_numbers.h"
#include "cli/terminal_progress.h"
#include "common/messages.h"
#include "common/temp_folder.h"
#include "edit/wav_import.h"
#include "extedit/editor_program.h"
#include "extedit/file_stamp.h"
#include "extedit/watched_program.h"
#include "settings/settings_store.h"
#include "store/bank_open.h"

#include <QEventLoop>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

struct EditArguments {
    QString bank;
    QString number;
    std::optional<QString> editor;
    bool yes = false;
};

std::optional<EditArguments> parseEdit(const QStringList &arguments) {
    EditArguments edit;
    QStringList positional;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == u"--editor" && i + 1 < arguments.size() && !edit.editor)
            edit.editor = arguments[++i];
        else if (arguments[i] == u"--yes")
            edit.yes = true;
        else if (arguments[i].startsWith(u"--"))
            return std::nullopt;
        else
            positional.append(arguments[i]);
    }
    if (positional.size() != 2)
        return std::nullopt;
    edit.bank = positional[0];
    edit.number = positional[1];
    return edit;
}

void print(FILE *err, const QString &text) {
    std::fputs(qPrintable(text + u'\n'), err);
}

} // namespace

std::optional<int> runEditCommand(const QStringList &arguments, const QString &programFolder,
                                  FILE *err) {
    if (arguments.value(0) != u"edit")
        return std::nullopt;
    const std::optional<EditArguments> edit = parseEdit(arguments);
    if (!edit)
        return 2;
    ResultOf<SoundBank> read =
        readBankWithUserNames(edit->bank, programFolder, userDescriptionFolder());
    if (!read) {
        print(err, read.failure().message);
        return 1;
    }
    SoundBank &bank = *read;
    const ResultOf<int> index = soundIndex(edit->number, bank);
    if (!index)
        return reportFailure(err, index.failure());
    const SettingsStore settings;
    if (isInBackupFolder(bank.sdtPath, settings)) {
        print(err, backupRefusalMessage());
        return 1;
    }

    const ResultOf<QString> folder = privateTempFolder();
    if (!folder) {
        print(err, folder.failure().message);
        return 1;
    }
    // Removed on every way out; a private name, so a window editing at the same time is not met.
    QTemporaryFile wav(*folder + u"edit-XXXXXX.wav"_s);
    if (!wav.open()) {
        print(err, u"Cannot create a temporary file in "_s + *folder);
        return 1;
    }
    wav.close();
    CliPrompter prompter(err, edit->yes);
    PreviewOverrides noOverrides;
    std::mt19937 random{std::random_device{}()};
    if (const Result written = WriteSoundWav(bank, noOverrides, random, wav.fileName(), *index,
                                             bank.sdtPath, false, false);
        !written)
        return reportFailure(err, written.failure());

    const QString program = edit->editor.value_or(settings.get(settings::EditorProgram));
    const FileStamp before = stampOf(wav.fileName());
    WatchedProgram editor;
    QEventLoop untilClosed;
    QObject::connect(&editor, &WatchedProgram::finished, &untilClosed, &QEventLoop::quit);
    if (!startExternalEditor(editor, program, wav.fileName())) {
        print(err, externalEditorFailureMessage(program));
        return 1;
    }
    untilClosed.exec();
    if (stampOf(wav.fileName()) == before)
        return 0;

    const QString question =
        updateSoundQuestion(bank.descriptions.value(*index), withoutExtension(bank.sdtTitle));
    if (prompter.question(MessageIcon::Question, question, QuestionButtons::YesNo, Answer::Yes) !=
        Answer::Yes)
        return 1;
    ChangeSession changes;
    changes.BankBackupBase = FindBankBackup(bank, settings);
    TerminalProgress progress(err);
    changes.progress = &progress;
    const ResultOf<ChangeOutcome> imported =
        ImportWavFile(bank, changes, prompter, wav.fileName(), *index);
    if (!imported)
        return reportFailure(err, imported.failure());
    printNotes(err, imported->notes);
    return 0;
}

} // namespace sondrel
