#pragma once

// A display gun in the gun shop: the weapon slot a trial equips, its price and whether it is
// bought. The shop keeps `id` equal to the gun's place in the shop and the player's weapons in
// the same order, so buying (by place) and trying (by id) reach the same weapon.

#include "engine/core/Behaviour.h"

class GunId final : public Behaviour {
public:
    int id = 0;
    int price = 100;
    bool bought = true;       // the scene sets the real value; the gun save overrides it
    bool tempUnlock = false;  // unlocked for this visit by a trial; never saved
};
