/*
 * Grants the bank to one holder at a time and takes it back when that holder is destroyed,
 * signalling both switches.
 */
#include "store/bank_session.h"

#include <utility>

namespace sondrel {

// The emptied source then releases nothing.
BankHold::BankHold(BankHold &&other) noexcept : session(std::exchange(other.session, nullptr)) {}

BankHold::~BankHold() {
    if (session)
        session->release();
}

std::optional<BankHold> BankSession::tryHold() {
    if (held)
        return std::nullopt;
    held = true;
    emit busyChanged(true);
    return BankHold(*this);
}

void BankSession::release() {
    held = false;
    emit busyChanged(false);
}

} // namespace sondrel
