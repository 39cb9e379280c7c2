#pragma once

#include "bank/row_texts.h"
#include "bank/san_andreas/sa_folder.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace sondrel {

// The columns of a San Andreas bank's sound list, in their order.
enum class SaColumn : int { Size, SampleRate, LoopStart, Headroom, Index };
constexpr int SaColumnCount = 5;

QStringList saColumnHeaders();

// A cell of the sound's row. Loop starts are shown in bytes, as every game's loop points are.
QString saCellText(const SaBank &bank, int index, SaColumn column, const NumberFormat &format);
QStringList saRowTexts(const SaBank &bank, int index, const NumberFormat &format);

// How far the bank's samples are from the slot they must fit: "1,000 bytes under the largest
// slot", or over it; "... under slot 3, its own" where BankSlot.dat names the bank's slot.
QString saSlotStatusText(const SaFolder &folder, const SaBank &bank, const NumberFormat &format);

// "Bank 12, sound 3", as the window and the history name a sound.
QString saSoundTitle(int bank, int index);

// The name of a change of the sounds (bank, index) in the history: "Import 'Bank 12, sound 3'"
// for one, "Clear 3 sounds" for more.
QString saChangeName(const QString &verb, const std::vector<std::pair<int, int>> &sounds);

// "Bank 12 (45 sounds)", as the list of a pak's banks names it.
QString saBankLabel(const SaBank &bank);

} // namespace sondrel
