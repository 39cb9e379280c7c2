#pragma once

#include "cli/exit_status.h"
#include "common/result.h"
#include "store/bank_change.h"

#include <QString>

#include <cstdio>

namespace sondrel {

// Writes the text's bytes whole: a NUL in a description must not cut its row short.
void writeText(FILE *stream, QStringView text);

// A listing that could not be written (a full disk, a closed pipe) is a failure.
int outputWritten(FILE *out, FILE *err);

// The exit status of a core operation, its failure shown on err.
int exitStatus(FILE *err, const Result &result);
// A change's notes are shown too.
int exitStatus(FILE *err, const ResultOf<ChangeOutcome> &result);

} // namespace sondrel
