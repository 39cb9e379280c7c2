/*
 * Answers the read-only questions about an opened bank: its rows, its totals and its findings. The
 * handlers take the bank from run.bank, which must be set before they run, write their text to
 * run.out, and let outputWritten turn a failed write into the exit status. runCheck only computes
 * the findings; writeFindings prints them and decides the status.
 */
#include "cli/cli_bank_commands.h"

#include "bank/bank_check.h"
#include "bank/game_rules.h"
#include "bank/row_texts.h"
#include "bank/sound_bank.h"
#include "bank/status_texts.h"
#include "cli/cli_output.h"
#include "cli/cli_prompter.h"

#include <QFileInfo>

#include <vector>

using namespace Qt::StringLiterals;

namespace sondrel {

int runList(CommandRun &run) {
    const NumberFormat format;
    const SoundBank &bank = *run.bank;
    // Rows are written in place as UTF-8 into large pieces: a string per cell or per row would cost
    // more than reading the bank.
    constexpr std::size_t PieceSize = 1 << 16;
    std::vector<char> piece(PieceSize);
    std::size_t used = 0;
    const auto flush = [&] {
        std::fwrite(piece.data(), 1, used, run.out);
        used = 0;
    };
    for (int i = 0; i < bank.count(); ++i) {
        const auto room = std::size_t(rowRoom(bank, i, format));
        // rowRoom gives the space to keep free for the row, and writeRowText returns the end of
        // what it wrote. With 65000 bytes used and room for 600 asked, 65600 exceeds 65536, so the
        // piece is emptied first. A row larger than the whole piece makes it grow.
        if (used + room > piece.size()) {
            flush();
            piece.resize(std::max(piece.size(), room));
        }
        used = std::size_t(writeRowText(piece.data() + used, bank, i, format) - piece.data());
    }
    flush();
    return outputWritten(run.out, run.err);
}

int runInfo(CommandRun &run) {
    const NumberFormat format;
    const SoundBank &bank = *run.bank;
    const qint64 rawSize = QFileInfo(bank.rawPath).size();
    // The window leaves a GTA3 bank's limit panel empty; a line of text says so.
    const QString limit = limitStatusText(bank.kind, bank.sdtTitle, rawSize, format);
    writeText(run.out, u"game: "_s + gameName(bank.kind) + u"\nsounds: "_s +
                           QString::number(bank.count()) + u"\nsize: "_s +
                           totalSizeText(rawSize, format) + u"\nlimit: "_s +
                           (limit.isEmpty() ? u"no limit"_s : limit) + u'\n');
    return outputWritten(run.out, run.err);
}

int runCheck(CommandRun &run) {
    const NumberFormat format;
    return writeFindings(run, checkBank(*run.bank, format), format);
}

int writeFindings(CommandRun &run, const std::vector<Finding> &findings,
                  const NumberFormat &format) {
    writeText(run.out, checkReport(findings, format).join(u'\n') + u'\n');
    const int written = outputWritten(run.out, run.err);
    // A failed write keeps its own status; findings that break the game count only once the report
    // is out.
    return written == ExitSuccess && breaksGame(findings) ? ExitFailure : written;
}

} // namespace sondrel
