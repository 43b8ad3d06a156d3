/*
 * Assembles a flyable helicopter from primitive pieces and, separately, the camera that follows
 * it. Build places the root, hangs the parts under it and adds the Rigidbody and HeliController
 * last, because the controller is handed children that must exist by then. Offsets are in metres
 * in the helicopter's own space, x to the right and z towards the nose, and several of them depend
 * on the header's ride height, rotor height and rotor span. The blur texture is painted once and
 * shared by the rotors, while each blur disc has its own material. CameraRig does not need Build
 * and returns its rig switched off.
 */
#include "content/vehicles/Helicopter.h"

// Sections: paints and the blur disc, the body, rotors, weapons, sound, Build, the camera rig.

#include <cmath>
#include <memory>
#include <string>

#include "content/art/Painter.h"
#include "content/sound/SoundLibrary.h"
#include "content/vehicles/CarParts.h"
#include "content/world/Props.h"
#include "content/weapons/WeaponParts.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "vehicles/CameraSmoothFollow.h"
#include "vehicles/HeliController.h"
#include "vehicles/HeliPropeller.h"
#include "vehicles/HeliSounds.h"
#include "vehicles/HeliWeapons.h"

namespace Helicopter {
namespace {

using P = PrimitiveType;
using CarParts::Piece;

const Color kPaint(0.1f, 0.2f, 0.38f);      // deep navy
const Color kBelly(0.9f, 0.9f, 0.88f);
const Color kStripe(0.95f, 0.62f, 0.12f);   // amber
const Color kDark(0.1f, 0.1f, 0.11f);
const Color kMetal(0.5f, 0.52f, 0.55f);

// The new object takes its place in the parent's space and keeps a scale of one, so whatever hangs
// under it can still be measured in metres.
Transform* Child(Transform* parent, const char* name, Vector3 pos, Vector3 euler = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles(euler);
    return go->transform();
}

// The spinning disc's look: faint grey bands, densest towards the tips, clear at the hub.
std::shared_ptr<Material> BlurMaterial() {
    // Painted on the first call and reused by later ones. The material below is made anew each
    // time, so fading one disc leaves the others alone.
    static std::shared_ptr<Texture2D> tex;
    if (!tex) {
        constexpr int kSize = 256;
        Painter p(kSize, kSize);
        const Vector2 c(kSize * 0.5f, kSize * 0.5f);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Distance of the pixel's centre from the middle as a fraction of the half width:
                // 0 at the hub, 1 at the rim, about 1.41 in the corners, which the next test
                // skips.
                const float r = (Vector2(x + 0.5f, y + 0.5f) - c).magnitude() / (kSize * 0.5f);
                if (r > 1.f || r < 0.08f) continue;
                // Swings between 0.5 and 1. Over the radius 38 radians make about six rings.
                const float band = 0.75f + 0.25f * std::sin(r * 38.f);
                // Fades the last 4% of the radius so the rim isn't jagged: 1 up to r = 0.96, 0.5
                // at r = 0.98, 0 at the rim.
                const float edge = Mathf::Clamp01((1.f - r) * 25.f);
                // Halfway out, r = 0.5 gives 0.18 + 0.15 = 0.33, times a band of about 0.79 and an
                // edge of 1, so an alpha near 0.26.
                p.Blend(x, y, Color(0.12f, 0.12f, 0.13f, (0.18f + 0.3f * r) * band * edge), 1.f);
            }
        }
        tex = p.ToTexture();
        tex->name = "Rotor Blur";
        tex->Apply();
    }
    auto m = Material::Create("Unlit/Transparent");
    m->name = "Rotor Blur";
    m->SetMainTexture(tex);
    // Zero alpha in the tint matches a rotor at rest; the disc needs its alpha raised to show.
    m->SetColor(Color(1.f, 1.f, 1.f, 0.f));
    return m;
}

