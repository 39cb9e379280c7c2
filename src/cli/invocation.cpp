/*
 * Turns the words after a command's name into checked values, read by one of the forms the command
 * declares. Parsing first sorts the words into options and positional texts, checking option
 * values on the way, then picks a form from both together, and last deals the texts out to that
 * form's arguments. The helpers share plain lists of option names and texts, and failures travel
 * back as results carrying a message. The lookup methods read only what a finished parse has
 * stored.
 */
#include "cli/invocation.h"

#include "bank/san_andreas/sa_folder.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Leaves "sa" out on purpose of the result: checkValue accepts that word separately, and
// Invocation::game turns the missing value into GameKind::None.
std::optional<GameKind> gameNamed(const QString &name) {
    if (name == u"gta")
        return GameKind::Gta;
    if (name == u"gta2")
        return GameKind::Gta2;
    if (name == u"gta3")
        return GameKind::Gta3;
    return std::nullopt;
}

Failure usageError(const QString &message) {
    return {FailureKind::Invalid, message};
}

// What is wrong with a value of a kind, or nothing; label names the argument or option.
std::optional<Failure> checkValue(ValueKind kind, const QString &label, const QString &value,
                                  int largest = std::numeric_limits<int>::max()) {
    QString expected;
    if (kind == ValueKind::PositiveNumber) {
        bool ok = false;
        // Text that is no number or overflows an int clears ok, so both end in the same message as
        // 0 or a number that is too large. With largest 8, "8" passes and "9" is told "a whole
        // number from 1 to 8".
        const int number = value.toInt(&ok);
        if (ok && number > 0 && number <= largest)
            return std::nullopt;
        expected = largest == std::numeric_limits<int>::max()
                       ? u"a whole number above 0"_s
                       : u"a whole number from 1 to "_s + QString::number(largest);
    } else if (kind == ValueKind::Game) {
        if (gameNamed(value) || value == u"sa")
            return std::nullopt;
        expected = u"gta, gta2, gta3 or sa"_s;
    } else {
        // The remaining kinds accept any text here; a path is not examined until a form is chosen.
        return std::nullopt;
    }
    return usageError(label + u" must be "_s + expected + u", not '"_s + value + u"'."_s);
}

QStringList namesOf(const OptionChoice &choice) {
    QStringList names;
    for (const Option &option : choice.options)
        names.append(option.name);
    return names;
}

// How the options given fit a form.
struct OptionFit {
    bool compatible = true; // every option given belongs to the form, at most one of each choice
    QStringList missing;    // its needed choices that none was given of
};

// For a required choice of --a or --b, giving neither adds "--a or --b" to missing, while giving
// both makes the form incompatible. The two results stay apart because a missing option can still
// be asked for, whereas a surplus one rules the form out.
OptionFit fitOptions(const Form &form, const QStringList &given) {
    OptionFit fit;
    QSet<QString> allowed;
    for (const OptionChoice &choice : form.options) {
        const QStringList names = namesOf(choice);
        const auto count = std::count_if(names.begin(), names.end(),
                                         [&](const QString &name) { return given.contains(name); });
        fit.compatible = fit.compatible && count <= 1;
        if (choice.required && count == 0)
            fit.missing.append(names.join(u" or "_s));
        allowed.unite(QSet<QString>(names.begin(), names.end()));
    }
    // Catches options that are declared by some other form of the command but not by this one.
    for (const QString &name : given)
        fit.compatible = fit.compatible && allowed.contains(name);
    return fit;
}

// Whether some form takes both options, each from a choice of its own.
bool takenTogether(const Command &command, const QString &first, const QString &second) {
    return std::any_of(command.forms.begin(), command.forms.end(), [&](const Form &form) {
        const auto choiceOf = [&](const QString &name) {
            return std::find_if(form.options.begin(), form.options.end(),
                                [&](const OptionChoice &c) { return namesOf(c).contains(name); });
        };
        // Two options of the same choice are alternatives, so equal iterators mean that this form
        // cannot take both.
        const auto a = choiceOf(first);
        const auto b = choiceOf(second);
        return a != form.options.end() && b != form.options.end() && a != b;
    });
}

// Names the first pair that no form takes together. Three options can each pair up in some form
// and still fit none as a whole; then the complete list is named.
Failure conflictError(const Command &command, const QStringList &given) {
    for (qsizetype i = 0; i < given.size(); ++i)
        for (qsizetype j = i + 1; j < given.size(); ++j)
            if (!takenTogether(command, given[i], given[j]))
                return usageError(u"Options "_s + given[i] + u" and "_s + given[j] +
                                  u" cannot be given together."_s);
    return usageError(u"Options "_s + given.join(u", "_s) + u" cannot be given together."_s);
}

