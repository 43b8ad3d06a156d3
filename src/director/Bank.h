#pragma once

// The player's money in Vrel Bucks: the only place where money is added or taken. The
// balance has no floor; callers that must refuse a purchase check it first.

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

class Bank final : public Behaviour {
public:
    static inline ContextLocal<Ref<Bank>> Instance;

    int MyMoney = 100;

    void CollectMoney(int amount);
    void DeductMoney(int amount);

protected:
    void Awake() override { Instance = Ref<Bank>(this); }
    void OnDestroy() override {
        if (Instance.get().get() == this) Instance = Ref<Bank>();
    }
};
