#pragma once

// Lets a parked car cost nothing while nobody drives it: once it has stood still on its
// springs for a moment its body turns kinematic and its driving parts (root, wheels,
// suspensions, steering, engine, gearbox) switch off, holding the resting pose. It wakes when
// the player takes the pedals or something runs into it, and sleeps again once left at rest.
// Anything else that must move it (a blast, a tow) calls Wake first.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"

class GameObject;
class MobileInputGet;
class Rigidbody;

class ParkedCarSleep final : public Behaviour {
public:
    // Before the input bridge, so the step the player gets in already drives.
    static constexpr int executionOrder = 94;

    Ref<MobileInputGet> input;
    Ref<Rigidbody> rb;
    float settleSeconds = 1.5f;  // at rest this long before it sleeps
    float restSpeed = 0.15f;     // m/s (and rad/s) that count as at rest
    float wakeImpact = 0.5f;     // m/s of a collision that wakes it

    // Parks `car` (a garage car with its input bridge and body): adds the sleeper, wired.
    static ParkedCarSleep* Park(GameObject* car);

    bool asleep() const { return asleep_; }
    void Sleep();
    void Wake();

    static void Declare(Declarations<ParkedCarSleep>& d);  // "Wake"

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& c) override;

private:
    bool asleep_ = false;
    float still_ = 0.f;
    std::vector<Ref<Behaviour>> stopped_;  // the parts it switched off, switched back on waking
};
