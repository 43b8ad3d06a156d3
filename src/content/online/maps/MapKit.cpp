/*
 * Turns a map's layout calls into three things: footprints for the minimap, one merged batch of
 * static geometry, and separate objects for what must move, be used or be found later. Calls take
 * map-local metres; batch shapes stay local and get the map's centre from their parent at Finish,
 * while separate objects are placed through World. In picture mode the builder creates no objects
 * and its footprints go to DrawPicture, which paints them from lowest to highest. In normal mode
 * Finish must follow the last layout call, and MapPortals then passes the portal pair to the match
 * manager.
 */
#include "content/online/maps/MapKit.h"

// Sections: the builder's merged geometry; objects of their own; the minimap picture; portals.

#include <algorithm>
#include <cmath>

#include "content/director/WorldProps.h"
#include "content/vehicles/SurfaceTable.h"
#include "content/weapons/WeaponParts.h"
#include "content/world/StreetKit.h"
#include "director/Interactable.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Texture2D.h"
#include "online/match/MPGameManager.h"
#include "vehicles/GroundSurfaceMaster.h"

namespace MapKit {
namespace {

// One cell for the whole map: a map is small, and its far side is still in view.
constexpr float kMapCell = 4000.f;

// Position and size are relative to the parent, and the colour comes before the rotation because
// most parts are not turned.
GameObject* Shape(PrimitiveType type, Transform* parent, const std::string& name, Vector3 pos, Vector3 size,
                  Color c, Vector3 euler = Vector3::zero) {
    return WeaponParts::Part(type, name, parent, pos, size, euler, WeaponParts::Paint(c));
}

}  // namespace

const char* VehiclePlaceName(VehicleKind k) {
    switch (k) {
        case VehicleKind::Car: return "Car Place";
        case VehicleKind::Helicopter: return "Helicopter Place";
        case VehicleKind::Plane: return "Plane Place";
    }
    // Reached only by a value outside the enum. With no default case above, a compiler can warn
    // when a new kind lacks a name.
    return "Car Place";
}

MapBuilder::MapBuilder(std::string name, Vector3 centre, bool pictureOnly, std::uint32_t seed)
    : name_(std::move(name)), centre_(centre), pictureOnly_(pictureOnly), rng_(seed), batch_(kMapCell) {
    // In picture mode root_ and layout_ stay empty, so root(), Group() and Finish() all give null.
    // A method that makes objects has to return before it relies on them.
    if (pictureOnly_) return;
    root_ = GameObject::Create(name_ + " Map");
    // The root stays where the director instantiates it (the origin); the map itself hangs
    // under one child at its centre, so everything inside is laid out in map-local metres.
    GameObject* layout = GameObject::Create(name_);
    layout->transform()->SetParent(root_->transform(), false);
    // This offset moves everything under the layout node, so the merged geometry must not have the
    // centre added a second time.
    layout->transform()->SetLocalPosition(centre_);
    layout_ = layout->transform();
}

Transform* MapBuilder::root() const {
    GameObject* go = root_.get();
    return go ? go->transform() : nullptr;
}

Transform* MapBuilder::Group(const char* name) {
    Transform* r = layout_.get();
    if (!r) return nullptr;
    // The name is the key: the first call makes the group and later calls with the same name share
    // it.
    if (Transform* t = r->Find(name)) return t;
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(r, false);
    return go->transform();
}

// The centre's y is more than a position. DrawPicture sorts by it and gives a dark rim to anything
// above 1 m, so callers pass the top of the thing or a height chosen to put it over its
// surroundings.
void MapBuilder::AddFootprint(Vector3 centre, float sizeX, float sizeZ, float yaw, Color c) {
    footprints_.push_back({centre, sizeX, sizeZ, yaw, c});
}

// ---- merged geometry ----

void MapBuilder::Block(Surface s, Vector3 centre, Vector3 size, Color c, bool solid, float yaw, float uvMetres) {
    // Recorded before the mode check, because the picture needs it in both cases. The height is
    // the block's top: a centre at 1.3 with a height of 2.6 gives 2.6.
    AddFootprint(centre + Vector3(0.f, size.y * 0.5f, 0.f), size.x, size.z, yaw, c);
    if (!pictureOnly_) batch_.Block(s, (centre), size, c, solid, yaw, uvMetres);
}

void MapBuilder::Building(BuildingPlan b) {
    // The picture looks down on the roof, so the footprint takes the roof's colour and not the
    // wall's.
    const Color top = b.roofKind == RoofKind::Flat ? b.roof * 1.1f : b.roof;
    AddFootprint({(b.x0 + b.x1) * 0.5f, b.base + b.height, (b.z0 + b.z1) * 0.5f}, b.x1 - b.x0, b.z1 - b.z0, 0.f, top);
    if (pictureOnly_) return;
    Buildings::Add(batch_, b, rng_);
}

void MapBuilder::Patch(Surface s, float x0, float z0, float x1, float z1, float y, Color c, float uvMetres) {
    // c is only a tint over the surface, and the picture has no textures, so these three kinds of
    // ground are given a base colour here. White grass is drawn as (0.36, 0.56, 0.28); other
    // surfaces show the tint itself.
    Color seen = c;
    if (s == Surface::Grass) seen = Color(0.36f, 0.56f, 0.28f) * c;
    if (s == Surface::Asphalt || s == Surface::Road) seen = Color(0.3f, 0.31f, 0.33f) * c;
    if (s == Surface::Sidewalk) seen = Color(0.72f, 0.7f, 0.66f) * c;
    AddFootprint({(x0 + x1) * 0.5f, y, (z0 + z1) * 0.5f}, x1 - x0, z1 - z0, 0.f, seen);
    if (pictureOnly_) return;
    StreetKit::Patch(batch_, s, x0, z0, x1, z1, y, c, uvMetres);
}

void MapBuilder::Road(Vector3 a, Vector3 b, float width) {
    const Vector3 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.z * d.z);
    // Yaw 0 runs along +z and 90 along +x, so the footprint has the width as its x size and the
    // length as its z size. A road from x -86 to 86 gets length 172 and yaw 90.
    const float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
    AddFootprint((a + b) * 0.5f, width, len, yaw, Color(0.27f, 0.28f, 0.3f));
    if (!pictureOnly_) StreetKit::Road(batch_, (a), (b), width);
}

