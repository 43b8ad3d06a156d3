/*
 * Builds from primitives the objects that weapons throw, fire or leave behind, and supplies them
 * either as prefabs or as finished objects. The builders in the unnamed namespace each make a
 * fresh object; the thrown items, the cash and the aircraft's missiles start from Body, which
 * gives them their rigidbody, and then add their look and one collider. Give, BulletMark and
 * SnowBall register builders through function-local statics, so a prefab is registered on first
 * use and the same pointer is handed out afterwards. ThrownGrenade and LauncherRocket bypass the
 * prefabs and return an object or component that belongs to that one call.
 */
#include "content/weapons/WeaponTemplates.h"

#include "content/weapons/WeaponParts.h"
#include "director/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TrailRenderer.h"
#include "player/ExplodeOnCollision.h"
#include "player/Rocket.h"

namespace WeaponTemplates {
namespace {

using WeaponParts::Glow;
using WeaponParts::Paint;
using WeaponParts::Part;

constexpr Color kOlive{0.27f, 0.33f, 0.18f, 1.f};
constexpr Color kSteel{0.35f, 0.36f, 0.38f, 1.f};
constexpr Color kPink{1.f, 0.35f, 0.75f, 1.f};
constexpr Color kNote{0.45f, 0.72f, 0.38f, 1.f};

// Common start for the moving objects: a named object with a rigidbody but no collider, which the
// caller has to add. Continuous dynamic detection sweeps the body between physics steps, so a
// small, fast object does not skip through a thin wall.
GameObject* Body(const char* name, float mass) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Rigidbody>([mass](Rigidbody& r) {
        r.SetMass(mass);
        r.SetAngularDrag(0.5f);
        r.SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    });
    return go;
}

GameObject* HandGrenade() {
    GameObject* g = Body("Grenade", 0.4f);
    Part(PrimitiveType::Sphere, "Shell", g->transform(), Vector3::zero, {0.09f, 0.11f, 0.09f}, Vector3::zero, Paint(kOlive));
    Part(PrimitiveType::Cylinder, "Fuse", g->transform(), {0.f, 0.06f, 0.f}, {0.03f, 0.015f, 0.03f}, Vector3::zero,
         Paint(kSteel));
    Part(PrimitiveType::Cube, "Lever", g->transform(), {0.025f, 0.035f, 0.f}, {0.012f, 0.07f, 0.02f}, {0.f, 0.f, -12.f},
         Paint(kSteel));
    // One sphere approximates the egg shape: its 0.05 m radius lies between the shell's half-width
    // of 0.045 and its half-height of 0.055.
    g->AddComponent<SphereCollider>([](SphereCollider& s) { s.SetRadius(0.05f); });
    return g;
}

GameObject* BoogieBomb() {
    GameObject* g = Body("Boogie Bomb", 0.4f);
    Part(PrimitiveType::Sphere, "Ball", g->transform(), Vector3::zero, Vector3::one * 0.11f, Vector3::zero, Paint(kPink));
    const Color bands[] = {{1.f, 0.9f, 0.2f, 1.f}, {0.3f, 0.85f, 1.f, 1.f}, {0.55f, 1.f, 0.4f, 1.f}};
    for (int i = 0; i < 3; ++i) {
        // The bands are turned 0, 60 and 120 degrees about z. A ring looks the same after half a
        // turn, so these steps space three of them evenly. At 0.115 across they stand 2.5 mm proud
        // of the 0.11 ball and stay visible.
        Part(PrimitiveType::Cylinder, "Band", g->transform(), Vector3::zero, {0.115f, 0.008f, 0.115f},
             {0.f, 0.f, 60.f * static_cast<float>(i)}, Paint(bands[i]));
    }
    g->AddComponent<SphereCollider>([](SphereCollider& s) { s.SetRadius(0.055f); });
    return g;
}

// Thrown in a match, where grenades bounce off walls and roll on: a lively rubbery surface.
void MakeBouncy(GameObject* g) {
    PhysicMaterial m;
    m.name = "Thrown";
    m.bounciness = 0.45f;
    m.dynamicFriction = 0.35f;
    m.staticFriction = 0.35f;
    // Maximum takes the livelier of the two touching surfaces, so a grenade still bounces with
    // 0.45 off a wall that has no bounciness of its own.
    m.bounceCombine = PhysicMaterialCombine::Maximum;
    // The collider and the rigidbody must already be on the object, so this runs after a builder
    // has finished; a missing one is skipped.
    if (Collider* c = g->GetComponent<Collider>()) c->SetMaterial(m);
    // Little angular drag, so it keeps rolling once down.
    if (Rigidbody* r = g->GetComponent<Rigidbody>()) r->SetAngularDrag(0.05f);
}

GameObject* NoteWad() {
    GameObject* g = Body("Snowball", 0.2f);
    Part(PrimitiveType::Cube, "Notes", g->transform(), Vector3::zero, {0.16f, 0.05f, 0.08f}, Vector3::zero, Paint(kNote));
    // Slightly thicker and deeper than the notes (0.055 against 0.05, 0.085 against 0.08), so its
    // faces do not coincide with theirs and flicker.
    Part(PrimitiveType::Cube, "Band", g->transform(), Vector3::zero, {0.03f, 0.055f, 0.085f}, Vector3::zero,
         Paint(Color(0.9f, 0.85f, 0.6f, 1.f)));
    g->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.16f, 0.05f, 0.08f}); });
    return g;
}

