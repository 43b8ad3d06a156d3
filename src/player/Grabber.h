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
enum class WeaponType;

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
    // The same by the gun in hand's kind and rig name (none: `type` null), for either
    // player's guns.
    static Buttons ButtonsFor(const Collider& hit, const WeaponType* type, std::string_view rig);

    // Shows `b` on either HUD (the garage button is the city HUD's own).
    template <class Hud>
    static void Show(Hud& ui, const Buttons& b) {
        ui.ShowMoneyButton(b.money);
        // The button's 'try' half shows while a trial is on offer.
        ui.ShowWeaponBuyButton(b.weaponBuy, !b.tryGun);
        ui.ShowAmmoBuyButton(b.ammo);
        ui.ShowGrabButton(b.grab);
        ui.ShowDoorButton(b.door);
        ui.ShowInteractButton(b.interact);
    }

    static void Declare(Declarations<Grabber>& d);

protected:
    void Start() override;

private:
    // The match's probe (GrabberOnline.cpp): the local networked player's shows the match
    // HUD's buttons (it has no garage button); the other players' copies show nothing.
    void CheckPickupOnline();
    // What the probe sees along its view from a metre ahead, with the gun in hand.
    Buttons Probe(const WeaponType* type, std::string_view rig) const;
};