void MapBuilder::Pavement(float x0, float z0, float x1, float z1, float width, Surface interior, Color inside) {
    // At 0.15 m the pavement is painted over roads at ground level. The inside colour is not
    // passed on, so the picture shows the whole block in one shade.
    AddFootprint({(x0 + x1) * 0.5f, 0.15f, (z0 + z1) * 0.5f}, x1 - x0, z1 - z0, 0.f, Color(0.72f, 0.7f, 0.66f));
    if (pictureOnly_) return;
    StreetKit::Block(batch_, x0, z0, x1, z1, width, interior, inside);
}

// Lamps, benches and bins leave no footprint, so they are missing from the minimap on purpose of
// the mode check alone.
void MapBuilder::Lamp(Vector3 foot, Vector3 facing) {
    if (!pictureOnly_) Props::Lamp(batch_, (foot), facing);
}
void MapBuilder::Bench(Vector3 pos, float yaw) {
    if (!pictureOnly_) Props::Bench(batch_, (pos), yaw);
}
void MapBuilder::Bin(Vector3 pos) {
    if (!pictureOnly_) Props::Bin(batch_, (pos));
}

void MapBuilder::Sign(Vector3 pos, float yaw, float width, float height, Color frame, Color glow) {
    if (pictureOnly_) return;
    const Quaternion q = Quaternion::Euler(0.f, yaw, 0.f);
    const Vector3 at = pos;
    batch_.Box(Surface::Plain, at, {width + 0.3f, height + 0.3f, 0.2f}, frame, false, yaw);
    // The lit panel sits towards local +z and stands 4.5 cm proud of the frame, so yaw is the
    // direction the sign faces.
    batch_.Box(Surface::Glow, at + q * Vector3(0.f, 0.f, 0.12f), {width, height, 0.05f}, glow, false, yaw);
    // Two darker bands across the lit face read as lettering from across the street.
    const Color ink = glow * 0.45f;
    for (float row : {0.18f, -0.18f}) {
        // The upper band is the longer: on a 9 m board they are 6.3 m and 4.5 m. At 0.16 m out
        // they lie just in front of the lit panel, which would otherwise hide them.
        const float w = width * (row > 0 ? 0.7f : 0.5f);
        batch_.Box(Surface::Plain, at + q * Vector3(0.f, row * height, 0.16f), {w, height * 0.16f, 0.02f}, ink, false,
                   yaw);
    }
}

