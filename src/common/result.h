#pragma once

#include "common/message_icon.h"

#include <QString>

#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace sondrel {

// Why an operation did not do its work.
enum class FailureKind {
    Cancelled,    // the user answered a question No or Cancel
    Silent,       // ends without a word, as a preview of a field that holds no number
    NotFound,     // a file the operation needs is missing
    AccessDenied, // the platform refused access (read-only files or folders)
    Invalid,      // the input is not what the operation accepts
    Failed,       // anything else: a read or write that did not complete
};

// Core operations return their failures; the front end shows each once, with its icon.
struct Failure {
    FailureKind kind = FailureKind::Failed;
    // The text for the user, given where the failure arises.
    QString message;
    MessageIcon icon = MessageIcon::Critical;

    bool accessDenied() const { return kind == FailureKind::AccessDenied; }
    // A No or a silent end needs no word to the user.
    bool shown() const { return kind != FailureKind::Cancelled && kind != FailureKind::Silent; }
};

// Refused input: the exclamation icon.
inline Failure refusal(QString message) {
    return {FailureKind::Invalid, std::move(message), MessageIcon::Exclamation};
}

inline Failure cancelled() {
    return {FailureKind::Cancelled, {}};
}

inline Failure silentEnd() {
    return {FailureKind::Silent, {}};
}

// Something an operation tells the user beside its outcome, shown by the front end.
struct Note {
    MessageIcon icon = MessageIcon::Exclamation;
    QString text;
};
using Notes = std::vector<Note>;

// The outcome of every core operation that can fail: success, or what failed and why.
class [[nodiscard]] Result {
public:
    Result() = default;
    Result(Failure failure) : failed(std::move(failure)) {}

    // Only a No goes without a message.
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
