#pragma once

#include "bank/sound_bank.h"
#include "store/change_session.h"

#include <QObject>

#include <optional>

namespace sondrel {

class BankSession;

// The open bank held by one piece of work until this goes out of scope.
class BankHold {
public:
    BankHold(BankHold &&other) noexcept;
    BankHold &operator=(BankHold &&) = delete;
    BankHold(const BankHold &) = delete;
    BankHold &operator=(const BankHold &) = delete;
    ~BankHold();

private:
    friend class BankSession;
    explicit BankHold(BankSession &session) : session(&session) {}
    BankSession *session;
};

// The one gate to the open bank. Whatever reads or changes the bank or its records (a command,
// the external edit's watch and its end, a drop, Auto Play) holds the session for its whole time,
// the questions and nested event loops of that time included; whatever comes meanwhile finds the
// session busy and waits or gives up, so no piece of work sees the bank change under it.
class BankSession : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    SoundBank bank;
    ChangeSession changes;

    bool busy() const { return held; }
    // Empty when other work holds the bank.
    [[nodiscard]] std::optional<BankHold> tryHold();

signals:
    void busyChanged(bool busy);

private:
    friend class BankHold;
    void release();

    bool held = false;
};

} // namespace sondrel
