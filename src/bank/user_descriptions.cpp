#include "bank/user_descriptions.h"

#include "bank/descriptions.h"
#include "bank/game_rules.h"
#include "common/messages.h"
#include "common/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <limits>

using namespace Qt::StringLiterals;

namespace sondrel {

QString userDescriptionFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/descriptions"_s;
}

DescriptionFiles descriptionFilesOf(const SoundBank &bank, const QString &programFolder,
                                    const QString &userFolder) {
    const QString shipped =
        DescriptionFileFor(programFolder, bank.sdtTitle, QFileInfo(bank.sdtPath).size());
    return {findFileAnyCase(shipped), QDir(userFolder).filePath(QFileInfo(shipped).fileName())};
}

void applyUserDescriptions(SoundBank &bank, const QString &userFile) {
    const QStringList own = readDescriptionLines(userFile, bank.count());
    for (qsizetype i = 0; i < own.size() && i < bank.descriptions.size(); ++i) {
        if (!own[i].isEmpty())
            bank.descriptions[i] = own[i];
    }
}

QString descriptionLine(const QString &text) {
    QString line = text;
    line.replace(u"\r\n"_s, u" "_s).replace(u'\r', u' ').replace(u'\n', u' ');
    return line.trimmed();
}

Result saveUserDescription(const QString &userFile, int index, const QString &text) {
    // A file too large to read whole would lose its tail if it were written back.
    if (QFileInfo(userFile).size() > MaxDescriptionFileSize)
        return Result::fail(FailureKind::Invalid, fileErrorMessage());
    QStringList lines = readDescriptionLines(userFile, std::numeric_limits<int>::max());
    while (lines.size() <= index)
        lines.append(QString());
    lines[index] = descriptionLine(text);
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();

    if (!QDir().mkpath(QFileInfo(userFile).absolutePath()))
        return Result::fail(FailureKind::Failed, fileErrorMessage());
    QSaveFile file(userFile);
    if (!file.open(QIODevice::WriteOnly))
        return Result::fail(file.error() == QFileDevice::PermissionsError
                                ? FailureKind::AccessDenied
                                : FailureKind::Failed,
                            fileErrorMessage());
    for (const QString &line : std::as_const(lines))
        file.write(line.toUtf8() + "\r\n");
    if (!file.commit())
        return Result::fail(FailureKind::Failed, fileErrorMessage());
    return {};
}

Result describeSound(SoundBank &bank, const DescriptionFiles &files, int index,
                     const QString &text) {
    if (index < 0 || index >= bank.count())
        return Result::fail(FailureKind::Failed, fileErrorMessage());
    if (Result saved = saveUserDescription(files.user, index, text); !saved)
        return saved;
    const QString line = descriptionLine(text);
    bank.descriptions[index] =
        line.isEmpty() ? readDescriptions(files.shipped, bank.count()).at(index) : line;
    return {};
}

} // namespace sondrel
