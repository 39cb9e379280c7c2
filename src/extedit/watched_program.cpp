#include "extedit/watched_program.h"

#include <QProcess>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace sondrel {

namespace {

int openProcessDescriptor(qint64 pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
#else
    Q_UNUSED(pid);
    return -1;
#endif
}

bool processExists(qint64 pid) {
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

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
    pid = started;
    pidFd = openProcessDescriptor(pid);
    if (pidFd >= 0) {
        notifier = new QSocketNotifier(pidFd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &WatchedProgram::checkEnded);
    } else {
        poll.start();
    }
    return true;
}

bool WatchedProgram::running() const {
    if (pid <= 0)
        return false;
    if (pidFd < 0)
        return processExists(pid);
    pollfd ended{pidFd, POLLIN, 0};
    return ::poll(&ended, 1, 0) == 0;
}

void WatchedProgram::terminate() {
    if (running())
        kill(static_cast<pid_t>(pid), SIGTERM);
}

void WatchedProgram::release() {
    poll.stop();
    delete notifier;
    notifier = nullptr;
    if (pidFd >= 0)
        close(pidFd);
    pidFd = -1;
    pid = 0;
}

void WatchedProgram::checkEnded() {
    // The descriptor turns readable only once the process has ended.
    if (pidFd < 0 && processExists(pid))
        return;
    release();
    emit finished();
}

} // namespace sondrel
