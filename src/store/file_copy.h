#pragma once

#include "store/file_ops.h"

#include <QString>

#include <functional>

namespace sondrel {

// Told how far the copy of one file has come: the file being written, bytes done, its size.
using CopyProgress = std::function<void(const QString &to, qint64 done, qint64 total)>;

enum class CopyOutcome { Copied, AccessDenied, Failed };

// Streams from into a file beside to, whose room is claimed first, flushes it and renames it over
// to, so the target is wholly old or wholly new whatever happens midway (a full disk included).
// A read-only target is never written.
CopyOutcome copyFileSafely(const QString &from, const QString &to, FileOps &ops,
                           const CopyProgress &progress = {});

} // namespace sondrel
