#pragma once

// The story controller of the world scene, reached through Control (null when the scene has
// none): the current goal, the goal texts and the mission givers.

#include <string>
#include <vector>

#include "activities/Mission.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

class MissionControl final : public Behaviour {
public:
    static inline ContextLocal<Ref<MissionControl>> Control;

    int currGoal = 0;
    std::vector<std::string> missionGoals;
    std::vector<Ref<Mission>> missions;

protected:
    void Awake() override { Control = Ref<MissionControl>(this); }
    void OnDestroy() override {
        if (Control.get().get() == this) Control = Ref<MissionControl>();
    }
};
