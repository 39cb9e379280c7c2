/*
 * Maps the number a user types to an index from 0. In a bank of 5, "1" gives 0 and "5" gives 4;
 * "0", "6" and "x" are refused.
 */
#include "cli/cli_sound_numbers.h"

using namespace Qt::StringLiterals;

namespace sondrel {

ResultOf<int> soundIndex(const QString &number, const SoundBank &bank) {
    bool ok = false;
    const int shown = number.toInt(&ok);
    if (ok && shown >= 1 && shown <= bank.count())
        return shown - 1;
    return refusal(u"There is no sound "_s + number +
                   u" in this bank; its sounds are numbered 1 to "_s +
                   QString::number(bank.count()) + u"."_s);
}

} // namespace sondrel
