#pragma once

// The world scene's services: the director with the player's body and camera, the heroes'
// standing points, the switch flight's rig, the guidance arrow and marker, the sub-scene
// streamer, the bank and the vehicle time keeper.

#include <string>
#include <vector>

#include "engine/math/Vector3.h"

class GameManager;
class Transform;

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

// The guidance arrow (points along its forward axis) and the destination marker (a beam over
// a ring, with its tall "Finish" zone), both built switched off; the match scene has them too.
Transform* WorldArrow();
Transform* WorldMarker();
// The layers a shot reaches and scares people on: people and ground, scenery and small
// props, the cars' door zones and loose panels.
int ScareMask();

}  // namespace WorldDirector
