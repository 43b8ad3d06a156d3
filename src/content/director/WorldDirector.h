#pragma once

// The world scene's services: the director with the player's body and camera, the heroes'
// standing points, the switch flight's rig, the guidance arrow and marker, the sub-scene
// streamer, the bank and the vehicle time keeper.

#include <string>
#include <vector>

#include "engine/math/Vector3.h"

class GameManager;

namespace WorldDirector {

struct SubScene {
    std::string name;
    Vector3 centre;
    int radius;  // metres
};

struct Setup {
    Vector3 heroPoints[2];
    float heroYaw[2] = {0.f, 0.f};
    std::vector<SubScene> subScenes;  // by index: 2 the small town, 5 the island
};

// Builds everything into the scene being built and returns the director.
GameManager* Build(const Setup& setup);

}  // namespace WorldDirector
