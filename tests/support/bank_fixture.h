#pragma once

#include "bank/game_rules.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <map>
#include <vector>

namespace sondrel {

struct TestRecord {
    int32_t offset = 0;
    int32_t length = 0;
    int32_t sampleRate = 22050;
    int32_t variationRange = 0; // GTA2 only
    int32_t loopStart = 0;      // GTA2 and GTA3
    int32_t loopEnd = -1;       // GTA2 and GTA3
};

// The index file bytes of these records in the game's layout.
QByteArray encodeRecords(GameKind kind, const std::vector<TestRecord> &records);
// Records of these lengths lying back to back.
std::vector<TestRecord> backToBack(const std::vector<int32_t> &lengths);

// A folder of bank files made for one test.
class BankFolder {
public:
    QString folder() const { return dir.path(); }
    QString path(const QString &name) const { return dir.filePath(name); }
    QString write(const QString &name, const QByteArray &bytes) const;
    // Writes NAME.sdt and NAME.raw (the raw file as long as the records need, byte i being i * 7,
    // written in pieces so a large bank costs no memory); returns the .sdt.
    QString writeBank(const QString &sdtName, const std::vector<TestRecord> &records) const;

private:
    QTemporaryDir dir;
};

// Files in the folder (made as needed), each holding its own name.
void writeFilesHoldingTheirNames(const QString &folder, const QStringList &names);

void clearSettings();

// The file's bytes; empty when it cannot be read.
QByteArray readFileBytes(const QString &path);

// Every file below the folder, by its path relative to it, hidden ones included.
std::map<QString, QByteArray> filesBelow(const QString &folder);

} // namespace sondrel
