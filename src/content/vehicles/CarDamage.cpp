#include "content/vehicles/CarDamage.h"

// Sections: sorting the body's pieces, panels that come loose, glass, colliders, the fitting.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/sound/SoundLibrary.h"
#include "content/vehicles/CarParts.h"
#include "content/weapons/WeaponParts.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/CollisionMesh.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"
#include "vehicles/DetachablePart.h"
#include "vehicles/HoverWheel.h"
#include "vehicles/Motor.h"
#include "vehicles/ShatterPart.h"
#include "vehicles/Suspension.h"
#include "vehicles/Transmission.h"
#include "vehicles/VehicleDamage.h"
#include "vehicles/VehicleLayers.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/Wheel.h"

namespace CarDamage {
namespace {

enum class Role { Panel, Glass, Lamp, Bonnet, Boot, FrontBumper, RearBumper, DoorL, DoorR };

bool Has(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

Role RoleOf(std::string_view n) {
    if (Has(n, "Window") || Has(n, "Windscreen") || Has(n, "Back Light") || Has(n, "Glass")) return Role::Glass;
    if (Has(n, "Headlight") || Has(n, "Tail Light") || Has(n, "Lamp") || Has(n, "Brake Light")) return Role::Lamp;
    if (n == "Bonnet" || n == "Hood") return Role::Bonnet;
    if (n == "Boot Lid" || n == "Trunk" || n == "Boot") return Role::Boot;
    if (n == "Front Bumper") return Role::FrontBumper;
    if (n == "Rear Bumper") return Role::RearBumper;
    if (n == "Door L") return Role::DoorL;
    if (n == "Door R") return Role::DoorR;
    return Role::Panel;
}

struct Piece {
    GameObject* go;
    MeshFilter* filter;
    Vector3 size;  // metres, once the scale is baked into the mesh
    Role role;
};

// A cube piece's scale goes into a grid box of that size, so a dent's reach is in metres
// and the panel has vertices to bend.
void BakeGrid(Piece& p, float cell) {
    const Vector3 s = p.size;
    auto count = [cell](float len) { return std::clamp(static_cast<int>(std::ceil(len / cell)), 1, 24); };
    p.filter->SetSharedMesh(Primitives::GridBox(s, count(s.x), count(s.y), count(s.z)));
    p.go->transform()->SetLocalScale(Vector3::one);
}

// The car's own cube pieces, straight under the root (wheels, drivers and fittings live deeper).
std::vector<Piece> BodyPieces(Transform* root) {
    const Mesh* cube = Primitives::GetMesh(PrimitiveType::Cube).get();
    std::vector<Piece> out;
    for (int i = 0; i < root->childCount(); ++i) {
        GameObject* go = root->GetChild(i)->gameObject();
        MeshFilter* f = go->GetComponent<MeshFilter>();
        if (!f || f->sharedMeshView() != cube || !go->GetComponent<MeshRenderer>()) continue;
        out.push_back({go, f, go->transform()->localScale(), RoleOf(go->name())});
    }
    return out;
}

// ---- panels that come loose --------------------------------------------------------------

struct LooseTuning {
    float mass, looseForce, breakForce;
};

// Impacts (m/s of hit, shared by the factors) past which a panel hangs; the break force is
// also what its hinge holds, in newtons, so it is set past any impact (they are capped at
// 100): panels hang first, and come off when a later knock bends the hinge out of line or
// their own swing overloads it. Loosened in the middle of a crash, a panel still moves at the
// car's speed from before it, and its hinge has to stop it within a step: a 1.5 kg bonnet at
// 20 m/s pulls about 1,500 N. A bumper's hinge is weaker: a hard stop shakes it off.
constexpr LooseTuning kBonnet{1.5f, 6.f, 4000.f};
constexpr LooseTuning kBoot{1.5f, 6.f, 4000.f};
constexpr LooseTuning kBumper{1.5f, 5.f, 900.f};
constexpr LooseTuning kDoor{2.f, 7.f, 5000.f};

PartJoint Hinge(Vector3 anchor, Vector3 axis, float minLimit, float maxLimit) {
    return PartJoint{.hingeAnchor = anchor, .hingeAxis = axis, .useLimits = true, .minLimit = minLimit,
                     .maxLimit = maxLimit, .bounciness = 0.2f};
}

// The hinges each panel may swing on, in its own space: a bonnet from its rear edge, a boot
// lid from its front edge (both lifting), a bumper from either end (the other end dropping),
// a door from its front edge (swinging out). A hinge's angle is right-handed about its axis:
// a bonnet opens and a left door swings out at positive and negative angles respectively.
std::vector<PartJoint> HingesFor(Role role, Vector3 size) {
    const Vector3 h = size * 0.5f;
    switch (role) {
        case Role::Bonnet: {
            // A buckled bonnet springs up off its catch and sits ajar.
            PartJoint j = Hinge({0, 0, -h.z}, Vector3::right, 0.f, 75.f);
            j.useSpring = true;
            j.springTargetPosition = 35.f;
            j.springForce = 30.f;
            j.springDamper = 3.f;
            return {j};
        }
        case Role::Boot: return {Hinge({0, 0, h.z}, Vector3::right, -75.f, 0.f)};
        case Role::FrontBumper:
        case Role::RearBumper:
            return {Hinge({h.x, 0, 0}, Vector3::forward, -60.f, 60.f), Hinge({-h.x, 0, 0}, Vector3::forward, -60.f, 60.f)};
        case Role::DoorL:
        case Role::DoorR: {
            // A sprung latch lets the door fall open and hang there, where it reads from
            // behind the car.
            const float out = role == Role::DoorL ? -1.f : 1.f;
            PartJoint j = Hinge({0, 0, h.z}, Vector3::up, std::min(0.f, out * 80.f), std::max(0.f, out * 80.f));
            j.useSpring = true;
            j.springTargetPosition = out * 40.f;
            j.springForce = 20.f;
            j.springDamper = 2.f;
            return {j};
        }
        default: return {};
    }
}

const LooseTuning* TuningFor(Role role) {
    switch (role) {
        case Role::Bonnet: return &kBonnet;
        case Role::Boot: return &kBoot;
        case Role::FrontBumper:
        case Role::RearBumper: return &kBumper;
        case Role::DoorL:
        case Role::DoorR: return &kDoor;
        default: return nullptr;
    }
}

void MakeLoose(Piece& p) {
    const LooseTuning* t = TuningFor(p.role);
    if (!t) return;
    // Its own box so it lands and tumbles once off; on the car the hull covers it.
    BoxCollider* box = p.go->AddComponent<BoxCollider>([&](BoxCollider& b) { b.SetSize(p.size); });
    box->SetEnabled(false);
    p.go->SetLayer(VehicleLayers::kDetachablePart);
    p.go->AddComponent<DetachablePart>([&](DetachablePart& d) {
        d.mass = t->mass;
        d.looseForce = t->looseForce;
        d.breakForce = t->breakForce;
        d.angularDrag = 0.3f;
        d.joints = HingesFor(p.role, p.size);
        d.looseColliders = {box};
    });
}

// Front doors over the biggest painted slab, when the body has none: its front half, from the
// slab's middle to just short of the front arch.
void AddDoors(Transform* root, std::vector<Piece>& pieces) {
    const Piece* slab = nullptr;
    for (const Piece& p : pieces) {
        if (p.role != Role::Panel) continue;
        if (!slab || p.size.x * p.size.y * p.size.z > slab->size.x * slab->size.y * slab->size.z) slab = &p;
    }
    if (!slab || slab->size.x < 1.3f || slab->size.y < 0.28f || slab->size.z < 1.2f) return;
    const Vector3 at = slab->go->transform()->localPosition();
    const Vector3 s = slab->size;
    auto paint = slab->go->GetComponent<MeshRenderer>()->sharedMaterial();
    const float len = s.z * 0.5f - 0.06f;
    for (float side : {-1.f, 1.f}) {
        const Vector3 size{0.03f, s.y * 0.92f, len};
        GameObject* door = CarParts::Piece(PrimitiveType::Cube, side < 0 ? "Door L" : "Door R", root,
                                           {at.x + side * (s.x * 0.5f + 0.016f), at.y, at.z + 0.03f + len * 0.5f},
                                           size, {}, paint);
        pieces.push_back({door, door->GetComponent<MeshFilter>(), size, side < 0 ? Role::DoorL : Role::DoorR});
    }
}

// ---- glass -----------------------------------------------------------------------------

// Safety glass gone white with cracks: a milky pane, lines running out from two blows and
// rings round them. One texture, stretched over each face of the pane.
std::shared_ptr<Texture2D> CrackTexture() {
    constexpr int kSize = 256;
    auto tex = std::make_shared<Texture2D>(kSize, kSize);
    std::vector<Color> px(kSize * kSize, Color(0.78f, 0.82f, 0.84f, 0.55f));
    auto plot = [&](float x, float y, float a) {
        const int ix = static_cast<int>(x), iy = static_cast<int>(y);
        if (ix < 0 || iy < 0 || ix >= kSize || iy >= kSize) return;
        Color& c = px[static_cast<std::size_t>(iy * kSize + ix)];
        c = Color(0.97f, 0.98f, 1.f, std::max(c.a, a));
    };
    unsigned seed = 1234u;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.f;
    };
    for (Vector2 centre : {Vector2(70.f, 150.f), Vector2(185.f, 90.f)}) {
        for (int k = 0; k < 14; ++k) {
            float a = (k + rnd() * 0.6f) * (6.2832f / 14.f);
            Vector2 p = centre;
            const float len = 60.f + rnd() * 120.f;
            for (float d = 0.f; d < len; d += 0.7f) {
                a += (rnd() - 0.5f) * 0.06f;
                p += Vector2(std::cos(a), std::sin(a)) * 0.7f;
                plot(p.x, p.y, 0.95f);
            }
        }
        for (float r : {10.f, 24.f, 42.f}) {
            for (float a = 0.f; a < 6.2832f; a += 0.6f / r) {
                const float rr = r + (rnd() - 0.5f) * 3.f;
                plot(centre.x + std::cos(a) * rr, centre.y + std::sin(a) * rr, 0.85f);
            }
        }
    }
    tex->SetPixels(px);
    tex->Apply();
    return tex;
}

std::shared_ptr<Material> CrazedGlass() {
    static std::shared_ptr<Material> m;
    if (!m) {
        m = Material::Create("Legacy Shaders/Transparent/Diffuse");
        m->SetColor(Color(1.f, 1.f, 1.f, 1.f));
        m->SetMainTexture(CrackTexture());
    }
    return m;
}

std::shared_ptr<Material> BrokenLamp() {
    static std::shared_ptr<Material> m;
    if (!m) m = WeaponParts::Paint(Color(0.1f, 0.1f, 0.1f));
    return m;
}

std::shared_ptr<Material> ShardMaterial() {
    static std::shared_ptr<Material> m;
    if (!m) {
        m = Material::Create("Particles/Alpha Blended");
        m->SetMainTexture(DefaultMaterials::Particle()->mainTexture());
    }
    return m;
}

// A burst of small bright shards falling from the pane.
ParticleSystem* Shards(Transform* at) {
    GameObject* go = GameObject::Create("Glass Shards");
    go->transform()->SetParent(at, false);
    return go->AddComponent<ParticleSystem>([](ParticleSystem& p) {
        p.loop = false;
        p.playOnAwake = false;
        p.duration = 0.1f;
        p.bursts = {{0.f, 28}};
        p.startSpeed = {0.8f, 3.f};
        p.startLifetime = {0.5f, 1.1f};
        p.startSize = {0.025f, 0.06f};
        p.startColor = Color(0.85f, 0.95f, 1.f, 0.9f);
        p.gravityModifier = 1.f;
        p.shapeAngle = 70.f;
        p.simulationSpace = ParticleSystemSimulationSpace::World;
        p.SetSharedMaterial(ShardMaterial());
    });
}

void MakeBreakable(Piece& p, AudioSource* snd) {
    const bool lamp = p.role == Role::Lamp;
    ParticleSystem* shards = Shards(p.go->transform());
    p.go->AddComponent<ShatterPart>([&](ShatterPart& s) {
        s.breakForce = lamp ? 4.f : 9.f;
        s.brokenMaterial = lamp ? BrokenLamp() : CrazedGlass();
        s.shatterParticles = shards;
        s.shatterSnd = snd;
    });
}

// ---- colliders -------------------------------------------------------------------------

// The car's solid boxes become convex hulls of grid boxes, which dent with the body.
std::vector<Ref<MeshCollider>> HullsFromBoxes(Transform* root) {
    std::vector<Ref<MeshCollider>> out;
    for (int i = 0; i < root->childCount(); ++i) {
        GameObject* go = root->GetChild(i)->gameObject();
        BoxCollider* box = go->GetComponent<BoxCollider>();
        if (!box || box->isTrigger() || go->GetComponent<DetachablePart>()) continue;
        const Vector3 size = box->size(), centre = box->center();
        const PhysicMaterial material = box->material();
        auto grid = Primitives::GridBox(size, std::max(1, static_cast<int>(size.x / 0.4f)),
                                        std::max(1, static_cast<int>(size.y / 0.4f)),
                                        std::max(1, static_cast<int>(size.z / 0.4f)));
        std::vector<Vector3> v = grid->vertices();
        for (Vector3& p : v) p += centre;
        grid->SetVertices(std::move(v));
        Object::DestroyImmediate(box);
        MeshCollider* hull = CollisionMesh::AddMeshCollider(*go, *grid, true);
        if (!hull) continue;
        hull->SetMaterial(material);
        out.push_back(hull);
    }
    return out;
}

float LowestPoint(const std::vector<Ref<MeshCollider>>& hulls, const Transform* root) {
    float low = Mathf::Infinity;
    for (const Ref<MeshCollider>& h : hulls) {
        const Transform* t = h->transform();
        for (const Vector3& v : h->sharedMesh()->vertices) low = std::min(low, root->InverseTransformPoint(t->TransformPoint(v)).y);
    }
    return std::isfinite(low) ? low : -Mathf::Infinity;
}

}  // namespace

// ---- the fitting -----------------------------------------------------------------------

VehicleDamage* Fit(GameObject* car, const Options& options) {
    VehicleParent* vp = car ? car->GetComponent<VehicleParent>() : nullptr;
    if (!vp) {
        Debug::LogErrorF("CarDamage: ", car ? car->name() : std::string("(none)"), " is not a vehicle; no damage fitted");
        return nullptr;
    }
    Transform* root = car->transform();
    std::vector<Piece> pieces = BodyPieces(root);
    const bool hasDoors = std::any_of(pieces.begin(), pieces.end(),
                                      [](const Piece& p) { return p.role == Role::DoorL || p.role == Role::DoorR; });
    if (options.doors && !hasDoors && vp->wheels.size() >= 3) AddDoors(root, pieces);

    AudioSource* glassSnd = car->AddComponent<AudioSource>([](AudioSource& s) {
        s.playOnAwake = false;
        s.spatialBlend = 1.f;
        s.minDistance = 3.f;
        s.maxDistance = 60.f;
        s.clip = SoundLibrary::Get("glass_shatter");
    });

    std::vector<Ref<MeshFilter>> meshes;
    std::vector<Ref<Transform>> displace;
    for (Piece& p : pieces) {
        // Lamps keep their cube and scale: they are small, and the lamp fitting places the
        // blinkers beside them by their scale.
        if (p.role != Role::Lamp) BakeGrid(p, options.cell);
        meshes.push_back(p.filter);
        if (p.role == Role::Glass || p.role == Role::Lamp) MakeBreakable(p, glassSnd);
        if (TuningFor(p.role)) {
            MakeLoose(p);
            displace.push_back(p.go->transform());
        }
    }
    const std::vector<Ref<MeshCollider>> hulls = HullsFromBoxes(root);
    for (const Ref<Wheel>& w : vp->wheels) {
        Transform* wt = w ? w->transform()->parent() : nullptr;
        if (Suspension* s = wt ? wt->gameObject()->GetComponent<Suspension>() : nullptr) {
            // A hard knock near a corner bends it out of line and, harder still, jams it.
            s->jamForce = 2.f;
            displace.push_back(s->transform());
        }
    }
    for (const Ref<HoverWheel>& h : vp->hoverWheels) {
        if (h) displace.push_back(h->transform());
    }
    std::vector<Ref<Transform>> parts;
    if (Motor* m = car->GetComponentInChildren<Motor>()) {
        m->strength = 0.3f;
        parts.push_back(m->transform());
    }
    if (Transmission* t = car->GetComponentInChildren<Transmission>()) {
        t->strength = 0.5f;
        if (parts.empty() || parts[0].get() != t->transform()) parts.push_back(t->transform());
    }
    const float ignore = LowestPoint(hulls, root) + 0.06f;  // scraping the floor pan dents nothing
    return car->AddComponent<VehicleDamage>([&](VehicleDamage& d) {
        d.deformMeshes = meshes;
        d.deformColliders = hulls;
        d.displaceParts = displace;
        d.damageParts = parts;
        d.collisionIgnoreHeight = ignore;
    });
}

}  // namespace CarDamage
