/*
 * Turns the registered "open" command for a file extension into a program and UTF-8 argument list.
 * The command is fetched and its environment variables expanded, then it is split into words and
 * its file field replaced. A command without a file field gets the file as its last argument.
 */
#include "platform/associated_program.h"

#include "platform/windows/wide_text.h"

#include <windows.h>

#include <shellapi.h>
#include <shlwapi.h>

namespace sondrel::platform {

namespace {

std::optional<std::wstring> openCommandOf(const std::wstring &extension) {
    DWORD size = 0;
    // With no buffer, success is S_FALSE and size receives the length needed, terminating null
    // included. Any other answer means no usable command.
    if (AssocQueryStringW(ASSOCF_NOTRUNCATE, ASSOCSTR_COMMAND, extension.c_str(), L"open", nullptr,
                          &size) != S_FALSE ||
        size == 0)
        return std::nullopt;
    std::wstring command(size, L'\0');
    if (AssocQueryStringW(ASSOCF_NOTRUNCATE, ASSOCSTR_COMMAND, extension.c_str(), L"open",
                          command.data(), &size) != S_OK)
        return std::nullopt;
    // Drops the terminating null that size counted, so it does not become part of the string.
    command.resize(wcslen(command.c_str()));
    // Registered commands may name %SystemRoot% and the like.
    const DWORD expandedSize = ExpandEnvironmentStringsW(command.c_str(), nullptr, 0);
    // When expansion fails, the command is still usable as registered.
    if (expandedSize == 0)
        return command;
    std::wstring expanded(expandedSize, L'\0');
    ExpandEnvironmentStringsW(command.c_str(), expanded.data(), expandedSize);
    expanded.resize(wcslen(expanded.c_str()));
    return expanded;
}

// Whether a word is the file's field: %1, or %L for its long name.
bool isFileField(const std::wstring &word) {
    return word == L"%1" || word == L"%l" || word == L"%L";
}

} // namespace

std::optional<ProgramArguments> associatedProgram(const std::string &extension,
                                                  const std::filesystem::path &file) {
    const std::optional<std::wstring> command = openCommandOf(wideFromUtf8(extension));
    // The empty check matters: CommandLineToArgvW answers an empty string with this program's own
    // path.
    if (!command || command->empty())
        return std::nullopt;
    int count = 0;
    LPWSTR *words = CommandLineToArgvW(command->c_str(), &count);
    if (words == nullptr)
        return std::nullopt;
    ProgramArguments call;
    bool fileGiven = false;
    // For a.txt, the command "C:\edit.exe" /p %1 gives the program C:\edit.exe and the arguments
    // /p and a.txt.
    for (int i = 0; i < count; ++i) {
        const std::wstring word = words[i];
        if (i == 0) {
            call.program = std::filesystem::path(word);
        } else if (isFileField(word)) {
            call.arguments.push_back(utf8FromWide(file.wstring()));
            fileGiven = true;
        } else if (word.size() < 2 || word[0] != L'%') {
            // Other fields (%*, %I, ...) stand for what a single file does not have.
            call.arguments.push_back(utf8FromWide(word));
        }
    }
    // The word array is one block owned by this function; each word was copied before this point.
    LocalFree(words);
    if (call.program.empty())
        return std::nullopt;
    if (!fileGiven)
        call.arguments.push_back(utf8FromWide(file.wstring()));
    return call;
}

} // namespace sondrel::platform
