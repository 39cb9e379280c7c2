#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace sondrel {

enum class GameKind : int { None = 0, Gta = 1, Gta2 = 2, Gta3 = 3 };

struct SampleFormat {
    int bits;
    int channels;
    bool operator==(const SampleFormat &) const = default;
};

// A bank's data-file limit: a number of bytes, "no limit", or nothing to show.
struct RawSizeLimit {
    enum class Kind { Bytes, NoLimit, NotShown } kind;
    int64_t bytes = 0;
};

// All of these take the index file's title (its name without the folder), in any letter case.
GameKind GameKindOf(const QString &title);
constexpr int RecordSizeOf(GameKind kind) {
    switch (kind) {
    case GameKind::Gta:
        return 12;
    case GameKind::Gta3:
        return 20;
    default:
        return 24;
    }
}
SampleFormat SampleFormatOf(GameKind kind, const QString &title, int index);
// The path of the description file to read; programFolder may lack its trailing separator.
QString DescriptionFileFor(const QString &programFolder, const QString &title, int64_t sdtSize);
RawSizeLimit RawSizeLimitOf(GameKind kind, const QString &title);

// The game's name as the program shows it: "GTA", "GTA2" or "GTA3".
QString gameName(GameKind game);

// Calls f with the game as a constant, for code that runs once a record and is made for each game.
template <typename F> auto withGame(GameKind kind, F &&f) {
    switch (kind) {
    case GameKind::Gta:
        return f.template operator()<GameKind::Gta>();
    case GameKind::Gta2:
        return f.template operator()<GameKind::Gta2>();
    case GameKind::Gta3:
        return f.template operator()<GameKind::Gta3>();
    case GameKind::None:
        break;
    }
    return f.template operator()<GameKind::None>();
}

// Most sounds a bank may hold.
constexpr int MaxSounds = 32767;

// A name or path less its four-character extension (".sdt").
QString withoutExtension(const QString &nameOrPath);

} // namespace sondrel
