#pragma once

#include "common/result.h"

#include <optional>

namespace sondrel {

// The failure's kind, or nothing on success, so one expectation compares an outcome.
inline std::optional<FailureKind> failureOf(const Result &result) {
    return result ? std::nullopt : std::optional(result.failure().kind);
}

template <typename T> std::optional<FailureKind> failureOf(const ResultOf<T> &result) {
    return failureOf(result.result());
}

} // namespace sondrel
