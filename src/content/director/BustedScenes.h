#pragma once

// The arrest's scenery, handed to the director: "Busted Scene 1" (officers with drawn guns
// round a stand-in of the hero, a parked police car and the scene's own camera, placed where
// the player was caught), "Busted Scene 2" (the small-town police station's door with the
// hero walking out, seen by its own camera), the station exit `playerBustedPos` and the in-car
// overlay `InCarBCanvas`.

class GameManager;
class GameObject;
class Transform;

namespace BustedScenes {

inline constexpr const char* kInCarCanvasName = "In Car Busted Canvas";
inline constexpr const char* kInCarTitle = "BUSTED";

// A parked police saloon: the saloon's body in black and white with a light bar, on still
// wheels, no physics. Its root sits on the ground at `parent`'s origin.
GameObject* PoliceSaloon(Transform* parent);

// Fills the arrest scenes under the world's anchors and wires them into `gm`.
void Build(GameManager& gm);

}  // namespace BustedScenes
