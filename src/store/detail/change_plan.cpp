/*
 * Works out in memory what a list of sound changes does to a bank's records and data file. Each
 * change is applied to a copy of its record, the changes in length are summed into new offsets for
 * the records after them, and the result is checked against where the sounds' bytes lie in the
 * data file. That layout is then cut into old and new stretches, and the records that differ are
 * gathered into runs. The two functions at the end walk a finished plan's runs to give their bytes
 * or to write them over the records it was made on.
 */
#include "store/detail/change_plan.h"

#include "bank/record_fields.h"
#include "bank/record_rules.h"
#include "common/messages.h"

#include <algorithm>
#include <map>

namespace sondrel {

namespace {

Failure refused() {
    return {FailureKind::Invalid, fileErrorMessage()};
}

Result writeNumber(SdtRecord &record, GameKind kind, RecordField field, int64_t value) {
    // Checked before the cast below: a length or offset past the signed 32-bit range would
    // otherwise wrap into a wrong position.
    if (value < 0 || value > INT32_MAX)
        return refused();
    return writeField(record, kind, field, static_cast<int32_t>(value));
}

// The record after the change's fields, data length and rate, with the variation range and loop
// points brought within the new sound.
Result applyToRecord(SdtRecord &record, GameKind kind, const SoundChange &change) {
    for (const FieldValue &f : change.fields) {
        // Offset and length follow from the data, so a field change may not set them; a field this
        // kind of record lacks is refused too.
        if (f.field == RecordField::Offset || f.field == RecordField::Length ||
            !fieldPositionOf(kind, f.field))
            return refused();
        if (Result r = writeField(record, kind, f.field, f.value); !r)
            return refused();
    }
    if (change.data) {
        if (Result r = writeNumber(record, kind, RecordField::Length, change.data->length); !r)
            return r;
        // An empty rate field leaves the rate as it is; any size other than four bytes is refused.
        // Coming after the fields, it wins over a sample rate set there.
        if (change.rateField.size() == 4) {
            const ResultOf<int32_t> rate = BytesToLong(change.rateField);
            if (!rate || !writeField(record, kind, RecordField::SampleRate, *rate))
                return refused();
        } else if (!change.rateField.isEmpty()) {
            return refused();
        }
    }
    // Runs on the record as the fields, length and rate have left it.
    if (change.decide) {
        const SdtRecord before = record;
        if (Result r = change.decide(record); !r)
            return r;
        // Offset and length follow the data alone.
        for (const RecordField f : {RecordField::Offset, RecordField::Length}) {
            if (readField(record, kind, f) != readField(before, kind, f))
                return refused();
        }
    }
    // A change of fields alone keeps its range and loop points as given.
    if (!change.data)
        return {};

    keepWithinSound(record, kind);
    return {};
}

// A changed sound's old place in the data file.
struct Range {
    // Position in the list of changes, while index is the sound's position in the bank.
    int change;
    int index;
    int64_t start;
    int64_t oldLength;
    int64_t delta;
    int64_t end() const { return start + oldLength; }
};

} // namespace

ResultOf<ChangePlan> planChange(GameKind kind, const std::vector<SdtRecord> &old,
                                const std::vector<SoundChange> &changes) {
    const int count = static_cast<int>(old.size());
    if (count == 0)
        return refused();
    const auto field = [&](int i, RecordField f) -> int64_t { return readField(old[i], kind, f); };

    ChangePlan result;
    const bool anyData = std::any_of(changes.begin(), changes.end(), [](const SoundChange &change) {
        return change.data.has_value();
    });
    // The new records: the changed ones held apart, and every one after the first sound given
    // new data, as those may move.
    int movedFrom = count;
    for (const SoundChange &change : changes) {
        // An index out of range is passed over here and refused in the main loop. With new data
        // for sounds 4 and 9, records from 5 on are copied.
        if (change.data && change.index >= 0 && change.index < count)
            movedFrom = std::min(movedFrom, change.index + 1);
    }
    std::vector<SdtRecord> moved(old.begin() + movedFrom, old.end());
    std::map<int, SdtRecord> changedAlone;
    const auto newRecord = [&](int i) -> SdtRecord & {
        // The first call for a record copies the old one; later calls return that same copy, so
        // edits add up.
        return i >= movedFrom ? moved[size_t(i - movedFrom)]
                              : changedAlone.try_emplace(i, old[size_t(i)]).first->second;
    };
    // The changes in length: with new data alone.
    std::vector<int64_t> deltaOf(anyData ? count : 0, 0);
    std::vector<bool> seen(count, false);
    std::vector<bool> newData(count, false);
    std::vector<Range> ranges;
    for (std::size_t c = 0; c < changes.size(); ++c) {
        const SoundChange &change = changes[c];
        if (change.index < 0 || change.index >= count)
            return refused();
        // A repeat equal to the sound's first change is skipped, so its length counts once; a
        // differing one is refused.
        if (seen[change.index]) {
            const auto first =
                std::find_if(changes.begin(), changes.end(), [&](const SoundChange &earlier) {
                    return earlier.index == change.index;
                });
            if (first->sameAs(change))
                continue;
            return refused();
        }
        seen[change.index] = true;
        if (Result r = applyToRecord(newRecord(change.index), kind, change); !r)
            return r.failure();
        if (change.data) {
            // Read from the old records, as the new one already holds the new length.
            const int64_t oldLength = field(change.index, RecordField::Length);
            deltaOf[change.index] = change.data->length - oldLength;
            newData[change.index] = true;
            ranges.push_back({int(c), change.index, field(change.index, RecordField::Offset),
                              oldLength, deltaOf[change.index]});
        }
    }
    result.oldEnd = field(count - 1, RecordField::Offset) + field(count - 1, RecordField::Length);

    // Later records move by the changes in length before them in index order; a record that does
    // not move keeps its bytes, so a change of a few sounds rewrites only theirs. Without new data
    // nothing moves.
    int64_t shift = 0;
    std::vector<int64_t> newOffset(anyData ? count : 0);
    std::vector<bool> touched = seen;
    for (int i = 0; anyData && i < count; ++i) {
        newOffset[i] = field(i, RecordField::Offset) + shift;
        // Shift is nonzero only past a sound with new data, so this record is among the moved
        // ones. Growth of 50 and a later loss of 50 leave the records after both untouched.
        if (shift != 0) {
            if (Result r = writeNumber(newRecord(i), kind, RecordField::Offset, newOffset[i]); !r)
                return r.failure();
            touched[i] = true;
        }
        // Added after the sound's own offset is set: its growth moves only those behind it.
        shift += deltaOf[i];
    }

    // In the data file the changed sounds must lie apart, in index order, before the old end.
    std::sort(ranges.begin(), ranges.end(), [](const Range &a, const Range &b) {
        return a.start != b.start ? a.start < b.start : a.index < b.index;
    });
    std::vector<int64_t> before(ranges.size() + 1, 0); // the change in length before each range
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        const Range &r = ranges[k];
        // The new offset was summed in index order, before[k] in file order; they differ when
        // records and data are ordered differently.
        if (r.start < 0 || r.end() > result.oldEnd || (k > 0 && r.start < ranges[k - 1].end()) ||
            newOffset[r.index] != r.start + before[k])
            return refused();
        before[k + 1] = before[k] + r.delta;
    }
    // Every other sound's bytes must land where its record will point; a change of fields alone
    // moves nothing.
    for (int i = 0; !ranges.empty() && i < count; ++i) {
        // A sound without bytes cannot point at wrong ones, and one with new data was checked
        // above.
        const int64_t length = field(i, RecordField::Length);
        if (length == 0 || newData[i])
            continue;
        const int64_t start = field(i, RecordField::Offset);
        // Ranges lie apart in file order, so their ends ascend and the search holds. It finds the
        // first range ending after this sound's start; the ranges ahead of it are those the sound
        // moves by.
        const auto after = std::partition_point(ranges.begin(), ranges.end(),
                                                [&](const Range &r) { return r.end() <= start; });
        const bool clear = after == ranges.end() || after->start >= start + length;
        if (start + length > result.oldEnd || !clear ||
            newOffset[i] != start + before[after - ranges.begin()])
            return refused();
    }

