/*
 * Puts text on the C streams as UTF-8 and turns write errors and core results into exit statuses.
 */
#include "cli/cli_output.h"

#include "cli/cli_prompter.h"
#include "common/messages.h"

namespace sondrel {

void writeText(FILE *stream, QStringView text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

int outputWritten(FILE *out, FILE *err) {
    // Flushing brings out errors still hidden in the buffer; ferror remembers those of earlier
    // writes, whose results writeText ignores.
    if (std::fflush(out) == 0 && !std::ferror(out))
        return ExitSuccess;
    return reportFailure(err, {FailureKind::Failed, fileErrorMessage()});
}

int exitStatus(FILE *err, const Result &result) {
    return result ? ExitSuccess : reportFailure(err, result.failure());
}

int exitStatus(FILE *err, const ResultOf<ChangeOutcome> &result) {
    if (result)
        printNotes(err, result->notes);
    return exitStatus(err, result.result());
}

} // namespace sondrel