void MapBuilder::Wall(Vector3 a, Vector3 b, float height, float thickness, Color c, Surface s) {
    const Vector3 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.z * d.z);
    // Drops a run under 1 cm, so two equal ends add neither a wall nor a coping.
    if (len < 0.01f) return;
    const float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
    // Both ends are given at the wall's foot and the block is raised by half its height, so a wall
    // can stand on a roof by giving its ends that y. Length ignores any difference in height
    // between the ends.
    Block(s, (a + b) * 0.5f + Vector3(0.f, height * 0.5f, 0.f), {thickness, height, len}, c, true, yaw);
    // A coping a shade lighter along the top.
    Block(Surface::Plain, (a + b) * 0.5f + Vector3(0.f, height + 0.05f, 0.f), {thickness + 0.1f, 0.1f, len + 0.1f},
          c * 1.15f, false, yaw);
}

// Adds collision without a surface, a colour or a footprint, so the barrier does not appear on the
// minimap.
void MapBuilder::Barrier(Vector3 centre, Vector3 size) {
    if (!pictureOnly_) batch_.SolidBox((centre), size);
}

void MapBuilder::Crossing(float cx, float cz, float width) {
    AddFootprint({cx, 0.f, cz}, width, width, 0.f, Color(0.27f, 0.28f, 0.3f));
    if (!pictureOnly_) StreetKit::Crossing(batch_, cx, cz, width);
}

void MapBuilder::ParkedCar(Vector3 pos, float yaw, Color paint) {
    // The height of 1.5 m puts the car over the ground it stands on and past the 1 m limit, so it
    // gets a rim in the picture.
    AddFootprint(pos + Vector3(0.f, 1.5f, 0.f), 1.9f, 4.3f, yaw, paint);
    if (pictureOnly_) return;
    const Quaternion q = Quaternion::Euler(0.f, yaw, 0.f);
    // Turns an offset in the car's own axes into map-local metres. The boxes also need the same
    // yaw, since this moves only their centres.
    auto at = [&](Vector3 local) { return pos + q * local; };
    const Color glass(0.16f, 0.2f, 0.26f), tyre(0.08f, 0.08f, 0.09f), chrome(0.8f, 0.8f, 0.82f);
    batch_.Block(Surface::Metal, at({0.f, 0.45f, 0.f}), {1.85f, 0.7f, 4.2f}, paint, true, yaw);
    batch_.Block(Surface::Metal, at({0.f, 1.15f, -0.25f}), {1.6f, 0.65f, 2.1f}, glass, true, yaw);
    batch_.Block(Surface::Metal, at({0.f, 1.8f, -0.25f}), {1.55f, 0.06f, 1.9f}, paint, false, yaw);
    // The pale lights are at local +z and the red ones at -z, so yaw is the way the nose points.
    // They reach 3 cm past the 4.2 m body, which keeps them visible.
    batch_.Box(Surface::Glow, at({0.f, 0.62f, 2.11f}), {1.5f, 0.14f, 0.04f}, Color(1.f, 0.95f, 0.8f), false, yaw);
    batch_.Box(Surface::Glow, at({0.f, 0.62f, -2.11f}), {1.5f, 0.14f, 0.04f}, Color(0.9f, 0.1f, 0.1f), false, yaw);
    batch_.Box(Surface::Plain, at({0.f, 0.3f, 2.12f}), {1.8f, 0.16f, 0.06f}, chrome, false, yaw);
    for (float x : {-0.88f, 0.88f}) {
        // A centre at half the 0.66 m size rests the tyres on the ground, and their outer sides
        // stand 8 cm beyond the body.
        for (float z : {-1.35f, 1.35f}) batch_.Box(Surface::Plain, at({x, 0.33f, z}), {0.25f, 0.66f, 0.66f}, tyre, false, yaw);
    }
}

