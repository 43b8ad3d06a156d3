#pragma once

// The player's money in Vrel Bucks: the only place where money is added or taken. The
// balance has no floor; callers that must refuse a purchase check it first.

#include "engine/core/Singleton.h"

class Bank final : public Singleton<Bank> {
public:
    int MyMoney = 100;

    void CollectMoney(int amount);
    void DeductMoney(int amount);
};
