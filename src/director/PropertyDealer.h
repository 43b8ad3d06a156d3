#pragma once

// A property lock the player can buy at the shop's price: a barrier keeps the player out
// until it is bought. Bought properties stay open in every world load after a save.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class PropertyDealer final : public Behaviour {
public:
    int propertyId = 0;  // for the scene's own bookkeeping; nothing reads it
    int price = 2000;
    Ref<GameObject> lockObject;  // the barrier
    Ref<Transform> particlePos;  // where the unlock particles play
    bool bought = false;         // set from the property save before the start

    void UnlockProperty();

protected:
    void Start() override;
};