void MapBuilder::Stairs(Vector3 foot, float yaw, float height, float width) {
    constexpr float kRise = 0.25f, kRun = 0.4f;
    // Rounds up so that the stairs always reach the height, with at least one step. A height of
    // 1.1 m gives 4.4, so five steps and a run of 2 m.
    const int steps = std::max(1, static_cast<int>(std::ceil(height / kRise)));
    const Quaternion q = Quaternion::Euler(0.f, yaw, 0.f);
    const Color concrete(0.7f, 0.68f, 0.64f), rail(0.25f, 0.27f, 0.3f);
    for (int i = 0; i < steps; ++i) {
        // The last step is cut to the exact height: for 1.1 m the fifth would rise to 1.25 without
        // this, leaving a lip at the top.
        const float top = std::min(height, kRise * static_cast<float>(i + 1));
        // Each step is a solid block from the foot up to its own top, so there is no space beneath
        // the stairs. The foot is the middle of the lowest edge, and the climb follows yaw.
        Block(Surface::Plain, foot + q * Vector3(0.f, top * 0.5f, kRun * (static_cast<float>(i) + 0.5f)),
              {width, top, kRun}, i % 2 ? concrete : concrete * 0.94f, true, yaw);
    }
    const float length = kRun * static_cast<float>(steps);
    for (float side : {-0.5f, 0.5f}) {
        const Vector3 a = foot + q * Vector3(side * width, 1.f, 0.f), b = foot + q * Vector3(side * width, height + 1.f, length);
        // Block checks the mode itself, but the batch does not, so the rails need their own test.
        if (!pictureOnly_) batch_.Beam(Surface::Metal, a, b, 0.06f, rail);
    }
}

void MapBuilder::Paint(float x0, float z0, float x1, float z1, float y, Color c) {
    AddFootprint({(x0 + x1) * 0.5f, y, (z0 + z1) * 0.5f}, x1 - x0, z1 - z0, 0.f, c);
    if (pictureOnly_) return;
    // The corner and texture lists run in step round the rectangle, so reordering one means
    // reordering the other. The quad has no collision.
    batch_.Quad(Surface::Plain,
                {Vector3(x0, y, z0), Vector3(x0, y, z1), Vector3(x1, y, z1), Vector3(x1, y, z0)},
                {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}, c, false);
}

// ---- objects of their own ----

GameObject* MapBuilder::Tree(Vector3 pos, Props::TreeKind kind, float scale) {
    // The crown is drawn as a diamond. Its size and height grow with scale: at 0.9 it is 3.6 m
    // across at 5.4 m, above the lawn or planter it stands in.
    AddFootprint(pos + Vector3(0.f, 6.f * scale, 0.f), 4.f * scale, 4.f * scale, 45.f, Color(0.24f, 0.44f, 0.2f));
    if (pictureOnly_) return nullptr;
    return Props::Tree(World(pos), kind, scale, Group("Trees"));
}

int MapBuilder::FenceRun(Vector3 a, Vector3 b, Color paint) {
    // Fences leave no footprint, so the minimap does not show them, and the count returned in
    // picture mode is 0.
    if (pictureOnly_) return 0;
    return Props::FenceRun(World(a), World(b), paint, Group("Fences"));
}

GameObject* MapBuilder::Loose(LooseKind kind, Vector3 pos, float yaw) {
    struct Look {
        const char* name;
        PrimitiveType shape;
        Vector3 size;
        Color colour;
        float mass;
    };
    // Indexed by the value of LooseKind, so the rows must stay in the enum's order and a new kind
    // needs a row here.
    static const Look kLooks[] = {
        {"Crate", PrimitiveType::Cube, {0.9f, 0.9f, 0.9f}, Color(0.62f, 0.45f, 0.26f), 25.f},
        {"Barrel", PrimitiveType::Cylinder, {0.6f, 0.45f, 0.6f}, Color(0.2f, 0.42f, 0.7f), 30.f},
        {"Traffic Cone", PrimitiveType::Cube, {0.35f, 0.7f, 0.35f}, Color(0.95f, 0.45f, 0.12f), 3.f},
        {"Cardboard Box", PrimitiveType::Cube, {0.6f, 0.45f, 0.5f}, Color(0.76f, 0.62f, 0.42f), 4.f},
    };
    const Look& l = kLooks[static_cast<int>(kind)];
    // These can be pushed away from where they start, so they leave no footprint. They also stay
    // outside the object tree that Finish returns.
    if (pictureOnly_) return nullptr;
    // A loose body has no parent: the blast pushes only parentless bodies.
    GameObject* go = WeaponParts::Part(l.shape, l.name, nullptr, World(pos) + Vector3(0.f, l.size.y * 0.5f, 0.f),
                                       l.size, {0.f, yaw, 0.f}, WeaponParts::Paint(l.colour));
    // A cylinder primitive is two units tall at scale 1.
    if (kind == LooseKind::Barrel) go->transform()->SetPosition(World(pos) + Vector3(0.f, l.size.y, 0.f));
    go->SetTag("Phzx");
    go->SetLayer(Props::kPropsLayer);
    go->AddComponent<BoxCollider>();
    go->AddComponent<Rigidbody>([&](Rigidbody& r) {
        r.SetMass(l.mass);
        r.SetDrag(0.1f);
        r.SetAngularDrag(0.5f);
    });
    return go;
}

