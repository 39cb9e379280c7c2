/*
 * Registers made-up file types in the Windows registry and checks which program and arguments come
 * back for a file of that type. Each association lives as long as a scoped object: its constructor
 * picks a registry root and writes two keys, its destructor deletes both. The lookup must
 * therefore happen while that object is in scope. Expected arguments are UTF-8, while commands and
 * program paths are wide text.
 */
#include "platform/associated_program.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace sondrel::platform {

namespace {

// An association under a made-up extension, gone at the end of the scope. Written through the
// merged classes root, which wine reads (it has no per-user classes), else as the user's own.
class ScopedAssociation {
public:
    ScopedAssociation(const std::wstring &extension, const std::wstring &command)
        : extension(extension), progId(L"Sondrel.Test" + extension) {
        // Creating the extension's key is itself the test for write access. When it succeeds the
        // key is kept and filled below; when it is refused, root and prefix switch together to the
        // user's own classes.
        HKEY probe = nullptr;
        if (RegCreateKeyExW(HKEY_CLASSES_ROOT, extension.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                            &probe, nullptr) == ERROR_SUCCESS) {
            RegCloseKey(probe);
        } else {
            root = HKEY_CURRENT_USER;
            prefix = L"Software\\Classes\\";
        }
        // Two steps lead from type to program: the extension's default value names the progId, and
        // the command stands under that. For ".sondrela" the progId is "Sondrel.Test.sondrela".
        setValue(extension, progId);
        setValue(progId + L"\\shell\\open\\command", command);
    }
    ~ScopedAssociation() {
        // The whole tree has to go, because the command lies several keys below the progId.
        RegDeleteTreeW(root, (prefix + extension).c_str());
        RegDeleteTreeW(root, (prefix + progId).c_str());
    }
    ScopedAssociation(const ScopedAssociation &) = delete;
    ScopedAssociation &operator=(const ScopedAssociation &) = delete;

private:
    void setValue(const std::wstring &key, const std::wstring &value) {
        HKEY opened = nullptr;
        // A fatal assertion leaves only this helper, so the constructor carries on, but the test
        // is already marked as failed.
        ASSERT_EQ(RegCreateKeyExW(root, (prefix + key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                  &opened, nullptr),
                  ERROR_SUCCESS);
        // The size is in bytes and includes the closing null: ".sondrela" has 9 characters, so (9
        // + 1) * 2 = 20 bytes.
        RegSetValueExW(opened, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(opened);
    }

    std::wstring extension;
    std::wstring progId;
    HKEY root = HKEY_CLASSES_ROOT;
    std::wstring prefix;
};

struct CommandCase {
    const char *name;
    std::wstring extension;
    std::wstring command;
    std::filesystem::path program;
    std::vector<std::string> arguments;
};

TEST(AssociatedProgram, TheOpenCommandIsCutIntoArgumentsWithTheFileInItsField) {
    const std::filesystem::path file = L"C:\\sounds\\s\u00e9 1.wav";
    // The same path as above in UTF-8: the single wide character U+00E9 becomes the two bytes C3
    // A9.
    const std::string fileText = "C:\\sounds\\s\xc3\xa9 1.wav";
    const CommandCase cases[] = {
        {"quoted program, file field",
         L".sondrela",
         L"\"C:\\Tools\\wave editor.exe\" --open \"%1\"",
         L"C:\\Tools\\wave editor.exe",
         {"--open", fileText}},
        {"no file field: the file goes last",
         L".sondrelb",
         L"C:\\Tools\\player.exe /play",
         L"C:\\Tools\\player.exe",
         {"/play", fileText}},
        {"long-name field, other fields dropped",
         L".sondrelc",
         L"C:\\x.exe %L %*",
         L"C:\\x.exe",
         {fileText}},
    };
    for (const CommandCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedAssociation association(c.extension, c.command);
        // Copying character by character is enough here because the extensions are plain ASCII.
        std::string extension(c.extension.begin(), c.extension.end());
        const std::optional<ProgramArguments> call = associatedProgram(extension, file);
        ASSERT_TRUE(call);
        EXPECT_EQ(call->program, c.program);
        EXPECT_EQ(call->arguments, c.arguments);
    }
}

TEST(AssociatedProgram, EnvironmentNamesAreExpandedAndAnUnknownTypeHasNone) {
    // The value is stored as plain REG_SZ, which the registry does not expand when read. The
    // command mixes a %name% with the %1 field, and the two must be told apart.
    const ScopedAssociation association(L".sondreld", L"%SystemRoot%\\notepad.exe %1");
    const std::optional<ProgramArguments> call = associatedProgram(".sondreld", L"C:\\a.txt");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->program.wstring().find(L'%'), std::wstring::npos);
    EXPECT_EQ(call->program.filename(), L"notepad.exe");
    EXPECT_FALSE(associatedProgram(".sondrel-nothing-opens-this", L"C:\\a.x"));
}

} // namespace

} // namespace sondrel::platform
