#include "cli/cli_property_commands.h"

#include "backup/bank_backup.h"
#include "bank/bank_reader.h"
#include "bank/sdt_record.h"
#include "cli/cli_output.h"
#include "cli/cli_prompter.h"
#include "cli/cli_sound_numbers.h"
#include "common/messages.h"
#include "edit/loop_rules.h"
#include "edit/pitch_rules.h"
#include "edit/variation_rules.h"
#include "settings/settings_store.h"
#include "store/bank_open.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

void print(FILE *stream, const QString &text) {
    std::fputs((text + u'\n').toUtf8().constData(), stream);
}

struct PropertyInvocation {
    QString command;
    QStringList positional;         // bank and sound numbers
    QHash<QString, QString> values; // options that take a value
    QStringList flags;
};

// The options each command takes, those with a value first.
struct Options {
    QStringList withValue;
    QStringList flags;
};

Options optionsOf(const QString &command) {
    if (command == u"pitch")
        return {{u"--rate"_s, u"--scale"_s}, {u"--scale-variation"_s, u"--yes"_s}};
    if (command == u"variation")
        return {{u"--range"_s, u"--scale"_s}, {u"--yes"_s}};
    return {{u"--start"_s, u"--end"_s}, {u"--end-of-sound"_s, u"--yes"_s}};
}

std::optional<PropertyInvocation> parse(const QStringList &arguments) {
    PropertyInvocation invocation;
    invocation.command = arguments.value(0);
    const Options options = optionsOf(invocation.command);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (!argument.startsWith(u"--")) {
            invocation.positional.append(argument);
            continue;
        }
        const QString name = argument.section(u'=', 0, 0);
        if (options.flags.contains(argument) && !invocation.flags.contains(argument)) {
            invocation.flags.append(argument);
        } else if (options.withValue.contains(name) && !invocation.values.contains(name)) {
            if (argument.contains(u'='))
                invocation.values.insert(name, argument.section(u'=', 1));
            else if (i + 1 < arguments.size())
                invocation.values.insert(name, arguments[++i]);
            else
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (invocation.positional.size() < 2)
        return std::nullopt;
    const auto has = [&](const QString &option) {
        return invocation.values.contains(option) || invocation.flags.contains(option);
    };
    bool fits = false;
    if (invocation.command == u"pitch")
        fits = has(u"--rate"_s) != has(u"--scale"_s) &&
               (has(u"--scale"_s) || !has(u"--scale-variation"_s));
    else if (invocation.command == u"variation")
        fits = has(u"--range"_s) != has(u"--scale"_s);
    else
        fits = has(u"--start"_s) && has(u"--end"_s) != has(u"--end-of-sound"_s);
    return fits ? std::optional(invocation) : std::nullopt;
}

// The sound indexes from their numbers as the Index column shows them.
std::optional<std::vector<int>> soundIndexes(const QStringList &numbers, const SoundBank &bank,
                                             FILE *err) {
    std::vector<int> indexes;
    for (const QString &number : numbers) {
        const ResultOf<int> index = soundIndex(number, bank);
        if (!index) {
            reportFailure(err, index.failure());
            return std::nullopt;
        }
        indexes.push_back(*index);
    }
    return indexes;
}

int32_t fieldOf(const SoundBank &bank, int index, RecordField field) {
    return readField(bank.records.at(index), bank.kind, field);
}

// Checks the values as the dialog's OK does, then writes them; a refusal exits with 1.
ResultOf<Notes> change(SoundBank &bank, CliPrompter &prompter, const std::vector<int> &indexes,
                       const PropertyInvocation &invocation) {
    const auto refused = [](const Failure &failure) { return ResultOf<Notes>(failure); };
    const auto value = [&](const char *option) {
        return invocation.values.value(QLatin1StringView(option));
    };
    const int first = indexes.front();
    const int count = int(indexes.size());
    PropertyDialogMemory memory;
    const auto ignore = [](int) {};
    if (invocation.command == u"pitch") {
        const bool constant = invocation.values.contains(u"--rate"_s);
        const ResultOf<PitchChange> accepted =
            acceptPitch({constant, value("--rate"), value("--scale"),
                         invocation.flags.contains(u"--scale-variation"_s)},
                        memory);
        return accepted ? applyPitch(bank, prompter, indexes, *accepted, ignore)
                        : refused(accepted.failure());
    }
    if (invocation.command == u"variation") {
        if (const Result allowed = variationAllowed(bank.kind); !allowed)
            return refused(allowed.failure());
        const bool constant = invocation.values.contains(u"--range"_s);
        const VariationTarget target{count, fieldOf(bank, first, RecordField::SampleRate),
                                     fieldOf(bank, first, RecordField::VariationRange)};
        const ResultOf<VariationChange> accepted =
            acceptVariation({constant, value("--range"), value("--scale")}, target, memory);
        return accepted ? applyVariation(bank, prompter, indexes, *accepted, ignore)
                        : refused(accepted.failure());
    }
    if (const Result allowed = loopPointsAllowed(bank.kind); !allowed)
        return refused(allowed.failure());
    const ResultOf<LoopChange> accepted = acceptLoopPoints(
        {value("--start"), invocation.flags.contains(u"--end-of-sound"_s), value("--end")}, count,
        fieldOf(bank, first, RecordField::Length));
    return accepted ? applyLoopPoints(bank, prompter, indexes, *accepted, ignore)
                    : refused(accepted.failure());
}

} // namespace

bool isPropertyCommand(const QString &command) {
    return command == u"pitch" || command == u"variation" || command == u"loop";
}

std::optional<int> runPropertyCommand(const QStringList &arguments, const QString &programFolder,
                                      FILE *err) {
    const std::optional<PropertyInvocation> invocation = parse(arguments);
    if (!invocation)
        return std::nullopt;
    ResultOf<SoundBank> read = readBank(invocation->positional[0], programFolder);
    if (!read) {
        print(err, read.failure().message);
        return ExitFailure;
    }
    SoundBank &bank = *read;
    const std::optional<std::vector<int>> indexes =
        soundIndexes(invocation->positional.mid(1), bank, err);
    if (!indexes)
        return ExitFailure;
    // Changing commands keep the backups as they are.
    if (isInBackupFolder(bank.sdtPath, SettingsStore())) {
        print(err, backupRefusalMessage());
        return ExitFailure;
    }
    CliPrompter prompter(err, invocation->flags.contains(u"--yes"_s));
    const ResultOf<Notes> changed = change(bank, prompter, *indexes, *invocation);
    if (!changed)
        return reportFailure(err, changed.failure());
    // A sound that kept its value fails the command.
    printNotes(err, *changed);
    return changed->empty() ? 0 : ExitFailure;
}

} // namespace sondrel
