/*
 * Copies a file by filling a hidden sibling of the target piece by piece and renaming it into
 * place. One Result runs through the steps: the first failure skips the rest, the sibling is
 * removed and the failure becomes a CopyOutcome.
 */
#include "store/file_copy.h"

#include "common/read_only.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

constexpr qint64 PieceSize = 1 << 20;

CopyOutcome outcomeOf(const Failure &failure) {
    return failure.accessDenied() ? CopyOutcome::AccessDenied : CopyOutcome::Failed;
}

} // namespace

CopyOutcome copyFileSafely(const QString &from, const QString &to, FileOps &ops,
                           const CopyProgress &progress) {
    // Renaming asks for write access to the folder, not the file, so a read-only target has to be
    // caught here.
    if (QFileInfo::exists(to) && isReadOnly(to))
        return CopyOutcome::AccessDenied;
    auto input = ops.open(from, FileOps::Access::Read);
    if (!input)
        return CopyOutcome::Failed;
    const auto size = ops.size(*input);
    if (!size)
        return CopyOutcome::Failed;
    const QFileInfo target(to);
    // In the target's own folder, so the rename stays within one file system; bank.raw gives
    // .bank.raw.copying.
    const QString staging = target.dir().filePath(u'.' + target.fileName() + u".copying"_s);
    (void)ops.remove(staging); // left by a copy that was killed
    auto output = ops.open(staging, FileOps::Access::CreateNew);
    if (!output) {
        // A folder that is not there refuses the file as a read-only one does.
        return target.dir().exists() ? outcomeOf(output.failure()) : CopyOutcome::AccessDenied;
    }
    const qint64 total = *size;
    std::vector<char> piece(static_cast<std::size_t>(std::clamp(total, qint64(1), PieceSize)));
    Result result = ops.reserve(*output, total);
    if (progress)
        progress(to, 0, total);
    // A file of 2.5 MiB goes in pieces of 1, 1 and 0.5 MiB; a source that shrinks meanwhile makes
    // readAt fail.
    for (qint64 done = 0; result && done < total;) {
        const qint64 count = std::min(total - done, PieceSize);
        result = ops.readAt(*input, done, piece.data(), count);
        if (result)
            result = ops.writeAt(*output, done, piece.data(), count);
        done += count;
        if (result && progress)
            progress(to, done, total);
    }
    if (result)
        result = ops.copyOwnership(*output, from);
    if (result)
        result = ops.sync(*output);
    // Closed even after a failure, but the earlier failure stays the one reported.
    if (const Result closed = ops.close(*output); result && !closed)
        result = closed;
    if (result)
        result = ops.rename(staging, to);
    if (!result) {
        (void)ops.remove(staging);
        return outcomeOf(result.failure());
    }
    (void)ops.syncFolder(target.absolutePath());
    // A failed folder flush does not count, as the new file is already in place.
    return CopyOutcome::Copied;
}

} // namespace sondrel
