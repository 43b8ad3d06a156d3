#pragma once

// Drives a fighting person's animator beside its behaviour: at its start it takes the graph
// for the arms it fights with (the gun graph when ManAI.IsShooter is set, which a spawner
// may set after making it, else the melee graph), shows an officer's pistol or baton to
// match, and every frame hands the agent's speed to the graph as "Speed", so the legs run
// while the agent runs and the stopped aim and blows play only when it has stopped.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"

class AnimatorController;
class GameObject;
class ManAI;

class CombatAnimator final : public Behaviour {
public:
    static constexpr const char* kPace = "Pace";
    // The speed the run clips are drawn for, m/s, and the rates the pace stays within.
    static constexpr float kRunClipSpeed = 6.5f, kSlowestPace = 0.7f, kFastestPace = 1.8f;

    std::shared_ptr<AnimatorController> armed, unarmed;
    Ref<GameObject> baton;      // an officer's; hidden when it carries the gun
    bool showsGun = false;      // an officer shows its pistol when armed (gangsters' is ManAI's)
    float speedDamping = 0.1f;  // seconds

    static void Declare(Declarations<CombatAnimator>& d);

protected:
    void Start() override;
    void Update() override;
};