// Sparks thrown off where the blades strike.
GameObject* Sparks(Transform* parent) {
    // The turn of -90 degrees about x points the emitter's forward axis up, along the mast for the
    // main rotor.
    Transform* t = Child(parent, "Hit Sparks", {}, {-90.f, 0.f, 0.f});
    t->gameObject()->AddComponent<ParticleSystem>([](ParticleSystem& s) {
        // Not started here, and looping once started, so whoever plays the sparks must also stop
        // them.
        s.playOnAwake = false;
        s.loop = true;
        s.rateOverTime = 90.f;
        s.startLifetime = {0.2f, 0.5f};
        s.startSpeed = {6.f, 12.f};
        s.startSize = {0.04f, 0.09f};
        s.startColor = Color(1.f, 0.8f, 0.35f, 1.f);
        s.colorOverLifetime = true;
        s.endColor = Color(1.f, 0.3f, 0.05f, 1.f);
        s.gravityModifier = 1.f;
        s.shapeAngle = 70.f;
        // In world space the sparks stay where they were thrown while the helicopter moves on.
        s.simulationSpace = ParticleSystemSimulationSpace::World;
        auto mat = Material::Create("Particles/Additive");
        mat->SetMainTexture(DefaultMaterials::Particle()->mainTexture());
        s.SetSharedMaterial(mat);
    });
    return t->gameObject();
}

// A muzzle flash or a puff of launch smoke, one particle at a time (the weapons emit them).
void Puff(GameObject* go, bool flash) {
    go->AddComponent<ParticleSystem>([flash](ParticleSystem& s) {
        s.playOnAwake = false;
        s.loop = false;
        // With no rate of its own the system gives off nothing when merely played; particles have
        // to be emitted by call.
        s.rateOverTime = 0.f;
        s.startLifetime = flash ? ParticleRange(0.05f, 0.08f) : ParticleRange(0.6f, 1.f);
        s.startSpeed = flash ? ParticleRange(0.f) : ParticleRange(1.f, 2.f);
        s.startSize = flash ? ParticleRange(0.5f, 0.7f) : ParticleRange(0.8f, 1.4f);
        s.sizeOverLifetime = flash ? 1.f : 2.5f;
        s.startColor = flash ? Color(1.f, 0.85f, 0.45f, 1.f) : Color(0.75f, 0.75f, 0.75f, 0.6f);
        s.simulationSpace = ParticleSystemSimulationSpace::World;
        auto mat = Material::Create(flash ? "Particles/Additive" : "Particles/Alpha Blended");
        mat->SetMainTexture(DefaultMaterials::Particle()->mainTexture());
        s.SetSharedMaterial(mat);
    });
}

// Adds a positional source that stays silent until played. It goes on the same object as the
// weapon's particles, so sound and flash share one place.
void Sound(GameObject* go, const char* clip, float volume) {
    go->AddComponent<AudioSource>([&](AudioSource& s) {
        s.clip = SoundLibrary::Get(clip);
        s.playOnAwake = false;
        s.volume = volume;
        s.spatialBlend = 1.f;
        s.minDistance = 8.f;
        s.maxDistance = 300.f;
    });
}

// --- The body ----------------------------------------------------------------------------------

