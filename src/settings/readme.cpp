#include "settings/readme.h"

#include "bank/legacy_text.h"
#include "bank/row_texts.h"
#include "common/default_application.h"
#include "common/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <memory>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// A viewer that ends with a failure within this time did not show the file (a console program
// without its terminal ends at once); one still running by then is taken to show it.
constexpr int viewerFailureWindowMs = 800;

// More than a ReadMe ever holds; the window shows no more of a larger file.
constexpr qint64 shownBytes = 1 << 20;

QString readMePath(const QString &programFolder) {
    return QDir(programFolder).filePath(u"ReadMe.txt"_s);
}

Failure missing() {
    return {FailureKind::NotFound, u"The ReadMe.txt file is missing."_s, MessageIcon::Exclamation};
}

// Owns the viewers still showing once the failure window has passed. Never destroyed: a QProcess
// ends its program when destroyed, and a viewer is to outlive this program.
QObject &viewersShowing() {
    static auto *const owner = new QObject;
    return *owner;
}

bool viewerShows(const ProgramCall &viewer, const QString &folder) {
    if (viewer.terminal)
        return false;
    auto process = std::make_unique<QProcess>();
    process->setProgram(viewer.program);
    process->setArguments(viewer.arguments);
    process->setWorkingDirectory(folder);
    // Nothing ties the viewer to this program's streams, so it runs on after this program ends.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted())
        return false;
    if (process->waitForFinished(viewerFailureWindowMs))
        return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    // Still showing: reaped when it ends, left running when this program ends first.
    QProcess *showing = process.release();
    showing->setParent(&viewersShowing());
    QObject::connect(showing, &QProcess::finished, showing, &QObject::deleteLater);
    return true;
}

} // namespace

ResultOf<ReadMeShown> showReadMe(const QString &programFolder) {
    const QString path = readMePath(programFolder);
    if (!QFileInfo(path).isFile())
        return missing();
    const std::optional<ProgramCall> viewer = defaultApplicationCall(u"text/plain"_s, path);
    return viewer && viewerShows(*viewer, programFolder) ? ReadMeShown::ByDesktop
                                                         : ReadMeShown::InWindow;
}

ResultOf<ReadMeText> readReadMe(const QString &programFolder) {
    const QString path = readMePath(programFolder);
    QFile file(path);
    if (!QFileInfo(path).isFile())
        return missing();
    if (!file.open(QIODevice::ReadOnly))
        return Failure{FailureKind::Failed, cannotReadMessage(path)};
    QByteArray bytes = file.read(shownBytes + 1);
    if (bytes.contains('\0'))
        return refusal(u"Cannot show '"_s + QDir::toNativeSeparators(path) +
                       u"': it is not a text file."_s);
    ReadMeText readMe;
    if (bytes.size() > shownBytes) {
        // Cut at a line's end, so no character is cut in two.
        bytes.truncate(shownBytes);
        if (const qsizetype lastLine = bytes.lastIndexOf('\n'); lastLine >= 0)
            bytes.truncate(lastLine + 1);
        const NumberFormat format;
        readMe.note = u"ReadMe.txt is "_s + format.grouped(file.size(), u" bytes") +
                      u"; only its first "_s + format.grouped(bytes.size(), u" bytes") +
                      u" are shown."_s;
    }
    readMe.text = decodeLegacyText(bytes).replace(u"\r\n"_s, u"\n"_s);
    return readMe;
}

} // namespace sondrel
