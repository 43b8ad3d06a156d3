/*
 * Builds Kiril, his yard and the delivery job from parts placed by fixed numbers, and hands the
 * pieces the story needs back in a Yard. BuildYard drives it all: most helpers only add scenery
 * under one group, while Barbecue and Boombox also return an object to keep. It then puts Kiril's
 * body, with the graph from GiverController, under his trigger, and builds the bay, car and
 * beacon, in that order, under one object that starts switched off. The two graph functions each
 * build their graph once and share it.
 */
#include "content/story/StoryGiver.h"

// Sections: Kiril (body, graphs); the yard (floor, fences, gate, container office, the
// barbecue, the boombox, clutter, lights); the delivery (the car on the quay, its beacon,
// the bay).

#include <array>

#include "content/characters/HeadLook.h"
#include "content/characters/Humanoid.h"
#include "content/fx/EngineParticles.h"
#include "content/sound/SoundLibrary.h"
#include "content/story/StoryKit.h"
#include "content/vehicles/Fleet.h"
#include "content/weapons/WeaponParts.h"
#include "content/world/VenueKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Text.h"
#include "vehicles/VehicleParent.h"

namespace StoryGiver {
namespace {

using StoryKit::Box;
using StoryKit::Cylinder;

constexpr Color kTracksuit{0.1f, 0.2f, 0.62f, 1.f};
constexpr Color kStripe{0.96f, 0.96f, 0.94f, 1.f};
constexpr Color kCap{0.26f, 0.25f, 0.24f, 1.f};
constexpr Color kConcrete{0.5f, 0.49f, 0.46f, 1.f};
constexpr Color kSheet{0.42f, 0.52f, 0.6f, 1.f};
constexpr Color kRust{0.62f, 0.34f, 0.2f, 1.f};
constexpr Color kBayYellow{1.f, 0.82f, 0.2f, 1.f};

// Hangs an empty object on one of the body's named points. With false it keeps its own local
// position, so parts added under it are placed relative to that point and move with it.
GameObject* At(GameObject* who, const char* point, const char* name) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(Humanoid::Find(who, point), false);
    return g;
}

}  // namespace

// ---- Kiril -------------------------------------------------------------------------------------

GameObject* KirilBody(const std::string& name) {
    Humanoid::Proportions p = Humanoid::Proportions::For(Humanoid::Build::Heavy);
    p.height = 1.78f;
    p.belly = 0.55f;
    p.sleeves = 1.f;
    p.bald = false;
    p.hair = Color(0.18f, 0.13f, 0.09f);
    Humanoid::Clothes c;
    c.skin = Color(0.9f, 0.7f, 0.58f);
    c.shirt = kTracksuit;
    c.trousers = kTracksuit;
    c.shoes = kStripe;
    GameObject* who = Humanoid::Create(name, p, c);
    const auto paint = [](Color col) { return WeaponParts::Paint(col); };
    // A flat cap with its short peak, a thick moustache, a gold chain and white stripes down
    // the tracksuit's sleeves and legs.
    GameObject* cap = At(who, Humanoid::kHeadwear, "Flat Cap");
    WeaponParts::Part(PrimitiveType::Sphere, "Crown", cap->transform(), {0.f, -0.03f, 0.005f}, {0.21f, 0.085f, 0.235f},
                      {}, paint(kCap));
    WeaponParts::Part(PrimitiveType::Cube, "Peak", cap->transform(), {0.f, -0.055f, 0.115f}, {0.17f, 0.018f, 0.08f},
                      {8.f, 0.f, 0.f}, paint(kCap * 0.85f));
    GameObject* tache = At(who, Humanoid::kMoustache, "Moustache");
    WeaponParts::Part(PrimitiveType::Cube, "Tache", tache->transform(), {0.f, 0.f, 0.006f}, {0.075f, 0.02f, 0.02f}, {},
                      paint(Color(0.16f, 0.11f, 0.08f)));
    GameObject* chain = At(who, Humanoid::kCollar, "Chain");
    WeaponParts::Part(PrimitiveType::Cylinder, "Links", chain->transform(), {0.f, -0.03f, 0.025f}, {0.16f, 0.006f, 0.16f},
                      {22.f, 0.f, 0.f}, paint(Color(0.95f, 0.78f, 0.22f)));
    // The sleeve pieces are centred across each arm bone and painted a slightly darker blue than
    // the tracksuit; a bone that is not found is skipped.
    for (const char* bone : {"LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm"}) {
        if (Transform* b = Humanoid::Find(who, bone)) {
            WeaponParts::Part(PrimitiveType::Cube, "Stripe", b, {0.f, -0.14f, 0.f}, {0.095f, 0.26f, 0.094f}, {},
                              paint(kTracksuit * 0.9f));
        }
    }
    for (const char* bone : {"LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg"}) {
        if (Transform* b = Humanoid::Find(who, bone)) {
            // The first letter of the bone's name picks the side: LeftUpperLeg puts the stripe at
            // x = -0.07, RightUpperLeg at 0.07, so both run down the outside. Bone names must keep
            // starting with L for the left leg.
            const float side = bone[0] == 'L' ? -1.f : 1.f;
            WeaponParts::Part(PrimitiveType::Cube, "Stripe", b, {side * 0.07f, -0.2f, 0.f}, {0.012f, 0.36f, 0.03f}, {},
                              paint(kStripe));
        }
    }
    // He looks at whoever is talking to him (the main camera).
    who->AddComponent<HeadLook>([](HeadLook& h) {
        h.weight = 0.8f;
        h.bodyWeight = 0.15f;
    });
    return who;
}

