#pragma once

#include <QByteArray>
#include <QLocale>

#include <optional>

namespace sondrel {

// Sets an environment variable for a scope and puts back what was there before.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char *name, const QByteArray &value) : name(name) {
        if (qEnvironmentVariableIsSet(name))
            previous = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnvironment() {
        if (previous)
            qputenv(name, *previous);
        else
            qunsetenv(name);
    }
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    const char *name;
    std::optional<QByteArray> previous;
};

// Makes a locale the default for a scope and puts back the one before.
class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(previous); }
    ScopedLocale(const ScopedLocale &) = delete;
    ScopedLocale &operator=(const ScopedLocale &) = delete;

private:
    QLocale previous;
};

} // namespace sondrel
