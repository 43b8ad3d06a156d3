#pragma once

// The melee trigger of a walking person: a trigger volume on a child of the person that tells
// its ManAI when the player steps into or out of arm's reach. Officers carry it switched on;
// the boogie dance switches it off for a while.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Collider;
class ManAI;

class PoliceTrigger final : public Behaviour {
public:
    Ref<ManAI> man;  // the parent's; null when the trigger hangs under no person

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void FindMan();
};