GameObject* MapBuilder::ActProp(Vector3 pos, float yaw) {
    AddFootprint(pos + Vector3(0.f, 1.6f, 0.f), 1.2f, 0.8f, yaw, Color(0.7f, 0.2f, 0.3f));
    if (pictureOnly_) return nullptr;
    // A jukebox: a cabinet with a lit arch and a grille.
    GameObject* go = GameObject::Create("Jukebox");
    go->SetTag("Act");
    // The group comes first and the pose after it, because the pose is given in world terms and
    // replaces whatever the parenting left.
    go->transform()->SetParent(Group("Props"), false);
    go->transform()->SetPositionAndRotation(World(pos), Quaternion::Euler(0.f, yaw, 0.f));
    Transform* t = go->transform();
    Shape(PrimitiveType::Cube, t, "Cabinet", {0.f, 0.75f, 0.f}, {1.1f, 1.5f, 0.7f}, Color(0.55f, 0.14f, 0.2f));
    Shape(PrimitiveType::Cylinder, t, "Arch", {0.f, 1.5f, 0.f}, {1.1f, 0.35f, 0.7f}, Color(1.f, 0.78f, 0.3f),
          {0.f, 0.f, 90.f});
    // The grille and window lie on the cabinet's +z side, so yaw is the direction the jukebox
    // faces.
    Shape(PrimitiveType::Cube, t, "Grille", {0.f, 0.6f, 0.36f}, {0.8f, 0.6f, 0.02f}, Color(0.85f, 0.8f, 0.7f));
    Shape(PrimitiveType::Cube, t, "Window", {0.f, 1.15f, 0.36f}, {0.8f, 0.3f, 0.02f}, Color(0.4f, 0.8f, 1.f));
    // One box covers the whole jukebox; its centre at half its 1.8 m height puts the lower face on
    // the ground.
    go->AddComponent<BoxCollider>([](BoxCollider& c) {
        c.SetSize({1.1f, 1.8f, 0.7f});
        c.SetCenter({0.f, 0.9f, 0.f});
    });
    // A music box: a shot or a use sings one of its phrases.
    go->AddComponent<Interactable>([](Interactable& i) { i.voices = WorldProps::SingingVoices(1, 3); });
    return go;
}

Transform* MapBuilder::VehiclePlace(VehicleKind kind, Vector3 pos, float yaw) {
    // The place's marking: bay lines for a car, a pad with an H for the helicopter, a
    // stand with a centre line for the plane.
    const Color white(0.95f, 0.95f, 0.92f), yellow(0.95f, 0.78f, 0.15f);
    // Lifts the paint off the surface below it: the boxes are 2 cm thick and run from 1 to 3 cm
    // above pos.
    const float y = pos.y + 0.02f;
    const Quaternion q = Quaternion::Euler(0.f, yaw, 0.f);
    auto mark = [&](Vector3 offset, float sx, float sz, Color c) {
        const Vector3 at = pos + q * offset;
        // Recorded in both modes, so the markings appear on the minimap as well as on the ground.
        AddFootprint({at.x, y, at.z}, sx, sz, yaw, c);
        if (!pictureOnly_) batch_.Box(Surface::Plain, Vector3(at.x, y, at.z), {sx, 0.02f, sz}, c, false, yaw);
    };
    switch (kind) {
        case VehicleKind::Car:
            mark({-1.4f, 0.f, 0.f}, 0.15f, 5.f, white);
            mark({1.4f, 0.f, 0.f}, 0.15f, 5.f, white);
            // The cross line closes the bay at local -z and leaves the +z end open. Its 2.95 m is
            // the 2.8 m between the side lines plus one line's width, so the corners meet.
            mark({0.f, 0.f, -2.5f}, 2.95f, 0.15f, white);
            break;
        case VehicleKind::Helicopter:
            // The pad has to be marked first. All marks share one height, and the picture keeps
            // equal heights in call order, so a later pad would cover its own border and H.
            mark({0.f, 0.f, 0.f}, 13.f, 13.f, Color(0.25f, 0.3f, 0.32f));
            mark({0.f, 0.f, 6.3f}, 13.f, 0.4f, yellow);
            mark({0.f, 0.f, -6.3f}, 13.f, 0.4f, yellow);
            mark({6.3f, 0.f, 0.f}, 0.4f, 13.f, yellow);
            mark({-6.3f, 0.f, 0.f}, 0.4f, 13.f, yellow);
            mark({-1.6f, 0.f, 0.f}, 0.7f, 5.f, white);
            mark({1.6f, 0.f, 0.f}, 0.7f, 5.f, white);
            mark({0.f, 0.f, 0.f}, 2.5f, 0.7f, white);
            break;
        case VehicleKind::Plane:
            mark({0.f, 0.f, 0.f}, 0.5f, 14.f, yellow);
            mark({0.f, 0.f, -7.f}, 10.f, 0.5f, yellow);
            break;
    }
    if (pictureOnly_) return nullptr;
    // Only an empty, named marker is made here; its pose tells where a vehicle goes and which way
    // it points.
    GameObject* go = GameObject::Create(VehiclePlaceName(kind));
    go->transform()->SetParent(Group("Vehicle Places"), false);
    go->transform()->SetPositionAndRotation(World(pos), q);
    // The vehicles issue parks its car, helicopter or plane on these places.
    return go->transform();
}

