#pragma once

// The Parkour Playground, the online map for six: a walled concrete yard north-east of the
// city with a stepped tower in the middle, blocks of rooftops at 3.5 to 8 m round it with
// ramps up and gaps to jump, containers and barriers to hide behind, and a base building at
// each end (team 1 west, team 2 east). Everything is laid out point-symmetric about the
// yard's middle, so neither team's side is the better one. The yard's ground lies at
// y -2.81 (where the podium stands), its middle at (360, -2.81, 600).
//
// Layers: walls, roofs, ramps and ground are static colliders on the default layer (they
// stop shots and a blast's line of sight); fences, trees and loose props sit on the props
// layer. Fences are panels whose child collider is tagged "Fence", trees objects tagged
// "Tree", loose props are tagged "Phzx", the jukebox "Act"; two triggers named "Portal".

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "online/match/MapSpawnPoints.h"

class GameObject;
class Material;
class Texture2D;
class Transform;

namespace ParkourPlayGround {

inline constexpr Vector3 kCentre{360.f, -2.81f, 600.f};  // the yard's middle, on its ground
inline constexpr float kHalfX = 56.f, kHalfZ = 42.f;     // inside of the yard's walls, metres
inline constexpr float kPictureMetres = 160.f;           // the minimap picture's side
inline constexpr float kMinimapScale = 1.285f;           // picture units per metre (the HUD's)

// The map's template: builds the yard into the scene being made and returns its root.
// When the match director is making it, the two portals are handed to it.
GameObject* Build();

// The spawn points, made as empties under `parent` (world places): eighteen open to all,
// six in each base.
MapSpawnPoints SpawnPoints(Transform* parent);

// The materials whose shader follows the quality setting (the towers' glass and the
// containers' steel), one set per engine context.
std::vector<std::shared_ptr<Material>> QualityMaterials();

// The yard seen from above, north up, kPictureMetres across centred on kCentre.
std::shared_ptr<Texture2D> MinimapTexture(int pixels = 256);
// Puts the picture on the HUD's ppGroundMap image where the minimap's formula puts the
// yard: (x, z) × 1.285 from the map group's middle.
void DressMinimap(GameObject* picture);

}  // namespace ParkourPlayGround

// On the map's root: the waiting area's clouds hang where the director moves them; any that
// would sit in the yard's air are put away once the map and the waiting area are in place.
class MapAirspace final : public Behaviour {
public:
    Vector3 min, max;  // the box kept clear, world metres

protected:
    void Start() override;
};
