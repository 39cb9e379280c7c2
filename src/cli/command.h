#pragma once

#include <QString>

#include <cstdio>
#include <limits>
#include <vector>

// A sondrel-cli command as one declaration: its ways of being called, its help and its body.
// Parsing, the help text, usage errors and dispatch are all read from these.

namespace sondrel {

class Invocation;
struct SaFolder;
struct SoundBank;

// How a value is checked before the command runs.
enum class ValueKind {
    Text,           // taken as given: a path, or a value the command's own rules check
    PositiveNumber, // a whole number above 0
    Game,           // gta, gta2, gta3 or sa (San Andreas, which has no GameKind)
    BankPath,       // the bank the command works on, read before its body runs
    SoundNumber,    // a sound of that bank, counted from 1, checked once the bank is read
    SaFolder,       // a San Andreas audio folder or its BankLkup.dat, read before the body runs
    // A form whose first argument is a BankPath or a SaFolder fits only the paths of its kind.
};

enum class Repeat { Once, Optional, OneOrMore };

// A positional argument; its name is how the help shows it.
struct Argument {
    QString name;
    ValueKind kind = ValueKind::Text;
    Repeat repeat = Repeat::Once;
};

// An option with its dashes; it takes a value when the help names one.
struct Option {
    QString name;
    QString value = {};
    ValueKind kind = ValueKind::Text;
    int largest = std::numeric_limits<int>::max(); // of a PositiveNumber

    bool takesValue() const { return !value.isEmpty(); }
};

// One of these options, needed or optional, in one way of calling a command.
struct OptionChoice {
    std::vector<Option> options;
    bool required = false;
};

inline OptionChoice needs(Option option) {
    return {{std::move(option)}, true};
}
inline OptionChoice may(Option option) {
    return {{std::move(option)}, false};
}
inline OptionChoice mayOneOf(std::vector<Option> options) {
    return {std::move(options), false};
}

struct CommandRun;

// One way of calling a command, a line of its usage.
struct Form {
    std::vector<Argument> arguments;
    std::vector<OptionChoice> options;
    // The body of this form, when it is not the command's.
    int (*run)(CommandRun &run) = nullptr;
};

// What a command's body works on.
struct CommandRun {
    const Invocation &invocation;
    const QString &programFolder;
    FILE *out;
    FILE *err;
    SoundBank *bank = nullptr;    // the BANK.sdt argument's bank, with the user's own names
    std::vector<int> sounds = {}; // the indexes of the sound numbers, in the order given
    SaFolder *saFolder = nullptr; // the SA_AUDIO_FOLDER argument's folder
};

struct Command {
    QString name;
    std::vector<Form> forms;
    QString help;
    // A bank in the backup folder is refused before the body runs.
    bool changesBank = false;
    // The bank is read though some of its records' fields do not decode, for the body to name
    // them; every other command refuses such a bank.
    bool namesUndecodedFields = false;
    // The body runs Qt's events or asks where the program lies, which needs Qt's application
    // object; other commands go without.
    bool needsApplication = false;
    int (*run)(CommandRun &run) = nullptr;
};

} // namespace sondrel
