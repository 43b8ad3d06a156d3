#include "content/population/PoliceHeli.h"

// Sections: paints, the body model, the colliders and the pilot, rotors, the sniper arm with
// laser and searchlight, the minimap icon, the template, placement.

#include <cmath>
#include <memory>
#include <string>
#include <tuple>

#include "content/characters/Humanoid.h"
#include "content/sound/SoundLibrary.h"
#include "content/vehicles/CarDriver.h"
#include "content/vehicles/CarParts.h"
#include "content/weapons/WeaponParts.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteFactory.h"
#include "population/AIManager.h"
#include "population/PoliceHelicopter.h"

// ---- the flashing lamps -------------------------------------------------------------------------

void HeliLamps::Start() {
    for (Transform* t : GetComponentsInChildren<Transform>(true)) {
        const std::string& name = t->gameObject()->name();
        if (name == PoliceHeli::kBeaconRed) red_.push_back(t->gameObject());
        else if (name == PoliceHeli::kBeaconBlue) blue_.push_back(t->gameObject());
        else if (name == PoliceHeli::kStrobe) strobes_.push_back(t->gameObject());
    }
    // Out of step with any other helicopter in the sky.
    const Vector3 p = transform()->position();
    phase_ = std::fmod(std::fabs(p.x * 0.37f + p.z * 0.61f), 1.f);
}

void HeliLamps::Update() {
    const float t = Time::time() + phase_;
    // Beacons swap red and blue twice a second and a half; the strobes double-flash.
    const bool redOn = std::fmod(t, kBeaconPeriod) < kBeaconPeriod * 0.5f;
    const float s = std::fmod(t, kStrobePeriod);
    const bool strobeOn = s < kFlash || (s > 2.f * kFlash && s < 3.f * kFlash);
    const auto show = [](std::vector<Ref<GameObject>>& lamps, bool on) {
        for (Ref<GameObject>& g : lamps) {
            if (GameObject* go = g.get(); go && go->activeSelf() != on) go->SetActive(on);
        }
    };
    show(red_, redOn);
    show(blue_, !redOn);
    show(strobes_, strobeOn);
}