void Body(Transform* root) {
    auto paint = WeaponParts::Paint(kPaint);
    auto belly = WeaponParts::Paint(kBelly);
    auto stripe = WeaponParts::Paint(kStripe);
    auto dark = WeaponParts::Paint(kDark);
    auto metal = WeaponParts::Paint(kMetal);
    // The visible pieces hang under this child, while the colliders further down go straight on
    // the root.
    Transform* shell = Child(root, "Body", {});
    // Cabin: a long egg with a pale belly and the amber band along its flanks.
    Piece(P::Sphere, "Cabin", shell, {0.f, 0.05f, 0.25f}, {1.95f, 1.9f, 3.9f}, {}, paint);
    Piece(P::Sphere, "Belly", shell, {0.f, -0.32f, 0.3f}, {1.85f, 1.3f, 3.7f}, {}, belly);
    Piece(P::Cube, "Band L", shell, {-0.93f, 0.05f, 0.1f}, {0.06f, 0.16f, 2.6f}, {0.f, -4.f, 0.f}, stripe, false);
    Piece(P::Cube, "Band R", shell, {0.93f, 0.05f, 0.1f}, {0.06f, 0.16f, 2.6f}, {0.f, 4.f, 0.f}, stripe, false);
    // The canopy wraps the nose; the door windows behind it.
    Piece(P::Sphere, "Canopy", shell, {0.f, 0.28f, 1.25f}, {1.7f, 1.35f, 2.2f}, {}, CarParts::Glass(), false);
    Piece(P::Cube, "Window L", shell, {-0.9f, 0.35f, -0.25f}, {0.05f, 0.6f, 0.9f}, {}, CarParts::Glass(), false);
    Piece(P::Cube, "Window R", shell, {0.9f, 0.35f, -0.25f}, {0.05f, 0.6f, 0.9f}, {}, CarParts::Glass(), false);
    // Engine housing and exhausts on the roof, the mast through it.
    Piece(P::Capsule, "Engine Housing", shell, {0.f, 0.98f, -0.45f}, {0.95f, 1.1f, 0.75f}, {90.f, 0.f, 0.f}, paint);
    Piece(P::Cube, "Intake", shell, {0.f, 1.08f, 0.3f}, {0.7f, 0.28f, 0.35f}, {}, dark, false);
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cylinder, "Exhaust", shell, {side * 0.34f, 1.05f, -1.25f}, {0.18f, 0.18f, 0.18f}, {90.f, 0.f, 0.f}, dark,
              false);
    }
    // A cylinder is two units tall, so this one runs from 1.28 to 1.72, which is kRotorHeight, at
    // the main rotor's z of -0.1. Moving the rotor means moving the mast too.
    Piece(P::Cylinder, "Mast", shell, {0.f, 1.5f, -0.1f}, {0.16f, 0.22f, 0.16f}, {}, metal, false);
    // Tail boom tapering back to the fin, the stabiliser across it.
    Piece(P::Cylinder, "Boom", shell, {0.f, 0.42f, -3.4f}, {0.42f, 2.f, 0.36f}, {90.f, 0.f, 0.f}, paint);
    Piece(P::Cylinder, "Boom Tip", shell, {0.f, 0.5f, -5.3f}, {0.26f, 0.45f, 0.24f}, {90.f, 0.f, 0.f}, paint);
    Piece(P::Cube, "Stabiliser", shell, {0.f, 0.5f, -4.9f}, {1.9f, 0.06f, 0.42f}, {}, paint);
    Piece(P::Cube, "Fin", shell, {0.f, 1.05f, -5.75f}, {0.1f, 1.35f, 0.62f}, {-18.f, 0.f, 0.f}, paint);
    // Sits 0.4 above the fin's centre and 0.13 behind it, since 0.4 × tan 18° = 0.13, which keeps
    // it on the leaning fin. Another tilt needs another offset.
    Piece(P::Cube, "Fin Band", shell, {0.f, 1.45f, -5.88f}, {0.12f, 0.22f, 0.5f}, {-18.f, 0.f, 0.f}, stripe, false);
    Piece(P::Cube, "Skeg", shell, {0.f, 0.05f, -5.55f}, {0.08f, 0.55f, 0.3f}, {20.f, 0.f, 0.f}, paint, false);
    // Beacons: red under the belly, white on the tail.
    Piece(P::Sphere, "Beacon", shell, {0.f, -0.95f, 0.f}, {0.14f, 0.1f, 0.14f}, {}, WeaponParts::Paint(CarParts::kTailLight),
          false);
    Piece(P::Sphere, "Tail Light", shell, {0.f, 0.5f, -5.62f}, {0.1f, 0.1f, 0.1f}, {}, WeaponParts::Paint(CarParts::kHeadlight),
          false);
    // Skids on their struts.
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cylinder, "Skid", shell, {side * 0.9f, -1.26f, 0.25f}, {0.08f, 1.75f, 0.08f}, {90.f, 0.f, 0.f}, dark, false);
        // The rail ends at z = 0.25 + 1.75 = 2.0. Tilted by 40 degrees, the toe starts near z =
        // 1.96 at the rail's height and rises forward from there.
        Piece(P::Cylinder, "Skid Toe", shell, {side * 0.9f, -1.12f, 2.08f}, {0.08f, 0.18f, 0.08f}, {40.f, 0.f, 0.f}, dark,
              false);
        for (float z : {1.05f, -0.7f}) {
            // The sign of the tilt follows the side, so both struts lean inward at the top. Their
            // feet come out near x = 0.86, y = -1.25, on the skid.
            Piece(P::Cylinder, "Strut", shell, {side * 0.72f, -1.05f, z}, {0.06f, 0.24f, 0.06f}, {0.f, 0.f, side * 35.f},
                  dark, false);
        }
    }
    // Stub wings that carry the rockets.
    Piece(P::Cube, "Stub Wing", shell, {0.f, -0.38f, 0.55f}, {3.1f, 0.08f, 0.55f}, {}, paint, false);

    // What the world touches: the cabin, the boom and the skids.
    CarParts::BoxCollider(root, "Cabin Box", {0.f, 0.f, 0.3f}, {1.9f, 2.f, 3.8f});
    CarParts::BoxCollider(root, "Boom Box", {0.f, 0.42f, -3.1f}, {0.5f, 0.5f, 3.8f});
    // The underside is at -1.26 - 0.07 = -1.33, exactly kRideHeight below the root. Change one
    // without the other and a parked helicopter starts sunk into the ground or hanging over it.
    for (float side : {-1.f, 1.f}) CarParts::BoxCollider(root, "Skid Box", {side * 0.9f, -1.26f, 0.25f}, {0.15f, 0.14f, 3.5f});
}

