#include "cli/cli_output.h"

namespace sondrel {

void writeText(FILE *stream, const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

int exitStatus(const Result &result) {
    return result ? ExitSuccess : ExitFailure;
}

} // namespace sondrel