// An argument that repeats counts once, since it needs at least one text.
qsizetype fewestArguments(const Form &form) {
    return std::count_if(form.arguments.begin(), form.arguments.end(),
                         [](const Argument &a) { return a.repeat != Repeat::Optional; });
}

// One needed and one optional argument accept 1 or 2 texts; with a repeating argument there is no
// upper limit.
bool fitsArguments(const Form &form, qsizetype count) {
    const bool repeats =
        std::any_of(form.arguments.begin(), form.arguments.end(),
                    [](const Argument &a) { return a.repeat == Repeat::OneOrMore; });
    return count >= fewestArguments(form) && (repeats || count <= qsizetype(form.arguments.size()));
}

// Expects a count that fitsArguments has refused for this form. With two needed arguments and one
// text, remaining goes from 1 to 0 and the second argument is reported missing; if no needed one
// lacks a text, there must be too many.
Failure argumentError(const Form &form, const QStringList &given) {
    qsizetype remaining = given.size();
    for (const Argument &argument : form.arguments) {
        if (argument.repeat == Repeat::Optional)
            continue;
        if (remaining-- == 0)
            return usageError(u"Missing argument "_s + argument.name + u'.');
    }
    // The index equal to the number of declared arguments is that of the first surplus text. A
    // repeating form cannot get here, as it only fails by having too few.
    return usageError(u"Unexpected argument '"_s + given.value(qsizetype(form.arguments.size())) +
                      u"'."_s);
}

// A bank's form is never for a San Andreas folder; a San Andreas form, when strict, only for one.
bool fitsPath(const Form &form, const QStringList &texts, bool strict) {
    // Only the first argument decides, so a form whose path comes later, or that has no path, fits
    // whatever was given.
    if (form.arguments.empty())
        return true;
    const ValueKind kind = form.arguments.front().kind;
    if (kind == ValueKind::BankPath)
        return !saAudioFolderOf(texts.value(0));
    return kind != ValueKind::SaFolder || !strict || saAudioFolderOf(texts.value(0));
}

// The first form that the options, the number of arguments and the path given fit, else the
// first the options and the number fit (reading its path says what is wrong with it); else what
// is wrong, said of the form nearest to what was given, the forms of the path's own kind first.
ResultOf<const Form *> chooseForm(const Command &command, const QStringList &given,
                                  const QStringList &texts) {
    std::vector<OptionFit> fits;
    for (const Form &form : command.forms) {
        fits.push_back(fitOptions(form, given));
        // The lenient test drops bank forms for a San Andreas folder at once, so they take no part
        // in the choice or in the messages below.
        fits.back().compatible = fits.back().compatible && fitsPath(form, texts, false);
    }
    const auto optionsFit = [&](std::size_t i) {
        return fits[i].compatible && fits[i].missing.isEmpty();
    };
    // The strict round must come first: otherwise a San Andreas form declared early would take an
    // ordinary bank path before the bank's form was tried. The lenient round then allows it when
    // nothing else fits.
    for (const bool strict : {true, false})
        for (std::size_t i = 0; i < fits.size(); ++i)
            if (optionsFit(i) && fitsArguments(command.forms[i], texts.size()) &&
                fitsPath(command.forms[i], texts, strict))
                return &command.forms[i];
    for (const bool strict : {true, false}) {
        const auto ofKind = [&](std::size_t i) {
            return fits[i].compatible && fitsPath(command.forms[i], texts, strict);
        };
        // A form found here must have the wrong number of arguments, because one with a fitting
        // number was returned above.
        for (std::size_t i = 0; i < fits.size(); ++i)
            if (ofKind(i) && fits[i].missing.isEmpty())
                return argumentError(command.forms[i], texts);
        // Collects the first gap of each form that is still possible, without repeats. If one form
        // lacks --a and another --b, the message asks for "--a or --b". Calling front() relies on
        // the loop above having returned for forms with nothing missing.
        QStringList missing;
        for (std::size_t i = 0; i < fits.size(); ++i)
            if (ofKind(i) && !missing.contains(fits[i].missing.front()))
                missing.append(fits[i].missing.front());
        if (!missing.isEmpty())
            return usageError(u"Missing option "_s + missing.join(u" or "_s) + u'.');
    }
    // Reached when no form is compatible, so adding options or arguments could not help.
    return conflictError(command, given);
}

} // namespace

