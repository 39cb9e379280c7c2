// Writes the source of the texts the sondrel-cli program answers without loading the command line:
// the real help printer's output, so the two never differ.

#include "cli/cli_commands.h"
#include "cli/command_help.h"
#include "cli/command_table.h"

#include <QFile>

#include <cstdio>

namespace {

// The bytes as a C++ string literal: printable ASCII as it is, the rest as octal escapes.
QByteArray literal(const QString &text) {
    QByteArray out = "\"";
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n\"\n    \"";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            out += '\\' + QByteArray::number(byte, 8).rightJustified(3, '0');
        }
    }
    return out + '"';
}

QByteArray definition(const char *name, const QString &text) {
    return QByteArray("extern const std::string_view ") + name + " =\n    " + literal(text) +
           "sv;\n\n";
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 2) {
        std::fputs("usage: sondrel_launcher_texts OUTPUT.cpp\n", stderr);
        return 2;
    }
    const QByteArray source =
        "// Written by the build from the command table.\n\n#include \"cli/launcher_texts.h\"\n\n"
        "namespace sondrel {\n\nusing namespace std::string_view_literals;\n\n" +
        definition("HelpText", sondrel::helpText(sondrel::commandTable())) +
        definition("MissingCommandText", sondrel::missingCommandText()) +
        "} // namespace sondrel\n";
    QFile out(QFile::decodeName(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(source) != source.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