// --- Rotors ------------------------------------------------------------------------------------

HeliPropeller* Rotor(Transform* root, bool main) {
    Transform* r = Child(root, main ? "Main Rotor" : "Tail Rotor", main ? Vector3(0.f, kRotorHeight, -0.1f)
                                                                       : Vector3(0.22f, 1.05f, -5.85f));
    // A trigger reports what the blades reach without pushing it away. The main one is a square
    // slab, so its corners lie about 7.5 m from the mast while its sides are at 5.3 m.
    r->gameObject()->AddComponent<BoxCollider>([main](BoxCollider& b) {
        b.SetSize(main ? Vector3(kRotorSpan, 0.3f, kRotorSpan) : Vector3(0.2f, 1.5f, 1.5f));
        b.SetIsTrigger(true);
    });
    // Kinematic, so forces and gravity don't move the rotor off the airframe.
    r->gameObject()->AddComponent<Rigidbody>([main](Rigidbody& b) {
        b.SetIsKinematic(true);
        b.SetMass(main ? 60.f : 8.f);
    });
    auto dark = WeaponParts::Paint(kDark);
    // The tail blades turn about their own z axis, which points out of the tail's side.
    Transform* blades = Child(r, main ? "Blades" : "Tail Blades", {}, main ? Vector3::zero : Vector3(0.f, 90.f, 0.f));
    const int count = main ? 4 : 2;
    // For the main rotor 5.3 - 0.1 = 5.2 m. Shifted out by 0.2 the blade spans 0.2 to 5.4 m, and
    // its amber tip ends at about 5.45 m, the blur disc's radius.
    const float len = main ? kRotorSpan * 0.5f - 0.1f : 0.68f;
    for (int k = 0; k < count; ++k) {
        // Float arithmetic spreads the blades evenly: 0, 90, 180 and 270 degrees for the main
        // rotor, 0 and 180 for the tail.
        const float a = 360.f * k / count;
        // Each arm is turned about the rotor's spin axis, y for the main rotor and z for the tail,
        // so the blades stay in the plane they sweep.
        Transform* arm = Child(blades, "Blade", {}, main ? Vector3(0.f, a, 0.f) : Vector3(0.f, 0.f, a));
        if (main) {
            Piece(P::Cube, "Blade", arm, {0.f, 0.f, len * 0.5f + 0.2f}, {0.3f, 0.04f, len}, {0.f, 0.f, 6.f}, dark, false);
            Piece(P::Cube, "Tip", arm, {0.f, 0.f, len + 0.12f}, {0.3f, 0.045f, 0.25f}, {}, WeaponParts::Paint(kStripe), false);
        } else {
            Piece(P::Cube, "Blade", arm, {0.f, len * 0.5f, 0.f}, {0.12f, len, 0.03f}, {}, dark, false);
        }
    }
    Piece(P::Cylinder, "Hub", blades, {}, main ? Vector3(0.42f, 0.12f, 0.42f) : Vector3(0.16f, 0.06f, 0.16f),
          main ? Vector3::zero : Vector3(90.f, 0.f, 0.f), WeaponParts::Paint(kMetal), false);
    // The disc hangs on the rotor, not on the blades, so hiding or turning the blades leaves it as
    // it is.
    GameObject* blur = nullptr;
    if (main) {
        blur = Piece(P::Cylinder, "Blur Disc", r, {0.f, 0.02f, 0.f}, {kRotorSpan + 0.3f, 0.004f, kRotorSpan + 0.3f}, {},
                     BlurMaterial(), false);
    } else {
        // The tail rotor itself isn't turned, unlike its blades, so the disc needs its own 90
        // degrees about z to face out of the tail's side.
        blur = Piece(P::Cylinder, "Blur Disc", r, {0.03f, 0.f, 0.f}, {1.5f, 0.004f, 1.5f}, {0.f, 0.f, 90.f}, BlurMaterial(),
                     false);
    }
    GameObject* sparks = Sparks(r);
    // Comes last because it takes the blades, sparks and disc made above.
    return r->gameObject()->AddComponent<HeliPropeller>([&](HeliPropeller& p) {
        p.RotorType = main ? HeliPropeller::Type::MainRotor : HeliPropeller::Type::TailRotor;
        p.HeliBlades = blades->gameObject();
        p.HitParticles = sparks;
        p.BladesBlur = blur;
    });
}

