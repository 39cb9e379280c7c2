#pragma once

#include "bank/bank_reader.h"
#include "bank/sound_bank.h"
#include "common/result.h"

#include <QString>

namespace sondrel {

// Reads the bank whose index file lies at sdtPath, after finishing or undoing a change another
// program left unfinished. A failure carries the message to show.
ResultOf<SoundBank> readBank(const QString &sdtPath, const QString &programFolder,
                             UndecodedFields undecoded = UndecodedFields::Refuse);

// Finishes or undoes a change another program left unfinished in the bank at these paths, so its
// files can be read whole by any means; writes nothing when there is none.
Result finishUnfinishedChange(const QString &sdtPath, const QString &rawPath);

// Reads a bank as the user sees it: its descriptions with the user's names over them. A path that
// names nothing fails with its own "Cannot find" message.
ResultOf<SoundBank> readBankWithUserNames(const QString &sdtPath, const QString &programFolder,
                                          const QString &userFolder,
                                          UndecodedFields undecoded = UndecodedFields::Refuse);

} // namespace sondrel
