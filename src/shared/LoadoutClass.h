#pragma once

// The weapon bar's slots, as a rig names its own: the menu numbers its loadout slots
// differently (0 primary, 1 secondary, 2 grenade).
enum class LoadoutClass { melee = 0, primary = 1, secondary = 2, grenade = 3 };
