#pragma once

// The drive button: the same button gets the player in and out, so it reads "ENTER" on foot
// and "EXIT" in a vehicle. On foot it sits with the context buttons beside the fire button;
// in a car that spot is the middle of the chase view, so the dock moves it into the car
// panel's own slot under the status panel (the helicopter panel's in flight, over the plane
// panel's exit in the plane, so one exit shows) and puts it back on foot.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

class GameObject;
class Text;
class Transform;

class DriveButtonCaption final : public Behaviour {
public:
    Ref<Text> caption;

protected:
    void Update() override;
};

// On the HUD's root, which stays active while the button itself comes and goes.
class DriveButtonDock final : public Behaviour {
public:
    Ref<Transform> slot;      // the car panel's place for it
    Ref<Transform> heliSlot;  // the helicopter panel's
    Ref<Transform> planeSlot; // the plane panel's exit, which the button then covers

    bool docked() const { return docked_; }

protected:
    void LateUpdate() override;

private:
    Ref<Transform> home_;
    Ref<GameObject> covered_;  // the slot's own caption, hidden while the button covers it
    int homeIndex_ = 0;
    Vector2 homeAnchorMin_, homeAnchorMax_, homePivot_, homePosition_, homeSize_;
    bool docked_ = false;
};