GameObject* Cash() {
    GameObject* g = Body("CMO", 0.3f);
    g->SetTag("Phzx");
    Part(PrimitiveType::Cube, "Notes", g->transform(), Vector3::zero, {0.3f, 0.08f, 0.15f}, Vector3::zero, Paint(kNote));
    g->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.3f, 0.08f, 0.15f}); });
    return g;
}

// A scorched hole: dark in the middle, cracked grey round it, fading out.
std::shared_ptr<Texture2D> HoleTexture() {
    // Painted on the first call and shared by later ones.
    static std::shared_ptr<Texture2D> tex = [] {
        constexpr int kSize = 64;
        auto t = std::make_shared<Texture2D>(kSize, kSize);
        t->name = "Bullet Hole";
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Pixel centres are mapped to the range -1 to 1: x = 0 gives -0.984 and x = 63
                // gives 0.984. So r is about 1 at the middle of an edge and nearly 1.4 in a
                // corner.
                const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.f - 1.f;
                const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.f - 1.f;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Seven waves round the circle, scaled to 0 to 1, make seven denser rays in the
                // grey ring.
                const float crack = 0.5f + 0.5f * std::sin(std::atan2(dy, dx) * 7.f);
                Color c;
                // Outside r = 0.32 the alpha falls with distance and varies with the rays: at r =
                // 0.5 it lies between 0.15 and 0.375. The clamp keeps the corners, where 1 - r is
                // negative, fully transparent.
                if (r < 0.22f) c = Color(0.04f, 0.03f, 0.03f, 1.f);
                else if (r < 0.32f) c = Color(0.12f, 0.1f, 0.09f, 0.95f);
                else c = Color(0.25f, 0.23f, 0.21f, std::max(0.f, 0.75f * (1.f - r) * (0.4f + 0.6f * crack)));
                t->SetPixel(x, y, c);
            }
        }
        t->Apply();
        return t;
    }();
    return tex;
}

GameObject* BulletHole() {
    GameObject* g = GameObject::Create("Bullet Mark");
    // One material serves the marks made here, so a new hole does not create another material or
    // texture.
    static std::shared_ptr<Material> mat = [] {
        auto m = Material::Create("Unlit/Transparent");
        m->SetMainTexture(HoleTexture());
        return m;
    }();
    // The quad faces along the mark's forward axis (the surface normal), a hair off the wall.
    Part(PrimitiveType::Quad, "Hole", g->transform(), {0.f, 0.f, 0.01f}, Vector3::one * 0.16f, {0.f, 180.f, 0.f}, mat);
    return g;
}

// One builder for two sizes: with `missile` an 8 kg body 1.1 m long with nose and flame, otherwise
// a plain 0.5 kg round of 0.25 m. Both point along +z.
GameObject* Missile(const char* name, bool missile) {
    GameObject* g = Body(name, missile ? 8.f : 0.5f);
    // Without gravity the shot keeps a straight line instead of dropping on its way.
    g->GetComponent<Rigidbody>()->SetUseGravity(false);
    const float len = missile ? 1.1f : 0.25f;
    // The cylinder primitive is two units tall along y, hence half the length as its scale; the
    // quarter turn about x lays it along z.
    Part(PrimitiveType::Cylinder, "Body", g->transform(), Vector3::zero, {0.12f, len * 0.5f, 0.12f}, {90.f, 0.f, 0.f},
         Paint(missile ? Color(0.85f, 0.85f, 0.82f, 1.f) : Color(1.f, 0.8f, 0.3f, 1.f)));
    if (missile) {
        // The centre sits half the cone's 0.16 m length beyond the body, so the base meets the
        // body's end: 0.55 + 0.08 = 0.63 for the missile.
        Part(PrimitiveType::Cone, "Nose", g->transform(), {0.f, 0.f, len * 0.5f + 0.08f}, {0.12f, 0.16f, 0.12f},
             {90.f, 0.f, 0.f}, Paint(Color(0.8f, 0.15f, 0.1f, 1.f)));
        Part(PrimitiveType::Sphere, "Flame", g->transform(), {0.f, 0.f, -len * 0.5f - 0.05f}, {0.12f, 0.12f, 0.25f},
             Vector3::zero, Glow(Color(1.f, 0.6f, 0.2f, 1.f)));
    }
    g->AddComponent<CapsuleCollider>([&](CapsuleCollider& c) {
        // Axis 2 is z, the direction the body was laid along.
        c.SetDirection(2);
        c.SetRadius(0.08f);
        c.SetHeight(len);
    });
    g->AddComponent<ExplodeOnCollision>([missile](ExplodeOnCollision& e) { e.missile = missile; });
    g->SetActive(false);
    return g;
}

}  // namespace

