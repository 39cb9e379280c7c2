/*
 * Changes the pitch, variation range or loop points of the selected sounds, through a dialog or,
 * for loop points, from values already chosen. The dialog commands go through guarded, which
 * checks the selection and resets the shared preview overrides at the end. While a dialog is open,
 * its play requests put trial values in those overrides and play the first selected sound. OK runs
 * an accept check that keeps the parsed change in a local optional. runDialog then stops the sound
 * and passes that change on with the whole selection.
 */
#include "ui/property_commands.h"

#include "bank/record_rules.h"
#include "bank/sdt_record.h"
#include "edit/field_numbers.h"
#include "ui/loop_points_dialog.h"
#include "ui/pitch_dialog.h"
#include "ui/variation_dialog.h"

#include <optional>

namespace sondrel {

namespace {

// Sets the preview overrides back to neutral however the command ends.
class NeutralOverridesOnExit {
public:
    // Only the reference is kept, so the overrides must outlive this object. They are not reset on
    // entry, only when the scope ends.
    explicit NeutralOverridesOnExit(PreviewOverrides &overrides) : overrides(overrides) {}
    // Runs on a cancelled dialog and on an exception too. Sound export reads the same overrides,
    // so a trial value left here would end up in an exported file.
    ~NeutralOverridesOnExit() { overrides = PreviewOverrides(); }
    // A copy would reset the overrides a second time when it went, possibly while the command
    // still needed them.
    NeutralOverridesOnExit(const NeutralOverridesOnExit &) = delete;
    NeutralOverridesOnExit &operator=(const NeutralOverridesOnExit &) = delete;

private:
    PreviewOverrides &overrides;
};

// The result goes to showFailure whether it failed or not. True means refused, and the caller must
// then stop before it dereferences the result.
template <typename T> bool shownIfRefused(WindowPrompter &prompter, const ResultOf<T> &result) {
    prompter.showFailure(result);
    return !result;
}

// Needs a selection whose first index lies inside the bank, since neither is checked here. The
// callers have tested both before they get this far.
int32_t fieldOf(const PropertyCommandContext &context, RecordField field) {
    const SoundBank &bank = context.state.session.bank;
    return readField(bank.records[context.selected.front()], bank.kind, field);
}

// Runs the dialog, stops its preview when it closes, and applies an accepted change.
template <typename Change>
void runDialog(const PropertyCommandContext &context, PropertyDialog &dialog,
               const std::optional<Change> &accepted,
               const std::function<ResultOf<Notes>(const Change &)> &apply) {
    // The accept check fills accepted while exec runs. That is why accepted comes in by reference:
    // a copy made at the call would still be empty here.
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Done for Cancel as well as OK, and before the change is applied, so the preview is told to
    // stop before any record is written.
    context.playback.stopSound();
    if (ok && accepted)
        context.prompter.showOutcome(apply(*accepted));
}

// The kind of bank does not rule this command out, unlike the other two; it only decides how the
// dialog is built.
void pitch(const PropertyCommandContext &context) {
    AppState &state = context.state;
    PreviewOverrides &overrides = state.previewOverrides;
    const int first = context.selected.front();
    // Read once before the dialog opens, so each preview starts from the stored rate and not from
    // the rate of an earlier preview.
    const int32_t rate = fieldOf(context, RecordField::SampleRate);
    const bool one = context.selected.size() == 1;

    PitchDialog dialog(state.session.bank.kind == GameKind::Gta2, context.window);
    // With several sounds selected the rate of the first would not speak for the rest, so no
    // constant is filled in and preview is off.
    if (one)
        dialog.setConstantText(QString::number(rate));
    dialog.setPreviewEnabled(one);
    dialog.setScaleText(percentText(context.memory.ScalePercent));
    dialog.selectConstant(context.memory.ConstantMode);
    dialog.setVariationTicked(context.memory.ScaleVariation);

    std::optional<PitchChange> accepted;
    // The lambdas hold references to locals of this function. That works because the dialog runs
    // and closes inside runDialog, before those locals go.
    dialog.setAcceptCheck([&] {
        const ResultOf<PitchChange> change = acceptPitch(
            dialog.fields(), context.memory, widestFormatOf(state.session.bank, context.selected));
        if (shownIfRefused(context.prompter, change))
            return false;
        accepted = *change;
        // A constant of 11025 leaves an override of 11025. A change by scale leaves 0, because it
        // has no single rate that holds for all the sounds.
        overrides.rateOverride = change->constant ? change->rate : 0;
        return true;
    });
    QObject::connect(&dialog, &PitchDialog::playRequested, &dialog, [&] {
        // Checked against the format of the first sound alone, the one that will play, while OK
        // checks against the widest format in the selection. The two can therefore accept
        // different values.
        const ResultOf<int32_t> previewRate = pitchPreviewRate(
            dialog.fields(), rate,
            SampleFormatOf(state.session.bank.kind, state.session.bank.sdtTitle, first));
        if (shownIfRefused(context.prompter, previewRate))
            return;
        // Must be set before playPreview, which is given only the sound index and not the rate.
        overrides.rateOverride = *previewRate;
        context.playback.playPreview(first, false);
    });
    // The type is spelled out because a lambda cannot be deduced as a std::function parameter.
    runDialog<PitchChange>(context, dialog, accepted, [&](const PitchChange &change) {
        return applyPitch(state.session.bank, context.prompter, context.selected, change,
                          context.soundChanged);
    });
}

void variation(const PropertyCommandContext &context) {
    AppState &state = context.state;
    PreviewOverrides &overrides = state.previewOverrides;
    const int first = context.selected.front();
    // The count covers the whole selection, but the rate and range are those of the first sound,
    // taken before the dialog opens.
    const VariationTarget target{int(context.selected.size()),
                                 fieldOf(context, RecordField::SampleRate),
                                 fieldOf(context, RecordField::VariationRange)};
    const bool one = target.selectedCount == 1;

    VariationDialog dialog(context.window);
    if (one)
        dialog.setConstantText(QString::number(target.range));
    dialog.setPreviewEnabled(one);
    dialog.setScaleText(percentText(context.memory.ScalePercent));
    dialog.selectConstant(context.memory.ConstantMode);

    std::optional<VariationChange> accepted;
    dialog.setAcceptCheck([&] {
        const ResultOf<VariationChange> change =
            acceptVariation(dialog.fields(), target, context.memory);
        if (shownIfRefused(context.prompter, change))
            return false;
        accepted = *change;
        // Follows the same rule as the pitch override: a constant range of 300 gives 300, a scaled
        // one gives 0.
        overrides.variationOffset = change->constant ? change->range : 0;
        return true;
    });
    QObject::connect(
        &dialog, &VariationDialog::playRequested, &dialog, [&](VariationPreview which) {
            // The dialog says which preview was asked for, and the offset is worked out anew from
            // the current fields at each press.
            const ResultOf<int32_t> offset = variationPreviewOffset(dialog.fields(), target, which);
            if (shownIfRefused(context.prompter, offset))
                return;
            overrides.variationOffset = *offset;
            context.playback.playPreview(first, false);
        });
    runDialog<VariationChange>(context, dialog, accepted, [&](const VariationChange &change) {
        return applyVariation(state.session.bank, context.prompter, context.selected, change,
                              context.soundChanged);
    });
}

void loopPoints(const PropertyCommandContext &context) {
    AppState &state = context.state;
    PreviewOverrides &overrides = state.previewOverrides;
    const int first = context.selected.front();
    // The length of the first sound, also when several are selected; the count goes to the check
    // beside it.
    const int32_t size = fieldOf(context, RecordField::Length);
    const int count = int(context.selected.size());

    LoopPointsDialog dialog(context.window);
    // Loop points are filled in only for a single sound. For more, the fields keep what the
    // dialog's constructor gave them.
    if (count == 1) {
        dialog.setStartText(QString::number(fieldOf(context, RecordField::LoopStart)));
        dialog.setEnd(fieldOf(context, RecordField::LoopEnd));
    }
    dialog.setPreviewEnabled(count == 1);
    dialog.selectStartText();

    std::optional<LoopChange> accepted;
    dialog.setAcceptCheck([&] {
        const ResultOf<LoopChange> change = acceptLoopPoints(
            dialog.fields(), count, size, widestFormatOf(state.session.bank, context.selected));
        if (shownIfRefused(context.prompter, change))
            return false;
        accepted = *change;
        // Start and end are set together, so the overrides do not pair a new start with the end of
        // an earlier preview.
        overrides.loopStartOverride = change->start;
        overrides.loopEndOverride = change->end;
        return true;
    });
    QObject::connect(&dialog, &LoopPointsDialog::playRequested, &dialog, [&](bool loop) {
        const ResultOf<LoopChange> points = loopPreviewPoints(
            dialog.fields(), size,
            SampleFormatOf(state.session.bank.kind, state.session.bank.sdtTitle, first));
        if (shownIfRefused(context.prompter, points))
            return;
        overrides.loopStartOverride = points->start;
        overrides.loopEndOverride = points->end;
        // The flag from the dialog is passed on, so one handler serves both the looped and the
        // plain preview.
        context.playback.playPreview(first, loop);
    });
    // This dialog can also ask for silence while it stays open; the other two stop the sound only
    // on closing.
    QObject::connect(&dialog, &LoopPointsDialog::stopRequested, &dialog,
                     [&] { context.playback.stopSound(); });
    runDialog<LoopChange>(context, dialog, accepted, [&](const LoopChange &change) {
        return applyLoopPoints(state.session.bank, context.prompter, context.selected, change,
                               context.soundChanged);
    });
}

// Runs a command on the selection with the preview overrides neutral again at its end.
void guarded(const PropertyCommandContext &context,
             void (*command)(const PropertyCommandContext &)) {
    // An empty selection or a first index past the end ends the command without a message. The
    // empty test has to come first, because front on an empty vector is undefined.
    if (context.selected.empty() || context.selected.front() >= context.state.session.bank.count())
        return;
    // Made before the command and destroyed after it, so the overrides stay in force until the
    // change has been applied.
    NeutralOverridesOnExit neutral(context.state.previewOverrides);
    command(context);
}

} // namespace

void changePitch(const PropertyCommandContext &context) {
    guarded(context, pitch);
}

void changeVariation(const PropertyCommandContext &context) {
    // Tested ahead of the selection, so a bank of the wrong kind gives its message even when
    // nothing is selected.
    if (const Result allowed = variationAllowed(context.state.session.bank.kind); !allowed) {
        context.prompter.showFailure(allowed);
        return;
    }
    guarded(context, variation);
}

// Does not go through guarded, as it plays nothing and leaves the preview overrides alone. It
// therefore repeats the selection test that fieldOf depends on.
void writeLoopPoints(const PropertyCommandContext &context, const LoopChange &change) {
    if (const Result allowed = loopPointsAllowed(context.state.session.bank.kind); !allowed) {
        context.prompter.showFailure(allowed);
        return;
    }
    if (context.selected.empty() || context.selected.front() >= context.state.session.bank.count())
        return;
    // The numbers are turned back into field texts so that they pass the same check as typed ones.
    // Start 100 with end -1 becomes "100", true and "-1".
    const LoopFields fields{QString::number(change.start), change.end == -1,
                            QString::number(change.end)};
    const ResultOf<LoopChange> accepted = acceptLoopPoints(
        fields, int(context.selected.size()), fieldOf(context, RecordField::Length),
        widestFormatOf(context.state.session.bank, context.selected));
    if (shownIfRefused(context.prompter, accepted))
        return;
    // Applies the checked result and not the change passed in, so what is written is what the
    // check returned.
    context.prompter.showOutcome(applyLoopPoints(context.state.session.bank, context.prompter,
                                                 context.selected, *accepted,
                                                 context.soundChanged));
}

void changeLoopPoints(const PropertyCommandContext &context) {
    if (const Result allowed = loopPointsAllowed(context.state.session.bank.kind); !allowed) {
        context.prompter.showFailure(allowed);
        return;
    }
    guarded(context, loopPoints);
}

} // namespace sondrel
