#pragma once

// The story controller of the world scene, reached through Control (null when the scene has
// none): the current goal, the goal texts and the mission givers.

#include <string>
#include <vector>

#include "activities/Mission.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"

class MissionControl final : public Singleton<MissionControl> {
public:
    // The story controller of the current context, or null; the story code calls it Control.
    static MissionControl* Control() { return Instance(); }

    int currGoal = 0;
    std::vector<std::string> missionGoals;
    std::vector<Ref<Mission>> missions;

private:
    using Singleton::Instance;
};