// The graph is built on the first call and kept in a static, so every caller gets the same object
// and a change made through one pointer shows for all. Each state is reached by a trigger of its
// own name, whatever is playing.
std::shared_ptr<AnimatorController> GiverController() {
    static std::shared_ptr<AnimatorController> graph = [] {
        auto c = std::make_shared<AnimatorController>("Kiril");
        auto& base = c->AddLayer("Base Layer").IKPass();
        base.AddState("Idle", Humanoid::Clip("Idle"));
        // Talking, waving his hands, a confident sway and a little dance of joy.
        const std::array<const char*, 4> clips = {"Talk", "Wave", "Swagger", "Dance3"};
        for (int i = 0; i < 4; ++i) {
            const std::string name = "Talk" + std::to_string(i + 1);
            c->AddTrigger(name);
            // The first three return to Idle at the end of their clip; Talk4 leaves at exit time
            // 0.5, halfway through the dance.
            base.AddState(name, Humanoid::Clip(clips[static_cast<std::size_t>(i)]))
                .AddTransition("Idle").ExitTime(i == 3 ? 0.5f : 1.f).Duration(0.3f);
            // NotToSelf keeps a trigger from restarting the state that is already playing.
            base.AddAnyStateTransition(name).If(name).NotToSelf().Duration(0.25f);
        }
        c->AddTrigger("Idle");
        base.AddAnyStateTransition("Idle").If("Idle").NotToSelf().Duration(0.3f);
        base.DefaultState("Idle");
        return c;
    }();
    return graph;
}

// The two states hand over to each other by exit time alone, so no trigger is needed. He begins in
// Idle, stays for one and a half rounds of that clip (exit time 1.5), waves once through and
// returns.
std::shared_ptr<AnimatorController> IntroController() {
    static std::shared_ptr<AnimatorController> graph = [] {
        auto c = std::make_shared<AnimatorController>("Kiril Intro");
        auto& base = c->AddLayer("Base Layer").IKPass();
        base.AddState("Wave", Humanoid::Clip("Wave")).AddTransition("Idle").ExitTime(1.f).Duration(0.3f);
        base.AddState("Idle", Humanoid::Clip("Idle")).AddTransition("Wave").ExitTime(1.5f).Duration(0.3f);
        base.DefaultState("Idle");
        return c;
    }();
    return graph;
}

// ---- the yard ----------------------------------------------------------------------------------

