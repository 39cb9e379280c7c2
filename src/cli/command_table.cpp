/*
 * Declares the commands of the program, with their forms, help and bodies, and finds one by its
 * name. The constants are arguments and options that several forms share; buildTable copies them
 * into the entries, and commandTable builds the table once and hands out that same one. A form's
 * value kinds decide what is checked or read before a body runs, and a body looks its arguments
 * and options up by the names written here, so a name changed here must change in the body too.
 */
#include "cli/command_table.h"

#include "cli/cli_audio_commands.h"
#include "cli/cli_backup_commands.h"
#include "cli/cli_bank_commands.h"
#include "cli/cli_batch_commands.h"
#include "cli/cli_describe_command.h"
#include "cli/cli_edit_command.h"
#include "cli/cli_history_commands.h"
#include "cli/cli_property_commands.h"
#include "cli/cli_sa_backup_commands.h"
#include "cli/cli_sa_change_commands.h"
#include "cli/cli_sa_commands.h"
#include "cli/cli_sound_commands.h"
#include "cli/cli_waveform_command.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Arguments and options that several commands share.
const Argument Bank{u"BANK.sdt"_s, ValueKind::BankPath};
// The number is checked against the bank once that is read, and the body finds it as an index in
// run.sounds: N 1 is index 0. That ties this argument to forms that also take Bank.
const Argument Sound{u"N"_s, ValueKind::SoundNumber};
// Shown as N [N ...] in the help. The body gets the indexes in run.sounds, in the order given.
const Argument Sounds{u"N"_s, ValueKind::SoundNumber, Repeat::OneOrMore};
// The folder is read before the body runs and handed over as run.saFolder. A command such as list
// has one form that starts with Bank and one that starts with this, and the kind of path given
// decides which of them fits.
const Argument SaAudio{u"SA_AUDIO_FOLDER"_s, ValueKind::SaFolder};
// Left as Text, since BankPath would mean a bank file to read. The San Andreas bodies check it
// themselves with saBankNumber, which counts from 0.
const Argument SaBankArgument{u"BANK"_s};
// Also Text, because SoundNumber refers to the sounds of a BANK.sdt. chosenSounds checks these
// numbers once it knows the bank, and drops repeats.
const Argument SaSounds{u"N"_s, ValueKind::Text, Repeat::OneOrMore};
// The name is matched by saPakIndex without regard to case. Some forms offer this option beside
// --bank as separate options, so both may be given; others put the two in one choice, so only one
// may.
const Option Pak{u"--pak"_s, u"NAME"_s};
// A Text value that saBankNumber checks against the folder, so 0, which PositiveNumber would
// refuse, can name the first bank.
const Option BankNumber{u"--bank"_s, u"N"_s};
// Without a value name an option takes no value, so this is simply given or not. The San Andreas
// bodies that ask questions pass it to their CliPrompter.
const Option Yes{u"--yes"_s};
// For the import forms, whose San Andreas body reads it with number(). The pitch forms declare a
// --rate of their own as Text, because there acceptPitch reads the typed text; the two cannot be
// swapped.
const Option ImportRate{u"--rate"_s, u"HZ"_s, ValueKind::PositiveNumber};
// Shares one choice with ImportRate, since resampling to a rate is itself a conversion.
const Option NoConvert{u"--no-convert"_s};
// An alternative to --smpl in export, but an option by itself in play.
const Option Loop{u"--loop"_s};
// Offered only in forms that take a BANK.sdt; the San Andreas export form leaves it out.
const Option Random{u"--random"_s};
// In export it excludes --loop, as the loop points describe the whole sound; in export-all it
// stands by itself.
const Option Smpl{u"--smpl"_s};
// Optional in every form that has it; without it the registered backup is used.
const Option BackupFolder{u"--backup"_s, u"FOLDER"_s};
// Text rather than PositiveNumber, which takes whole numbers only, so that the command's own rules
// read the percentage. It is needed in forms separate from those with --rate, so one call cannot
// both set and scale.
const Option Scale{u"--scale"_s, u"PCT"_s};
// The BANK.sdt forms need an end along with it, given as --end or --end-of-sound; the San Andreas
// form needs the start alone, because its sounds have no loop end to set.
const Option LoopStart{u"--start"_s, u"BYTES"_s};
// The last member is the largest value accepted, checked before the body runs. Left out, the width
// is the default that runWaveform keeps.
const Option PictureWidth{u"--width"_s, u"W"_s, ValueKind::PositiveNumber, LargestPictureSide};
// Limited like the width, because the two multiply: 16,384 by 16,384 is already some 268 million
// pixels.
const Option PictureHeight{u"--height"_s, u"H"_s, ValueKind::PositiveNumber, LargestPictureSide};