namespace PoliceHeli {
namespace {

using P = PrimitiveType;
using CarParts::Piece;

const Color kWhite(0.94f, 0.95f, 0.96f);
const Color kNavy(0.07f, 0.11f, 0.26f);
const Color kBlue(0.1f, 0.3f, 0.95f);
const Color kYellow(0.98f, 0.82f, 0.1f);
const Color kDark(0.1f, 0.1f, 0.11f);
const Color kMetal(0.5f, 0.52f, 0.55f);
const Color kLaser(1.f, 0.08f, 0.05f);

constexpr float kRotorSpan = 10.f;

Transform* Child(Transform* parent, const char* name, Vector3 pos, Vector3 euler = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles(euler);
    return go->transform();
}

// A lamp lens that glows in its own colour, day or night.
std::shared_ptr<Material> Glow(Color c, float strength) {
    auto m = Material::Create("Standard");
    m->name = "Heli Lamp";
    m->SetColor(c);
    m->EnableKeyword("_EMISSION");
    m->SetColor("_EmissionColor", c * strength);
    return m;
}

// A glowing lens with a small light of its colour, grouped so the pair switches together.
void Lamp(Transform* parent, const char* name, Vector3 at, Vector3 size, Color c, float glow, float range,
          float intensity = 4.f) {
    Transform* lamp = Child(parent, name, at);
    Piece(P::Sphere, "Lens", lamp, {}, size, {}, Glow(c, glow), false);
    lamp->gameObject()->AddComponent<Light>([c, range, intensity](Light& l) {
        l.type = LightType::Point;
        l.color = c;
        l.intensity = intensity;
        l.range = range;
    });
}

// ---- the body model -------------------------------------------------------------------------

// Everything seen of the airframe, in one object: the first child of the swaying root (its
// copy is the wreck's debris).
void BodyModel(Transform* root) {
    // The white takes a faint glow of its own so the airframe still reads against the night sky.
    auto white = Glow(kWhite, 0.2f);
    auto navy = WeaponParts::Paint(kNavy);
    auto blue = WeaponParts::Paint(kBlue);
    auto yellow = WeaponParts::Paint(kYellow);
    auto dark = WeaponParts::Paint(kDark);
    auto metal = WeaponParts::Paint(kMetal);
    Transform* shell = Child(root, "Body", {});
    // Navy above, white below (what the street sees), the chequered band between.
    Piece(P::Sphere, "Cabin", shell, {0.f, 0.05f, 0.25f}, {1.95f, 1.9f, 3.9f}, {}, navy);
    Piece(P::Sphere, "Belly", shell, {0.f, -0.3f, 0.3f}, {1.9f, 1.32f, 3.76f}, {}, white);
    // A chequered strip along the underside, blue and yellow, for those looking up.
    for (int k = 0; k < 7; ++k) {
        const float z = -0.8f + 0.34f * static_cast<float>(k);
        for (int col = 0; col < 2; ++col) {
            Piece(P::Cube, "Belly Band", shell, {-0.17f + 0.34f * static_cast<float>(col), -0.93f, z}, {0.34f, 0.04f, 0.34f},
                  {}, (k + col) % 2 == 0 ? yellow : blue, false);
        }
    }
    // The chequered band along both flanks: blue and yellow blocks.
    for (float side : {-1.f, 1.f}) {
        for (int k = 0; k < 6; ++k) {
            const float z = -0.9f + 0.38f * static_cast<float>(k);
            for (int row = 0; row < 2; ++row) {
                const bool yel = (k + row) % 2 == 0;
                Piece(P::Cube, "Band", shell, {side * 0.935f, 0.02f + 0.17f * static_cast<float>(row), z},
                      {0.05f, 0.17f, 0.38f}, {}, yel ? yellow : blue, false);
            }
        }
    }
    Piece(P::Sphere, "Canopy", shell, {0.f, 0.28f, 1.25f}, {1.7f, 1.35f, 2.2f}, {}, CarParts::Glass(), false);
    Piece(P::Cube, "Window L", shell, {-0.9f, 0.45f, -0.3f}, {0.05f, 0.45f, 0.8f}, {}, CarParts::Glass(), false);
    Piece(P::Cube, "Window R", shell, {0.9f, 0.45f, -0.3f}, {0.05f, 0.45f, 0.8f}, {}, CarParts::Glass(), false);
    Piece(P::Capsule, "Engine Housing", shell, {0.f, 0.98f, -0.45f}, {0.95f, 1.1f, 0.75f}, {90.f, 0.f, 0.f}, navy);
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cylinder, "Exhaust", shell, {side * 0.34f, 1.05f, -1.25f}, {0.18f, 0.18f, 0.18f}, {90.f, 0.f, 0.f},
              dark, false);
    }
    Piece(P::Cylinder, "Mast", shell, {0.f, 1.5f, -0.1f}, {0.16f, 0.22f, 0.16f}, {}, metal, false);
    Piece(P::Cylinder, "Boom", shell, {0.f, 0.42f, -3.4f}, {0.42f, 2.f, 0.36f}, {90.f, 0.f, 0.f}, navy);
    Piece(P::Cube, "Boom Stripe", shell, {0.f, 0.42f, -3.4f}, {0.44f, 0.1f, 3.6f}, {}, yellow, false);
    Piece(P::Cylinder, "Boom Tip", shell, {0.f, 0.5f, -5.3f}, {0.26f, 0.45f, 0.24f}, {90.f, 0.f, 0.f}, white);
    Piece(P::Cube, "Stabiliser", shell, {0.f, 0.5f, -4.9f}, {1.9f, 0.06f, 0.42f}, {}, navy);
    Piece(P::Cube, "Fin", shell, {0.f, 1.05f, -5.75f}, {0.1f, 1.35f, 0.62f}, {-18.f, 0.f, 0.f}, navy);
    Piece(P::Cube, "Fin Band", shell, {0.f, 1.3f, -5.83f}, {0.12f, 0.26f, 0.52f}, {-18.f, 0.f, 0.f}, yellow, false);
    // Lamps that switch by the clock (HeliLamps): the red and blue police beacons on the
    // engine housing, the white strobes on the fin and under the belly.
    Lamp(shell, kBeaconRed, {-0.35f, 1.45f, -0.9f}, {0.3f, 0.2f, 0.3f}, Color(1.f, 0.1f, 0.08f), 9.f, 9.f);
    Lamp(shell, kBeaconBlue, {0.35f, 1.45f, -0.9f}, {0.3f, 0.2f, 0.3f}, Color(0.15f, 0.35f, 1.f), 10.f, 9.f);
    // The pair under the belly is the one the street sees.
    Lamp(shell, kBeaconRed, {-0.32f, -0.99f, 0.95f}, {0.42f, 0.2f, 0.42f}, Color(1.f, 0.1f, 0.08f), 9.f, 12.f);
    Lamp(shell, kBeaconBlue, {0.32f, -0.99f, 0.95f}, {0.42f, 0.2f, 0.42f}, Color(0.15f, 0.35f, 1.f), 10.f, 12.f);
    Lamp(shell, kStrobe, {0.f, 1.75f, -5.95f}, {0.2f, 0.2f, 0.2f}, Color::white, 14.f, 14.f);
    Lamp(shell, kStrobe, {0.f, -0.95f, -0.6f}, {0.24f, 0.14f, 0.24f}, Color::white, 14.f, 14.f);
    // Steady navigation lights: red to port, green to starboard, on the stabiliser tips.
    Lamp(shell, "Nav Port", {-0.97f, 0.5f, -4.9f}, {0.24f, 0.24f, 0.24f}, Color(1.f, 0.08f, 0.05f), 7.f, 3.f, 1.5f);
    Lamp(shell, "Nav Starboard", {0.97f, 0.5f, -4.9f}, {0.24f, 0.24f, 0.24f}, Color(0.1f, 1.f, 0.3f), 6.f, 3.f, 1.5f);
    // The lit cockpit: the instrument panel glows behind the canopy and lights the pilot.
    Piece(P::Cube, "Instrument Panel", shell, {0.f, 0.12f, 1.75f}, {1.1f, 0.28f, 0.12f}, {-25.f, 0.f, 0.f},
          Glow(Color(0.45f, 0.8f, 1.f), 3.f), false);
    Child(shell, "Cockpit Light", {0.f, 0.35f, 1.2f})->gameObject()->AddComponent<Light>([](Light& l) {
        l.type = LightType::Point;
        l.color = Color(0.55f, 0.8f, 1.f);
        l.intensity = 1.4f;
        l.range = 2.6f;
    });
    // A soft wash on the white belly, so the street sees the airframe and not a silhouette.
    Child(shell, "Belly Wash", {0.f, -2.4f, 0.3f})->gameObject()->AddComponent<Light>([](Light& l) {
        l.type = LightType::Point;
        l.color = Color(1.f, 0.95f, 0.88f);
        l.intensity = 1.2f;
        l.range = 4.5f;
    });
    Piece(P::Sphere, "Tail Light", shell, {0.f, 0.5f, -5.62f}, {0.12f, 0.12f, 0.12f}, {}, Glow(Color::white, 2.f), false);
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cylinder, "Skid", shell, {side * 0.9f, -1.26f, 0.25f}, {0.08f, 1.75f, 0.08f}, {90.f, 0.f, 0.f}, dark, false);
        for (float z : {1.05f, -0.7f}) {
            Piece(P::Cylinder, "Strut", shell, {side * 0.72f, -1.05f, z}, {0.06f, 0.24f, 0.06f}, {0.f, 0.f, side * 35.f},
                  dark, false);
        }
    }
}

