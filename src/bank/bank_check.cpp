/*
 * Checks a bank's records against the game's limits, its data file's size and each other, and
 * words every problem as a sentence. Both checkBank forms end in a Checker, which collects
 * findings in one list as it walks the sounds. Fields that do not decode end the check early,
 * because the later steps read the fields as numbers. checkReport and breaksGame then work on the
 * finished list alone.
 */
#include "bank/bank_check.h"

#include "bank/record_rules.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Indexes count from 0 but the texts count from 1, so index 0 reads "Sound 1".
QString soundName(int index) {
    return u"Sound "_s + QString::number(index + 1);
}

// Serves a single run: run moves the findings out, and the bank and format are held by reference,
// so both must outlive the object.
class Checker {
public:
    Checker(const BankShape &bank, const NumberFormat &format) : bank(bank), format(format) {}

    // The final sort is stable, so the findings of one sound stay in the order they were added:
    // limits, place, loop, then rates.
    std::vector<Finding> run() {
        // The other checks read every field: a bank no reader opens is named by its bad fields.
        for (int i = 0; i < int(bank.records.size()); ++i) {
            for (const RecordField bad : undecodedFields(bank.records[i], bank.kind))
                add(i,
                    soundName(i) + u"'s "_s + undecodedFieldText(bank.records[i], bank.kind, bad) +
                        u": the bank cannot be opened."_s,
                    true);
        }
        if (!findings.empty())
            return std::move(findings);
        for (const LimitBreach &breach : limitsBroken(bank, format))
            findings.push_back({breach.index, breach.sentence(), true});
        // The largest end of all sounds, not the end of the last record, since sounds may overlap
        // or be out of order. With ends at 900 and 400 in a data file of 1,000 bytes, 100 bytes
        // are unused.
        qint64 usedEnd = 0;
        for (int i = 0; i < int(bank.records.size()); ++i) {
            place(i);
            loop(i);
            rates(i);
            usedEnd = std::max(usedEnd, end(i));
        }
        if (bank.rawSize > usedEnd)
            add(-1,
                u"'"_s + rawName() + u"' holds "_s + bytes(bank.rawSize - usedEnd) +
                    u" after the end of the last sound: no sound plays them."_s,
                false);
        // The bank's own findings first, then sound by sound.
        std::stable_sort(findings.begin(), findings.end(),
                         [](const Finding &a, const Finding &b) { return a.index < b.index; });
        return std::move(findings);
    }

private:
    int32_t field(int i, RecordField which) const {
        return readField(bank.records[i], bank.kind, which);
    }
    // Added in 64 bits: an offset of 2,000,000,000 and a length of 500,000,000 would overflow a
    // 32-bit sum.
    qint64 end(int i) const {
        return qint64(field(i, RecordField::Offset)) + field(i, RecordField::Length);
    }
    QString bytes(qint64 value) const { return format.grouped(value, u" bytes"); }
    QString rawName() const { return withoutExtension(bank.sdtTitle) + u".raw"_s; }
    void add(int index, const QString &text, bool breaks) {
        findings.push_back({index, text, breaks});
    }

    // A sound may end exactly at the data file's size. Its start is compared only with the record
    // just before it: if that one covers bytes 100 up to 150, a start at 150 passes, 120 shares
    // bytes and 80 is out of order.
    void place(int i) {
        if (end(i) > bank.rawSize)
            add(i,
                soundName(i) + u" ends at byte "_s + format.grouped(end(i)) +
                    u", past the end of '"_s + rawName() + u"' ("_s + bytes(bank.rawSize) +
                    u"): the game reads bytes that are not there."_s,
                true);
        if (i == 0)
            return;
        const int32_t offset = field(i, RecordField::Offset);
        const int32_t previous = field(i - 1, RecordField::Offset);
        if (offset < previous)
            add(i,
                soundName(i) + u" starts at byte "_s + format.grouped(offset) + u", before "_s +
                    soundName(i - 1).toLower() + u" (at byte "_s + format.grouped(previous) +
                    u"): the sounds are out of order."_s,
                false);
        else if (offset < end(i - 1))
            add(i,
                soundName(i) + u" starts at byte "_s + format.grouped(offset) + u", inside "_s +
                    soundName(i - 1).toLower() + u" (which ends at byte "_s +
                    format.grouped(end(i - 1)) + u"): the two sounds share bytes."_s,
                false);
    }

