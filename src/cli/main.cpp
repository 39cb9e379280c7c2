#include "cli/cli_entry.h"
#include "cli/exit_status.h"
#include "cli/launcher_texts.h"
#include "platform/file_size_limit.h"
#include "platform/program_file.h"
#include "platform/shared_library.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

namespace {

int written(FILE *stream, std::string_view text, int status) {
    std::fwrite(text.data(), 1, text.size(), stream);
    return status;
}

} // namespace

// Answers --help and a missing command from the texts the command line printed at build time;
// everything else runs in the command line's library, loaded from beside the program or from its
// library folder.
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
    // By its whole path: a run path is read from the caller of dlopen, which is not this program
    // when a sanitizer's runtime stands in for dlopen. Its code stays loaded to the end of the
    // process, so the handle may go.
    const std::filesystem::path folder = platform::runningProgramFolder();
    std::shared_ptr<SharedLibrary> library;
    for (const std::filesystem::path &place : {folder, folder / SONDREL_MODULES_FROM_BIN}) {
        if (!library)
            library = SharedLibrary::load((place / SONDREL_CLI_LIBRARY).string());
    }
    if (!library || !library->find(RunCliSymbol, run)) {
        std::fputs("Cannot load '" SONDREL_CLI_LIBRARY "'\n", stderr);
        return ExitFailure;
    }
    return run(argc, argv);
}