    // Alternates the old bytes up to each range with the change's new data. Three sounds of 100
    // bytes, the middle one becoming 150, give old bytes 0 to 100 in place, 150 new bytes at 100,
    // and old bytes from 200 moved to 250: new length 350, with 250 bytes to write.
    int64_t cursor = 0;
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        const Range &r = ranges[k];
        result.pieces.push_back({-1, cursor, cursor + before[k], r.start - cursor});
        result.pieces.push_back({r.change, r.start, r.start + before[k], r.oldLength + r.delta});
        cursor = r.end();
    }
    result.pieces.push_back({-1, cursor, cursor + before[ranges.size()], result.oldEnd - cursor});
    // Empty stretches arise where changed sounds touch, or where one starts or ends the file.
    std::erase_if(result.pieces, [](const RawPiece &p) { return p.length == 0; });
    result.newLength = result.oldEnd + before[ranges.size()];
    for (const RawPiece &p : result.pieces)
        result.inPlaceBytes += p.inPlace() ? 0 : p.length;

    const auto addIfChanged = [&](int i, const SdtRecord &record) {
        // A change that sets what was already there leaves no run.
        if (record == old[size_t(i)])
            return;
        // Joins neighbours, which needs rising indexes: records 3, 4 and 7 give runs of two from 3
        // and one from 7.
        if (!result.changedRecords.empty() &&
            result.changedRecords.back().first + result.changedRecords.back().count == i)
            ++result.changedRecords.back().count;
        else
            result.changedRecords.push_back({i, 1});
        result.newRecords.push_back(record);
    };
    // The map goes in index order and holds only records before movedFrom, so the loop after it
    // continues the order.
    for (const auto &[i, record] : changedAlone)
        addIfChanged(i, record);
    for (int i = movedFrom; i < count; ++i) {
        if (touched[i])
            addIfChanged(i, moved[size_t(i - movedFrom)]);
    }
    return result;
}

std::vector<QByteArray> runBytesOf(const ChangePlan &plan) {
    std::vector<QByteArray> runs;
    runs.reserve(plan.changedRecords.size());
    // Not reset between runs: the new records lie end to end, as many as the runs count together.
    auto next = plan.newRecords.begin();
    for (const RecordRun &run : plan.changedRecords) {
        QByteArray &bytes = runs.emplace_back();
        for (int i = 0; i < run.count; ++i)
            bytes += *next++;
    }
    return runs;
}

// The records must be as many and in the same order as those planned on, since runs are placed by
// index without a check.
void applyPlan(const ChangePlan &plan, std::vector<SdtRecord> &records) {
    auto next = plan.newRecords.begin();
    for (const RecordRun &run : plan.changedRecords) {
        std::copy_n(next, run.count, records.begin() + run.first);
        next += run.count;
    }
}

} // namespace sondrel
