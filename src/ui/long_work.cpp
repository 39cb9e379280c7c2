#include "ui/long_work.h"

#include "ui/progress_dialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace sondrel {

namespace {

// Hands each question of the worker thread to the window's thread and waits for the
// answer.
class WindowThreadPrompter : public Prompter {
public:
    WindowThreadPrompter(Prompter &target, QPointer<ProgressDialog> &dialog)
        : target(target), dialog(dialog) {}

    Answer question(MessageIcon icon, const QString &text, QuestionButtons buttons,
                    Answer defaultAnswer) override {
        Answer answer = defaultAnswer;
        onWindowThread([&] { answer = target.question(icon, text, buttons, defaultAnswer); });
        return answer;
    }
    ConvertAnswer askConvert(const ConvertQuestion &convert) override {
        ConvertAnswer answer{};
        onWindowThread([&] { answer = target.askConvert(convert); });
        return answer;
    }
    // The progress dialog and the busy pointer of the whole run stand for it.
    void setBusy(bool) override {}

    // A box is open: the progress dialog stays out of its way.
    bool asking() const { return boxOpen; }

private:
    template <typename Call> void onWindowThread(Call call) {
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                boxOpen = true;
                if (dialog)
                    dialog->hide();
                QGuiApplication::restoreOverrideCursor();
                call();
                QGuiApplication::setOverrideCursor(Qt::BusyCursor);
                boxOpen = false;
            },
            Qt::BlockingQueuedConnection);
    }

    Prompter &target;
    QPointer<ProgressDialog> &dialog;
    bool boxOpen = false; // read and written on the window's thread only
};

} // namespace

bool runInBackground(QWidget *window, Prompter &prompter, const BackgroundWork &work) {
    SharedProgress progress;
    QPointer<ProgressDialog> dialog = new ProgressDialog(progress, window);
    WindowThreadPrompter threadPrompter(prompter, dialog);

    QEventLoop loop;
    QThread *thread = QThread::create([&] { work(threadPrompter, progress); });
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    // The dialog comes up once the work counts bytes, and never over a box, so a question stands
    // alone and its answer is not hidden behind the dialog.
    QTimer *watch = new QTimer(dialog);
    QObject::connect(watch, &QTimer::timeout, dialog, [&] {
        if (dialog && !dialog->isVisible() && !threadPrompter.asking() &&
            progress.snapshot().total > 0)
            dialog->show();
    });
    watch->start(20);

    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    thread->start();
    loop.exec();
    thread->wait();
    delete thread;
    QGuiApplication::restoreOverrideCursor();
    delete dialog;
    return progress.cancelled();
}

} // namespace sondrel
