#include "cli/cli_sound_numbers.h"

using namespace Qt::StringLiterals;

namespace sondrel {

std::optional<int> soundIndex(const QString &number, const SoundBank &bank, FILE *err) {
    bool ok = false;
    const int shown = number.toInt(&ok);
    if (ok && shown >= 1 && shown <= bank.count())
        return shown - 1;
    const QString text = u"There is no sound "_s + number +
                         u" in this bank; its sounds are numbered 1 to "_s +
                         QString::number(bank.count()) + u".\n"_s;
    std::fputs(text.toUtf8().constData(), err);
    return std::nullopt;
}

} // namespace sondrel
