/*
 * Starts the graphical editor: it sets the application's identity, reads the command line, builds
 * the main window and runs the event loop until the program ends.
 */
#include "common/program_folder.h"
#include "platform/file_size_limit.h"
#include "ui/app_icon.h"
#include "ui/file_chooser.h"
#include "ui/main_window.h"
#include "ui/qt_prompter.h"

#include <QApplication>
#include <QCommandLineParser>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[]) {
    sondrel::platform::failWritesPastFileSizeLimit();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(u"Sondrel"_s);
    QApplication::setApplicationName(u"Sondrel"_s);
    QApplication::setApplicationVersion(QStringLiteral(SONDREL_VERSION));
    // Ties the windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(u"sondrel"_s);
    QApplication::setWindowIcon(sondrel::appIcon());

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Sound bank editor for GTA, GTA2 and GTA3"_s);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(u"bank"_s, u"A bank's .sdt file to open at start."_s,
                                 u"[BANK.sdt]"_s);
    // Ends the program itself on --help, --version or an unknown option, so no window is built
    // then. The version it prints is the one set above.
    parser.process(app);

    sondrel::QtPrompter prompter;
    sondrel::QtFileChooser chooser;
    sondrel::MainWindow window(prompter, chooser,
                               sondrel::programDataFolder(QApplication::applicationDirPath()));
    // The window takes references to the prompter and the chooser, so both are declared before it
    // and outlive it; they can be given their parent only once it exists.
    prompter.setParent(&window);
    chooser.setParent(&window);
    window.runFirstStartCheck();
    window.show();
    if (!parser.positionalArguments().isEmpty())
        window.openBankFile(parser.positionalArguments().constFirst());
    return QApplication::exec();
}
