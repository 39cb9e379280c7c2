/*
 * Runs the pitch, variation and loop commands in two stages. The option texts first go through an
 * accept function, which yields a checked change or a failure; only an accepted change reaches the
 * matching apply function, together with a prompter for its questions. All three end in finish,
 * which turns the notes of the apply stage into the exit status.
 */
#include "cli/cli_property_commands.h"

#include "bank/record_rules.h"
#include "bank/sdt_record.h"
#include "bank/sound_bank.h"
#include "cli/cli_output.h"
#include "cli/cli_prompter.h"
#include "cli/invocation.h"
#include "edit/loop_rules.h"
#include "edit/pitch_rules.h"
#include "edit/variation_rules.h"

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

int32_t fieldOf(const SoundBank &bank, int index, RecordField field) {
    return readField(bank.records.at(index), bank.kind, field);
}

const auto ignoreProgress = [](int) {};

// A refusal of the values changes nothing; a sound that kept its value fails the command.
int finish(CommandRun &run, const ResultOf<Notes> &changed) {
    if (!changed)
        return reportFailure(run.err, changed.failure());
    printNotes(run.err, *changed);
    // Notes mean failure here, unlike in exitStatus, which prints the notes of a change and still
    // returns 0.
    return changed->empty() ? ExitSuccess : ExitFailure;
}

} // namespace

int runPitch(CommandRun &run) {
    const Invocation &given = run.invocation;
    // A fresh memory for each run, so no value carries over from an earlier command.
    PropertyDialogMemory memory;
    // The presence of --rate is passed beside both texts because the command's two forms take
    // either --rate or --scale.
    const ResultOf<PitchChange> accepted =
        acceptPitch({given.has(u"--rate"_s), given.value(u"--rate"_s), given.value(u"--scale"_s),
                     given.has(u"--scale-variation"_s)},
                    memory, widestFormatOf(*run.bank, run.sounds));
    if (!accepted)
        return reportFailure(run.err, accepted.failure());
    CliPrompter prompter(run.err, given.has(u"--yes"_s));
    return finish(run, applyPitch(*run.bank, prompter, run.sounds, *accepted, ignoreProgress));
}

int runVariation(CommandRun &run) {
    const Invocation &given = run.invocation;
    const SoundBank &bank = *run.bank;
    // The bank's kind is checked before any field is read for the target.
    if (const Result allowed = variationAllowed(bank.kind); !allowed)
        return reportFailure(run.err, allowed.failure());
    const int first = run.sounds.front();
    // The target holds the number of sounds but the rate and range of the first one only. front()
    // needs at least one sound, which the command's OneOrMore argument asks for.
    const VariationTarget target{int(run.sounds.size()),
                                 fieldOf(bank, first, RecordField::SampleRate),
                                 fieldOf(bank, first, RecordField::VariationRange)};
    PropertyDialogMemory memory;
    const ResultOf<VariationChange> accepted = acceptVariation(
        {given.has(u"--range"_s), given.value(u"--range"_s), given.value(u"--scale"_s)}, target,
        memory);
    if (!accepted)
        return reportFailure(run.err, accepted.failure());
    CliPrompter prompter(run.err, given.has(u"--yes"_s));
    return finish(run, applyVariation(*run.bank, prompter, run.sounds, *accepted, ignoreProgress));
}

int runLoop(CommandRun &run) {
    const Invocation &given = run.invocation;
    const SoundBank &bank = *run.bank;
    if (const Result allowed = loopPointsAllowed(bank.kind); !allowed)
        return reportFailure(run.err, allowed.failure());
    // The length comes from the first sound alone, while the format is taken over all the given
    // sounds.
    const ResultOf<LoopChange> accepted = acceptLoopPoints(
        {given.value(u"--start"_s), given.has(u"--end-of-sound"_s), given.value(u"--end"_s)},
        int(run.sounds.size()), fieldOf(bank, run.sounds.front(), RecordField::Length),
        widestFormatOf(bank, run.sounds));
    if (!accepted)
        return reportFailure(run.err, accepted.failure());
    CliPrompter prompter(run.err, given.has(u"--yes"_s));
    return finish(run, applyLoopPoints(*run.bank, prompter, run.sounds, *accepted, ignoreProgress));
}

} // namespace sondrel
