/*
 * Builds the two police cars and the officer's ragdoll from pieces, sounds, lights and an AI
 * driver, and registers them as prefabs. Both cars start from a police body made by TrafficCars,
 * get siren, voice and light bar through Fittings, and end with AddDriver. AddDriver takes its
 * references from Find, which looks the parts up again by name and by the order of the audio
 * sources, so everything it should see has to be on the car first.
 */
#include "content/vehicles/PoliceCars.h"

// Sections: the shared police parts (siren, voice, light bar), the patrol car's driver, the
// two cars, the ragdoll, templates.

#include "content/characters/Humanoid.h"
#include "content/sound/SoundLibrary.h"
#include "content/vehicles/CarDriver.h"
#include "content/vehicles/CarParts.h"
#include "content/vehicles/RoofLights.h"
#include "content/vehicles/TrafficCars.h"
#include "content/weapons/WeaponParts.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Light.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "population/AIManager.h"
#include "population/FollowAI.h"
#include "vehicles/VehicleLayers.h"
#include "vehicles/VehicleParent.h"

namespace PoliceCars {
namespace {

void AddDriver(GameObject* car, bool big);

using P = PrimitiveType;
using CarParts::Piece;

const Color kWhite(0.93f, 0.94f, 0.95f);
const Color kRed(1.f, 0.12f, 0.1f);
const Color kBlue(0.15f, 0.35f, 1.f);

// ---- the shared police parts ----------------------------------------------------------------

AudioSource* Source(GameObject* car, const char* clip, bool loop, float maxDistance) {
    // A looping source starts by itself at 0.6 volume; a one-shot waits to be played, at full
    // volume. A null clip leaves the source empty, to be given its sound later.
    return car->AddComponent<AudioSource>([&](AudioSource& s) {
        s.clip = clip ? SoundLibrary::Get(clip) : nullptr;
        s.loop = loop;
        s.playOnAwake = loop;
        s.spatialBlend = 1.f;
        s.minDistance = 8.f;
        s.maxDistance = maxDistance;
        s.volume = loop ? 0.6f : 1.f;
    });
}

// The bar across the roof at height `y`, `z` along the car; its halves flash in turn.
GameObject* LightBar(Transform* root, float y, float z, float width) {
    // Find looks the bar up by this name to fill Parts::lights.
    GameObject* bar = GameObject::Create(kLightsName);
    bar->transform()->SetParent(root, false);
    bar->transform()->SetLocalPosition({0, y, z});
    Piece(P::Cube, "Light Bar Base", bar->transform(), {0, 0, 0}, {width, 0.07f, 0.26f}, {},
          WeaponParts::Paint(CarParts::kTrim));
    // Unlit lenses seen when their half is dark.
    Piece(P::Cube, "Lens Red", bar->transform(), {-width * 0.26f, 0.06f, 0}, {width * 0.44f, 0.07f, 0.22f}, {},
          WeaponParts::Paint(Color(0.4f, 0.05f, 0.05f)), false);
    Piece(P::Cube, "Lens Blue", bar->transform(), {width * 0.26f, 0.06f, 0}, {width * 0.44f, 0.07f, 0.22f}, {},
          WeaponParts::Paint(Color(0.06f, 0.1f, 0.4f)), false);
    // side is -1 for red and 1 for blue: a bar 1.1 wide puts the glows at x = -0.286 and 0.286.
    // The glow is a little larger than the dark lens in all three directions and encloses it, so a
    // lit half hides its lens.
    auto half = [&](const char* name, float side, Color c) {
        GameObject* h = GameObject::Create(name);
        h->transform()->SetParent(bar->transform(), false);
        Piece(P::Cube, "Glow", h->transform(), {side * width * 0.26f, 0.08f, 0}, {width * 0.48f, 0.12f, 0.27f}, {},
              WeaponParts::Glow(c), false);
        GameObject* lamp = GameObject::Create("Lamp");
        lamp->transform()->SetParent(h->transform(), false);
        lamp->transform()->SetLocalPosition({side * width * 0.3f, 0.6f, 0});
        lamp->AddComponent<Light>([&](Light& l) {
            l.type = LightType::Point;
            l.color = c;
            l.intensity = 4.f;
            l.range = 14.f;
        });
        return h;
    };
    GameObject* red = half("Red Half", -1.f, kRed);
    GameObject* blue = half("Blue Half", 1.f, kBlue);
    // Starts with red alone, as RoofLights does at clock zero, so the two halves are not lit
    // together before its first update.
    blue->SetActive(false);
    bar->AddComponent<RoofLights>([&](RoofLights& r) {
        r.red = red;
        r.blue = blue;
    });
    return bar;
}

void Fittings(GameObject* car, float barY, float barZ, float barWidth) {
    // The siren has to be added directly before the voice, because Find takes the source that
    // follows the siren as the voice.
    Source(car, "siren", true, 250.f)->SetEnabled(true);
    Source(car, nullptr, false, 60.f);  // the driver's voice
    LightBar(car->transform(), barY, barZ, barWidth);
}

// ---- the patrol car's driver ----------------------------------------------------------------

// Seat holder → [0] "PDriver" (the shot zone round the driver's head and chest), [1] the
// officer, seated and shown, with his legacy animation for the shouts.
void Driver(Transform* root, Vector3 hips) {
    GameObject* holder = GameObject::Create(kSeatHolder);
    holder->transform()->SetParent(root, false);
    holder->transform()->SetLocalPosition(hips);
    // Created before the officer, so that it stays the holder's first child.
    GameObject* zone = GameObject::Create(kDriverCollider);
    zone->transform()->SetParent(holder->transform(), false);
    zone->transform()->SetLocalPosition({0, 0.4f, 0.05f});
    zone->SetLayer(VehicleLayers::kIgnoreWheelCast);
    zone->AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
        c.SetRadius(0.24f);
        c.SetHeight(0.9f);
        // As a trigger it can be hit without adding a solid shape to the car.
        c.SetIsTrigger(true);
    });
    GameObject* man = CarDriver::Seat(holder->transform(), Vector3::zero, false, 0);
    // Find searches the holder for this name; under another one the AI would get neither the
    // animation nor the head bone.
    man->SetName(kDriverName);
    Humanoid::Clothes uniform;
    uniform.shirt = Color(0.16f, 0.24f, 0.48f);
    uniform.trousers = Color(0.07f, 0.08f, 0.14f);
    uniform.shoes = Color(0.03f, 0.03f, 0.035f);
    // Passing true searches inactive objects too, so the body is found whether or not Seat hands
    // the officer over switched on.
    if (SkinnedMeshRenderer* body = man->GetComponentInChildren<SkinnedMeshRenderer>(true)) {
        body->SetSharedMaterials(Humanoid::Materials(uniform));
    }
    man->AddComponent<Animation>([](Animation& a) {
        a.playAutomatically = false;
        // The Talk clip is filed under the name Shout, and nothing plays until it is asked for.
        a.AddClip(Humanoid::Clip("Talk"), "Shout");
        a.clip = Humanoid::Clip("Talk");
    });
    // A peaked cap on the head.
    if (Transform* head = Humanoid::Find(man, Humanoid::kHeadwear)) {
        auto navy = WeaponParts::Paint(Color(0.06f, 0.08f, 0.16f));
        Piece(P::Cylinder, "Cap", head, {0, 0.02f, 0}, {0.21f, 0.04f, 0.22f}, {}, navy);
        Piece(P::Cube, "Cap Peak", head, {0, -0.01f, 0.1f}, {0.16f, 0.015f, 0.08f}, {8.f, 0, 0},
              WeaponParts::Paint(CarParts::kTrim), false);
    }
    man->SetActive(true);
}

