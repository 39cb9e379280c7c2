#include "cli/cli_commands.h"

#include "bank/bank_reader.h"
#include "bank/row_texts.h"
#include "bank/status_texts.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

const char Usage[] = "Usage: sondrel-cli COMMAND BANK.sdt\n"
                     "\n"
                     "Commands:\n"
                     "  list BANK.sdt   one line per sound: the nine cells of its row, TAB-separated\n"
                     "  info BANK.sdt   the game, the number of sounds, the size and the limit\n"
                     "\n"
                     "  --help          show this text\n";

void print(FILE *stream, const QString &text) { std::fputs(text.toUtf8().constData(), stream); }

int list(const SoundBank &bank, FILE *out)
{
    const NumberFormat format;
    for (int i = 0; i < bank.count(); ++i)
        print(out, RowTexts(bank, i, format).join(u'\t') + u'\n');
    return 0;
}

int info(const SoundBank &bank, FILE *out)
{
    const NumberFormat format;
    const qint64 rawSize = QFileInfo(bank.rawPath).size();
    print(out, u"game: "_s + QString::number(int(bank.kind)) + u"\nsounds: "_s +
                   QString::number(bank.count()) + u"\nsize: "_s +
                   TotalSizeText(rawSize, format) + u"\nlimit: "_s +
                   LimitStatusText(bank.kind, bank.sdtTitle, rawSize, format) + u'\n');
    return 0;
}

} // namespace

int RunCli(const QStringList &arguments, const QString &programFolder, FILE *out, FILE *err)
{
    if (arguments.contains(u"--help"_s)) {
        std::fputs(Usage, out);
        return 0;
    }
    const QString command = arguments.value(0);
    if (arguments.size() != 2 || (command != u"list" && command != u"info")) {
        std::fputs(Usage, err);
        return ExitUsage;
    }
    const BankReadResult result = ReadBank(arguments[1], programFolder);
    if (!result.bank) {
        print(err, result.error + u'\n');
        return ExitFailure;
    }
    return command == u"list" ? list(*result.bank, out) : info(*result.bank, out);
}