// A new command is one entry here, in the place --help should show it, and its body.
std::vector<Command> buildTable() {
    // A form that names no body of its own runs the command's: list with a BANK.sdt runs runList,
    // with a San Andreas folder runSaList. History, undo and redo name none, so one body serves
    // both kinds of path. {{Pak, BankNumber}, true} is a required choice of one of the two,
    // written out because needs() takes a single option. changesBank must be set on a command that
    // writes to the bank, or a bank in the backup folder would not be refused. The named members
    // must keep the order in which Command declares them.
    return {
        {.name = u"list"_s,
         .forms = {{{Bank}, {}}, {{SaAudio}, {may(Pak), may(BankNumber)}, runSaList}},
         .help = u"one line per sound: the nine cells of its row, TAB-separated; of a San Andreas "
                 u"audio folder (the game's audio folder or its CONFIG/BankLkup.dat), its pak or "
                 u"its bank N: pak, bank, sound, then Size, Sample Rate, Loop Start, Headroom and "
                 u"Index"_s,
         .run = runList},
        {.name = u"info"_s,
         .forms = {{{Bank}, {}}},
         .help = u"the game, the number of sounds, the size and the limit"_s,
         .run = runInfo},
        {.name = u"check"_s,
         .forms = {{{Bank}, {}}, {{SaAudio}, {}, runSaCheck}},
         .help = u"what in the bank, or in every bank of the San Andreas folder, would break the "
                 u"game or is strange, a line each; exit status 1 when something would break the "
                 u"game"_s,
         .namesUndecodedFields = true,
         .run = runCheck},
        {.name = u"export"_s,
         .forms = {{{Bank, Sound, {u"OUT.wav"_s}}, {mayOneOf({Loop, Smpl}), may(Random)}},
                   {{SaAudio, {u"BANK"_s}, {u"N"_s}, {u"OUT.wav"_s}},
                    {mayOneOf({Loop, Smpl})},
                    runSaExport}},
         .help =
             u"write sound N (counted from 1) as a WAV file: the whole sound or its loop section; "
             u"--random varies a GTA2 sound's pitch; --smpl writes the whole sound with its loop "
             u"points in a smpl chunk; a San Andreas sound is sound N of bank BANK"_s,
         .run = runExport},
        {.name = u"play"_s,
         .forms = {{{Bank, Sound}, {may(Loop), may(Random)}}},
         .help = u"play sound N; with --loop its loop section until Ctrl+C"_s,
         .run = runPlay},
        {.name = u"import"_s,
         .forms = {{{Bank, Sound, {u"IN.wav"_s}}, {may(Yes), mayOneOf({ImportRate, NoConvert})}},
                   {{SaAudio, SaBankArgument, {u"N"_s}, {u"IN.wav"_s}},
                    {may(Yes), mayOneOf({ImportRate, NoConvert})},
                    runSaImport}},
         .help =
             u"replace sound N with a sound file: a WAV of its format as it is, other audio (FLAC, "
             u"Ogg, MP3, AIFF, any WAV) converted once the question is answered Yes; --rate "
             u"resamples to HZ; --no-convert refuses what is not of the sound's format; a San "
             u"Andreas sound is sound N of bank BANK, 16-bit mono"_s,
         .changesBank = true,
         .run = runImport},
        {.name = u"backup"_s,
         .forms = {{{{u"GAME"_s, ValueKind::Game},
                     {u"AUDIO_FOLDER"_s},
                     {u"BACKUP_FOLDER"_s, ValueKind::Text, Repeat::Optional}},
                    {may(Yes)}},
                   {{{u"GAME"_s, ValueKind::Game}},
                    {needs({u"--existing"_s, u"FOLDER"_s}), may({u"--read-only"_s}), may(Yes)}}},
         .help = u"copy the game's banks (GAME: gta, gta2 or gta3) from its audio folder into "
                 u"BACKUP_FOLDER (AUDIO_FOLDER/Backup), make the copies read-only and register the "
                 u"folder; with --existing, register a folder of backups made before, which "
                 u"--read-only makes read-only; for San Andreas (sa), the paks and the three .dat "
                 u"files are copied together, laid out as the audio folder (CONFIG and SFX)"_s,
         .run = runBackup},
        {.name = u"restore"_s,
         .forms = {{{Bank, Sounds}, {may(BackupFolder), may(Yes)}},
                   {{SaAudio, SaBankArgument, SaSounds},
                    {may(BackupFolder), may(Yes)},
                    runSaRestore}},
         .help = u"bring back the sounds from the bank's backup, the one in the game's registered "
                 u"backup folder or in FOLDER; a San Andreas sound from the same sound of the "
                 u"backup of its folder"_s,
         .changesBank = true,
         .run = runRestore},
        {.name = u"restore-all"_s,
         .forms = {{{Bank}, {may(BackupFolder), may(Yes)}},
                   {{SaAudio},
                    {{{Pak, BankNumber}, true}, may(BackupFolder), may(Yes)},
                    runSaRestoreAll}},
         .help = u"replace the whole bank by its backup; of a San Andreas folder, bring back "
                 u"every sound of bank N, or of every bank of pak NAME, in one change"_s,
         .changesBank = true,
         .run = runRestoreAll},
        {.name = u"diff"_s,
         .forms = {{{Bank}, {may(BackupFolder)}},
                   {{SaAudio}, {may(Pak), may(BankNumber), may(BackupFolder)}, runSaDiff}},
         .help = u"one line per sound that differs from the bank's backup (the one in the game's "
                 u"registered backup folder or in FOLDER): its number, a TAB, then what differs; "
                 u"of a San Andreas folder, its pak or its bank N: pak, bank, sound, then what "
                 u"differs"_s,
         .run = runDiff},
        {.name = u"history"_s,
         .forms = {{{Bank}, {}}, {{SaAudio}, {}}},
         .help = u"one line per change to the bank or San Andreas folder, newest first: number, "
                 u"time, name"_s,
         .run = runHistory},
        {.name = u"undo"_s,
         .forms = {{{Bank}, {may({u"--to"_s, u"N"_s, ValueKind::PositiveNumber}), may(Yes)}},
                   {{SaAudio}, {may({u"--to"_s, u"N"_s, ValueKind::PositiveNumber}), may(Yes)}}},
         .help = u"undo the newest change of the bank or San Andreas folder; with --to, change N "
                 u"(as history numbers it) and every later one, together"_s,
         .changesBank = true,
         .run = runUndo},
        {.name = u"redo"_s,
         .forms = {{{Bank}, {may(Yes)}}, {{SaAudio}, {may(Yes)}}},
         .help = u"make the newest undone change again"_s,
         .changesBank = true,
         .run = runRedo},
        {.name = u"clear"_s,
         .forms = {{{Bank, Sounds}, {may(Yes)}},
                   {{SaAudio, SaBankArgument, SaSounds}, {may(Yes)}, runSaClear}},
         .help = u"empty the sounds, in the order given; a San Andreas sound loses its loop too"_s,
         .changesBank = true,
         .run = runClear},
        {.name = u"pitch"_s,
         .forms = {{{Bank, Sounds}, {needs({u"--rate"_s, u"HZ"_s}), may(Yes)}},
                   {{Bank, Sounds}, {needs(Scale), may({u"--scale-variation"_s}), may(Yes)}},
                   {{SaAudio, SaBankArgument, SaSounds},
                    {needs({u"--rate"_s, u"HZ"_s}), may(Yes)},
                    runSaPitch},
                   {{SaAudio, SaBankArgument, SaSounds}, {needs(Scale), may(Yes)}, runSaPitch}},
         .help = u"set the sample rates, or scale them (and with --scale-variation a GTA2 sound's "
                 u"variation range); San Andreas rates are at most 65,535 Hz"_s,
         .changesBank = true,
         .run = runPitch},
        {.name = u"variation"_s,
         .forms = {{{Bank, Sounds}, {needs({u"--range"_s, u"HZ"_s}), may(Yes)}},
                   {{Bank, Sounds}, {needs(Scale), may(Yes)}}},
         .help = u"set or scale the pitch variation ranges (GTA2)"_s,
         .changesBank = true,
         .run = runVariation},
        {.name = u"loop"_s,
         .forms = {{{Bank, Sounds}, {needs(LoopStart), needs({u"--end"_s, u"BYTES"_s}), may(Yes)}},
                   {{Bank, Sounds}, {needs(LoopStart), needs({u"--end-of-sound"_s}), may(Yes)}},
                   {{SaAudio, SaBankArgument, SaSounds}, {needs(LoopStart), may(Yes)}, runSaLoop},
                   {{SaAudio, SaBankArgument, SaSounds},
                    {needs({u"--no-loop"_s}), may(Yes)},
                    runSaLoop}},
         .help = u"set the loop points (GTA2, GTA3); a San Andreas sound has a loop start only, "
                 u"which --no-loop takes away"_s,
         .changesBank = true,
         .run = runLoop},
        {.name = u"headroom"_s,
         .forms = {{{SaAudio, SaBankArgument, SaSounds}, {needs({u"--db"_s, u"DB"_s}), may(Yes)}}},
         .help = u"set the headroom of San Andreas sounds, in dB (hundredths kept)"_s,
         .changesBank = true,
         .run = runSaHeadroom},
        {.name = u"compact"_s,
         .forms = {{{SaAudio}, {may(Pak)}}},
         .help = u"rewrite every pak of a San Andreas folder, or pak NAME, without the space no "
                 u"bank uses (left by banks that changed length), a line each with the bytes "
                 u"reclaimed"_s,
         .changesBank = true,
         .run = runSaCompact},
        {.name = u"export-all"_s,
         .forms = {{{Bank, {u"FOLDER"_s}}, {may(Yes), may(Smpl)}},
                   {{Bank, {u"FOLDER"_s}},
                    {needs({u"--changed"_s}), may(BackupFolder), may(Yes), may(Smpl)}},
                   {{SaAudio, {u"FOLDER"_s}},
                    {{{Pak, BankNumber}, true}, may(Yes), may(Smpl)},
                    runSaExportAll}},
         .help = u"write every sound as a WAV file named by its number and description, and "
                 u"sounds.csv listing them; --yes replaces the files already there; --smpl "
                 u"writes each sound's loop points into its file; --changed writes only the "
                 u"sounds that differ from the bank's backup (the one in the game's registered "
                 u"backup folder, or in the folder --backup names), a mod that import-all applies "
                 u"to another copy of "
                 u"the bank; of a San Andreas folder, bank N, or every bank of pak NAME each into "
                 u"a folder of its own"_s,
         .run = runExportAll},
        {.name = u"describe"_s,
         .forms = {{{Bank, Sound, {u"TEXT"_s, ValueKind::Text, Repeat::Optional}}, {}}},
         .help = u"name sound N in your own description file for the bank; without TEXT it gets "
                 u"its shipped name back"_s,
         .run = runDescribe},
        {.name = u"import-all"_s,
         .forms = {{{Bank, {u"FOLDER"_s}}, {may(Yes)}},
                   {{SaAudio, {u"FOLDER"_s}},
                    {{{Pak, BankNumber}, true}, may(Yes)},
                    runSaImportAll}},
         .help = u"put back the sounds and fields of FOLDER's sounds.csv that differ from the "
                 u"bank's, in one rewrite; when any row or file is refused, nothing changes; new "
                 u"descriptions become your own names of the sounds; of a San Andreas folder, "
                 u"the folder export-all wrote of bank N (rows for some or all of its sounds), "
                 u"or of pak NAME (a folder of each bank to change), in one change"_s,
         .changesBank = true,
         .run = runImportAll},
        {.name = u"remove-mod"_s,
         .forms = {{{Bank, {u"FOLDER"_s}}, {may(BackupFolder), may(Yes)}}},
         .help = u"take a mod out of the bank: the sounds FOLDER's sounds.csv lists that still "
                 u"hold its files' samples and fields come back from the bank's backup (the one "
                 u"in the game's registered backup folder, or in the folder --backup names) in one "
                 u"rewrite; the sounds changed since are listed and stay as they are"_s,
         .changesBank = true,
         .run = runRemoveMod},
        {.name = u"edit"_s,
         .forms = {{{Bank, Sound}, {may({u"--editor"_s, u"PROGRAM"_s}), may(Yes)}}},
         .help = u"hand sound N to a sound editor (PROGRAM, else the one set in Options) and wait "
                 u"until it exits; a changed sound is taken back after the question"_s,
         .changesBank = true,
         .needsApplication = true,
         .run = runEdit},
        {.name = u"waveform"_s,
         .forms = {{{Bank, Sound, {u"OUT.png"_s}}, {may(PictureWidth), may(PictureHeight)}}},
         .help = u"draw sound N with its loop region into a PNG picture, 1,200 by 240 pixels "
                 u"unless told"_s,
         .needsApplication = true,
         .run = runWaveform},
        {.name = u"info-audio"_s,
         .forms = {{{{u"FILE"_s}}, {}}},
         .help =
             u"what the import reads in a sound file: format, rate, channels, bits, frames and a "
             u"WAV's chunks"_s,
         .run = runInfoAudio},
    };
}

} // namespace

// Callers share one table that lives until the program ends, so references and pointers into it
// stay valid.
const std::vector<Command> &commandTable() {
    // Built on the first call and not at start-up. The shared arguments and options above are
    // constructed at start-up, so the first call has to come after that, from main or later.
    static const std::vector<Command> table = buildTable();
    return table;
}

// Gives null for a name that is not in the table, which usageLines takes as a request for the
// program's own usage line. The comparison is exact, so List does not find list.
const Command *findCommand(const QString &name) {
    const std::vector<Command> &table = commandTable();
    // The first entry with the name wins, so a second entry of the same name would never be
    // reached; another way of calling a command belongs in its forms.
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const Command &command) { return command.name == name; });
    // The address is that of the entry in the static table, not of a copy, so the caller may keep
    // it and must not delete it.
    return found == table.end() ? nullptr : &*found;
}

} // namespace sondrel
