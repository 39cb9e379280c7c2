#pragma once

#include "bank/row_texts.h"

#include <QLocale>

namespace sondrel {

// Numbers grouped as the tests' expected texts are written, whatever the machine's locale.
inline const NumberFormat English(QLocale(QLocale::English, QLocale::UnitedStates));

} // namespace sondrel
