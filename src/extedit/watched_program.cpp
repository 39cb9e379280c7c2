/*
 * Starts a detached program and emits finished() when it is seen to have ended. The end shows
 * through a notifier on the watch's descriptor or, where there is none, a 100 ms poll; both lead
 * to checkEnded(). That lets go of the watch before it signals, so a receiver can start another
 * program without having it released afterwards.
 */
#include "extedit/watched_program.h"

#include "platform/process_watch.h"

#include <QProcess>
#include <QSocketNotifier>

namespace sondrel {

WatchedProgram::WatchedProgram(QObject *parent) : QObject(parent) {
    poll.setInterval(100);
    connect(&poll, &QTimer::timeout, this, &WatchedProgram::checkEnded);
}

WatchedProgram::~WatchedProgram() {
    release();
}

bool WatchedProgram::start(const QString &program, const QStringList &arguments) {
    release();
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    qint64 started = 0;
    if (!process.startDetached(&started) || started <= 0)
        return false;
    watch = std::make_unique<platform::ProcessWatch>(started);
    const int ended = watch->endDescriptor();
    if (ended >= 0) {
        notifier = new QSocketNotifier(ended, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &WatchedProgram::checkEnded);
    } else {
        poll.start();
    }
    return true;
}

bool WatchedProgram::running() const {
    return watch && watch->running();
}

void WatchedProgram::terminate() {
    if (watch)
        watch->askToClose();
}

void WatchedProgram::release() {
    poll.stop();
    delete notifier;
    notifier = nullptr;
    // Goes last, because the watch's destructor closes the descriptor the notifier was listening
    // on.
    watch.reset();
}

void WatchedProgram::checkEnded() {
    if (running())
        return;
    release();
    emit finished();
}

} // namespace sondrel
