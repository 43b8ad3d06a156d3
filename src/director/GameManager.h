#pragma once

// The single-player world's director. For now it holds what the loading screen and the
// cross-scene state need of it: its instance, the count of sub-scenes that have arrived,
// and the world start-up call into ProgressManager.

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

class GameManager final : public Behaviour {
public:
    static inline ContextLocal<Ref<GameManager>> Instance;

    int firstLoad = 0;  // streamed sub-scenes started since this world scene loaded

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