// --- Weapons -----------------------------------------------------------------------------------

// A muzzle under a stub wing showing its rocket, nose forward.
Transform* Muzzle(Transform* root, float side) {
    Transform* m = Child(root, side > 0 ? "Muzzle R" : "Muzzle L", {side * 1.38f, -0.55f, 0.9f});
    auto white = WeaponParts::Paint(Color(0.88f, 0.88f, 0.85f));
    Piece(P::Cylinder, "Rocket", m, {0.f, 0.f, -0.35f}, {0.14f, 0.55f, 0.14f}, {90.f, 0.f, 0.f}, white, false);
    // A turn of +90 degrees about x brings the cone's upward point round to the nose.
    Piece(P::Cone, "Warhead", m, {0.f, 0.f, 0.28f}, {0.14f, 0.18f, 0.14f}, {90.f, 0.f, 0.f},
          WeaponParts::Paint(Color(0.8f, 0.16f, 0.1f)), false);
    Piece(P::Cube, "Fins", m, {0.f, 0.f, -0.85f}, {0.34f, 0.02f, 0.14f}, {}, WeaponParts::Paint(kDark), false);
    return m;
}

// Gives the gun and each pod their own sound and particles, then hands the three objects to one
// HeliWeapons on their parent.
HeliWeapons* Weapons(Transform* root) {
    Transform* w = Child(root, "Weapons", {});
    auto dark = WeaponParts::Paint(kDark);
    // The chin gun, a short turret with a barrel.
    Transform* gun = Child(w, "Chin Gun", {0.f, -0.95f, 1.75f});
    Piece(P::Sphere, "Turret", gun, {0.f, 0.1f, -0.15f}, {0.38f, 0.3f, 0.38f}, {}, dark, false);
    Piece(P::Cylinder, "Barrel", gun, {0.f, 0.05f, 0.25f}, {0.07f, 0.35f, 0.07f}, {90.f, 0.f, 0.f}, dark, false);
    Sound(gun->gameObject(), "gun_heli", 0.8f);
    Puff(gun->gameObject(), true);
    // The pods at the stub wings' tips.
    Transform* pods[2];
    // Right first, then left, the same order as the muzzles given to the controller in Build.
    for (int k = 0; k < 2; ++k) {
        const float side = k == 0 ? 1.f : -1.f;
        pods[k] = Child(w, side > 0 ? "Pod R" : "Pod L", {side * 1.72f, -0.35f, 0.75f});
        Piece(P::Cylinder, "Pod", pods[k], {0.f, 0.f, -0.3f}, {0.26f, 0.5f, 0.26f}, {90.f, 0.f, 0.f}, dark, false);
        Sound(pods[k]->gameObject(), "rocket_launch", 0.9f);
        Puff(pods[k]->gameObject(), false);
    }
    return w->gameObject()->AddComponent<HeliWeapons>([&](HeliWeapons& h) {
        // Index 0 is the gun, 1 the right pod and 2 the left; the entries differ in kind, so their
        // order matters.
        h.WeaponsPivot = {gun->gameObject(), pods[0]->gameObject(), pods[1]->gameObject()};
        h.Rockets = 24;
        h.Bullets = 400;
        h.RocketReloadTime = 0.6f;
        h.BulletReloadTime = 0.09f;
    });
}

void EngineSound(Transform* root) {
    Transform* t = Child(root, "Engine Sound", {0.f, 1.f, -0.4f});
    t->gameObject()->AddComponent<AudioSource>([](AudioSource& s) {
        s.clip = SoundLibrary::Get("heli_rotor");
        s.loop = true;
        // The loop runs from the start at zero volume, so it is silent until the volume is raised.
        s.playOnAwake = true;
        s.volume = 0.f;
        s.spatialBlend = 1.f;
        s.minDistance = 15.f;
        s.maxDistance = 450.f;
    });
    t->gameObject()->AddComponent<HeliSounds>();
}

}  // namespace

