/*
 * Wraps the platform's file calls so that their errno values come back as Result or ResultOf. A
 * changing step, like open and readAt, first passes through step(), where the fault hook can fail
 * it before the disk is touched; then the platform call runs and resultOf() or failureOfErrno()
 * picks the kind of failure and its message. The class holds no state but the hook.
 */
#include "store/file_ops.h"

#include "common/filesystem_path.h"
#include "common/messages.h"
#include "platform/file_replace.h"

#include <cerrno>

namespace sondrel {

namespace {

Result resultOf(int error) {
    return error == 0 ? Result() : Result(failureOfErrno(error));
}

} // namespace

Failure failureOfErrno(int error) {
    if (error == EACCES || error == EPERM || error == EROFS)
        return {FailureKind::AccessDenied, readOnlyMessage()};
    return {FailureKind::Failed, fileErrorMessage()};
}

Result FileOps::step() {
    // The hook runs once per step, and its errno is mapped like a real one, so callers cannot tell
    // the two apart.
    return faultHook ? resultOf(faultHook()) : Result();
}

ResultOf<FileHandle> FileOps::open(const QString &path, Access access) {
    if (Result r = step(); !r)
        return r.failure();
    FileHandle file;
    const int error = file.open(toFilesystemPath(path), access);
    // An EINVAL from opening gets a kind of its own, which failureOfErrno() would report as
    // Failed.
    if (error == EINVAL)
        return Failure{FailureKind::Invalid, fileErrorMessage()};
    if (error != 0)
        return failureOfErrno(error);
    return file;
}

Result FileOps::readAt(const FileHandle &file, qint64 position, char *bytes, qint64 count) {
    if (Result r = step(); !r)
        return r;
    return resultOf(file.readAt(position, bytes, count));
}

Result FileOps::writeAt(const FileHandle &file, qint64 position, const char *bytes, qint64 count) {
    if (Result r = step(); !r)
        return r;
    return resultOf(file.writeAt(position, bytes, count));
}

Result FileOps::truncate(const FileHandle &file, qint64 size) {
    if (Result r = step(); !r)
        return r;
    return resultOf(file.truncate(size));
}

Result FileOps::reserve(const FileHandle &file, qint64 size) {
    if (Result r = step(); !r)
        return r;
    return resultOf(file.reserve(size));
}

Result FileOps::sync(const FileHandle &file) {
    if (Result r = step(); !r)
        return r;
    return resultOf(file.sync());
}

Result FileOps::copyOwnership(const FileHandle &file, const QString &like) {
    if (Result r = step(); !r)
        return r;
    return resultOf(file.copyOwnership(toFilesystemPath(like)));
}

// When the hook fails this step, the handle has not been closed yet and stays open until it goes
// out of scope.
Result FileOps::close(FileHandle &file) {
    if (Result r = step(); !r)
        return r;
    return resultOf(file.close());
}

Result FileOps::rename(const QString &from, const QString &to) {
    if (Result r = step(); !r)
        return r;
    return resultOf(platform::replaceFile(toFilesystemPath(from), toFilesystemPath(to)));
}

Result FileOps::remove(const QString &path) {
    if (Result r = step(); !r)
        return r;
    return resultOf(platform::removeFile(toFilesystemPath(path)));
}

Result FileOps::syncFolder(const QString &folder) {
    if (Result r = step(); !r)
        return r;
    return resultOf(platform::flushFolder(toFilesystemPath(folder)));
}

// Unlike the steps above, this and size() do not ask the hook, so they do not shift the count of a
// test that fails the k-th step.
ResultOf<int> FileOps::links(const FileHandle &file) {
    const int links = file.links();
    if (links < 0)
        return failureOfErrno(-links);
    return links;
}

ResultOf<qint64> FileOps::size(const FileHandle &file) {
    const std::int64_t size = file.size();
    // A negative size is a negated errno: -EACCES is turned back into EACCES and reported as
    // AccessDenied.
    if (size < 0)
        return failureOfErrno(int(-size));
    return qint64(size);
}

} // namespace sondrel
