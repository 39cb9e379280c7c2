/*
 * Turns a San Andreas bank's sounds and slot use into display text. saRowTexts builds a row by
 * asking saCellText for each column in turn, and saColumnHeaders must list its titles in the same
 * order. The functions keep no state and check no index, so the caller passes one that lies within
 * bank.sounds.
 */
#include "bank/san_andreas/sa_texts.h"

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
        // -1 marks a sound without a loop. The start is widened before the multiplication so that
        // a large one cannot overflow an int.
        return sound.loopStart == -1
                   ? u"no loop"_s
                   : format.grouped(int64_t(sound.loopStart) * SaSampleBytes, u" bytes");
    case SaColumn::Headroom:
        // Stored in hundredths: 250 gives 2.50 dB.
        return format.decimal(sound.headroom / 100.0, 2, u" dB");
    case SaColumn::Index:
        return QString::number(index + 1);
    }
    return {};
}

QStringList saRowTexts(const SaBank &bank, int index, const NumberFormat &format) {
    QStringList texts;
    // Relies on SaColumn counting up from 0 without gaps and on SaColumnCount matching it.
    for (int c = 0; c < SaColumnCount; ++c)
        texts.append(saCellText(bank, index, static_cast<SaColumn>(c), format));
    return texts;
}

QString saSlotStatusText(const SaFolder &folder, const SaBank &bank, const NumberFormat &format) {
    const int chosen = folder.slotFor(bank.number);
    // With no slot chosen the room is 0, so the bank's whole size counts as over.
    const int64_t room = chosen < 0 ? 0 : int64_t(folder.bankSlots[chosen].size);
    const int64_t size = bank.place.dataSize;
    const QString slot = folder.slotAssigned(bank.number)
                             ? u" slot "_s + QString::number(chosen) + u", its own"_s
                             : u" the largest slot"_s;
    // An exact fit reads as 0 bytes under.
    if (size > room)
        return format.grouped(size - room, u" bytes over") + slot;
    return format.grouped(room - size, u" bytes under") + slot;
}

QString saSoundTitle(int bank, int index) {
    return u"Bank "_s + QString::number(bank) + u", sound "_s + QString::number(index + 1);
}

QString saChangeName(const QString &verb, const std::vector<std::pair<int, int>> &sounds) {
    if (sounds.size() == 1)
        return verb + u" '"_s + saSoundTitle(sounds.front().first, sounds.front().second) + u"'"_s;
    return verb + u' ' + QString::number(sounds.size()) + u" sounds"_s;
}

QString saBankLabel(const SaBank &bank) {
    const auto count = bank.sounds.size();
    return u"Bank "_s + QString::number(bank.number) + u" ("_s + QString::number(count) +
           (count == 1 ? u" sound)"_s : u" sounds)"_s);
}

} // namespace sondrel
