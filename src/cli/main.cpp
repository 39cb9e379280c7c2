#include "cli/cli_entry.h"
#include "cli/exit_status.h"
#include "cli/launcher_texts.h"
#include "platform/file_size_limit.h"
#include "platform/shared_library.h"

#include <cstdio>
#include <string_view>

namespace {

int written(FILE *stream, std::string_view text, int status) {
    std::fwrite(text.data(), 1, text.size(), stream);
    return status;
}

} // namespace

// Answers --help and a missing command from the texts the command line printed at build time;
// everything else runs in the command line's library, loaded from beside the program or from its
// library folder (the program's run path).
int main(int argc, char *argv[]) {
    using namespace sondrel;
    platform::failWritesPastFileSizeLimit();
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help")
            return written(stdout, HelpText, ExitSuccess);
    }
    if (argc < 2)
        return written(stderr, MissingCommandText, ExitUsage);
    RunCliEntry run = nullptr;
    // Its code stays loaded to the end of the process, so the handle may go.
    const auto library = SharedLibrary::load(SONDREL_CLI_LIBRARY);
    if (!library || !library->find(RunCliSymbol, run)) {
        std::fputs("Cannot load '" SONDREL_CLI_LIBRARY "'\n", stderr);
        return ExitFailure;
    }
    return run(argc, argv);
}
