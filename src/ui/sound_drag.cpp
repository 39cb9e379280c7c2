/*
 * Writes sounds to files, offers them as one drag, and then either deletes them or remembers them
 * for removeAll. Writing happens before the drag starts, so the target is given files that already
 * exist.
 */
#include "ui/sound_drag.h"

#include "common/paths.h"
#include "ui/window_prompter.h"

#include <QDrag>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace sondrel {

bool holdsOneLocalFile(const QMimeData *data) {
    return data->hasUrls() && data->urls().size() == 1 && data->urls().constFirst().isLocalFile();
}

void SoundDrag::dragOut(QWidget &source, WindowPrompter &prompter, const QString &folder,
                        const std::vector<int> &sounds,
                        const std::function<QString(int)> &fileNameOf,
                        const std::function<Result(int, const QString &)> &write) {
    QList<QUrl> files;
    for (const int index : sounds) {
        // The name is appended as it is, so folder must end with a separator.
        const QString path = folder + fileNameOf(index);
        if (const Result written = write(index, path); !written) {
            prompter.showFailure(written);
            // If the second of three sounds fails, only the first is dragged.
            break;
        }
        files.append(QUrl::fromLocalFile(path));
    }
    if (files.isEmpty())
        return;
    auto *data = new QMimeData;
    data->setUrls(files);
    QDrag drag(&source);
    drag.setMimeData(data);
    // The call returns once the drag is over. An ignored drag leaves files nobody wants, while
    // after an accepted one the target may still be reading them, so those are only noted.
    if (drag.exec(Qt::MoveAction) == Qt::IgnoreAction) {
        for (const QUrl &file : files)
            DeleteIfExists(file.toLocalFile());
        return;
    }
    for (const QUrl &file : files)
        dragged.append(file.toLocalFile());
}

void SoundDrag::removeAll() {
    for (const QString &file : dragged)
        DeleteIfExists(file);
}

} // namespace sondrel
