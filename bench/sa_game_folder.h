#pragma once

#include "support/sa_fixture.h"

#include <QStringList>

#include <vector>

namespace sondrel {

// A San Andreas audio folder the size of the game's: 9 paks of 2.3 GB in all (sparse files), 710
// banks of up to 400 sounds, every seventh sound looped.
constexpr int GameBanks = 710;
constexpr qint64 GamePakBytes = qint64(2'300'000'000);

inline std::vector<TestSaBank> gameSizedBanks() {
    std::vector<TestSaBank> banks;
    const uint32_t bankBytes = uint32_t(GamePakBytes / GameBanks);
    for (int b = 0; b < GameBanks; ++b) {
        const int count = 1 + (b * 37) % 400;
        const uint32_t each = bankBytes / count / 2 * 2;
        std::vector<TestSaSound> sounds(count, TestSaSound{each, -1, 22050, 0});
        for (int i = 0; i < count; i += 7)
            sounds[i].loopStart = 0;
        banks.push_back({b % 9, std::move(sounds)});
    }
    return banks;
}

struct GameSizedFolder {
    SaFolderFixture fixture;
    QString audio = fixture.write(QStringLiteral("FEET GENRL PAIN_A SCRIPT SPC_EA SPC_FA SPC_GA "
                                                 "SPC_NA SPC_PA")
                                      .split(u' '),
                                  gameSizedBanks(), std::vector<uint32_t>(45, 4'000'000), true);
};

} // namespace sondrel