ResultOf<Invocation> Invocation::parse(const Command &command, const QStringList &arguments) {
    // Gathers the options of all forms, since the form is not known until the options have been
    // read. A name declared in several forms is checked by its last declaration, so those
    // declarations need to agree on kind and limit.
    QHash<QString, Option> declared;
    for (const Form &form : command.forms)
        for (const OptionChoice &choice : form.options)
            for (const Option &option : choice.options)
                declared.insert(option.name, option);

    Invocation invocation(command);
    QStringList texts;
    QStringList given; // option names in the order given
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // A word with a single dash, such as -x, counts as a positional text.
        if (!argument.startsWith(u"--")) {
            texts.append(argument);
            continue;
        }
        // Cuts at the first equals sign only: "--x=a=b" gives the name "--x" and the value "a=b".
        const QString name = argument.section(u'=', 0, 0);
        const auto option = declared.constFind(name);
        if (option == declared.cend())
            return usageError(u"Unknown option "_s + name + u'.');
        const bool inlineValue = argument.contains(u'=');
        if (!option->takesValue()) {
            if (inlineValue)
                return usageError(u"Option "_s + name + u" takes no value."_s);
            // Repeating a switch is harmless and is recorded once, unlike an option with a value,
            // where a second value would contradict the first.
            if (!given.contains(name))
                given.append(name);
            invocation.options.insert(name, QString());
            continue;
        }
        if (given.contains(name))
            return usageError(u"Option "_s + name + u" is given twice."_s);
        if (!inlineValue && i + 1 == arguments.size())
            return usageError(u"Option "_s + name + u" needs a value: "_s + option->value + u'.');
        // The following word is taken as the value even if it starts with two dashes, and the
        // increment keeps the loop from reading it again.
        const QString value = inlineValue ? argument.section(u'=', 1) : arguments[++i];
        if (const std::optional<Failure> wrong =
                checkValue(option->kind, name, value, option->largest))
            return *wrong;
        given.append(name);
        invocation.options.insert(name, value);
    }

    const ResultOf<const Form *> chosen = chooseForm(command, given, texts);
    if (!chosen)
        return chosen.failure();
    // Points into command.forms, just as the invocation points to the command itself, so the
    // command must outlive the invocation and keep its forms unchanged.
    invocation.chosen = *chosen;
    // Arguments beyond the needed ones go, in order, to the optional one or the one that repeats.
    qsizetype extra = texts.size() - fewestArguments(**chosen);
    // With one needed argument, then a repeating one, and four texts, extra is 4 - 2 = 2: the
    // first takes one text and the second 1 + 2 = 3. The chosen form has passed fitsArguments, so
    // extra is not negative and the counts add up to the number of texts.
    qsizetype next = 0;
    for (const Argument &argument : (*chosen)->arguments) {
        qsizetype count = 1;
        if (argument.repeat == Repeat::Optional) {
            count = extra > 0 ? 1 : 0;
            extra -= count;
        } else if (argument.repeat == Repeat::OneOrMore) {
            count += extra;
            extra = 0;
        }
        for (qsizetype i = 0; i < count; ++i) {
            const QString &text = texts[next++];
            // Positional numbers have no limit of their own, only that of an int.
            if (const std::optional<Failure> wrong = checkValue(argument.kind, argument.name, text))
                return *wrong;
            invocation.positional.emplace_back(argument, text);
        }
    }
    return invocation;
}

QString Invocation::argument(const QString &name) const {
    // Gives an empty string when the argument was left out or the form has none of that name.
    return arguments(name).value(0);
}

QStringList Invocation::arguments(const QString &name) const {
    QStringList texts;
    for (const auto &[argument, text] : positional)
        if (argument.name == name)
            texts.append(text);
    return texts;
}

// Lets a caller collect texts by what they are, whatever each form calls the argument.
QStringList Invocation::argumentsOf(ValueKind kind) const {
    QStringList texts;
    for (const auto &[argument, text] : positional)
        if (argument.kind == kind)
            texts.append(text);
    return texts;
}

// An argument that was not given also reads as None, so that value alone does not prove San
// Andreas was named.
GameKind Invocation::game(const QString &name) const {
    return gameNamed(argument(name)).value_or(GameKind::None);
}

} // namespace sondrel