// The white doors and "POLICE" stripe of the patrol car.
void PatrolLivery(Transform* root) {
    auto white = WeaponParts::Paint(kWhite);
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cube, "Door Panel", root, {side * 0.895f, 0.16f, 0.1f}, {0.02f, 0.38f, 1.7f}, {}, white, false);
        // The panel's outer face is at 0.895 + 0.01 = 0.905 and the stripe's at 0.905 + 0.005 =
        // 0.91, so the stripe stands 5 mm proud and does not flicker against the panel.
        Piece(P::Cube, "Stripe", root, {side * 0.905f, 0.08f, 0.1f}, {0.01f, 0.06f, 1.6f}, {},
              WeaponParts::Paint(kBlue), false);
    }
    Piece(P::Cube, "Push Bar", root, {0, -0.02f, 2.36f}, {1.2f, 0.3f, 0.06f}, {}, WeaponParts::Paint(CarParts::kTrim));
}

// The police driver with this car's parts.
void AddDriver(GameObject* car, bool big) {
    // On the van no officer has been seated, so neck and driver come back null and are passed on
    // as null.
    const Parts parts = Find(car);
    car->AddComponent<FollowAI>([&](FollowAI& ai) {
        ai.popoNeck = parts.neck;
        ai.PopoAud = parts.voice;
        ai.sirenAud = parts.siren;
        ai.popoAnim = parts.driver;
        ai.flashyLights = parts.lights;
        // Set on the van only; the patrol car gets false and is the one that carries a ragdoll.
        ai.IsPoliceCar = big;
        ai.pilotRagdoll = big ? nullptr : DriverRagdoll();
        // Closing in on the player: brake from 8 m, stop alongside.
        ai.followDistance = 8.f;
    });
}

}  // namespace

// ---- the two cars ---------------------------------------------------------------------------

