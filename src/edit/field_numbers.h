#pragma once

#include "common/result.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace sondrel {

// Numbers typed into the property dialogs' fields, and the arithmetic their rules share.

// The number a field holds: in the C locale or the user's own; nothing for empty text, letters or
// values that are not finite.
std::optional<double> parseFieldNumber(const QString &text);

// The nearest whole number, halves going to the even neighbour (11,025.5 gives 11,026).
double roundHalfEven(double value);

// The whole number nearest to value, or nothing when it lies outside the signed 32-bit range.
std::optional<int32_t> toLong(double value);

// round(percent / 100 x value) in double precision, halves to even.
double scaled(double percent, int32_t value);

// A field's number rounded to a whole number; refused, with a message naming the field, when the
// text is not a number or the number does not fit in 32 bits.
ResultOf<int32_t> wholeNumberField(const QString &text, const QString &fieldName);
// A field's number as typed (a percentage); refused as above.
ResultOf<double> numberField(const QString &text, const QString &fieldName);

// A stored percentage as the dialogs show it: the shortest form with at most 7 significant
// digits, so a stored 33.2999992 shows as 33.3.
QString percentText(float percent);

// Where a spinner's arrows step to: from the number its field holds (else from its last value),
// by steps x step, kept within its range.
int32_t steppedValue(const QString &text, int32_t lastValue, int steps, int32_t step,
                     int32_t minimum, int32_t maximum);

} // namespace sondrel
