#pragma once

// The match scene's keeper of the bank save beside its Bank: reads "/BankSave.vurto" into the
// balance when the scene is built and writes the balance back, atomically, when the scene
// ends, so a paid throw in a match costs the player's real money. A damaged save is logged,
// set aside and left to the next write; the balance then keeps the scene's value.

#include <string_view>

#include "engine/core/Behaviour.h"

class Bank;

class MatchBank final : public Behaviour {
public:
    static constexpr std::string_view kBankFile = "/BankSave.vurto";

    // The balance from the save into `bank`; false when there was none to read.
    static bool Read(Bank& bank);
    // The balance into the save; false (and logged) when it could not be written.
    static bool Write(const Bank& bank);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool loaded_ = false;  // the save was read (or found missing): the scene may write it
};
