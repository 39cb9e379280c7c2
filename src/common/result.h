#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace sondrel {

// Why an operation did not do its work.
enum class FailureKind {
    Cancelled,    // the user answered a question No or Cancel
    NotFound,     // a file the operation needs is missing
    AccessDenied, // the platform refused access (read-only files or folders)
    Invalid,      // the input is not what the operation accepts
    Failed,       // anything else: a read or write that did not complete
};

struct Failure {
    FailureKind kind = FailureKind::Failed;
    // The text for the user; operations that talk through a prompter have shown it already.
    QString message;

    bool accessDenied() const { return kind == FailureKind::AccessDenied; }
};

// The outcome of every core operation that can fail: success, or what failed and why.
class [[nodiscard]] Result {
public:
    Result() = default;
    Result(Failure failure) : failed(std::move(failure)) {}

    static Result fail(FailureKind kind, QString message = {}) {
        return Failure{kind, std::move(message)};
    }

    bool ok() const { return !failed.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only for a result that is not ok.
    const Failure &failure() const { return *failed; }

private:
    std::optional<Failure> failed;
};

// A value, or what kept an operation from producing it.
template <typename T> class [[nodiscard]] ResultOf {
public:
    ResultOf(T value) : outcome(std::move(value)) {}
    ResultOf(Failure failure) : outcome(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<T>(outcome); }
    explicit operator bool() const { return ok(); }
    T &value() { return std::get<T>(outcome); }
    const T &value() const { return std::get<T>(outcome); }
    T &operator*() { return value(); }
    const T &operator*() const { return value(); }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }
    const Failure &failure() const { return std::get<Failure>(outcome); }
    // The outcome without its value, to pass a failure on.
    Result result() const { return ok() ? Result() : Result(failure()); }

private:
    std::variant<T, Failure> outcome;
};

} // namespace sondrel
