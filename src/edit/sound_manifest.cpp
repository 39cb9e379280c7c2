/*
 * Turns sounds of a bank into rows of CSV text and reads such text back. Going out, manifestRowFor
 * takes a row's values from the bank and writeManifest joins the rows under a fixed header. Coming
 * in, readManifest decodes the bytes, parseCsv splits them into records, readHeader finds where
 * the columns stand, and the rows are then checked cell by cell. Faults gather in one list of
 * refusals while reading goes on, so a single pass can report several of them beside the rows that
 * are good.
 */
#include "edit/sound_manifest.h"

#include "bank/sdt_record.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The order is shared with ColumnNames and with the cells writeManifest puts out, so a new column
// goes in at the same place in all three. ManifestColumnCount stays last, because it sizes the
// arrays and is the number of fields a row must have.
enum ManifestColumn {
    IndexColumn,
    FileColumn,
    DescriptionColumn,
    RateColumn,
    VariationColumn,
    LoopStartColumn,
    LoopEndColumn,
    BitsColumn,
    ChannelsColumn,
    ManifestColumnCount
};

const std::array<QString, ManifestColumnCount> ColumnNames = {
    u"Index"_s,      u"File"_s,     u"Description"_s, u"Sample Rate"_s, u"Variation"_s,
    u"Loop Start"_s, u"Loop End"_s, u"Bits"_s,        u"Channels"_s};

// Lets programs such as spreadsheets recognise the text as UTF-8.
const QString Bom = QString(QChar(0xFEFF));

// Decides both whether loop cells are filled on writing and whether they are looked at on reading,
// so the two directions agree.
bool hasLoops(GameKind kind) {
    return kind == GameKind::Gta2 || kind == GameKind::Gta3;
}

// A whole number from 0 to the largest 4-byte field, written in plain digits.
std::optional<int32_t> wholeNumber(const QString &cell) {
    const QString digits = cell.trimmed();
    // Ten digits is the length of 2147483647. The largest text let through, 9999999999, still fits
    // in 64 bits, so the conversion cannot overflow and the range test below sees the true value.
    if (digits.isEmpty() || digits.size() > 10)
        return std::nullopt;
    // QChar::isDigit would also accept the digits of other scripts. Signs and separators are
    // refused too, so '-1' and '44,100' are not numbers here.
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const qint64 value = digits.toLongLong();
    if (value > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

QString numberRefusal(int column, const QString &cell) {
    return ColumnNames[column] + u" '"_s + cell + u"' is not a whole number from 0 to "_s +
           QString::number(INT32_MAX);
}

// True when the name stays inside the folder: relative, and never through "..".
bool staysInFolder(const QString &name) {
    // QDir::isAbsolutePath follows the platform it runs on, so Windows forms are tested by hand: a
    // leading backslash, and a colon in second place, which catches 'C:a.wav' as well as
    // 'C:\a.wav'.
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.startsWith(u'/') ||
        name.startsWith(u'\\') || (name.size() >= 2 && name[1] == u':'))
        return false;
    // Either separator: a manifest may come from Windows.
    for (const QString &part : QString(name).replace(u'\\', u'/').split(u'/')) {
        // Just a whole part counts: 'sub\..\a.wav' splits into 'sub', '..' and 'a.wav' and is
        // refused, while 'a..b.wav' passes.
        if (part == u"..")
            return false;
    }
    return true;
}

// Maps each column to its place in the header; every name once, nothing else.
std::optional<std::array<int, ManifestColumnCount>> readHeader(const CsvRecord &header,
                                                               std::vector<Refusal> &refusals) {
    // Holds the field index of each column, or -1 while it has not been seen. Unknown, repeated
    // and missing names are refused, so a good header has exactly ManifestColumnCount fields, in
    // whatever order.
    std::array<int, ManifestColumnCount> places;
    places.fill(-1);
    bool good = true;
    for (int i = 0; i < header.fields.size(); ++i) {
        const QString name = header.fields[i].trimmed();
        int column = 0;
        while (column < ManifestColumnCount &&
               name.compare(ColumnNames[column], Qt::CaseInsensitive) != 0)
            ++column;
        if (column == ManifestColumnCount) {
            refusals.push_back(lineRefusal(header.line, u"the column '"_s + name +
                                                            u"' is not one of the manifest's"_s));
            good = false;
        } else if (places[column] >= 0) {
            refusals.push_back(
                lineRefusal(header.line, u"the column '"_s + name + u"' appears twice"_s));
            good = false;
        } else {
            places[column] = i;
        }
    }
    for (int column = 0; column < ManifestColumnCount; ++column) {
        if (places[column] < 0) {
            refusals.push_back(lineRefusal(header.line, u"the column '"_s + ColumnNames[column] +
                                                            u"' is missing"_s));
            good = false;
        }
    }
    if (!good)
        return std::nullopt;
    return places;
}

} // namespace