// ---- the colliders and the pilot ------------------------------------------------------------

void Colliders(Transform* top, Transform* root) {
    for (const auto& [name, centre, size] : {std::tuple{kBodyCollider, Vector3(0.f, 0.f, 0.3f), Vector3(1.9f, 2.f, 3.8f)},
                                            std::tuple{"Tail Box", Vector3(0.f, 0.5f, -3.6f), Vector3(0.6f, 1.2f, 4.5f)}}) {
        GameObject* box = GameObject::Create(name);
        box->transform()->SetParent(top, false);
        box->transform()->SetLocalPosition(centre);
        box->SetTag("Tv");
        box->AddComponent<BoxCollider>([size](BoxCollider& b) { b.SetSize(size); });
    }
    // The pilot's zone: the front seat, two levels below the component.
    GameObject* zone = GameObject::Create(kPilotCollider);
    zone->transform()->SetParent(root, false);
    zone->transform()->SetLocalPosition({0.35f, 0.2f, 1.1f});
    zone->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.6f, 0.9f, 0.7f}); });
}

Humanoid::Clothes Uniform() {
    Humanoid::Clothes c;
    c.shirt = Color(0.1f, 0.12f, 0.2f);
    c.trousers = Color(0.07f, 0.08f, 0.14f);
    c.shoes = Color(0.03f, 0.03f, 0.035f);
    return c;
}

