#pragma once

#include <QFile>
#include <QString>

#include <memory>

class QTemporaryFile;

namespace sondrel {

// A new version of a file, written beside it and put in its place by one rename, so the file is
// either wholly old or wholly new. Removed unless committed.
class StagedFile {
public:
    explicit StagedFile(QString target);
    ~StagedFile();
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    // False when the file cannot be created; accessDenied() tells whether permissions refused it.
    bool open();
    QFileDevice &device();
    // Flushes the new version to the disk and closes it.
    bool finish();
    // Replaces the target, keeping the target's permissions.
    bool commit();
    bool accessDenied() const { return denied; }

private:
    QString target;
    std::unique_ptr<QTemporaryFile> staging;
    bool committed = false;
    bool denied = false;
};

} // namespace sondrel
