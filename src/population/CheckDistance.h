#pragma once

// A spare debugging aid: logs, every frame, how far apart two transforms are.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class CheckDistance final : public Behaviour {
public:
    Ref<Transform> player, enemy;

protected:
    void Update() override;
};