namespace {

// The yard's rectangle on the apron: its back against the harbour office's north wall,
// its gate facing the goods line and the city.
constexpr float kX0 = -27.f, kX1 = 17.f, kZ0 = -654.5f, kZ1 = -640.5f;
constexpr float kGateX0 = 3.f, kGateX1 = 16.f;  // the gate in the north side
// The delivery bay inside the gate.
constexpr Vector3 kBay{9.5f, 0.f, -648.f};
// The bay is centred on the gate, (3 + 16) / 2 = 9.5, and covers x 6.5 to 12.5 and z -652 to -644,
// inside the yard's rectangle. If the gate moves, kBay has to be moved by hand.
constexpr Vector3 kBaySize{6.f, 3.f, 8.f};

// Splits the run from a to b into equal panels, at least one. A 14 m side gives 14 / 2.9 = 4.8,
// cut to 4 panels of 3.5 m, each sheet 3.45 m long so that 5 cm stays free between them. A sheet
// is long along its own z, which is why yaw comes from atan2(x, z).
void Fence(Transform* yard, Vector3 a, Vector3 b, float height, Color c) {
    const Vector3 d = b - a;
    const float len = d.magnitude();
    const float yaw = std::atan2(d.x, d.z) * 57.29578f;
    const int panels = std::max(1, static_cast<int>(len / 2.9f));
    for (int i = 0; i < panels; ++i) {
        const Vector3 mid = a + d * ((static_cast<float>(i) + 0.5f) / static_cast<float>(panels));
        // Corrugated sheets in two shades, a post between each.
        Box(yard, "Fence Sheet", mid + Vector3(0.f, height * 0.5f, 0.f), {0.06f, height, len / panels - 0.05f},
            i % 3 == 1 ? c * 0.82f : c, true, yaw);
        const Vector3 post = a + d * (static_cast<float>(i) / static_cast<float>(panels));
        Cylinder(yard, "Fence Post", post, 0.1f, height + 0.15f, Color(0.3f, 0.3f, 0.32f));
    }
    // The loop sets a post only at each panel's start, so the far end needs its own: 4 panels, 5
    // posts.
    Cylinder(yard, "Fence Post", b, 0.1f, height + 0.15f, Color(0.3f, 0.3f, 0.32f));
}

void Floor(Transform* yard) {
    // The slab is 0.02 m thick with its centre at 0.01, so its top is at 0.02. Flat things laid on
    // it, such as the oil stains, must start at that height or they sink into it.
    Box(yard, "Yard Floor", {(kX0 + kX1) * 0.5f, 0.01f, (kZ0 + kZ1) * 0.5f}, {kX1 - kX0, 0.02f, kZ1 - kZ0}, kConcrete, false);
    // Oil stains.
    for (const Vector3 s : {Vector3(-18.f, 0.f, -648.f), Vector3(-2.f, 0.f, -645.f), Vector3(12.f, 0.f, -651.f)}) {
        Cylinder(yard, "Oil Stain", s + Vector3(0.f, 0.02f, 0.f), 1.6f, 0.004f, Color(0.33f, 0.32f, 0.31f));
    }
}

void Walls(Transform* yard) {
    Fence(yard, {kX0, 0.f, kZ0}, {kX0, 0.f, kZ1}, 2.4f, kSheet);
    Fence(yard, {kX1, 0.f, kZ0}, {kX1, 0.f, kZ1}, 2.4f, kSheet);
    // The street side: a low brick wall, so Kiril is seen from the road.
    const float wallLen = kGateX0 - kX0;
    Box(yard, "Front Wall", {(kX0 + kGateX0) * 0.5f, 0.55f, kZ1}, {wallLen, 1.1f, 0.35f}, Color(0.7f, 0.38f, 0.3f));
    Box(yard, "Front Wall Cap", {(kX0 + kGateX0) * 0.5f, 1.14f, kZ1}, {wallLen + 0.1f, 0.08f, 0.45f}, kConcrete, false);
    // Gate posts and the sign over the way in.
    for (const float x : {kGateX0, kGateX1}) {
        Box(yard, "Gate Post", {x, 2.3f, kZ1}, {0.45f, 4.6f, 0.45f}, Color(0.72f, 0.22f, 0.16f));
    }
    // The board is 1.2 m tall and centred at 4.2, so its lower edge is 3.6 m up, well above the 3
    // m bay. The extra half metre of width covers both gate posts.
    Transform* sign = VenueKit::Group(yard, "Yard Sign", {(kGateX0 + kGateX1) * 0.5f, 4.2f, kZ1});
    Box(sign, "Sign Board", {0.f, 0.f, 0.f}, {kGateX1 - kGateX0 + 0.5f, 1.2f, 0.12f}, Color(0.12f, 0.16f, 0.3f), false);
    StoryKit::Glow(sign, "Sign Rim", {0.f, -0.64f, 0.f}, {kGateX1 - kGateX0 + 0.5f, 0.06f, 0.16f}, kBayYellow);
    VenueKit::Sign(sign, "Sign Letters", "KIRIL'S GARAGE & STUFF", {0.f, 0.f, 0.08f}, 12.f, 1.1f, 72,
                   Color(1.f, 0.86f, 0.3f));
}

void ContainerOffice(Transform* yard) {
    // An old shipping container along the west fence is the office: ribbed, rusty orange,
    // a door and a window on its yard side, a satellite dish on top.
    const Vector3 c{-24.9f, 1.3f, -647.5f};
    // The parts below are offsets from the container's centre. Half its width is 1.225 m, so the
    // ribs at 1.24 are partly sunk into the wall, and the door and window at 1.27 stand further
    // out and cover the ribs behind them.
    Box(yard, "Container", c, {2.45f, 2.6f, 11.f}, Color(0.85f, 0.42f, 0.16f));
    for (int k = 0; k < 12; ++k) {
        Box(yard, "Container Rib", c + Vector3(1.24f, 0.f, -5.25f + 0.95f * static_cast<float>(k)), {0.04f, 2.5f, 0.12f},
            Color(0.72f, 0.34f, 0.12f), false);
    }
    Box(yard, "Office Door", c + Vector3(1.27f, -0.2f, 2.f), {0.05f, 2.1f, 0.95f}, Color(0.25f, 0.28f, 0.3f), false);
    StoryKit::Glow(yard, "Office Window", c + Vector3(1.27f, 0.3f, -1.5f), {0.05f, 0.8f, 1.6f}, Color(1.f, 0.88f, 0.6f));
    Cylinder(yard, "Dish Mast", c + Vector3(0.f, 1.3f, -4.f), 0.08f, 0.6f, Color(0.7f, 0.7f, 0.72f));
    Cylinder(yard, "Dish", c + Vector3(0.f, 1.95f, -4.f), 0.9f, 0.08f, Color(0.9f, 0.9f, 0.88f), false, {-50.f, 60.f, 0.f});
}

GameObject* Barbecue(Transform* yard) {
    // A barrel barbecue on legs with a lid, glowing coals and its smoke: kirilPs.
    const Vector3 g{-11.5f, 0.f, -652.2f};
    for (const float dx : {-0.45f, 0.45f}) {
        Box(yard, "Grill Leg", g + Vector3(dx, 0.4f, 0.f), {0.05f, 0.8f, 0.5f}, Color(0.15f, 0.15f, 0.16f), false);
    }
    Cylinder(yard, "Grill Barrel", g + Vector3(-0.55f, 0.95f, 0.f), 0.62f, 1.1f, Color(0.12f, 0.12f, 0.13f), false,
             {0.f, 0.f, -90.f});
    StoryKit::Glow(yard, "Coals", g + Vector3(0.f, 1.13f, 0.f), {0.95f, 0.04f, 0.42f}, Color(1.f, 0.38f, 0.08f));
    for (int k = 0; k < 4; ++k) {
        Cylinder(yard, "Sausage", g + Vector3(-0.3f + 0.2f * static_cast<float>(k), 1.17f, 0.f), 0.05f, 0.3f,
                 Color(0.55f, 0.22f, 0.12f), false, {90.f, 0.f, 0.f});
    }
    // Starts from the engine smoke and then overrides its rate, colours and speeds, so those lines
    // must follow this call. The smoke's own object is returned, so switching it off leaves the
    // grill standing.
    ParticleSystem* smoke = EngineParticles::EngineSmoke(yard, g + Vector3(0.f, 1.25f, 0.f), 0.7f);
    smoke->rateOverTime = 7.f;
    smoke->startColor = Color(0.82f, 0.8f, 0.78f, 0.45f);
    smoke->endColor = Color(0.92f, 0.92f, 0.92f);
    smoke->startSpeed = {0.5f, 0.9f};
    smoke->gameObject()->SetName("Barbecue Smoke");
    StoryKit::Lamp(yard, "Coal Glow", g + Vector3(0.f, 1.4f, 0.f), Color(1.f, 0.5f, 0.2f), 4.f, 1.2f);
    return smoke->gameObject();
}

GameObject* Boombox(Transform* yard) {
    // A crate by his chair with the boombox on it: his music.
    const Vector3 b{-7.6f, 0.f, -653.2f};
    Box(yard, "Crate", b + Vector3(0.f, 0.3f, 0.f), {0.8f, 0.6f, 0.6f}, Color(0.62f, 0.46f, 0.28f));
    Transform* box = VenueKit::Group(yard, "Boombox", b + Vector3(0.f, 0.78f, 0.f), 15.f);
    Box(box, "Case", {}, {0.66f, 0.34f, 0.2f}, Color(0.1f, 0.1f, 0.11f), false);
    Box(box, "Handle", {0.f, 0.21f, 0.f}, {0.5f, 0.04f, 0.04f}, Color(0.5f, 0.5f, 0.52f), false);
    for (const float dx : {-0.2f, 0.2f}) {
        Cylinder(box, "Speaker", {dx, 0.f, 0.1f}, 0.22f, 0.02f, Color(0.3f, 0.3f, 0.32f), false, {90.f, 0.f, 0.f});
    }
    StoryKit::Glow(box, "Display", {0.f, 0.09f, 0.105f}, {0.14f, 0.05f, 0.01f}, Color(0.3f, 1.f, 0.7f));
    // The sound sits on its own child object, and that is what is returned: switching the music
    // off does not hide the boombox.
    GameObject* music = GameObject::Create("Kiril's Music");
    music->transform()->SetParent(box, false);
    music->AddComponent<AudioSource>([](AudioSource& s) {
        s.clip = SoundLibrary::Get("happy_song");
        s.loop = true;
        s.playOnAwake = true;
        s.volume = 0.7f;
        // With linear rolloff the music is at full strength within 4 m and fades evenly out to 45
        // m.
        s.spatialBlend = 1.f;
        s.minDistance = 4.f;
        s.maxDistance = 45.f;
        s.rolloffMode = AudioRolloffMode::Linear;
    });
    return music;
}

void Seating(Transform* yard) {
    // His folding chair, a picnic table with a parasol, beer crates and a cooler.
    const Vector3 chair{-6.2f, 0.f, -652.6f};
    Box(yard, "Chair Seat", chair + Vector3(0.f, 0.45f, 0.f), {0.55f, 0.05f, 0.5f}, Color(0.2f, 0.45f, 0.3f), false);
    Box(yard, "Chair Back", chair + Vector3(0.f, 0.75f, -0.25f), {0.55f, 0.6f, 0.05f}, Color(0.2f, 0.45f, 0.3f), false, 0.f);
    for (const float dx : {-0.25f, 0.25f}) {
        Box(yard, "Chair Leg", chair + Vector3(dx, 0.22f, 0.f), {0.03f, 0.45f, 0.5f}, Color(0.6f, 0.6f, 0.62f), false);
    }
    const Vector3 t{-15.5f, 0.f, -647.5f};
    Box(yard, "Table Top", t + Vector3(0.f, 0.75f, 0.f), {2.4f, 0.06f, 0.9f}, Color(0.55f, 0.38f, 0.22f));
    for (const float dz : {-0.85f, 0.85f}) {
        Box(yard, "Bench", t + Vector3(0.f, 0.45f, dz), {2.4f, 0.06f, 0.32f}, Color(0.5f, 0.34f, 0.2f));
    }
    for (const float dx : {-1.f, 1.f}) {
        Box(yard, "Table Frame", t + Vector3(dx, 0.37f, 0.f), {0.08f, 0.74f, 1.9f}, Color(0.4f, 0.28f, 0.16f), false);
    }
    Cylinder(yard, "Parasol Pole", t + Vector3(0.f, 0.78f, 0.f), 0.05f, 1.9f, Color(0.85f, 0.85f, 0.85f));
    WeaponParts::Part(PrimitiveType::Cone, "Parasol", yard, t + Vector3(0.f, 2.75f, 0.f), {3.f, 0.6f, 3.f}, {},
                      WeaponParts::Paint(Color(0.9f, 0.25f, 0.2f)));
    Box(yard, "Cooler", t + Vector3(1.9f, 0.25f, 1.1f), {0.7f, 0.5f, 0.45f}, Color(0.2f, 0.5f, 0.85f));
    // The crates are 0.34 m high and stacked every 0.36 m, each shifted 5 cm along x so the pile
    // looks uneven. Their colours go red, green, red.
    for (int k = 0; k < 3; ++k) {
        Box(yard, "Beer Crate", {-20.5f + 0.05f * k, 0.18f + 0.36f * k, -653.4f}, {0.6f, 0.34f, 0.42f},
            k % 2 ? Color(0.15f, 0.45f, 0.2f) : Color(0.7f, 0.15f, 0.12f));
    }
}

void Clutter(Transform* yard) {
    // Tyre stacks, oil drums, a car engine on a pallet and a scrap heap: it is a garage.
    for (int s = 0; s < 3; ++s) {
        const Vector3 at{-22.f + 1.1f * s, 0.f, -642.f};
        // The stacks shrink along x: s = 0 gives 4 tyres, s = 1 gives 3 and s = 2 gives 2. Layers
        // are 0.28 m apart, a tyre's own height, so they touch.
        for (int k = 0; k < 4 - s; ++k) {
            Cylinder(yard, "Tyre", at + Vector3(0.f, 0.28f * k, 0.f), 0.9f, 0.28f, Color(0.08f, 0.08f, 0.09f), k == 0);
        }
    }
    const Color drums[] = {Color(0.72f, 0.12f, 0.1f), Color(0.15f, 0.3f, 0.65f), Color(0.2f, 0.5f, 0.25f)};
    // k % 2 staggers the drums between x = 15.6 and 14.9, while k % 3 walks through the colours:
    // red, blue, green, red, blue.
    for (int k = 0; k < 5; ++k) {
        Cylinder(yard, "Oil Drum", {15.6f - 0.7f * (k % 2), 0.f, -653.3f + 0.75f * k}, 0.6f, 0.9f, drums[k % 3], true);
    }
    Box(yard, "Pallet", {-2.5f, 0.07f, -653.f}, {1.2f, 0.14f, 1.f}, Color(0.6f, 0.48f, 0.32f));
    Box(yard, "Engine Block", {-2.5f, 0.45f, -653.f}, {0.7f, 0.6f, 0.6f}, Color(0.35f, 0.36f, 0.38f));
    Cylinder(yard, "Air Filter", {-2.5f, 0.75f, -653.f}, 0.42f, 0.1f, Color(0.75f, 0.2f, 0.15f));
    const Vector3 heap{0.5f, 0.f, -653.2f};
    Box(yard, "Scrap Door", heap + Vector3(0.f, 0.45f, 0.f), {1.3f, 0.9f, 0.08f}, Color(0.3f, 0.55f, 0.7f), true, 25.f);
    Box(yard, "Scrap Bonnet", heap + Vector3(0.6f, 0.25f, 0.3f), {1.4f, 0.06f, 1.1f}, Color(0.8f, 0.75f, 0.2f), false, -10.f);
    Box(yard, "Scrap Wheel", heap + Vector3(-0.7f, 0.3f, 0.4f), {0.6f, 0.6f, 0.22f}, Color(0.1f, 0.1f, 0.1f), false, 70.f);
    // A workbench with tools against the east fence.
    Box(yard, "Workbench", {16.3f, 0.45f, -645.f}, {0.8f, 0.9f, 2.4f}, Color(0.45f, 0.33f, 0.22f));
    Box(yard, "Tool Board", {16.85f, 1.6f, -645.f}, {0.05f, 1.1f, 2.2f}, Color(0.78f, 0.66f, 0.5f), false);
    for (int k = 0; k < 5; ++k) {
        Box(yard, "Tool", {16.8f, 1.6f + 0.1f * (k % 2), -645.9f + 0.45f * k}, {0.04f, 0.5f, 0.06f},
            Color(0.7f, 0.72f, 0.75f), false);
    }
}

void StringLights(Transform* yard) {
    // Party bulbs strung from the container to the east fence, warm by day, lit at night.
    const std::array<Color, 4> bulbs = {Color(1.f, 0.85f, 0.4f), Color(1.f, 0.4f, 0.35f), Color(0.5f, 0.9f, 0.5f),
                                        Color(0.5f, 0.7f, 1.f)};
    for (const float z : {-651.f, -645.5f}) {
        const Vector3 a{-23.6f, 3.f, z}, b{kX1, 2.7f, z + 1.f};
        const int n = 26;
        Vector3 last = a;
        for (int k = 0; k <= n; ++k) {
            const float u = static_cast<float>(k) / n;
            // The string sags as a parabola: 4u(1 - u) is 0 at both ends and 1 in the middle,
            // where the height is 2.85 - 0.9 = 1.95 m. The 26 spans make 27 bulbs, because k runs
            // up to n itself.
            const Vector3 p = Vector3::Lerp(a, b, u) - Vector3(0.f, 0.9f * 4.f * u * (1.f - u), 0.f);
            StoryKit::Ball(yard, "Bulb", p, 0.14f, bulbs[static_cast<std::size_t>(k % 4)], true);
            // The dark flex the bulbs hang from, so they do not float in the air.
            if (k > 0) {
                // Each wire is a straight piece between neighbouring bulbs, made long along z and
                // then turned so that z points along the span. Neighbours are over 1.5 m apart, so
                // the span is never zero, which LookRotation needs to find a direction.
                const Vector3 span = p - last;
                GameObject* wire = Box(yard, "Bulb Wire", (p + last) * 0.5f + Vector3(0.f, 0.08f, 0.f),
                                       {0.025f, 0.025f, span.magnitude()}, Color(0.08f, 0.08f, 0.09f), false);
                wire->transform()->SetLocalRotation(Quaternion::LookRotation(span));
            }
            last = p;
        }
    }
    // The poles stand at the strings' east ends: z + 1 gives -650 and -644.5, at 2.7 m, just below
    // the poles' 2.9 m. Moving a string means moving its pole too.
    Cylinder(yard, "Light Pole", {kX1, 0.f, -644.5f}, 0.1f, 2.9f, Color(0.3f, 0.3f, 0.32f));
    Cylinder(yard, "Light Pole", {kX1, 0.f, -650.f}, 0.1f, 2.9f, Color(0.3f, 0.3f, 0.32f));
}

// ---- the delivery -----------------------------------------------------------------------------

GameObject* ParkBay(Transform* parent) {
    // The bay's trigger with its marker: glowing yellow lines on the floor, a soft column of
    // light over it and a big "P" turning above, seen from the street.
    GameObject* bay = StoryKit::TriggerBox(kParkBayName, kBay + Vector3(0.f, kBaySize.y * 0.5f, 0.f), kBaySize, parent);
    bay->SetTag(kParkTag);
    Transform* t = bay->transform();
    // Children are placed from the trigger's centre, 1.5 m up, so the ground is at -1.5 here. y
    // comes to -1.465, which is 3.5 cm above the ground and keeps the lines clear of the yard
    // floor's 2 cm.
    const float hx = kBaySize.x * 0.5f, hz = kBaySize.z * 0.5f, y = -kBaySize.y * 0.5f + 0.035f;
    for (const float sx : {-hx, hx}) StoryKit::Glow(t, "Bay Line", {sx, y, 0.f}, {0.18f, 0.02f, kBaySize.z}, kBayYellow);
    // Only the south end gets a cross line; the gate side stays open as the way in. The extra 0.18
    // m closes the corners with the side lines.
    StoryKit::Glow(t, "Bay Line", {0.f, y, -hz}, {kBaySize.x + 0.18f, 0.02f, 0.18f}, kBayYellow);
    for (int k = 0; k < 3; ++k) {
        StoryKit::Glow(t, "Bay Chevron", {0.f, y, hz - 1.5f - 1.6f * k}, {1.6f, 0.02f, 0.35f}, kBayYellow * 0.85f);
    }
    StoryKit::Glow(t, "Bay Beam", {0.f, 0.f, 0.f}, {kBaySize.x - 0.4f, kBaySize.y, kBaySize.z - 0.4f},
                   Color(0.5f, 0.4f, 0.12f, 0.5f));
    Transform* p = VenueKit::Group(t, "Bay Sign", {0.f, 5.2f, 0.f});
    StoryKit::Box(p, "Sign Disc", {}, {1.6f, 1.6f, 0.1f}, Color(0.12f, 0.35f, 0.85f), false);
    VenueKit::Sign(p, "P", "P", {0.f, 0.f, 0.06f}, 1.4f, 1.4f, 110, Color::white);
    // A second letter in a group turned by 180 degrees makes the P read the right way round from
    // behind as well.
    Transform* back = VenueKit::Group(p, "Back", {}, 180.f);
    VenueKit::Sign(back, "P", "P", {0.f, 0.f, 0.06f}, 1.4f, 1.4f, 110, Color::white);
    return bay;
}

GameObject* DeliveryCar(Transform* parent) {
    const Fleet::Entry& e = Fleet::Garage()[Fleet::kDeliveryCar];
    // The height comes from the car's own look plus 5 cm, so only x and z of kCarSpot are used.
    const float y = Fleet::RestHeight(FleetLooks::Get(e.kind));
    GameObject* car = Fleet::Build(Fleet::kDeliveryCar, {kCarSpot.x, y + 0.05f, kCarSpot.z}, kCarYaw);
    // Without a car the mission is still built: BuildYard passes the null on and Beacon accepts
    // it.
    if (!car) return nullptr;
    car->transform()->SetParent(parent, true);
    if (VehicleParent* vp = car->GetComponent<VehicleParent>()) vp->carToDeliver = true;
    return car;
}

void Beacon(Transform* parent, GameObject* car) {
    // A gold arrow pointing down at the car with a ring round it, over its roof.
    GameObject* beacon = GameObject::Create(kBeaconName);
    beacon->transform()->SetParent(parent, false);
    GameObject* sign = GameObject::Create("Arrow");
    sign->transform()->SetParent(beacon->transform(), false);
    // The negative height turns the cone over so its point is at the bottom; the shaft, centred at
    // 0.75, spans 0.3 to 1.2 m above it.
    WeaponParts::Part(PrimitiveType::Cone, "Arrow Head", sign->transform(), {0.f, 0.f, 0.f}, {0.9f, -0.8f, 0.9f}, {},
                      WeaponParts::Glow(kBayYellow));
    StoryKit::Glow(sign->transform(), "Arrow Shaft", {0.f, 0.75f, 0.f}, {0.3f, 0.9f, 0.3f}, kBayYellow);
    beacon->AddComponent<DeliveryBeacon>([&](DeliveryBeacon& b) {
        b.car = car ? car->transform() : nullptr;
        b.sign = sign;
    });
}

}  // namespace

