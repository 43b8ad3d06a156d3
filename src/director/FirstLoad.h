#pragma once

// Marker in each streamed world sub-scene: the first one to start after the world scene
// arrived ends the loading screen, the later ones only count (GameManager::firstLoad).

#include "engine/core/Behaviour.h"

class FirstLoad final : public Behaviour {
protected:
    void Start() override;
};
