/*
 * Works out a bank's game, sample format, description file and data limit from its title, helped
 * by a sound's index or the index file's size where the title is not enough. GameKindOf comes
 * first, as the format and the limit are chosen by the kind it returns. Titles are compared
 * without regard to case, and no file is opened.
 */
#include "bank/game_rules.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

bool isTitle(const QString &title, QStringView name) {
    return title.compare(name, Qt::CaseInsensitive) == 0;
}

bool isLevelBank(const QString &title) {
    return title.startsWith(u"level", Qt::CaseInsensitive);
}

} // namespace

GameKind GameKindOf(const QString &title) {
    static const QStringList gtaBanks{u"level000.sdt"_s, u"level001.sdt"_s, u"level002.sdt"_s,
                                      u"level003.sdt"_s, u"misbrief.sdt"_s, u"vocalcom.sdt"_s};
    if (gtaBanks.contains(title, Qt::CaseInsensitive))
        return GameKind::Gta;
    if (isTitle(title, u"sfx.sdt"))
        return GameKind::Gta3;
    // Any title not listed above counts as GTA2, so None is never returned.
    return GameKind::Gta2;
}

SampleFormat SampleFormatOf(GameKind kind, const QString &title, int index) {
    switch (kind) {
    case GameKind::Gta:
        // Indexes count from zero: the first three sounds are stereo, the rest mono.
        if (isTitle(title, u"level000.sdt"))
            return {16, index >= 0 && index <= 2 ? 2 : 1};
        return {8, 1};
    case GameKind::Gta2:
        return {index >= 69 && index <= 136 ? 8 : 16, 1};
    default:
        return {16, 1};
    }
}

QString DescriptionFileFor(const QString &programFolder, const QString &title, int64_t sdtSize) {
    QString folder = programFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // The prefix alone decides, so all level banks but level000 share one description file.
    if (isLevelBank(title) && !isTitle(title, u"level000.sdt"))
        return folder + u"level.sdf"_s;
    // Two banks can bear this title; an index of 5,136 bytes, 214 records of 24, selects the other
    // file.
    if (isTitle(title, u"bil.sdt") && sdtSize == 5136)
        return folder + u"bildemo.sdf"_s;
    return folder + withoutExtension(title) + u".sdf"_s;
}

RawSizeLimit RawSizeLimitOf(GameKind kind, const QString &title) {
    switch (kind) {
    case GameKind::Gta:
        if (isLevelBank(title))
            return {RawSizeLimit::Kind::Bytes, 1048576};
        return {RawSizeLimit::Kind::NoLimit};
    case GameKind::Gta2:
        return {RawSizeLimit::Kind::Bytes, 6100000};
    default:
        return {RawSizeLimit::Kind::NotShown};
    }
}

// Cuts four characters without looking for a dot, so pass only names with such an extension;
// shorter names come back unchanged.
QString withoutExtension(const QString &nameOrPath) {
    return nameOrPath.size() < 4 ? nameOrPath : nameOrPath.left(nameOrPath.size() - 4);
}

QString gameName(GameKind game) {
    switch (game) {
    case GameKind::Gta2:
        return u"GTA2"_s;
    case GameKind::Gta3:
        return u"GTA3"_s;
    default:
        return u"GTA"_s;
    }
}

} // namespace sondrel