// Give and outside callers receive this same pointer, whichever of them asks first.
const Prefab* BulletMark() {
    static const Prefab* mark = Prefab::Register("Bullet Mark", &BulletHole);
    return mark;
}

const Prefab* SnowBall() {
    static const Prefab* snow = Prefab::Register("Snowball", &NoteWad);
    return snow;
}

// Built anew rather than taken from the registered templates, so the bouncy surface and the low
// drag stay off the director's own grenade and boogie bomb.
GameObject* ThrownGrenade(const char* name, bool boogie) {
    GameObject* g = boogie ? BoogieBomb() : HandGrenade();
    g->SetName(name);
    MakeBouncy(g);
    return g;
}

// May be called again, for instance with a new director: the prefabs stay registered and just the
// pointers are assigned anew.
void Give(GameManager& gm) {
    static const Prefab* grenade = Prefab::Register("Grenade", &HandGrenade);
    static const Prefab* boogie = Prefab::Register("Boogie Bomb", &BoogieBomb);
    const Prefab* snow = SnowBall();
    static const Prefab* cash = Prefab::Register("CMO", &Cash);
    // Register takes a builder without parameters, so small lambdas fix the arguments of Missile.
    static const Prefab* planeBullet = Prefab::Register("Plane Bullet", [] { return Missile("Plane Bullet", false); });
    static const Prefab* planeRocket = Prefab::Register("Plane Rocket", [] { return Missile("Plane Rocket", true); });
    static const Prefab* heliRocket = Prefab::Register("Heli Rocket", [] { return Missile("Heli Rocket", true); });
    gm.grenade = grenade;
    gm.boogieBomb = boogie;
    gm.snowBall = snow;
    gm.cash = cash;
    gm.bulletMark = BulletMark();
    gm.planeBullet = planeBullet;
    gm.planeRocket = planeRocket;
    gm.heliRocket = heliRocket;
}

// Created inactive from the start, so the components are added and `rocketSpawn` is set before the
// rocket is switched on.
Rocket* LauncherRocket(Transform* spawn) {
    GameObject* g = GameObject::Create("Rocket", false);
    g->AddComponent<Rigidbody>([](Rigidbody& r) {
        r.SetMass(5.f);
        r.SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
        r.SetMaxAngularVelocity(20.f);
    });
    Part(PrimitiveType::Cylinder, "Body", g->transform(), Vector3::zero, {0.1f, 0.35f, 0.1f}, {90.f, 0.f, 0.f},
         Paint(Color(0.3f, 0.38f, 0.22f, 1.f)));
    Part(PrimitiveType::Cone, "Warhead", g->transform(), {0.f, 0.f, 0.42f}, {0.11f, 0.16f, 0.11f}, {90.f, 0.f, 0.f},
         Paint(Color(0.25f, 0.27f, 0.28f, 1.f)));
    Part(PrimitiveType::Sphere, "Flame", g->transform(), {0.f, 0.f, -0.42f}, {0.14f, 0.14f, 0.35f}, Vector3::zero,
         Glow(Color(1.f, 0.65f, 0.25f, 1.f)));
    // As a trigger the sphere reports contact without pushing back, so the rocket does not bounce
    // off what it meets. Its 0.2 m radius is wider than the body, so a close graze counts too.
    g->AddComponent<SphereCollider>([](SphereCollider& s) {
        s.SetRadius(0.2f);
        s.SetIsTrigger(true);
    });
    // Over 0.8 seconds the trail widens from 0.25 to 0.9 while its alpha falls from 0.6 to 0, like
    // smoke spreading as it thins.
    g->AddComponent<TrailRenderer>([](TrailRenderer& t) {
        t.time = 0.8f;
        t.startWidth = 0.25f;
        t.endWidth = 0.9f;
        t.startColor = Color(0.85f, 0.85f, 0.85f, 0.6f);
        t.endColor = Color(0.7f, 0.7f, 0.7f, 0.f);
        auto m = Material::Create("Particles/Alpha Blended");
        t.SetSharedMaterial(m);
    });
    return g->AddComponent<Rocket>([&](Rocket& r) { r.rocketSpawn = spawn; });
}

}  // namespace WeaponTemplates
