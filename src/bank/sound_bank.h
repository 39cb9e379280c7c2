#pragma once

#include "bank/game_rules.h"
#include "bank/sdt_record.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace sondrel {

// The open bank. Every command addresses the bank files through it.
struct SoundBank {
    QString sdtPath;
    QString sdtTitle;
    QString rawPath;
    GameKind kind = GameKind::None;
    std::vector<SdtRecord> records;
    QStringList descriptions;

    bool isOpen() const { return kind != GameKind::None; }
    int count() const { return static_cast<int>(records.size()); }
};

} // namespace sondrel
