#pragma once

// Hands the contacts of an extra collider body to its aeroplane's contact rules, at most one
// every 0.2 s. Unlike the plane's own handler it does not wait for the plane's first 2 s; a
// crashed plane ignores what reaches it.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class EasyAirplaneControls;

class PlaneCollider final : public Behaviour {
public:
    Ref<EasyAirplaneControls> planeController;  // on its own object or a parent, found at start
    bool CanCheckCollsion = true;

    void ResetCheck() { CanCheckCollsion = true; }

    static void Declare(Declarations<PlaneCollider>& d);

    void OnCollisionEnter(const Collision& c) override;

protected:
    void Start() override;
};
