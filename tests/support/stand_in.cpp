// A program standing in for an editor, a viewer or a game, built with the tests so they need no
// shell. A test puts a copy where the program under test looks, with its steps, one a line, in
// the copy's name plus ".steps"; "$1" in the steps' sense is the first argument:
//   record-dir FILE     appends the working folder     record-count FILE   appends the count
//   record-first FILE   appends the first argument     record-pid FILE     writes the process id
//   record-call FILE    writes "count:first argument"
//   sleep MS            waits                          wait-for FILE       waits until it exists
//   save-from FILE      copies it beside $1, then renames it over $1, as editors save
//   append LINE         appends the line to $1         replace LINE        writes only it to $1
//   remove              removes $1                     stay-while FOLDER   runs while it exists
//   seen FILE           copies it to FILE.seen, as it is when the program reaches the step
//   exit N              ends with the status
// Its output goes to the copy's name plus ".log": a stand-in left running must not hold the
// test's standard streams, which the test runner waits on.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <cstdlib>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

void pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void appendLine(const fs::path &file, const std::string &line) {
    std::ofstream(file, std::ios::app | std::ios::binary) << line << '\n';
}

// The program's own path: a name without a folder was found on the PATH.
std::string ownPath(const std::string &called) {
#ifndef _WIN32
    const char *path = std::getenv("PATH");
    if (called.find('/') == std::string::npos && path != nullptr) {
        const std::string folders = path;
        for (std::size_t start = 0; start <= folders.size();) {
            const std::size_t end = std::min(folders.find(':', start), folders.size());
            const fs::path candidate = fs::path(folders.substr(start, end - start)) / called;
            if (access(candidate.c_str(), X_OK) == 0)
                return candidate.string();
            start = end + 1;
        }
    }
#endif
    return called;
}

} // namespace

int main(int argc, char **argv) {
    const std::string self = ownPath(argv[0]);
    std::fclose(stdin);
    std::freopen((self + ".log").c_str(), "a", stdout);
    std::freopen((self + ".log").c_str(), "a", stderr);
    const fs::path first = argc > 1 ? fs::path(argv[1]) : fs::path();

    std::ifstream steps(self + ".steps");
    std::string line;
    while (std::getline(steps, line)) {
        const std::size_t space = line.find(' ');
        const std::string step = line.substr(0, space);
        const std::string value =
            space == std::string::npos ? std::string() : line.substr(space + 1);
        std::error_code ignored;
        if (step == "record-dir")
            appendLine(value, fs::current_path().string());
        else if (step == "record-count")
            appendLine(value, std::to_string(argc - 1));
        else if (step == "record-first")
            appendLine(value, argc > 1 ? argv[1] : "");
        else if (step == "record-call")
            std::ofstream(value, std::ios::trunc | std::ios::binary)
                << argc - 1 << ':' << (argc > 1 ? argv[1] : "") << '\n';
        else if (step == "record-pid")
            std::ofstream(value, std::ios::trunc) << getpid() << '\n';
        else if (step == "sleep")
            pause(std::stoi(value));
        else if (step == "wait-for")
            while (!fs::exists(value))
                pause(20);
        else if (step == "save-from") {
            fs::path part = first;
            part += ".part";
            fs::copy_file(value, part, fs::copy_options::overwrite_existing, ignored);
            fs::rename(part, first, ignored);
        } else if (step == "append")
            appendLine(first, value);
        else if (step == "replace") {
            std::ofstream(first, std::ios::trunc | std::ios::binary) << value << '\n';
        } else if (step == "remove")
            fs::remove(first, ignored);
        else if (step == "stay-while")
            while (fs::is_directory(value))
                pause(100);
        else if (step == "seen")
            fs::copy_file(value, value + ".seen", fs::copy_options::overwrite_existing, ignored);
        else if (step == "exit")
            return std::stoi(value);
        else {
            std::fprintf(stderr, "unknown step: %s\n", line.c_str());
            return 3;
        }
    }
    return 0;
}
