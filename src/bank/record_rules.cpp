/*
 * Judges the values of a sound's record and words the refusals. The check functions return an
 * empty Result for a good value and a refusal with its text for a bad one; they change nothing.
 * Sizes, positions and rates are all measured against frameBytes, the bytes of one sample frame.
 * keepWithinSound is the one function that writes: it resets fields that no longer fit, by the
 * same variationFits and loopPointFits the checks use.
 */
#include "bank/record_rules.h"

#include "bank/row_texts.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// "(1,000 or 1,002)": the whole frames either side of the point, within the sound.
QString nearestFrames(int64_t point, std::optional<int64_t> length, int frame) {
    const NumberFormat format;
    const int64_t below = point - point % frame;
    const int64_t above = below + frame;
    if (length && above > *length)
        return u"("_s + format.grouped(below) + u")"_s;
    return u"("_s + format.grouped(below) + u" or "_s + format.grouped(above) + u")"_s;
}

Result checkFrame(const QString &point, int64_t value, std::optional<int64_t> length,
                  const SampleFormat &format) {
    const int frame = frameBytes(format);
    if (value % frame == 0)
        return {};
    return refusal(u"The loop "_s + point + u" must be a multiple of "_s + QString::number(frame) +
                   u" bytes "_s + nearestFrames(value, length, frame) + u"."_s);
}

// A field as the list's columns and the check name it.
QString fieldName(RecordField field) {
    switch (field) {
    case RecordField::Offset:
        return u"place in the data file"_s;
    case RecordField::Length:
        return u"size"_s;
    case RecordField::SampleRate:
        return u"sample rate"_s;
    case RecordField::VariationRange:
        return u"pitch variation range"_s;
    case RecordField::LoopStart:
        return u"loop start"_s;
    case RecordField::LoopEnd:
        return u"loop end"_s;
    case RecordField::Headroom:
        break;
    }
    return u"headroom"_s;
}

} // namespace

std::vector<RecordField> undecodedFields(const SdtRecord &record, GameKind kind) {
    std::vector<RecordField> undecoded;
    for (const RecordField field :
         {RecordField::Offset, RecordField::Length, RecordField::SampleRate,
          RecordField::VariationRange, RecordField::LoopStart, RecordField::LoopEnd}) {
        // A game whose layout lacks the field has no position for it, and the field is passed
        // over.
        const std::optional<int> position = fieldPositionOf(kind, field);
        if (position && fieldValueAt(record, *position) < -1)
            undecoded.push_back(field);
    }
    return undecoded;
}

// Meant for a field undecodedFields returned. For one the layout lacks, position 0 would be read
// and the text would describe another value.
QString undecodedFieldText(const SdtRecord &record, GameKind kind, RecordField field) {
    const int32_t value = fieldValueAt(record, fieldPositionOf(kind, field).value_or(0));
    return fieldName(field) + u" is "_s + NumberFormat().grouped(value) +
           u", below -1, the only negative value a field may hold"_s;
}

// 16-bit stereo gives 16 / 8 * 2 = 4. The floor of 1 keeps the divisions and remainders by this
// value from dividing by zero when bits is below 8.
int frameBytes(const SampleFormat &format) {
    return std::max(1, format.bits / 8 * format.channels);
}

// 1,003 bytes of 16-bit stereo leave a remainder of 3 and give 1,000.
int64_t wholeFrames(int64_t length, const SampleFormat &format) {
    return length - length % frameBytes(format);
}

// The frames here are 1, 2 or 4 bytes, each dividing the next, so a multiple of the widest suits
// every sound. An empty list gives 8-bit mono.
SampleFormat widestFormatOf(const SoundBank &bank, const std::vector<int> &indexes) {
    SampleFormat widest{8, 1};
    for (int index : indexes) {
        const SampleFormat format = SampleFormatOf(bank.kind, bank.sdtTitle, index);
        if (frameBytes(format) > frameBytes(widest))
            widest = format;
    }
    return widest;
}

