#pragma once

// The kit the online maps are laid out with. A map is written once, as a function over a
// MapBuilder, in metres from the map's centre (its ground at y 0); the same function both
// builds the map's template (merged lit geometry with its static colliders, breakable fences
// and trees, loose props, vehicle places, portals) and, with `pictureOnly`, just records the
// footprints the match HUD's minimap picture is drawn from, making no objects at all.
//
//   MapKit::MapBuilder m("Noob Town", {1000, -8.39f, 0});
//   m.Building(plan);                      // lit, windowed, solid
//   m.Tree({4, 0, 8}, Props::TreeKind::Birch);
//   GameObject* root = m.Finish();
//
// Layers: walls, roofs and ground are static colliders on the default layer (they block
// shots, blasts and the blast's line of sight); fences, trees and loose props sit on the
// props layer, which a blast's query takes in and the world camera culls at range.

#include <memory>
#include <string>
#include <vector>

#include "content/world/Buildings.h"
#include "content/world/GeometryBatch.h"
#include "content/world/Props.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

class GameObject;
class Texture2D;
class Transform;

namespace MapKit {

// The match HUD's minimap: 1.285 picture units per metre, on a map group 600 units square,
// so a picture covers 600 / 1.285 ≈ 467 m, centred where the HUD's offset puts x = 0.
inline constexpr float kPictureScale = 1.285f;
inline constexpr float kPictureUnits = 600.f;
inline constexpr float PictureMetres() { return kPictureUnits / kPictureScale; }

// A place and the way it faces (yaw, degrees), in metres from the map's centre.
struct Spot {
    Vector3 pos;
    float yaw = 0.f;
};
// One map's spawn places, grouped as the spawn manager takes them.
struct SpawnSpots {
    std::vector<Spot> random, teamOne, teamTwo;
};

enum class VehicleKind { Car, Helicopter, Plane };
const char* VehiclePlaceName(VehicleKind k);  // "Car Place", "Helicopter Place", "Plane Place"

enum class LooseKind { Crate, Barrel, Cone, Box };

// A rectangle seen from above, for the minimap picture: its top height and colour.
struct Footprint {
    Vector3 centre;  // map-local; y is the top
    float sizeX = 1.f, sizeZ = 1.f, yaw = 0.f;
    Color colour = Color::white;
};

class MapBuilder {
public:
    // `centre`: where the map's local origin lies in the scene. `pictureOnly`: record
    // footprints only (no objects, no merged geometry kept).
    MapBuilder(std::string name, Vector3 centre, bool pictureOnly = false, std::uint32_t seed = 7);
    MapBuilder(const MapBuilder&) = delete;
    MapBuilder& operator=(const MapBuilder&) = delete;

    bool pictureOnly() const { return pictureOnly_; }
    Vector3 centre() const { return centre_; }
    Vector3 World(Vector3 local) const { return local + centre_; }
    RandomGenerator& rng() { return rng_; }
    // The map's root; null when pictureOnly.
    Transform* root() const;
    // The merged geometry (map-local coordinates): for shapes the wrappers below do not cover.
    GeometryBatch& batch() { return batch_; }

    // ---- merged, lit geometry (map-local metres) ----
    // A box standing on its foot (no bottom face).
    void Block(Surface s, Vector3 centre, Vector3 size, Color c, bool solid = true, float yaw = 0.f,
               float uvMetres = 1.f);
    // A windowed building (footprint and base are map-local).
    void Building(BuildingPlan b);
    // A flat solid patch of ground at height y.
    void Patch(Surface s, float x0, float z0, float x1, float z1, float y, Color c, float uvMetres = 4.f);
    // A lane-marked road along the ground from a to b.
    void Road(Vector3 a, Vector3 b, float width);
    // A raised pavement round [x0,z0]-[x1,z1] with kerbs, its inside `interior`.
    void Pavement(float x0, float z0, float x1, float z1, float width, Surface interior, Color inside = Color::white);
    void Lamp(Vector3 foot, Vector3 facing);
    void Bench(Vector3 pos, float yaw);
    void Bin(Vector3 pos);
    // A board on posts or a wall: a dark frame with a lit face of `glow` (shop signs,
    // billboards, street names). `pos` is the board's centre; it faces along yaw.
    void Sign(Vector3 pos, float yaw, float width, float height, Color frame, Color glow);
    // A low wall of `height` from a to b (cover, garden walls, the map's edge).
    void Wall(Vector3 a, Vector3 b, float height, float thickness, Color c, Surface s = Surface::Plain);
    // An invisible wall (the map's edge above its visible walls).
    void Barrier(Vector3 centre, Vector3 size);
    // A crossing's square of plain asphalt with zebras on every approach.
    void Crossing(float cx, float cz, float width);
    // A parked car nobody drives: a solid shell for cover (body, glass, wheels).
    void ParkedCar(Vector3 pos, float yaw, Color paint);
    // Steps from `foot` rising along yaw to `height` (stairs to a roof), solid.
    void Stairs(Vector3 foot, float yaw, float height, float width);
    // A painted mark on the ground (bay lines, the helipad's H); no collider.
    void Paint(float x0, float z0, float x1, float z1, float y, Color c);

    // ---- objects of their own ----
    GameObject* Tree(Vector3 pos, Props::TreeKind kind, float scale = 1.f);
    int FenceRun(Vector3 a, Vector3 b, Color paint = Color::white);
    // A loose body tagged "Phzx" that blasts push.
    GameObject* Loose(LooseKind kind, Vector3 pos, float yaw = 0.f);
    // The interactable prop, tagged "Act" (a jukebox by the café's door).
    GameObject* ActProp(Vector3 pos, float yaw);
    // A marked place where the vehicles issue parks a car, a helicopter or a plane: an
    // empty named after the kind under "Vehicle Places", facing along yaw.
    Transform* VehiclePlace(VehicleKind kind, Vector3 pos, float yaw);
    // A portal trigger named "Portal" with its arch; the first made is portal1.
    Transform* Portal(Vector3 pos, float yaw, Color glow);

    // Emits the merged geometry under the root and returns the root (null when pictureOnly).
    GameObject* Finish();

    const std::vector<Footprint>& footprints() const { return footprints_; }
    void AddFootprint(Vector3 centre, float sizeX, float sizeZ, float yaw, Color c);

private:
    Transform* Group(const char* name);

    std::string name_;
    Vector3 centre_;
    bool pictureOnly_;
    RandomGenerator rng_;
    GeometryBatch batch_;
    Ref<GameObject> root_;
    Ref<Transform> layout_;  // the root's child at the map's centre
    std::vector<Footprint> footprints_;
    std::vector<Ref<Transform>> portals_;
};

// The map's minimap picture: `pixels` square, covering PictureMetres() centred on the
// map-local point `middle`, footprints painted lowest first over `ground`.
std::shared_ptr<Texture2D> DrawPicture(const MapBuilder& m, int pixels, Color ground, Vector3 middle = Vector3::zero);

}  // namespace MapKit

// On a map's root: hands the map's two portal triggers to the match director when the map
// is made, so a player walking into one comes out at the other.
class MapPortals final : public Behaviour {
public:
    Ref<Transform> portal1, portal2;

protected:
    void Awake() override;
};
