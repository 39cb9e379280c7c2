#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class QSocketNotifier;

namespace sondrel {

namespace platform {
class ProcessWatch;
}

// A program started on its own, outliving this one, whose end is noticed: an editor the user may
// keep open after we quit, or leave running when the edit is abandoned.
class WatchedProgram : public QObject {
    Q_OBJECT

public:
    explicit WatchedProgram(QObject *parent = nullptr);
    ~WatchedProgram() override;

    // Starts the program with the arguments, without a shell; false when it cannot be started
    // (missing, a folder, not executable). A program still watched is let go first.
    bool start(const QString &program, const QStringList &arguments);
    // Looks afresh, so an end not yet announced counts.
    bool running() const;
    // Asks the program to close; it ends in its own time.
    void terminate();
    // Stops watching; the program runs on.
    void release();

signals:
    void finished();

private:
    void checkEnded();

    std::unique_ptr<platform::ProcessWatch> watch;
    QSocketNotifier *notifier = nullptr;
    // Where the system hands out no descriptor that turns readable at the end, it is looked for.
    QTimer poll;
};

} // namespace sondrel