    void loop(int i) {
        const SampleFormat sample = SampleFormatOf(bank.kind, bank.sdtTitle, i);
        // Bytes per frame: 16-bit stereo gives 16 / 8 * 2 = 4, so a stereo length of 10 leaves 2
        // bytes over and is reported.
        const int frame = sample.bits / 8 * sample.channels;
        const int32_t length = field(i, RecordField::Length);
        // 16-bit mono lengths are the limits' own rule.
        if (sample.channels > 1 && length % frame != 0)
            add(i,
                soundName(i) + u" is "_s + bytes(length) + u" long, not whole "_s +
                    QString::number(frame) +
                    u"-byte frames of a stereo sound: readers of the bank stop at it."_s,
                true);
        if (bank.kind == GameKind::Gta)
            return;
        const int32_t start = field(i, RecordField::LoopStart);
        const int32_t stop = field(i, RecordField::LoopEnd);
        // The three loop tests are independent, so one sound can fail them all: length 100, start
        // 150 and end 120 gives three findings. Points equal to the length pass.
        if (start > length)
            add(i,
                soundName(i) + u"'s loop start is "_s + bytes(start) +
                    u", past the sound's end at "_s + bytes(length) +
                    u": the game loops over other sounds' bytes."_s,
                true);
        // A loop end of -1 is exempt here and below; compared as a number, it would put every
        // start from 0 up above its end.
        if (stop != -1 && stop > length)
            add(i,
                soundName(i) + u"'s loop end is "_s + bytes(stop) +
                    u", past the sound's end at "_s + bytes(length) +
                    u": the game loops over other sounds' bytes."_s,
                true);
        if (stop != -1 && start > stop)
            add(i,
                soundName(i) + u"'s loop start is "_s + bytes(start) +
                    u", above its loop end of "_s + bytes(stop) +
                    u": the game cannot play the loop."_s,
                true);
    }

    void rates(int i) {
        const int32_t rate = field(i, RecordField::SampleRate);
        if (rate == 0)
            add(i, soundName(i) + u"'s sample rate is 0 Hz: the game cannot play it."_s, true);
        if (bank.kind != GameKind::Gta2)
            return;
        const int32_t range = field(i, RecordField::VariationRange);
        // At a rate of 8,000 Hz a range of 7,999 passes and 8,000 is reported. Requiring a range
        // above 0 keeps a sound with rate 0 and no variation from being reported twice.
        if (range > 0 && range >= rate)
            add(i,
                soundName(i) + u"'s pitch variation range is ± "_s + format.grouped(range, u" Hz") +
                    u", not below its sample rate of "_s + format.grouped(rate, u" Hz") +
                    u": the game plays it at rates below 0 Hz."_s,
                true);
    }

    const BankShape &bank;
    const NumberFormat &format;
    std::vector<Finding> findings;
};

} // namespace

std::vector<Finding> checkBank(const BankShape &bank, const NumberFormat &format) {
    return Checker(bank, format).run();
}

// The size comes from the disk at the time of the call. A data file that no longer exists counts
// as 0 bytes, so every sound that ends above byte 0 is reported as past its end.
std::vector<Finding> checkBank(const SoundBank &bank, const NumberFormat &format) {
    return checkBank({bank.kind, bank.sdtTitle, bank.records, QFileInfo(bank.rawPath).size()},
                     format);
}

QStringList checkReport(const std::vector<Finding> &findings, const NumberFormat &format) {
    QStringList lines;
    for (const Finding &finding : findings)
        lines << finding.text;
    // The count comes last and is there even without findings, so the report is never empty.
    if (findings.empty())
        lines << u"No problems found."_s;
    else if (findings.size() == 1)
        lines << u"1 problem found."_s;
    else
        lines << format.grouped(qint64(findings.size()), u" problems found.");
    return lines;
}

// False for an empty list, and for one that holds only oddities such as shared or unused bytes.
bool breaksGame(const std::vector<Finding> &findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding &finding) { return finding.breaksGame; });
}

} // namespace sondrel
