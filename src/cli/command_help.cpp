/*
 * Builds the usage lines and the --help text from the command table, so a command's forms and
 * options are spelled out in one place only. formLine turns one form into a line, using
 * argumentText and choiceText for its parts; usageLines and helpText both build on it. helpText
 * lays the lines out with entry, which wraps the help into a column at the right. The functions
 * return text and print nothing.
 */
#include "cli/command_help.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

const QString Program = u"sondrel-cli"_s;
constexpr qsizetype Indent = 2;
// Help starts at this column and ends by Width, which leaves 96 - 34 = 62 characters for each of
// its lines.
constexpr qsizetype HelpColumn = 34;
constexpr qsizetype Width = 96;

const char *const HelpNotes[] = {
    "Values are read as the editor's dialogs read them: a fraction rounds half to even.",
    "San Andreas banks are numbered as the game numbers them, from 0; their sounds from 1.",
    "Questions are written to standard error and answered No, or Yes with --yes; a question "
    "answered No leaves the bank unchanged and exits with 1.",
};

// An argument N shows as N when taken once, [N] when optional and N [N ...] when it may be
// repeated.
QString argumentText(const Argument &argument) {
    switch (argument.repeat) {
    case Repeat::Optional:
        return u'[' + argument.name + u']';
    case Repeat::OneOrMore:
        return argument.name + u" ["_s + argument.name + u" ...]"_s;
    case Repeat::Once:
        break;
    }
    return argument.name;
}

// Alternatives are joined by a bar, and brackets mark a choice that may be left out: --pak NAME |
// --bank N when required, [--loop | --smpl] when not.
QString choiceText(const OptionChoice &choice) {
    QStringList options;
    for (const Option &option : choice.options)
        options.append(option.takesValue() ? option.name + u' ' + option.value : option.name);
    const QString text = options.join(u" | "_s);
    return choice.required ? text : u'[' + text + u']';
}

// The words of a text in lines that end before the width.
QStringList wrapped(const QString &text, qsizetype width) {
    QStringList lines;
    QString line;
    // Words as views and lines filled in place: the help is the first thing many users run.
    for (const QStringView word : QStringView(text).tokenize(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the space before the word, so a line may fill the width exactly. A word longer
        // than the width is not split: it gets a line of its own that runs over.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width)
            lines.append(std::exchange(line, {}));
        if (line.isEmpty())
            line.reserve(width);
        else
            line += u' ';
        line += word;
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

// An entry of the list: its lines at the indent, its help beside the last when there is room.
QString entry(const QStringList &lines, const QString &help) {
    const QString indent(Indent, u' ');
    const QString column(HelpColumn, u' ');
    QString text;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        text += indent + lines[i] + u'\n';
    // last() needs at least one line, so every command in the table must have a form.
    const QString last = indent + lines.last();
    const QStringList helpLines = wrapped(help, Width - HelpColumn);
    qsizetype first = 0;
    // The last line may have at most 32 characters, indent included, which leaves two spaces or
    // more before the help at column 34. A longer one puts all of its help on the lines below.
    if (last.size() < HelpColumn - 1 && !helpLines.isEmpty()) {
        text += last.leftJustified(HelpColumn) + helpLines.front() + u'\n';
        first = 1;
    } else {
        text += last + u'\n';
    }
    for (qsizetype i = first; i < helpLines.size(); ++i)
        text += column + helpLines[i] + u'\n';
    return text;
}

} // namespace

QString formLine(const Command &command, const Form &form) {
    QStringList words{command.name};
    for (const Argument &argument : form.arguments)
        words.append(argumentText(argument));
    for (const OptionChoice &choice : form.options)
        words.append(choiceText(choice));
    return words.join(u' ');
}

QString usageLines(const Command *command) {
    if (!command)
        return u"Usage: "_s + Program + u" COMMAND [ARGUMENTS]\n"_s;
    QString text;
    // The spaces are as wide as "Usage: ", so the program's name lines up under itself in a
    // command with several forms.
    for (const Form &form : command->forms)
        text += (text.isEmpty() ? u"Usage: "_s : u"       "_s) + Program + u' ' +
                formLine(*command, form) + u'\n';
    return text;
}

QString helpText(const std::vector<Command> &commands) {
    QString text = usageLines(nullptr) + u"\nCommands:\n"_s;
    for (const Command &command : commands) {
        QStringList lines;
        for (const Form &form : command.forms)
            lines.append(formLine(command, form));
        text += entry(lines, command.help);
    }
    // Each note follows a blank line and uses the full width, as it has no column beside it.
    for (const char *note : HelpNotes)
        text += u'\n' + wrapped(QString::fromUtf8(note), Width).join(u'\n') + u'\n';
    // --help is no entry of the table, so its line is added by hand.
    return text + u'\n' + entry({u"--help"_s}, u"show this text"_s);
}

} // namespace sondrel
