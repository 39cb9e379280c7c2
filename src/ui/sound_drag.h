#pragma once

#include "common/result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QMimeData;
class QWidget;

namespace sondrel {

class WindowPrompter;

// Whether dragged data is the one local file a drop onto a sound may replace it with.
bool holdsOneLocalFile(const QMimeData *data);

// Sounds dragged out of a list as WAV files of the temporary folder. The drag offers a move, so a
// file nobody takes is removed at once; what a target copied rather than moved stays until the
// end, when removeAll() removes it.
class SoundDrag {
public:
    // Writes each sound into folder under fileNameOf's name and drags the files out of source.
    // A sound that cannot be written is shown, and the drag goes on with the files before it.
    void dragOut(QWidget &source, WindowPrompter &prompter, const QString &folder,
                 const std::vector<int> &sounds, const std::function<QString(int)> &fileNameOf,
                 const std::function<Result(int, const QString &)> &write);
    void removeAll();

private:
    QStringList dragged;
};

} // namespace sondrel
