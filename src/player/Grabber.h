#pragma once

// The context probe on the player's look camera. Ten times a second it looks along the view
// and shows the HUD's context buttons for what the player looks at (collect money, buy or
// try a weapon, buy ammunition, grab, open a door, use a garage, interact). The buttons'
// actions ask again at the tap which object is in view.

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Physics.h"

class Weapon;

class Grabber final : public Behaviour {
public:
    // What the probe would show for one hit collider with weapon `w` in hand.
    struct Buttons {
        bool money = false, weaponBuy = false, tryGun = false, ammo = false, grab = false, door = false,
             garage = false, interact = false;
    };

    int grabDistance = 20;  // metres
    LayerMask grabLayer = Physics::kDefaultRaycastLayers;
    LayerMask focusLayer = Physics::kDefaultRaycastLayers;
    bool IsGrabbing = false;  // the player holds an object

    void CheckPickup();
    GameObject* GetObjectInView() const;
    GameObject* GetObjecttoFocus() const;

    static Buttons ButtonsFor(const Collider& hit, const Weapon* w);

    static void Declare(Declarations<Grabber>& d);

protected:
    void Start() override;

private:
    void CheckPickupInMatch();
};
