#pragma once

#include "common/result.h"

#include <QString>

#include <cstdio>

namespace sondrel {

constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// Writes the text's bytes whole: a NUL in a description must not cut its row short.
void writeText(FILE *stream, const QString &text);

// The exit status of a core operation, which has shown its failure through the prompter.
int exitStatus(const Result &result);

template <typename T> int exitStatus(const ResultOf<T> &result) {
    return exitStatus(result.result());
}

} // namespace sondrel