// `at` moves only Kiril and his trigger. The yard, bay and car come from fixed coordinates, so a
// new spot has to lie inside the existing fences. The yard group stands at the origin, which makes
// the helpers' coordinates world coordinates.
Yard BuildYard(Vector3 at) {
    Yard y;
    Transform* yard = VenueKit::Group(nullptr, "Kiril's Yard", {});
    Floor(yard);
    Walls(yard);
    ContainerOffice(yard);
    Seating(yard);
    Clutter(yard);
    StringLights(yard);
    y.grillSmoke = Barbecue(yard);
    y.music = Boombox(yard);

    // Kiril: his trigger on the giver's object, his body under it, the camera's target at
    // his face.
    y.giver = StoryKit::TriggerBox(kGiverName, at + Vector3(0.f, 1.f, 0.f), {2.f * kTriggerRadius, 2.4f, 2.f * kTriggerRadius});
    y.giver->transform()->SetRotation(Quaternion::Euler(0.f, kGiverYaw, 0.f));
    y.body = KirilBody("Kiril Body");
    y.body->transform()->SetParent(y.giver->transform(), false);
    // The trigger's centre is 1 m above his feet, so the body goes 1 m down to stand on `at`. The
    // camera target below, at 0.55, ends up 1.55 m above the ground on a man 1.78 m tall.
    y.body->transform()->SetLocalPosition({0.f, -1.f, 0.f});
    if (Animator* a = y.body->GetComponent<Animator>()) a->SetRuntimeAnimatorController(GiverController());
    GameObject* target = GameObject::Create("Kiril Cam Target");
    target->transform()->SetParent(y.giver->transform(), false);
    target->transform()->SetLocalPosition({0.f, 0.55f, 0.f});
    y.camtarget = target->transform();

    // Step 0: the bay first (switched off at delivery), then the car and its beacon.
    y.carMission = GameObject::Create("Car Delivery Mission");
    // The order of these calls fixes the child indices: bay 0, car 1, beacon after them. Swapping
    // them would break the order that Yard promises for carMission.
    ParkBay(y.carMission->transform());
    GameObject* car = DeliveryCar(y.carMission->transform());
    Beacon(y.carMission->transform(), car);
    // Bay, car and beacon stay hidden and appear together when this one object is switched on.
    y.carMission->SetActive(false);
    return y;
}

}  // namespace StoryGiver
