/*
 * Draws a progress line over itself by returning to the line's start with "\r" and never ending it
 * with a newline. setItem and setBytes store the new state and call draw, which skips updates that
 * follow the last drawing too closely. The destructor blanks out the widest line drawn.
 */
#include "cli/terminal_progress.h"

#include "bank/row_texts.h"
#include "platform/terminal.h"

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Often enough to look alive, seldom enough to cost nothing.
constexpr qint64 DrawMilliseconds = 100;
constexpr qsizetype ItemWidth = 40;

} // namespace

TerminalProgress::TerminalProgress(FILE *stream)
    : stream(stream), terminal(platform::isTerminal(stream)) {}

TerminalProgress::~TerminalProgress() {
    if (terminal && drawnWidth > 0) {
        std::fputs(("\r" + QByteArray(drawnWidth, ' ') + "\r").constData(), stream);
        std::fflush(stream);
    }
}

void TerminalProgress::setItem(const QString &newItem) {
    item = newItem;
    draw(false);
}

void TerminalProgress::setBytes(qint64 newDone, qint64 newTotal) {
    done = newDone;
    total = newTotal;
    // The finished state is drawn even within the interval, so the line does not stop short of
    // 100%.
    draw(done == total);
}

void TerminalProgress::draw(bool force) {
    if (!terminal || (!force && sinceDrawn.isValid() && sinceDrawn.elapsed() < DrawMilliseconds))
        return;
    sinceDrawn.start();
    const NumberFormat format;
    const int percent = total > 0 ? int(done * 100 / total) : 0;
    // A name of 50 characters becomes its first 39 and an ellipsis, 40 in all.
    const QString shownItem = item.size() > ItemWidth ? item.left(ItemWidth - 1) + u'…' : item;
    const QString line = QString::number(percent).rightJustified(3) + u"% "_s +
                         format.grouped(done) + u" of "_s + format.grouped(total, u" bytes") +
                         u"  "_s + shownItem;
    const QByteArray bytes = line.toUtf8();
    // Spaces cover what is left of a longer earlier line: after 60 characters, a line of 52 gets
    // 8. Widths are counted on the QString because the ellipsis takes several bytes in UTF-8.
    const qsizetype pad = std::max<qsizetype>(0, drawnWidth - line.size());
    std::fputs(("\r" + bytes + QByteArray(pad, ' ')).constData(), stream);
    std::fflush(stream);
    drawnWidth = std::max(drawnWidth, line.size());
}

} // namespace sondrel
