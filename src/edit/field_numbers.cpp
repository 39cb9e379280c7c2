/*
 * Reads typed numbers and rounds them by one rule, so checks, scaling and stepping agree on
 * halves. Text goes through parseFieldNumber, and toLong then applies the 32-bit limits to the
 * rounded value.
 */
#include "edit/field_numbers.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace sondrel {

std::optional<double> parseFieldNumber(const QString &text) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    // The C locale goes first, so "1.234" is a little over one even for a user whose locale groups
    // thousands with a dot.
    double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double roundHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5)
        return below + 1;
    if (fraction < 0.5)
        return below;
    // 2.5 gives 2 and 3.5 gives 4.
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

std::optional<int32_t> toLong(double value) {
    // The range is tested after rounding: 2147483647.4 passes, while 2147483647.5 rounds up to
    // 2147483648 and is refused.
    const double whole = roundHalfEven(value);
    if (!std::isfinite(whole) || whole < std::numeric_limits<int32_t>::min() ||
        whole > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(whole);
}

// 50 percent of 11,025 is 5,512.5, which gives 5,512.
double scaled(double percent, int32_t value) {
    return roundHalfEven(percent / 100.0 * double(value));
}

namespace {

Failure notANumber(const QString &fieldName) {
    return refusal(u"The "_s + fieldName + u" must be a number from -2147483648 to 2147483647."_s);
}

} // namespace

ResultOf<int32_t> wholeNumberField(const QString &text, const QString &fieldName) {
    const std::optional<double> number = parseFieldNumber(text);
    const std::optional<int32_t> whole = number ? toLong(*number) : std::nullopt;
    if (!whole)
        return notANumber(fieldName);
    return *whole;
}

ResultOf<double> numberField(const QString &text, const QString &fieldName) {
    const std::optional<double> number = parseFieldNumber(text);
    if (!number || !toLong(*number))
        return notANumber(fieldName);
    return *number;
}

QString percentText(float percent) {
    return QString::number(double(percent), 'g', 7);
}

int32_t steppedValue(const QString &text, int32_t lastValue, int steps, int32_t step,
                     int32_t minimum, int32_t maximum) {
    const std::optional<double> typed = parseFieldNumber(text);
    const double from = typed ? roundHalfEven(*typed) : double(lastValue);
    // Clamping before the step makes an out-of-range number step from the limit: 99,999 with a
    // maximum of 100 goes down by 5 to 95. The sum is a double, so it cannot overflow an int32_t.
    const double to = std::clamp(from, double(minimum), double(maximum)) + double(steps) * step;
    return static_cast<int32_t>(std::clamp(to, double(minimum), double(maximum)));
}

} // namespace sondrel
