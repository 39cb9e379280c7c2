#include "bank/san_andreas/sa_texts.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sondrel {

QStringList saColumnHeaders() {
    return {u"Size"_s, u"Sample Rate"_s, u"Loop Start"_s, u"Headroom"_s, u"Index"_s};
}

QString saCellText(const SaBank &bank, int index, SaColumn column, const NumberFormat &format) {
    const SaSound &sound = bank.sounds[index];
    switch (column) {
    case SaColumn::Size:
        return format.grouped(sound.size, u" bytes");
    case SaColumn::SampleRate:
        return format.grouped(sound.sampleRate, u" Hz");
    case SaColumn::LoopStart:
        return sound.loopStart == -1
                   ? u"no loop"_s
                   : format.grouped(int64_t(sound.loopStart) * SaSampleBytes, u" bytes");
    case SaColumn::Headroom:
        return format.decimal(sound.headroom / 100.0, 2, u" dB");
    case SaColumn::Index:
        return QString::number(index + 1);
    }
    return {};
}

QStringList saRowTexts(const SaBank &bank, int index, const NumberFormat &format) {
    QStringList texts;
    for (int c = 0; c < SaColumnCount; ++c)
        texts.append(saCellText(bank, index, static_cast<SaColumn>(c), format));
    return texts;
}

QString saSlotStatusText(const SaFolder &folder, const SaBank &bank, const NumberFormat &format) {
    const auto largest = std::max_element(folder.slotSizes.begin(), folder.slotSizes.end());
    const int64_t room = largest == folder.slotSizes.end() ? 0 : int64_t(*largest);
    const int64_t size = bank.place.dataSize;
    if (size > room)
        return format.grouped(size - room, u" bytes over the largest slot");
    return format.grouped(room - size, u" bytes under the largest slot");
}

QString saBankLabel(const SaBank &bank) {
    const auto count = bank.sounds.size();
    return u"Bank "_s + QString::number(bank.number) + u" ("_s + QString::number(count) +
           (count == 1 ? u" sound)"_s : u" sounds)"_s);
}

} // namespace sondrel
