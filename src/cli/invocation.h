#pragma once

#include "bank/game_rules.h"
#include "cli/command.h"
#include "common/result.h"

#include <QHash>
#include <QStringList>

#include <utility>
#include <vector>

namespace sondrel {

// A command's arguments as one of its forms reads them, every value checked by its kind.
class Invocation {
public:
    // The arguments after the command's name; a wrong usage fails with a message that says what
    // is wrong.
    static ResultOf<Invocation> parse(const Command &command, const QStringList &arguments);

    const Command &command() const { return *declared; }
    // The form the arguments were read by.
    const Form &form() const { return *chosen; }
    // The text given for a positional argument (the first, for one that repeats).
    QString argument(const QString &name) const;
    QStringList arguments(const QString &name) const;
    // The texts given for the positional arguments of a kind, in order.
    QStringList argumentsOf(ValueKind kind) const;
    bool has(const QString &option) const { return options.contains(option); }
    QString value(const QString &option) const { return options.value(option); }
    // An option's PositiveNumber value.
    int number(const QString &option) const { return value(option).toInt(); }
    // A Game argument's game; None for San Andreas.
    GameKind game(const QString &name) const;

private:
    explicit Invocation(const Command &command) : declared(&command) {}

    const Command *declared;
    const Form *chosen = nullptr;
    std::vector<std::pair<Argument, QString>> positional;
    QHash<QString, QString> options; // a switch holds an empty value
};

} // namespace sondrel
