#pragma once

#include "bank/sound_bank.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace sondrel {

// The manifest Export All writes beside the WAV files and Import Folder reads back: RFC 4180
// comma-separated text in UTF-8, one header row, one row per sound.
QString manifestName();

// One sound's row. Fields the game's records lack are left at their defaults and never read.
struct ManifestRow {
    int line = 0;  // where the row starts in the file, counted from 1
    int index = 0; // the sound, counted from 0 (the file counts from 1)
    QString fileName;
    QString description;
    int32_t sampleRate = 0;
    int32_t variationRange = 0;
    int32_t loopStart = 0;
    int32_t loopEnd = -1; // -1: the end of the sound
    // Written for the reader's information; the WAV file's own format is what is checked.
    int bits = 0;
    int channels = 0;
};

// What keeps a batch from being applied: where (a line of the manifest or a file) and why.
struct Refusal {
    QString where;
    QString reason;
    int line = 0; // the manifest's line it is about; 0 for no line of it
    QString text() const { return where + QStringLiteral(": ") + reason; }
};

// A problem of the manifest's line, counted from 1.
Refusal lineRefusal(int line, const QString &reason);

struct ManifestReading {
    std::vector<ManifestRow> rows;
    std::vector<Refusal> refusals; // every fault found, in the order of the file
};

// The row of a sound as it stands in the bank.
ManifestRow manifestRowFor(const SoundBank &bank, int index, const QString &fileName);

// The whole manifest: byte-order mark, header, rows, CR LF line ends.
QByteArray writeManifest(GameKind kind, const std::vector<ManifestRow> &rows);

// Reads a manifest for a bank of the game with count sounds. Rows come back in file order; a row
// with a fault is listed among the refusals and left out of the rows.
ManifestReading readManifest(const QByteArray &bytes, GameKind kind, int count);

// Fields of comma-separated text, one list per record, with the line each record starts on.
struct CsvRecord {
    int line = 0;
    QStringList fields;
};
std::vector<CsvRecord> parseCsv(const QString &text, std::vector<Refusal> &refusals);
QString csvField(const QString &text);

} // namespace sondrel
