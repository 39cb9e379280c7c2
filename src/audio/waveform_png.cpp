#include "audio/waveform_png.h"

#include "common/messages.h"
#include "platform/shared_library.h"

#include <QCoreApplication>
#include <QDir>

namespace sondrel {

namespace {

// Beside the program when built, in the program's own library folder when installed.
QStringList modulePlaces() {
    const QDir bin(QCoreApplication::applicationDirPath());
    return {bin.filePath(QStringLiteral(SONDREL_WAVEFORM_PNG_MODULE)),
            QDir::cleanPath(bin.filePath(
                QStringLiteral(SONDREL_MODULES_FROM_BIN "/" SONDREL_WAVEFORM_PNG_MODULE)))};
}

WriteWaveformPng loadWriter() {
    static const WriteWaveformPng loaded = [] {
        WriteWaveformPng writer = nullptr;
        for (const QString &path : modulePlaces()) {
            // Its code stays loaded to the end of the process, so the handle may go.
            if (const auto library = SharedLibrary::load(QFile::encodeName(path).toStdString()))
                return library->find(WriteWaveformPngSymbol, writer) ? writer : nullptr;
        }
        return writer;
    }();
    return loaded;
}

} // namespace

Result writeWaveformPng(const WaveformPng &picture) {
    const WriteWaveformPng writer = loadWriter();
    if (writer == nullptr)
        return Result::fail(FailureKind::NotFound, cannotFindMessage(modulePlaces().constFirst()));
    if (!writer(picture))
        return Result::fail(FailureKind::Failed, fileErrorMessage());
    return {};
}

} // namespace sondrel
