#pragma once

// What each of the match's fifteen guns looks like, by gun id, in the gun's own space (grip at
// the origin, barrel along +z): long guns (GunsLong.cpp: 1 assault rifle, 3 battle rifle,
// 4 bolt-action sniper, 11 heavy sniper, 13 marksman rifle), close-range guns (GunsClose.cpp:
// 0 the slap's open hand, 5 double-barrel, 6 pistol, 7 SMG, 9 revolver, 12 pump shotgun),
// heavy guns (GunsHeavy.cpp: 8 minigun, 10 rocket launcher) and thrown items (GunsThrown.cpp:
// 2 grenade, 14 boogie bomb).
//
// Moving parts by name: "Magazine", "Slide", "Bolt", "Pump", "Break" (the double-barrel's
// barrels), "Cylinder", "Barrels" (the minigun's), "Rocket", "Item" (the thrown item in hand).

#include "content/online/guns/GunKit.h"
#include "engine/math/Color.h"

namespace MatchGunShapes {

// The colours every gun is painted from.
namespace Paint {
inline constexpr Color kPolymer{0.085f, 0.09f, 0.1f, 1.f};
inline constexpr Color kGunmetal{0.2f, 0.21f, 0.23f, 1.f};
inline constexpr Color kBlued{0.12f, 0.13f, 0.16f, 1.f};
inline constexpr Color kSteel{0.62f, 0.63f, 0.65f, 1.f};
inline constexpr Color kTan{0.66f, 0.55f, 0.38f, 1.f};
inline constexpr Color kOlive{0.34f, 0.38f, 0.22f, 1.f};
inline constexpr Color kWood{0.5f, 0.29f, 0.13f, 1.f};
inline constexpr Color kDarkWood{0.33f, 0.18f, 0.08f, 1.f};
inline constexpr Color kBakelite{0.42f, 0.16f, 0.08f, 1.f};
inline constexpr Color kBrass{0.86f, 0.67f, 0.3f, 1.f};
inline constexpr Color kShellRed{0.72f, 0.1f, 0.08f, 1.f};
inline constexpr Color kLens{0.16f, 0.32f, 0.5f, 1.f};
inline constexpr Color kRedDot{0.9f, 0.12f, 0.1f, 1.f};
inline constexpr Color kRubber{0.05f, 0.05f, 0.055f, 1.f};
inline constexpr Color kWarning{0.95f, 0.62f, 0.1f, 1.f};
inline constexpr Color kSkin{1.f, 1.f, 1.f, 1.f};  // skin pieces wear the skin texture
inline constexpr Color kSleeve{0.15f, 0.18f, 0.25f, 1.f};
inline constexpr Color kCuff{0.08f, 0.09f, 0.12f, 1.f};
}  // namespace Paint

// The gun of `id` (0..14); an unknown id gives an empty shape.
const GunKit::Shape& ShapeOf(int id);

// One builder per gun, by family.
GunKit::Shape AssaultRifle();
GunKit::Shape BattleRifle();
GunKit::Shape BoltSniper();
GunKit::Shape HeavySniper();
GunKit::Shape MarksmanRifle();
GunKit::Shape OpenHand();
GunKit::Shape DoubleBarrel();
GunKit::Shape Pistol();
GunKit::Shape Smg();
GunKit::Shape Revolver();
GunKit::Shape PumpShotgun();
GunKit::Shape Minigun();
GunKit::Shape RocketLauncher();
GunKit::Shape Grenade();
GunKit::Shape BoogieBomb();

// A telescopic sight along z from `rear` to `front`, its tube `radius` thick, mounted
// `height` above the rail at y0; `bell` widens the front lens.
void Scope(GunKit::Pieces& p, float y, float rear, float front, float radius, float bell, float railY);

}  // namespace MatchGunShapes