// The children come before the controller, which stores pointers to the camera point and both
// muzzles.
GameObject* Build(Vector3 ground, float yaw) {
    GameObject* heli = GameObject::Create("Player Helicopter");
    Transform* root = heli->transform();
    // Lifts the root so the skids touch: ground at y = 10 puts it at 11.33.
    root->SetPositionAndRotation(ground + Vector3(0.f, kRideHeight, 0.f), Quaternion::Euler(0.f, yaw, 0.f));
    Body(root);
    Child(root, "HeliPivot", {});
    Rotor(root, true);
    Rotor(root, false);
    // The door zone reaches a couple of metres out either side of the cabin, under the blades.
    Transform* door = Child(root, "Heli Door", {0.f, -0.3f, 0.3f});
    door->gameObject()->SetTag("CDoor");
    door->gameObject()->AddComponent<BoxCollider>([](BoxCollider& b) {
        // Reaches 3 m to each side, and from -1.45 to 0.85 in height, so it dips just below the
        // skids and stays under the rotor at 1.72.
        b.SetSize({6.f, 2.3f, 4.2f});
        b.SetIsTrigger(true);
    });
    Transform* cam = Child(root, "Cam Target", kCamPoint);
    Transform* right = Muzzle(root, 1.f);
    Transform* left = Muzzle(root, -1.f);
    Weapons(root);
    EngineSound(root);

    heli->AddComponent<Rigidbody>([](Rigidbody& b) {
        b.SetMass(1200.f);
        b.SetDrag(0.6f);
        b.SetAngularDrag(1.5f);
        // Smooths the drawn pose between physics steps; without it a camera following every frame
        // would show the helicopter juddering.
        b.SetInterpolation(RigidbodyInterpolation::Interpolate);
    });
    heli->AddComponent<HeliController>([&](HeliController& h) {
        h.MaxHeight = 260.f;
        // A shallow tilt limit with strong thrust from it: at the limit the lift held on
        // still carries the weight and the thrust's downward share, so a held lift cruises level.
        h.MaxSpeed = 34.f;
        h.MaxAngle = 15.f;
        // With the thrust along the nose, 15 degrees down gives a downward share of 24000 × sin
        // 15° ≈ 6200 N on top of a weight of 1200 × 9.81 ≈ 11800 N. Raising the force or the angle
        // asks more of the lift.
        h.MaxEngineForce = 24000.f;
        h.Acceleration = 1800.f;
        h.RotationSpeed = 5.f;  // the tilt easings hold a level turn to about a fifth of it
        h.TiltSpeed = 1.2f;
        h.StabilizationForce = 2.f;
        h.MouseControl = false;
        h.ShootBullets = false;
        h.camTarget = cam;
        h.missilePos = {right, left};
    });
    return heli;
}

// The camera sits at the rig's origin, so moving the rig moves the view. No target is set here;
// the caller has to give the follower one.
CameraSmoothFollow* CameraRig() {
    GameObject* rig = GameObject::Create("Heli Camera Rig");
    GameObject* camObj = GameObject::Create("Heli Camera");
    camObj->transform()->SetParent(rig->transform(), false);
    camObj->SetTag("MainCamera");
    camObj->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 62.f;
        c.nearClipPlane = 0.2f;
        c.farClipPlane = 2000.f;
        c.clearFlags = CameraClearFlags::Skybox;
        c.layerCullDistances[Props::kPropsLayer] = Props::kPropsCullDistance;
        // Measures the props' cull distance from the camera's position instead of along its view,
        // so props don't come and go at the screen's edges as it turns.
        c.layerCullSpherical = true;
    });
    camObj->AddComponent<AudioListener>();
    CameraSmoothFollow* follow = rig->AddComponent<CameraSmoothFollow>([](CameraSmoothFollow& f) {
        f.damping = 4.f;
        f.rotationDamping = 8.f;
        f.smoothRotation = true;
    });
    // Done last, once the rig is complete, so its camera and listener stay out of use until it is
    // activated.
    rig->SetActive(false);
    return follow;
}

}  // namespace Helicopter