Transform* MapBuilder::Portal(Vector3 pos, float yaw, Color glow) {
    AddFootprint(pos + Vector3(0.f, 4.5f, 0.f), 4.4f, 1.f, yaw, glow);
    if (pictureOnly_) return nullptr;
    const Quaternion q = Quaternion::Euler(0.f, yaw, 0.f);
    const Color stone(0.32f, 0.3f, 0.36f);
    for (float side : {-1.f, 1.f}) {
        // The posts' inner faces are 1.6 m from the middle, which gives the 3.2 m opening that the
        // glow and the trigger also use. Changing one means changing all three.
        batch_.Block(Surface::Plain, (pos + q * Vector3(side * 1.9f, 2.f, 0.f)), {0.6f, 4.f, 0.8f}, stone, true, yaw);
    }
    batch_.Block(Surface::Plain, (pos + q * Vector3(0.f, 4.f, 0.f)), {4.4f, 0.6f, 0.8f}, stone, true, yaw);
    // Not solid, unlike the posts and lintel, so players can walk through the light into the
    // trigger.
    batch_.Box(Surface::Glow, (pos + q * Vector3(0.f, 1.8f, 0.f)), {3.2f, 3.6f, 0.05f}, glow, false, yaw);
    batch_.Box(Surface::Glow, (pos + Vector3(0.f, 0.03f, 0.f)), {3.2f, 0.04f, 2.4f}, glow * 0.7f, false, yaw);
    GameObject* go = GameObject::Create("Portal");
    go->transform()->SetParent(Group("Portals"), false);
    go->transform()->SetPositionAndRotation(World(pos), q);
    // Shots and the ground rays pass through the trigger; players walking in are taken across.
    go->SetLayer(Physics::kIgnoreRaycastLayer);
    go->AddComponent<BoxCollider>([](BoxCollider& c) {
        c.SetIsTrigger(true);
        c.SetSize({3.2f, 3.6f, 1.2f});
        c.SetCenter({0.f, 1.8f, 0.f});
    });
    // The order of these entries decides which portal is portal1 and which is portal2 in Finish.
    portals_.emplace_back(go->transform());
    return go->transform();
}

GameObject* MapBuilder::Finish() {
    GameObject* r = root_.get();
    if (!r) return nullptr;
    // The ground's colliders tell tyres what they run on: a scene without the vehicles'
    // table of surfaces gets it with the map.
    if (GroundSurfaceMaster::surfaceTypesStatic().empty()) {
        r->AddComponent<GroundSurfaceMaster>([](GroundSurfaceMaster& g) { g.surfaceTypes = SurfaceTable::Build(); });
    }
    GameObject* geometry = batch_.Emit(name_ + " Geometry");
    // The batch was filled in map-local metres; parenting without keeping the world pose lets the
    // layout node carry it to the map's centre.
    geometry->transform()->SetParent(layout_.get(), false);
    // Only the first two portals are joined, and further ones are ignored. A single portal logs an
    // error, but the map is still returned.
    if (portals_.size() >= 2) {
        r->AddComponent<MapPortals>([&](MapPortals& p) {
            p.portal1 = portals_[0];
            p.portal2 = portals_[1];
        });
    } else if (portals_.size() == 1) {
        Debug::LogErrorF("map ", name_, ": a portal without its pair is left out of the director");
    }
    return r;
}