GameObject* Pilot(Transform* root) {
    GameObject* man = CarDriver::Seat(root, {0.35f, -0.35f, 1.f}, false, 0);
    man->SetName("Police Pilot");
    if (SkinnedMeshRenderer* body = man->GetComponentInChildren<SkinnedMeshRenderer>(true)) {
        body->SetSharedMaterials(Humanoid::Materials(Uniform()));
    }
    // A white flight helmet.
    if (Transform* head = Humanoid::Find(man, Humanoid::kHeadwear)) {
        Piece(P::Sphere, "Helmet", head, {0.f, -0.03f, 0.f}, {0.27f, 0.27f, 0.29f}, {}, WeaponParts::Paint(kWhite), false);
        Piece(P::Cube, "Visor", head, {0.f, -0.07f, 0.12f}, {0.2f, 0.07f, 0.05f}, {}, WeaponParts::Paint(kDark), false);
    }
    man->SetActive(true);
    return man;
}

// ---- rotors ---------------------------------------------------------------------------------

Transform* Rotor(Transform* root, bool main) {
    Transform* r = Child(root, main ? "Main Rotor" : "Tail Rotor",
                         main ? Vector3(0.f, 1.72f, -0.1f) : Vector3(0.22f, 1.05f, -5.85f));
    auto dark = WeaponParts::Paint(kDark);
    const int count = main ? 4 : 2;
    const float len = main ? kRotorSpan * 0.5f - 0.1f : 0.68f;
    for (int k = 0; k < count; ++k) {
        const float a = 360.f * static_cast<float>(k) / static_cast<float>(count);
        // The main rotor turns about its up axis, the tail rotor about its right axis.
        Transform* arm = Child(r, "Blade", {}, main ? Vector3(0.f, a, 0.f) : Vector3(a, 0.f, 0.f));
        if (main) {
            Piece(P::Cube, "Blade", arm, {0.f, 0.f, len * 0.5f + 0.2f}, {0.3f, 0.04f, len}, {0.f, 0.f, 6.f}, dark, false);
            Piece(P::Cube, "Tip", arm, {0.f, 0.f, len + 0.12f}, {0.3f, 0.045f, 0.25f}, {}, WeaponParts::Paint(kYellow), false);
        } else {
            Piece(P::Cube, "Blade", arm, {0.f, len * 0.5f, 0.f}, {0.03f, len, 0.12f}, {}, dark, false);
        }
    }
    Piece(P::Cylinder, "Hub", r, {}, main ? Vector3(0.42f, 0.12f, 0.42f) : Vector3(0.16f, 0.06f, 0.16f),
          main ? Vector3::zero : Vector3(0.f, 0.f, 90.f), WeaponParts::Paint(kMetal), false);
    return r;
}