QString manifestName() {
    return u"sounds.csv"_s;
}

Refusal lineRefusal(int line, const QString &reason) {
    return {manifestName() + u", line "_s + QString::number(line), reason, line};
}

QString csvField(const QString &text) {
    // White space at either end is quoted as well, since some CSV readers trim bare fields. A
    // quote inside the text is doubled, so say "hi" becomes "say ""hi""".
    static const QRegularExpression needsQuotes(u"[\",\r\n]|^\\s|\\s$"_s);
    if (!text.contains(needsQuotes))
        return text;
    QString quoted = text;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

// Walks the text once, with the flags below as its state. The first fault of a record is reported
// and the record left out, but parsing goes on, so later records are still returned.
std::vector<CsvRecord> parseCsv(const QString &text, std::vector<Refusal> &refusals) {
    std::vector<CsvRecord> records;
    CsvRecord record{1, {}};
    QString field;
    bool quoted = false;     // inside a quoted field
    bool afterQuote = false; // a quoted field has just closed
    bool startedQuoted = false;
    bool broken = false; // this record has a fault already reported
    int line = 1;
    const auto endField = [&] {
        record.fields.append(field);
        field.clear();
        afterQuote = false;
        startedQuoted = false;
    };
    const auto endRecord = [&] {
        endField();
        // Blank lines, and rows a spreadsheet leaves as bare commas, hold nothing.
        const bool blank = std::all_of(record.fields.cbegin(), record.fields.cend(),
                                       [](const QString &f) { return f.trimmed().isEmpty(); });
        if (!broken && !blank)
            records.push_back(record);
        broken = false;
        // The line-end branch has already moved line on, so the next record gets the line it
        // starts on.
        record = CsvRecord{line, {}};
    };
    const auto fault = [&](const QString &reason) {
        if (!broken)
            refusals.push_back(lineRefusal(line, reason));
        broken = true;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // LF, CR LF and a lone CR each count as one line end; in a CR LF pair it is the LF that
        // counts.
        const bool lineEnd =
            c == u'\n' || (c == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'));
        if (quoted) {
            // A doubled quote stands for one quote. The second is skipped so that it does not
            // close the field.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
                afterQuote = true;
            } else {
                field += c;
                // A quoted field may span lines; counting them here keeps the line numbers of
                // later records true.
                if (lineEnd)
                    ++line;
            }
            continue;
        }
        if (c == u',') {
            endField();
        } else if (c == u'\r' && !lineEnd) {
            // the CR of a CR LF pair: the LF ends the record
        } else if (lineEnd) {
            ++line;
            endRecord();
        } else if (afterQuote) {
            fault(u"text follows a closing quote"_s);
        } else if (c == u'"') {
            if (field.isEmpty() && !startedQuoted) {
                quoted = true;
                startedQuoted = true;
            } else {
                fault(u"a quote inside a field that does not start with one"_s);
            }
        } else {
            field += c;
        }
    }
    // The open quote has taken in the rest of the text, so the fault names the line where the
    // record starts, not the last line, and the record is dropped.
    if (quoted) {
        refusals.push_back(lineRefusal(record.line, u"a quoted field is never closed"_s));
        return records;
    }
    // The last record may lack a line end. After a final line end nothing is pending and no record
    // is added.
    if (!record.fields.isEmpty() || !field.isEmpty() || afterQuote)
        endRecord();
    return records;
}

ManifestRow manifestRowFor(const SoundBank &bank, int index, const QString &fileName) {
    const SdtRecord &record = bank.records[index];
    const auto field = [&](RecordField f) { return readField(record, bank.kind, f); };
    const SampleFormat format = SampleFormatOf(bank.kind, bank.sdtTitle, index);
    ManifestRow row;
    row.index = index;
    row.fileName = fileName;
    row.description = bank.descriptions.value(index);
    row.sampleRate = field(RecordField::SampleRate);
    if (bank.kind == GameKind::Gta2)
        row.variationRange = field(RecordField::VariationRange);
    if (hasLoops(bank.kind)) {
        row.loopStart = field(RecordField::LoopStart);
        row.loopEnd = field(RecordField::LoopEnd);
    }
    row.bits = format.bits;
    row.channels = format.channels;
    return row;
}

QByteArray writeManifest(GameKind kind, const std::vector<ManifestRow> &rows) {
    const QString lineEnd = u"\r\n"_s;
    QStringList header;
    for (const QString &name : ColumnNames)
        header.append(csvField(name));
    QString text = Bom + header.join(u',') + lineEnd;
    for (const ManifestRow &row : rows) {
        const QString none;
        // These follow the order of ManifestColumn. A loop end of -1 is left empty, because
        // readManifest takes a blank cell as the end of the sound and would refuse the minus sign.
        const QStringList cells = {
            QString::number(row.index + 1),
            csvField(row.fileName),
            csvField(row.description),
            QString::number(row.sampleRate),
            kind == GameKind::Gta2 ? QString::number(row.variationRange) : none,
            hasLoops(kind) ? QString::number(row.loopStart) : none,
            hasLoops(kind) && row.loopEnd != -1 ? QString::number(row.loopEnd) : none,
            QString::number(row.bits),
            QString::number(row.channels)};
        text += cells.join(u',') + lineEnd;
    }
    return text.toUtf8();
}

ManifestReading readManifest(const QByteArray &bytes, GameKind kind, int count) {
    ManifestReading reading;
    // Stateless makes an incomplete sequence at the end of the bytes an error. Decoding happens on
    // the conversion to QString, so hasError has to be asked after it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError()) {
        reading.refusals.push_back({manifestName(), u"the file is not UTF-8 text"_s});
        return reading;
    }
    // A mark left in place would become part of the first column's name, which would then match
    // nothing in ColumnNames.
    if (text.startsWith(Bom))
        text.remove(0, 1);
    std::vector<CsvRecord> records = parseCsv(text, reading.refusals);
    if (records.empty()) {
        if (reading.refusals.empty())
            reading.refusals.push_back({manifestName(), u"the header row is missing"_s});
        return reading;
    }
    const auto places = readHeader(records.front(), reading.refusals);
    if (!places)
        return reading;

    // The line on which each sound was first accepted, or 0 for not yet, as lines count from 1. A
    // row with a fault is not entered, so it does not make a later row for the same sound a
    // duplicate.
    std::vector<int> firstLine(count, 0);
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord &record = records[r];
        const auto refuse = [&](const QString &reason) {
            reading.refusals.push_back(lineRefusal(record.line, reason));
        };
        if (record.fields.size() != ManifestColumnCount) {
            refuse(QString::number(record.fields.size()) + u" fields where the header has "_s +
                   QString::number(ManifestColumnCount));
            continue;
        }
        // Goes through places because the header may list the columns in another order. The field
        // count tested above keeps the index in range.
        const auto cell = [&](int column) { return record.fields[(*places)[column]]; };
        bool good = true;
        // Reports a bad cell and returns 0, so that the row's other faults are found as well. That
        // 0 does not reach the caller, because good is then false and the row is dropped.
        const auto number = [&](int column) -> int32_t {
            const auto value = wholeNumber(cell(column));
            if (!value) {
                refuse(numberRefusal(column, cell(column)));
                good = false;
            }
            return value.value_or(0);
        };

        ManifestRow row;
        row.line = record.line;
        const int32_t soundNumber = number(IndexColumn);
        // Tested only when the number could be read; otherwise the 0 from number would bring a
        // second refusal for the same cell.
        if (good && (soundNumber < 1 || soundNumber > count)) {
            refuse(u"there is no sound "_s + QString::number(soundNumber) +
                   u" in this bank (it holds sounds 1 to "_s + QString::number(count) + u")"_s);
            good = false;
        }
        row.index = soundNumber - 1;
        row.fileName = cell(FileColumn).trimmed();
        if (row.fileName.isEmpty()) {
            refuse(u"the file name is missing"_s);
            good = false;
        } else if (!staysInFolder(row.fileName)) {
            refuse(u"the file '"_s + row.fileName + u"' lies outside the folder"_s);
            good = false;
        }
        row.description = cell(DescriptionColumn);
        row.sampleRate = number(RateColumn);
        if (kind == GameKind::Gta2)
            row.variationRange = number(VariationColumn);
        if (hasLoops(kind)) {
            row.loopStart = number(LoopStartColumn);
            row.loopEnd = cell(LoopEndColumn).trimmed().isEmpty() ? -1 : number(LoopEndColumn);
        }
        // good has to be asked first: it is what guarantees that row.index lies between 0 and
        // count - 1.
        if (good && firstLine[row.index] > 0) {
            refuse(u"sound "_s + QString::number(soundNumber) +
                   u" is listed twice (first on line "_s + QString::number(firstLine[row.index]) +
                   u")"_s);
            good = false;
        }
        if (!good)
            continue;
        firstLine[row.index] = row.line;
        reading.rows.push_back(row);
    }
    return reading;
}

} // namespace sondrel