// ---- the minimap picture ----

std::shared_ptr<Texture2D> DrawPicture(const MapBuilder& m, int pixels, Color ground, Vector3 middle) {
    // Keeps the division below away from zero and limits the image to 2048 pixels a side.
    pixels = std::clamp(pixels, 16, 2048);
    const float metresPerPixel = PictureMetres() / static_cast<float>(pixels);
    std::vector<Color> image(static_cast<std::size_t>(pixels) * pixels, ground);
    // Sorting pointers leaves the builder's own list untouched. They stay valid because nothing is
    // added to that list while the picture is drawn.
    std::vector<const Footprint*> order;
    order.reserve(m.footprints().size());
    for (const Footprint& f : m.footprints()) order.push_back(&f);
    // Lowest first, so roofs cover the pavement round them and trees the lawns they stand in.
    std::stable_sort(order.begin(), order.end(),
                     [](const Footprint* a, const Footprint* b) { return a->centre.y < b->centre.y; });
    const float half = PictureMetres() * 0.5f;
    for (const Footprint* f : order) {
        const float a = f->yaw * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
        const float hx = f->sizeX * 0.5f, hz = f->sizeZ * 0.5f;
        // Half the diagonal covers the footprint at any yaw, so the pixel range below cannot miss
        // a turned corner. A 7.2 m square reaches about 5.1 m.
        const float reach = std::sqrt(hx * hx + hz * hz);
        const float cx = f->centre.x - middle.x, cz = f->centre.z - middle.z;
        // Clamping keeps writes inside the image. A footprint that lies wholly beyond an edge ends
        // up with an empty range, or with pixels that the exact test rejects.
        const int x0 = std::max(0, static_cast<int>((cx - reach + half) / metresPerPixel));
        const int x1 = std::min(pixels - 1, static_cast<int>((cx + reach + half) / metresPerPixel));
        const int y0 = std::max(0, static_cast<int>((cz - reach + half) / metresPerPixel));
        const int y1 = std::min(pixels - 1, static_cast<int>((cz + reach + half) / metresPerPixel));
        // Buildings and walls get a dark rim, so blocks read apart from the street.
        const bool raised = f->centre.y > 1.f;
        // The rim is measured in pixels, not metres, so it stays about as thin at each picture
        // size.
        const float rim = raised ? metresPerPixel * 1.2f : 0.f;
        for (int py = y0; py <= y1; ++py) {
            for (int px = x0; px <= x1; ++px) {
                // Measured from the pixel's middle to the footprint's centre. Image columns run
                // towards +x and rows towards +z, so row 0 is the south edge.
                const float wx = (static_cast<float>(px) + 0.5f) * metresPerPixel - half - cx;
                const float wz = (static_cast<float>(py) + 0.5f) * metresPerPixel - half - cz;
                // Into the footprint's own axes (yaw turns +z towards +x).
                const float lx = wx * c - wz * s, lz = wx * s + wz * c;
                // The exact test after the rough range. At yaw 90, lx is -wz and lz is wx, so a
                // road's length, kept as its z size, is compared with the distance along world x.
                if (std::fabs(lx) > hx || std::fabs(lz) > hz) continue;
                const bool edge = raised && (hx - std::fabs(lx) < rim || hz - std::fabs(lz) < rim);
                Color col = edge ? f->colour * 0.6f : f->colour;
                // Makes each painted pixel opaque, whatever alpha the footprint's colour or its
                // darkening left.
                col.a = 1.f;
                // Later footprints simply overwrite earlier ones, which is why the order had to be
                // sorted by height.
                image[static_cast<std::size_t>(py) * pixels + px] = col;
            }
        }
    }
    auto texture = std::make_shared<Texture2D>(pixels, pixels);
    texture->wrapMode = TextureWrapMode::Clamp;
    texture->SetPixels(image);
    texture->Apply();
    return texture;
}

}  // namespace MapKit

// ---- portals ----

void MapPortals::Awake() {
    // The map is made by the director's own creation, so it is already published here.
    MPGameManager* gm = MPGameManager::Instance();
    // Without a match manager there is nothing to hand the pair to, and the portals remain scenery
    // with a trigger.
    if (!gm) return;
    gm->portal1 = portal1;
    gm->portal2 = portal2;
}