// ---- the sniper arm, laser and searchlight ---------------------------------------------------

struct Arm {
    Transform* arm;
    LineRenderer* laser;
    Light* light;
};

Arm SniperArm(Transform* root) {
    Transform* arm = Child(root, "Sniper Arm", {-0.55f, -0.8f, 1.7f});
    auto dark = WeaponParts::Paint(kDark);
    Piece(P::Sphere, "Turret", arm, {}, {0.36f, 0.32f, 0.36f}, {}, dark, false);
    Piece(P::Cylinder, "Barrel", arm, {0.f, 0.f, 0.45f}, {0.06f, 0.35f, 0.06f}, {90.f, 0.f, 0.f}, dark, false);
    Piece(P::Cylinder, "Lamp Housing", arm, {0.f, -0.2f, 0.15f}, {0.26f, 0.18f, 0.26f}, {90.f, 0.f, 0.f},
          WeaponParts::Paint(kMetal), false);
    Piece(P::Cylinder, "Lamp Lens", arm, {0.f, -0.2f, 0.34f}, {0.22f, 0.01f, 0.22f}, {90.f, 0.f, 0.f},
          Glow(Color(1.f, 0.97f, 0.85f), 4.f), false);

    Transform* laserObj = Child(arm, "Laser", {0.f, 0.f, 0.82f});
    LineRenderer* laser = laserObj->gameObject()->AddComponent<LineRenderer>([](LineRenderer& l) {
        l.SetPositionCount(2);
        // Thin by the time it reaches the player: right past his eyes it is a line, not a bar.
        l.startWidth = 0.05f;
        l.endWidth = 0.008f;
        l.startColor = Color(kLaser.r, kLaser.g, kLaser.b, 0.95f);
        l.endColor = Color(kLaser.r, kLaser.g, kLaser.b, 0.8f);
        auto m = Material::Create("Particles/Additive");
        m->name = "Laser";
        m->SetMainTexture(DefaultMaterials::Particle()->mainTexture());
        l.SetSharedMaterial(m);
    });
    laser->SetEnabled(false);

    // The searchlight rides the arm, so it lights the spot the arm aims at; its cone of haze
    // shows the beam at night.
    Transform* lamp = Child(arm, "Searchlight", {0.f, -0.2f, 0.36f});
    Light* light = lamp->gameObject()->AddComponent<Light>([](Light& l) {
        l.type = LightType::Spot;
        l.color = Color(0.09f, 0.088f, 0.08f);  // × the pulsing 0..20 intensity
        l.range = 90.f;
        l.spotAngle = 24.f;
    });
    auto haze = Material::Create("Particles/Additive");
    haze->name = "Searchlight Beam";
    haze->SetColor(Color(0.15f, 0.145f, 0.13f, 0.2f));
    constexpr float kBeam = 28.f;
    Piece(P::Cone, "Beam", lamp, {0.f, 0.f, kBeam * 0.5f}, {kBeam * 0.3f, kBeam, kBeam * 0.3f}, {-90.f, 0.f, 0.f},
          haze, false);
    return {arm, laser, light};
}

// ---- the minimap icon -------------------------------------------------------------------------

