#include "cli/command_table.h"

#include "cli/cli_audio_commands.h"
#include "cli/cli_bank_commands.h"
#include "cli/cli_sound_commands.h"
#include "cli/cli_waveform_command.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Arguments and options that several commands share.
const Argument Bank{u"BANK.sdt"_s, ValueKind::BankPath};
const Argument Sound{u"N"_s, ValueKind::SoundNumber};
const Argument Sounds{u"N"_s, ValueKind::SoundNumber, Repeat::OneOrMore};
const Option Yes{u"--yes"_s};
const Option Loop{u"--loop"_s};
const Option Random{u"--random"_s};

std::vector<Command> buildTable() {
    return {
        {.name = u"list"_s,
         .forms = {{{Bank}, {}}},
         .help = u"one line per sound: the nine cells of its row, TAB-separated"_s,
         .run = runList},
        {.name = u"info"_s,
         .forms = {{{Bank}, {}}},
         .help = u"the game, the number of sounds, the size and the limit"_s,
         .run = runInfo},
        {.name = u"export"_s,
         .forms = {{{Bank, Sound, {u"OUT.wav"_s}}, {may(Loop), may(Random)}}},
         .help =
             u"write sound N (counted from 1) as a WAV file: the whole sound or its loop section; "
             u"--random varies a GTA2 sound's pitch"_s,
         .run = runExport},
        {.name = u"play"_s,
         .forms = {{{Bank, Sound}, {may(Loop), may(Random)}}},
         .help = u"play sound N; with --loop its loop section until Ctrl+C"_s,
         .run = runPlay},
        {.name = u"import"_s,
         .forms = {{{Bank, Sound, {u"IN.wav"_s}},
                    {may(Yes), mayOneOf({{u"--rate"_s, u"HZ"_s, ValueKind::PositiveNumber},
                                         {u"--no-convert"_s}})}}},
         .help =
             u"replace sound N with a sound file: a WAV of its format as it is, other audio (FLAC, "
             u"Ogg, MP3, AIFF, any WAV) converted once the question is answered Yes; --rate "
             u"resamples to HZ; --no-convert refuses what is not of the sound's format"_s,
         .changesBank = true,
         .run = runImport},
        {.name = u"clear"_s,
         .forms = {{{Bank, Sounds}, {may(Yes)}}},
         .help = u"empty the sounds, in the order given"_s,
         .changesBank = true,
         .run = runClear},
        {.name = u"waveform"_s,
         .forms = {{{Bank, Sound, {u"OUT.png"_s}},
                    {may({u"--width"_s, u"W"_s, ValueKind::PositiveNumber}),
                     may({u"--height"_s, u"H"_s, ValueKind::PositiveNumber})}}},
         .help = u"draw sound N with its loop region into a PNG picture, 1,200 by 240 pixels "
                 u"unless told"_s,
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

const std::vector<Command> &commandTable() {
    static const std::vector<Command> table = buildTable();
    return table;
}

const Command *findCommand(const QString &name) {
    const std::vector<Command> &table = commandTable();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const Command &command) { return command.name == name; });
    return found == table.end() ? nullptr : &*found;
}

} // namespace sondrel
