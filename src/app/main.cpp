#include "ui/file_chooser.h"
#include "ui/main_window.h"
#include "ui/qt_prompter.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Sondrel"));
    QApplication::setApplicationName(QStringLiteral("Sondrel"));

    sondrel::QtPrompter prompter;
    sondrel::QtFileChooser chooser;
    sondrel::MainWindow window(prompter, chooser, QApplication::applicationDirPath());
    prompter.setParent(&window);
    chooser.setParent(&window);
    window.runFirstStartCheck();
    window.show();
    return QApplication::exec();
}
