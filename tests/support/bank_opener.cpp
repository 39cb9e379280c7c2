/*
 * Opens a bank for a test through readBank; a failure is recorded with its message but does not
 * stop the test, which gets an empty bank.
 */
#include "support/bank_opener.h"

#include "bank/bank_reader.h"
#include "store/bank_open.h"

#include <gtest/gtest.h>

namespace sondrel {

SoundBank openBankOrFail(const QString &sdtPath, const QString &programFolder) {
    ResultOf<SoundBank> read = readBank(sdtPath, programFolder);
    if (!read) {
        ADD_FAILURE() << "cannot open " << qPrintable(sdtPath) << ": "
                      << qPrintable(read.failure().message);
        return {};
    }
    return std::move(*read);
}

} // namespace sondrel