// 2,147,483,647 / 4 allows 536,870,911 Hz for 16-bit stereo; rounding down keeps the product
// within the signed range.
int32_t highestRate(const SampleFormat &format) {
    // Readers take the byte rate as a signed number, as the games' rates are.
    return std::numeric_limits<int32_t>::max() / frameBytes(format);
}

// The rate is taken as 64 bits, so a number too large for the record is refused here instead of
// being cut short first.
Result checkRate(int64_t rate, const SampleFormat &format) {
    if (rate <= 0)
        return refusal(u"Invalid sample rate"_s);
    if (rate > highestRate(format))
        return refusal(u"The sample rate must be at most "_s +
                       NumberFormat().grouped(highestRate(format), u" Hz") + u" for a "_s +
                       QString::number(format.bits) + u"-bit "_s +
                       (format.channels == 2 ? u"stereo"_s : u"mono"_s) + u" sound."_s);
    return {};
}

bool variationFits(double range, int64_t rate) {
    // A range equal to the rate does not fit, since rate less range would reach 0 Hz.
    return range < double(rate);
}

Result checkVariation(double range, std::optional<int64_t> rate) {
    // With no rate known, only the sign can be judged.
    if (rate && !variationFits(range, *rate))
        return refusal(u"Pitch variation range is too large for sound"_s);
    if (range < 0)
        return refusal(u"Invalid pitch variation range"_s);
    return {};
}

bool loopPointFits(int64_t point, int64_t length) {
    // A point equal to the length is allowed: it is the position just after the last byte.
    return point <= length;
}

Result checkLoopStart(int64_t start, std::optional<int64_t> length, const SampleFormat &format) {
    if (start < 0)
        return refusal(u"Invalid loop start point"_s);
    if (length && !loopPointFits(start, *length))
        return refusal(u"Loop start point is too large for sound"_s);
    return checkFrame(u"start"_s, start, length, format);
}

// An end equal to the start passes. -1 is refused here as negative, so callers that accept it as
// the end of the sound must sort it out first, as checkLoopPoints does.
Result checkLoopEnd(int64_t end, int64_t start, std::optional<int64_t> length,
                    const SampleFormat &format) {
    if (end < 0)
        return refusal(u"Invalid loop end point"_s);
    if (end < start)
        return refusal(u"Loop end point cannot be less than loop start point"_s);
    if (length && !loopPointFits(end, *length))
        return refusal(u"Loop end point is too large for sound"_s);
    return checkFrame(u"end"_s, end, length, format);
}

Result checkLoopPoints(int64_t start, int64_t end, std::optional<int64_t> length,
                       const SampleFormat &format) {
    // This one return serves two cases: a refused start, or a good start with no end position to
    // check, where the empty Result means success.
    if (Result refused = checkLoopStart(start, length, format); !refused || end == -1)
        return refused;
    return checkLoopEnd(end, start, length, format);
}

void keepWithinSound(SdtRecord &record, GameKind kind) {
    // Resetting to 0 or -1 always fits.
    const auto field = [&](RecordField f) { return readField(record, kind, f); };
    // Only GTA2's variation range is tested, against the rate now in the record.
    if (kind == GameKind::Gta2 &&
        !variationFits(field(RecordField::VariationRange), field(RecordField::SampleRate)))
        (void)writeField(record, kind, RecordField::VariationRange, 0);
    if (kind == GameKind::Gta)
        return;
    const int32_t length = field(RecordField::Length);
    // If a sound shrinks from 5,000 to 3,000 bytes, a start at 4,000 becomes 0 and an end at 5,000
    // becomes -1, while an end at 3,000 stays. Points within the sound are not moved to a whole
    // frame.
    if (!loopPointFits(field(RecordField::LoopStart), length))
        (void)writeField(record, kind, RecordField::LoopStart, 0);
    if (!loopPointFits(field(RecordField::LoopEnd), length))
        (void)writeField(record, kind, RecordField::LoopEnd, -1);
}

} // namespace sondrel
