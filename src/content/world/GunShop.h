#pragma once

// The gun shop on its plaza in the city centre (west of the park): a shop floor with the
// counter, the rack of guns for sale with their price labels, ammunition and grenade crates
// and a save spot; behind it a row of ten lock-ups for sale; and the shop and save keeper
// itself, made last so the bank, the weapons, the garages and the lock-ups exist before it.

#include <vector>

#include "engine/core/Ref.h"

class Garage;
class Inventory;

namespace GunShop {

// Shop indices are weapon ids: 0-9 come with the game (kept as bought, off the rack); 10-17
// are on the rack.
inline constexpr int kFirstForSale = 10;
inline constexpr int kLockUps = 10;

// Builds the shop into the scene being built; null without a director's shooter.
Inventory* Build(const std::vector<Ref<Garage>>& garages);

}  // namespace GunShop