Parts Find(GameObject* car) {
    // Parts that are not found stay null, and a null car gives an empty set, so callers must check
    // each one.
    Parts p;
    if (!car) return p;
    Transform* root = car->transform();
    const auto sources = car->GetComponents<AudioSource>();
    // Order of the car's sources: the crash and horn source, the siren, the voice.
    for (AudioSource* s : sources) {
        // Told by its clip and not by its index, so sources added ahead of the siren do not
        // disturb the search.
        if (s->clip && s->clip == SoundLibrary::Get("siren")) p.siren = s;
    }
    // Writing i + 1 < size() keeps the next index in range and, unlike size() - 1, does not wrap
    // round on an empty list. With crash, siren and voice in that order, i = 1 matches and the
    // voice is sources[2]. Without a siren nothing matches and the voice stays null.
    for (std::size_t i = 0; i + 1 < sources.size(); ++i) {
        if (sources[i] == p.siren.get()) p.voice = sources[i + 1];
    }
    if (Transform* bar = root->Find(kLightsName)) p.lights = bar->gameObject();
    if (Transform* holder = root->Find(kSeatHolder)) {
        if (Transform* man = holder->Find(kDriverName)) {
            p.driver = man->gameObject()->GetComponent<Animation>();
            p.neck = Humanoid::Find(man->gameObject(), "Head");
        }
    }
    return p;
}

GameObject* BuildPatrol(Vector3 pos, float yaw) {
    GameObject* car = TrafficCars::BuildPoliceBody(TrafficCars::PoliceBody::Patrol, pos, yaw);
    car->SetName("Police Car");
    PatrolLivery(car->transform());
    Fittings(car, 0.95f, -0.3f, 1.1f);
    // Beside the traffic seat of the patrol body (hips in root space).
    Driver(car->transform(), {-0.38f, 0.3f, -0.2f});
    AddDriver(car, false);
    return car;
}

GameObject* BuildArmoured(Vector3 pos, float yaw) {
    GameObject* car = TrafficCars::BuildPoliceBody(TrafficCars::PoliceBody::Armoured, pos, yaw);
    car->SetName("Police Van");
    // Blacked-out glass: nobody to be seen (and shot) at the wheel.
    auto dark = WeaponParts::Paint(Color(0.04f, 0.05f, 0.07f));
    Transform* root = car->transform();
    // The glass is found by name among the root's direct children and repainted in place. If the
    // body's pieces were renamed or nested deeper, the glass would keep its old material without
    // any error.
    for (int i = 0; i < root->childCount(); ++i) {
        GameObject* child = root->GetChild(i)->gameObject();
        if (child->name() == "Side Windows" || child->name() == "Windscreen") {
            if (Renderer* r = child->GetComponent<Renderer>()) r->SetSharedMaterial(dark);
        }
    }
    Piece(P::Cube, "Ram", root, {0, 0.05f, 2.92f}, {1.9f, 0.4f, 0.12f}, {}, WeaponParts::Paint(CarParts::kSteel));
    Fittings(car, 1.55f, 1.7f, 1.5f);
    AddDriver(car, true);
    return car;
}

// ---- the ragdoll ----------------------------------------------------------------------------

const Prefab* DriverRagdoll() {
    // The static makes the registration happen on the first call; later calls return the same
    // pointer. The templates below work the same way.
    static const Prefab* p = Prefab::Register("Police/Driver Ragdoll", [] {
        // The same shirt and trouser colours as in Driver, so the body thrown out matches the man
        // seen at the wheel; change both places together.
        Humanoid::Clothes uniform;
        uniform.shirt = Color(0.16f, 0.24f, 0.48f);
        uniform.trousers = Color(0.07f, 0.08f, 0.14f);
        GameObject* man = Humanoid::Create("Popo Driver Ragdoll", Humanoid::Proportions::For(Humanoid::Build::Man), uniform);
        Humanoid::BuildRagdoll(man);
        Humanoid::SetRagdoll(man, true);
        // Asks for removal after 20 s, so that thrown-out officers do not pile up.
        Object::Destroy(man, 20.f);
        return man;
    });
    return p;
}

// ---- templates ------------------------------------------------------------------------------

const Prefab* PopoCar() {
    static const Prefab* p = Prefab::Register("Police/Police Car", [] { return BuildPatrol({}, 0.f); });
    return p;
}

const Prefab* PoliceCarBig() {
    static const Prefab* p = Prefab::Register("Police/Police Van", [] { return BuildArmoured({}, 0.f); });
    return p;
}

void Give(AIManager& m) {
    // The calls register the templates if nothing has done so yet, so no earlier setup is needed.
    m.popoCar = PopoCar();
    m.policeCarBig = PoliceCarBig();
}

}  // namespace PoliceCars
