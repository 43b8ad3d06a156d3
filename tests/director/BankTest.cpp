#include <gtest/gtest.h>

#include "director/Bank.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

namespace {

class BankTest : public EngineFixture {};

TEST_F(BankTest, startsAtOneHundredAndHasNoFloor) {
    Bank* bank = GameObject::Create("Bank")->AddComponent<Bank>();
    EXPECT_EQ(Bank::Instance(), bank);
    EXPECT_EQ(bank->MyMoney, 100);
    bank->CollectMoney(250);
    EXPECT_EQ(bank->MyMoney, 350);
    bank->DeductMoney(500);
    EXPECT_EQ(bank->MyMoney, -150);  // callers that must refuse check the balance first
    // Without a HUD or a sound bank in the scene the money still moves.
    bank->CollectMoney(0);
    EXPECT_EQ(bank->MyMoney, -150);
}

}  // namespace
