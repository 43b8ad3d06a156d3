#pragma once

// The client's level load on the engine's scenes: NetworkClient::LoadLevel loads the
// scene by build index while the room's events are held, and lets them go once the new
// scene's objects have had their Start (the frame after the load). One per engine
// context; Install hands it to the client.

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/EngineSystem.h"

class NetworkLevelLoader final : public EngineSystem {
public:
    NetworkLevelLoader();
    ~NetworkLevelLoader() override;
    static NetworkLevelLoader& Install();

    bool isLoading() const { return started_ != nullptr; }

    void PostLateUpdate() override;

private:
    void Load(int sceneIndex, std::function<void()> started);

    std::function<void()> started_;
    int sceneIndex_ = -1;
    std::optional<int> releaseAtFrame_;
    std::uint64_t sceneLoadedToken_ = 0;
};