// Rotor blades over a dark disc with a blue hub: it spins on the minimap like the rotor.
GameObject* Icon(Transform* parent) {
    GameObject* icon = DefaultControls::CreateUIObject(kIconName, parent->gameObject());
    DefaultControls::Place(icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {22.f, 22.f});
    SpriteFactory& sprites = SpriteFactory::Get();
    const auto piece = [&](const char* name, std::shared_ptr<Sprite> sprite, Color c, Vector2 size, float turn) {
        Image* img = DefaultControls::CreateImage(icon, name, c);
        img->SetSprite(std::move(sprite));
        img->SetRaycastTarget(false);
        DefaultControls::Place(img->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, size);
        img->transform()->SetLocalEulerAngles({0.f, 0.f, turn});
    };
    piece("Backing", sprites.Circle(64), Color(0.03f, 0.05f, 0.12f, 0.85f), {22.f, 22.f}, 0.f);
    piece("Blade A", sprites.RoundedRect(4), Color::white, {20.f, 3.5f}, 0.f);
    piece("Blade B", sprites.RoundedRect(4), Color::white, {20.f, 3.5f}, 90.f);
    piece("Hub", sprites.Circle(32), Color(0.15f, 0.35f, 1.f, 1.f), {7.f, 7.f}, 0.f);
    icon->SetActive(false);
    return icon;
}

// ---- the template -----------------------------------------------------------------------------

GameObject* Build() {
    GameObject* heli = GameObject::Create("Police Helicopter");
    Transform* top = heli->transform();
    heli->AddComponent<Rigidbody>([](Rigidbody& b) {
        b.SetIsKinematic(true);
        b.SetMass(2000.f);
    });
    heli->AddComponent<AudioSource>([](AudioSource& s) {
        s.clip = SoundLibrary::Get("heli_rotor");
        s.loop = true;
        s.playOnAwake = true;
        s.volume = 0.9f;
        s.spatialBlend = 1.f;
        s.minDistance = 20.f;
        s.maxDistance = 500.f;
    });
    Transform* root = Child(top, kRootName, {});
    BodyModel(root);  // first child of the root
    Colliders(top, root);
    GameObject* pilot = Pilot(root);
    Transform* mainRotor = Rotor(root, true);
    Transform* tailRotor = Rotor(root, false);
    const Arm arm = SniperArm(root);
    GameObject* icon = Icon(top);
    heli->AddComponent<HeliLamps>();
    heli->AddComponent<PoliceHelicopter>([&](PoliceHelicopter& h) {
        h.heliRoot = root;
        h.wings = mainRotor;
        h.tailWing = tailRotor;
        h.SniperArm = arm.arm;
        h.laser = arm.laser;
        h.spotLight = arm.light;
        h.pilot = pilot;
        h.pilotRagdoll = PilotRagdoll();
        h.uiWings = icon;
        // Near band: alongside the player; middle band: closing in; beyond it `farSpeed`.
        h.close = {45.f, 14.f};
        h.mid = {110.f, 24.f};
        h.sinSpeed = 0.02f;  // per frame
        h.xDist = 1.6f;
        h.zDist = 5.f;
    });
    return heli;
}

}  // namespace

const Prefab* PilotRagdoll() {
    static const Prefab* p = Prefab::Register("Police/Heli Pilot Ragdoll", [] {
        GameObject* man = Humanoid::Create("Police Pilot Ragdoll", Humanoid::Proportions::For(Humanoid::Build::Man), Uniform());
        Humanoid::BuildRagdoll(man);
        Humanoid::SetRagdoll(man, true);
        Object::Destroy(man, 20.f);
        return man;
    });
    return p;
}

const Prefab* Template() {
    static const Prefab* p = Prefab::Register("Police/Police Helicopter", [] { return Build(); });
    return p;
}

void Give(AIManager& m) { m.policeHeli = Template(); }

GameObject* PlaceIdle(Vector3 at) {
    GameObject* heli = Object::Instantiate(*Template(), at, Quaternion::identity);
    if (!heli) return nullptr;
    heli->SetName("Patrol Helicopter");
    if (PoliceHelicopter* h = heli->GetComponent<PoliceHelicopter>()) {
        h->IsIdle = true;
        h->heliHeight = 30.f;
    }
    return heli;
}

}  // namespace PoliceHeli
