#pragma once

#include "common/progress.h"

#include <QElapsedTimer>

#include <cstdio>

namespace sondrel {

// One line of progress on a terminal, rewritten in place and removed at the end. Nothing at all
// when the stream is not a terminal, so scripts and pipes see only the command's own output.
class TerminalProgress : public Progress {
public:
    explicit TerminalProgress(FILE *stream);
    ~TerminalProgress() override;
    TerminalProgress(const TerminalProgress &) = delete;
    TerminalProgress &operator=(const TerminalProgress &) = delete;

    void setItem(const QString &item) override;
    void setBytes(qint64 done, qint64 total) override;
    void setCancellable(bool) override {}
    bool cancelled() const override { return false; }

private:
    void draw(bool force);

    FILE *stream;
    bool terminal;
    QString item;
    qint64 done = 0;
    qint64 total = 0;
    qsizetype drawnWidth = 0;
    QElapsedTimer sinceDrawn;
};

} // namespace sondrel
