/*
 * Builds the world's small props from primitives, along with the components, colliders and
 * synthesised sounds that make them work. The helpers at the top make painted or glowing parts,
 * roots, box colliders and point lights, and the prop builders put these together under unscaled
 * empty objects. Build hands the cheat words, zombie points and sleeping scenery to the
 * GameManager and places the lever, music boxes, lamp, cassettes and leaf blower at fixed spots.
 * BuildNightFigure is a separate entry point because it needs FxManager and its spookyStuff object
 * to exist first. BuildConsoleText is separate too, since it hangs its label on the UIManager's
 * object.
 */
#include "content/director/WorldProps.h"

// Sections: materials and parts; the cheat words; the lever; the sleeping scenery; music boxes
// and switches; the night figure; cassettes; the leaf blower; the console; the world.

#include <cmath>

#include "content/hud/HudKit.h"
#include "content/sound/Synth.h"
#include "content/weapons/WeaponParts.h"
#include "content/world/WorldAnchors.h"
#include "director/BuildConsole.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "director/Interactable.h"
#include "director/JumpScare.h"
#include "director/Secret.h"
#include "director/ssss.h"
#include "engine/anim/AnimationClip.h"
#include "engine/math/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"

namespace WorldProps {
namespace {

using P = PrimitiveType;

// ---- materials and parts ------------------------------------------------------------------------

constexpr Color kSteel{0.42f, 0.45f, 0.48f, 1.f};
constexpr Color kHazard{0.95f, 0.72f, 0.08f, 1.f};
constexpr Color kDark{0.1f, 0.1f, 0.12f, 1.f};
constexpr Color kAlarmRed{0.85f, 0.08f, 0.06f, 1.f};
constexpr Color kWood{0.45f, 0.27f, 0.14f, 1.f};
constexpr Color kBrass{0.85f, 0.66f, 0.25f, 1.f};
constexpr Color kSheet{0.86f, 0.88f, 0.92f, 1.f};
constexpr Color kBlanket{0.22f, 0.32f, 0.62f, 1.f};
constexpr Color kSkin{0.87f, 0.68f, 0.55f, 1.f};
constexpr Color kHair{0.18f, 0.12f, 0.08f, 1.f};
constexpr Color kWall{0.58f, 0.6f, 0.7f, 1.f};
constexpr Color kFloor{0.35f, 0.24f, 0.16f, 1.f};
constexpr Color kRug{0.55f, 0.16f, 0.2f, 1.f};
constexpr Color kLampShade{1.f, 0.86f, 0.6f, 1.f};
constexpr Color kFigure{0.05f, 0.05f, 0.06f, 1.f};
// Bright red against the near-black kFigure; the eyes are built with Glowing, so they keep this
// colour in the dark while the robe takes the scene's light.
constexpr Color kEyes{1.f, 0.1f, 0.05f, 1.f};

// Position, scale and angles are all local to the parent. The builders pass unscaled parents and
// never hang one piece under another, so the numbers read as plain sizes and offsets; a child of a
// scaled piece would be stretched with it.
GameObject* Piece(P type, const char* name, Transform* parent, Vector3 pos, Vector3 scale, Color c, Vector3 euler = {}) {
    GameObject* go = Primitives::CreatePrimitive(type, name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    go->transform()->SetLocalEulerAngles(euler);
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(WeaponParts::Paint(c));
    return go;
}

// Builds a normal painted piece, then swaps its material for an unlit one, so the colour stays the
// same by day and night. It casts no light itself: where a glow must reach its surroundings, the
// caller adds a Lamp beside it.
GameObject* Glowing(P type, const char* name, Transform* parent, Vector3 pos, Vector3 scale, Color c) {
    GameObject* go = Piece(type, name, parent, pos, scale, c);
    auto m = Material::Create("Unlit/Color");
    m->SetColor(c);
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(m);
    return go;
}

// Places a prop in world space with no parent, turned about the vertical only. A builder that
// needs a tilt, like LeafBlower, has to set the whole rotation again afterwards.
GameObject* Root(const char* name, Vector3 at, float yaw) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPositionAndRotation(at, Quaternion::Euler(0.f, yaw, 0.f));
    return go;
}

// The collider goes on the prop's own object, next to its tag and component, rather than on a
// visible part. It is solid unless trigger is set, as it is for the night figure and the cassette
// spot.
void Box(GameObject* go, Vector3 size, Vector3 centre = {}, bool trigger = false) {
    go->AddComponent<BoxCollider>([&](BoxCollider& b) {
        b.SetSize(size);
        b.SetCenter(centre);
        b.SetIsTrigger(trigger);
    });
}

// The light gets a child object of its own, so it can sit away from the parent's centre and still
// goes on and off with the parent.
Light* Lamp(Transform* parent, Vector3 pos, Color c, float intensity, float range) {
    GameObject* go = GameObject::Create("Lamp Light");
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    return go->AddComponent<Light>([&](Light& l) {
        l.type = LightType::Point;
        l.color = c;
        l.intensity = intensity;
        l.range = range;
    });
}

// A sung phrase: a few notes on one vowel line, with a music box's chime under each note.
Synth::Wave SungPhrase(int voice, int take) {
    using namespace Synth;
    // The seed depends only on voice and take, so a phrase comes out the same on each run. Voice
    // 1, take 0 gives 7131; seeds stay distinct between voices as long as take is below 31.
    Rng r(7100u + static_cast<std::uint32_t>(voice * 31 + take));
    // Three voices: a high one, a middle one, a low one; each take a different little tune.
    const float base[] = {392.f, 294.f, 196.f};
    // Semitone steps above the voice's base pitch, four notes to a tune.
    const int tunes[3][4] = {{0, 4, 7, 4}, {7, 5, 4, 0}, {0, 2, 4, 7}};
    const float note = 0.32f;
    // Four notes of 0.32 s plus a 0.3 s tail: 1.58 s in all.
    const float len = note * 4.f + 0.3f;
    // The remainder wraps larger numbers round, so voice 3 sings like voice 0 and take 3 repeats
    // the tune of take 0. Both must be non-negative, or the index falls before the array.
    const float root = base[voice % 3];
    const int* tune = tunes[take % 3];
    VoiceRecipe v;
    v.seconds = len;
    // The lambda copies tune as a pointer into the local tunes array, so the recipe has to be
    // rendered before this function returns and must not be stored for later.
    v.pitch = [=](float t) {
        // The tail from 1.28 s on would give index 4, past the end of the tune; the clamp holds
        // the last note instead.
        const int i = std::min(3, static_cast<int>(t / note));
        // Equal temperament: voice 0, take 0, third note is 7 semitones up, 392 * 2^(7/12), about
        // 587 Hz.
        return root * std::pow(2.f, static_cast<float>(tune[i]) / 12.f);
    };
    // "la-lo-la-li": the vowel opens and closes with each note.
    v.f1 = [=](float t) { return 650.f + 150.f * std::sin(t / note * 3.14159f); };
    // This formant moves half as fast as f1, taking all four notes for one cycle: 1600 Hz as the
    // first note ends, 600 Hz as the third ends. That keeps the four syllables from sounding
    // alike.
    v.f2 = [=](float t) { return 1100.f + 500.f * std::sin(t / note * 1.5708f); };
    v.f3 = Keys({0.f, 2600.f, len, 2500.f});
    v.breath = 0.05f;
    v.vibratoHz = 5.5f;
    v.vibratoDepth = 0.015f;
    Wave w = Voice(v, r);
    for (int i = 0; i < 4; ++i) {
        // The chime plays an octave above the sung note, so the 587 Hz note gets one at about 1175
        // Hz. The upper partials sit slightly off the exact multiples 2 and 4, which gives a
        // metallic ring.
        const float hz = root * 2.f * std::pow(2.f, static_cast<float>(tune[i]) / 12.f);
        Wave chime = Partials(0.6f, {hz, hz * 2.01f, hz * 3.98f}, {0.35f, 0.2f, 0.1f}, {1.f, 0.4f, 0.2f});
        // Each chime is laid in at its note's start: 0, 0.32, 0.64 and 0.96 s.
        Mix(w, chime, note * static_cast<float>(i), 0.35f);
    }
    // Attack, hold and release add up to the full length, 0.02 + 1.28 + 0.28 = 1.58 s, so the fade
    // covers the tail and ends with the phrase. Changing note or the tail means keeping this sum
    // in step.
    AHR(w, 0.02f, len - 0.3f, 0.28f);
    // The reverb follows the envelope so that its echoes are not faded with the voice. Normalising
    // comes last because the chimes and echoes both change the peak.
    Reverb(w, 0.5f, 0.25f, 0.6f);
    Normalize(w, 0.8f);
    return w;
}

Synth::Wave Click() {
    using namespace Synth;
    // A fixed seed, so the noise burst is the same click whenever it is made.
    Rng r(7300u);
    Wave w = Burst(r, 0.05f, Filter::BandPass, 3200.f, 2.f, 0.006f);
    Normalize(w, 0.7f);
    return w;
}

}  // namespace

// ---- the cheat words ----------------------------------------------------------------------------

std::vector<std::string> CheatWords() {
    // A word's position is its cheat number, as the comments on the right show. Inserting or
    // reordering words shifts the meaning of those after them, so new ones belong at the end.
    return {
        "moonwalk",     // 0: low gravity
        "antman",       // 1: tiny player
        "bigfoot",      // 2: giant player
        "roadrunner",   // 3: super speed
        "fireslap",     // 4: the super slap
        "giants",       // 5: giant people
        "smallworld",   // 6: tiny people
        "freeride",     // 7: a free car
        "mostwanted",   // 8: five stars
        "nitrolove",    // 9: endless nitro
        "morning",      // 10
        "evening",      // 11
        "midnight",     // 12
        "startover",    // 13: the story from the start
        "kaboom",       // 14: the traffic goes up
    };
}

// ---- the lever ----------------------------------------------------------------------------------

Interactable* ZombieLever(Vector3 at, float yaw) {
    // The given point is near the box, not the foot: the post starts 1.15 below it and the box
    // sits 1.25 up the post, which puts the box's centre 0.1 above the point.
    GameObject* post = Root("Zombie Lever Post", at - Vector3(0.f, 1.15f, 0.f), yaw);
    Piece(P::Cylinder, "Pole", post->transform(), {0.f, 0.5f, 0.f}, {0.09f, 0.5f, 0.09f}, kDark);
    Piece(P::Cube, "Foot", post->transform(), {0.f, 0.03f, 0.f}, {0.4f, 0.06f, 0.4f}, kDark);

    GameObject* box = GameObject::Create("Zombie Lever");
    box->transform()->SetParent(post->transform(), false);
    box->transform()->SetLocalPosition({0.f, 1.25f, 0.f});
    box->SetTag("Act");
    // Slightly larger than the visible case on every side, so the collider encloses it.
    Box(box, {0.5f, 0.62f, 0.34f});
    Piece(P::Cube, "Case", box->transform(), {}, {0.45f, 0.6f, 0.3f}, kSteel);
    for (int i = 0; i < 4; ++i) {
        // The case's front face is at z = -0.15. Stripes and slot are centred at -0.152 and stand
        // just proud of it, which keeps the surfaces from flickering through each other.
        Piece(P::Cube, "Stripe", box->transform(), {-0.15f + 0.1f * static_cast<float>(i), 0.24f, -0.152f},
              {0.05f, 0.09f, 0.005f}, i % 2 ? kDark : kHazard, {0.f, 0.f, 35.f});
    }
    Piece(P::Cube, "Slot", box->transform(), {0.16f, -0.14f, -0.152f}, {0.05f, 0.24f, 0.006f}, kDark);
    Glowing(P::Sphere, "Alarm Lamp", box->transform(), {0.f, 0.36f, 0.f}, {0.12f, 0.1f, 0.12f}, kAlarmRed);
    Lamp(box->transform(), {0.f, 0.45f, -0.2f}, kAlarmRed, 1.5f, 4.f);

    // An empty object holds arm and knob, so moving this one transform moves both. It starts at
    // the GameManager's own rest position, which keeps the two in agreement on where the lever
    // begins.
    GameObject* handle = GameObject::Create("Handle");
    handle->transform()->SetParent(box->transform(), false);
    handle->transform()->SetLocalPosition(GameManager::kLeverRest);
    Piece(P::Cylinder, "Arm", handle->transform(), {-0.06f, 0.f, 0.f}, {0.03f, 0.07f, 0.03f}, kSteel, {0.f, 0.f, 90.f});
    Piece(P::Sphere, "Knob", handle->transform(), {0.02f, 0.f, 0.f}, {0.07f, 0.07f, 0.07f}, kAlarmRed);

    return box->AddComponent<Interactable>([&](Interactable& i) {
        // Music is turned off here and in LightSwitch; MusicBox leaves it at its default.
        i.Music = false;
        i.zombieSwitch = true;
        i.thingToSwitch = handle;
    });
}

// ---- the sleeping scenery -----------------------------------------------------------------------

GameObject* SleepScenery() {
    // A camp bed set against a wall (the scenery's -x side: the house wall by a bed's porch),
    // the hero asleep on it, a lamp on a crate; the bed's legs reach the floor from either
    // placement's height.
    GameObject* root = GameObject::Create("Sleep Scene");
    // All the furniture lies at positive x, the bed frame starting at 0.125, so x = 0 can be set
    // against a wall without anything poking through.
    Transform* t = root->transform();
    Piece(P::Cube, "Rug", t, {1.1f, -0.34f, 0.f}, {2.f, 0.02f, 2.6f}, kRug);
    Piece(P::Cube, "Bed Frame", t, {0.65f, -0.02f, 0.f}, {1.05f, 0.16f, 2.15f}, kWood);
    for (float x : {0.2f, 1.1f}) {
        // Each leg runs from -0.65 to -0.05. The top is hidden inside the frame, whose underside
        // is at -0.10, and the lower end goes well below the rug at about -0.35, which absorbs the
        // difference in floor height.
        for (float z : {-1.f, 1.f}) Piece(P::Cube, "Leg", t, {x, -0.35f, z}, {0.07f, 0.6f, 0.07f}, kWood);
    }
    Piece(P::Cube, "Mattress", t, {0.65f, 0.12f, 0.f}, {1.f, 0.14f, 2.05f}, kSheet);
    Piece(P::Cube, "Pillow", t, {0.65f, 0.24f, -0.8f}, {0.72f, 0.11f, 0.36f}, kSheet);
    Piece(P::Sphere, "Head", t, {0.62f, 0.38f, -0.72f}, {0.24f, 0.25f, 0.25f}, kSkin);
    Piece(P::Sphere, "Hair", t, {0.6f, 0.42f, -0.78f}, {0.25f, 0.22f, 0.24f}, kHair);
    // Turned a quarter about x so that the capsule lies along the bed, with its upper end next to
    // the head on the pillow.
    Piece(P::Capsule, "Sleeper", t, {0.65f, 0.3f, 0.12f}, {0.46f, 0.72f, 0.3f}, kBlanket, {90.f, 0.f, 0.f});
    Piece(P::Cube, "Blanket", t, {0.65f, 0.24f, 0.3f}, {1.04f, 0.07f, 1.45f}, kBlanket);
    Piece(P::Cube, "Blanket Fold", t, {0.65f, 0.29f, -0.38f}, {1.04f, 0.05f, 0.18f}, kSheet);

    Piece(P::Cube, "Crate", t, {0.55f, -0.12f, -1.5f}, {0.45f, 0.45f, 0.45f}, kWood);
    Piece(P::Cylinder, "Lamp Foot", t, {0.55f, 0.2f, -1.5f}, {0.08f, 0.1f, 0.08f}, kBrass);
    Glowing(P::Cylinder, "Lamp Shade", t, {0.55f, 0.38f, -1.5f}, {0.26f, 0.1f, 0.26f}, kLampShade);
    Piece(P::Cylinder, "Mug", t, {0.7f, 0.15f, -1.4f}, {0.08f, 0.05f, 0.08f}, kAlarmRed);
    // The warm light hangs above and beside the shade rather than inside it; the weaker blue one
    // below fills in the foot of the bed from the open side.
    Lamp(t, {0.7f, 0.8f, -1.3f}, Color(1.f, 0.75f, 0.45f, 1.f), 2.5f, 6.f);
    Lamp(t, {1.6f, 1.4f, 1.2f}, Color(0.45f, 0.55f, 1.f, 1.f), 0.7f, 5.f);

    // Its own camera and ears: the player's body (with the world camera) is hidden meanwhile.
    GameObject* cam = GameObject::Create("Sleep Camera");
    cam->transform()->SetParent(t, false);
    const Vector3 eye{2.7f, 1.25f, 1.9f}, bed{0.55f, 0.15f, -0.35f};
    cam->transform()->SetLocalPosition(eye);
    // Eye and target are both in the scenery's space, so their difference is a local direction and
    // the shot stays framed however the root is placed or turned.
    cam->transform()->SetLocalRotation(Quaternion::LookRotation(bed - eye));
    cam->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 50.f;
        c.nearClipPlane = 0.05f;
        c.farClipPlane = 600.f;
        c.clearFlags = CameraClearFlags::Skybox;
        c.depth = 2.f;
    });
    cam->AddComponent<AudioListener>();
    // Left off until the scene is shown, so that its camera and listener do not compete with the
    // player's. Activating the root brings up the furniture, lights, camera and ears together.
    root->SetActive(false);
    return root;
}

// ---- music boxes and switches -------------------------------------------------------------------

std::vector<std::shared_ptr<AudioClip>> SingingVoices(int voice, int count) {
    std::vector<std::shared_ptr<AudioClip>> out;
    for (int k = 0; k < count; ++k) {
        const std::string name = "music_box_" + std::to_string(voice) + "_" + std::to_string(k);
        // Voice and k are captured by value because the clip may be synthesised after this loop
        // has ended. The name carries both numbers, for example music_box_1_0, so each phrase has
        // its own.
        out.push_back(Synth::ToDeferredClip(name, [voice, k] { return SungPhrase(voice, k); }));
    }
    return out;
}

Interactable* MusicBox(Vector3 at, float yaw, int voice) {
    GameObject* box = Root("Music Box", at, yaw);
    box->SetTag("Act");
    // The point given is the underside of the box: the collider is raised by half its height to
    // span 0 to 0.36.
    Box(box, {0.5f, 0.36f, 0.36f}, {0.f, 0.18f, 0.f});
    Piece(P::Cube, "Case", box->transform(), {0.f, 0.15f, 0.f}, {0.46f, 0.3f, 0.32f}, kWood);
    Piece(P::Cube, "Lid", box->transform(), {0.f, 0.31f, 0.f}, {0.48f, 0.03f, 0.34f}, kBrass);
    Piece(P::Cylinder, "Crank", box->transform(), {0.26f, 0.17f, 0.f}, {0.03f, 0.05f, 0.03f}, kBrass, {0.f, 0.f, 90.f});
    Piece(P::Sphere, "Crank Knob", box->transform(), {0.31f, 0.22f, 0.f}, {0.05f, 0.05f, 0.05f}, kDark);
    Piece(P::Sphere, "Dancer", box->transform(), {0.f, 0.42f, 0.f}, {0.07f, 0.16f, 0.07f}, kSheet);
    // Three takes cover each of the three tunes in SungPhrase once; a fourth would repeat the
    // first tune.
    return box->AddComponent<Interactable>([&](Interactable& i) { i.voices = SingingVoices(voice, 3); });
}

Interactable* LightSwitch(Vector3 at, float yaw, GameObject* lamp) {
    GameObject* plate = Root("Light Switch", at, yaw);
    plate->SetTag("Act");
    // Three times as deep as the thin plate, so the switch is easier to hit. The rocker is on the
    // -z side, which makes that the side to face the player.
    Box(plate, {0.14f, 0.2f, 0.06f});
    Piece(P::Cube, "Plate", plate->transform(), {}, {0.12f, 0.18f, 0.02f}, kSheet);
    Piece(P::Cube, "Rocker", plate->transform(), {0.f, 0.02f, -0.015f}, {0.04f, 0.07f, 0.02f}, kDark, {10.f, 0.f, 0.f});
    auto click = Synth::ToDeferredClip("light_switch_click", [] { return Click(); });
    return plate->AddComponent<Interactable>([&](Interactable& i) {
        i.Music = false;
        i.switchLight = true;
        i.thingToSwitch = lamp;
        i.voices = {click};
    });
}

// ---- the night figure ---------------------------------------------------------------------------

namespace {

// The figure lunges from 12 m out to an arm's length in half a second, holds, and goes
// back to its area: the clip's end calls Reset.
std::shared_ptr<AnimatorController> FigureController() {
    // The looping idle clip pins the model's z at 0, so returning to this state puts the model
    // back after a lunge.
    auto still = AnimationClip::Create("Lurk", 1.f, true);
    still->AddCurve<Transform>("Model", "localPosition.z", AnimationCurve::Constant(0.f, 1.f, 0.f));
    auto scare = AnimationClip::Create("Scare", 1.6f);
    // The curve moves the child named "Model", and NightFigure must use that same name. Starting
    // 12 m from the player, a move of -10.8 leaves it 1.2 m away.
    scare->AddCurve<Transform>("Model", "localPosition.z",
                               AnimationCurve::Linear(0.f, 0.f, 0.45f, -10.8f));
    // The event names its method by string, so renaming Reset on the component means changing it
    // here too.
    scare->AddEvent(0.97f, "Reset");
    auto c = std::make_shared<AnimatorController>("Night Figure");
    c->AddTrigger("Scare");
    auto& l = c->AddLayer("Base");
    l.AddState("Lurk", still);
    // Zero durations both here and on the way in: a blend would show the model sliding between its
    // two places.
    l.AddState("Scare", scare).AddTransition("Lurk").ExitTime(1.f).Duration(0.f);
    l.AddAnyStateTransition("Scare").If("Scare").Duration(0.f);
    return c;
}

}  // namespace

JumpScare* NightFigure(Transform* scares, Vector4 area) {
    GameObject* go = GameObject::Create("Night Figure");
    go->transform()->SetParent(scares, false);
    go->SetTag("Spooky");
    go->SetLayer(Physics::kIgnoreRaycastLayer);
    // The body hangs below the root. With the root at height 4, this trigger from -4 to -1 covers
    // 0 to 3 above the ground and the eyes are at about 2.24; changing yPos shifts all of that.
    Box(go, {1.6f, 3.f, 1.6f}, {0.f, -2.5f, 0.f}, true);
    // The model faces back along the figure's axis: on the player it looks at the player.
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetParent(go->transform(), false);
    model->transform()->SetLocalEulerAngles({0.f, 180.f, 0.f});
    Transform* m = model->transform();
    Piece(P::Capsule, "Robe", m, {0.f, -3.1f, 0.f}, {0.7f, 1.1f, 0.5f}, kFigure);
    Piece(P::Sphere, "Head", m, {0.f, -1.8f, 0.f}, {0.42f, 0.5f, 0.42f}, kFigure);
    for (float x : {-0.09f, 0.09f}) Glowing(P::Sphere, "Eye", m, {x, -1.76f, 0.19f}, {0.07f, 0.05f, 0.04f}, kEyes);
    for (float x : {-0.45f, 0.45f}) {
        // The tilt about x swings the lower ends forward, towards the model's face, as if reaching
        // out; the sign of the last angle mirrors the two arms.
        Piece(P::Capsule, "Arm", m, {x, -2.55f, 0.25f}, {0.16f, 0.55f, 0.16f}, kFigure, {-60.f, 0.f, x < 0 ? -15.f : 15.f});
    }
    go->AddComponent<Animator>()->SetRuntimeAnimatorController(FigureController());
    return go->AddComponent<JumpScare>([&](JumpScare& j) {
        j.boundXZ = area;
        j.yPos = 4.f;
    });
}

// ---- cassettes ----------------------------------------------------------------------------------

GameObject* Cassette(Vector3 at) {
    GameObject* go = Root("Cassette Player", at, 0.f);
    go->SetTag("Tv");
    Box(go, {0.4f, 0.2f, 0.25f});
    // The rigid body lets the deck fall, be carried and be pushed; its solid box matches the
    // deck's size exactly.
    go->AddComponent<Rigidbody>([](Rigidbody& b) { b.SetMass(2.f); });
    // The tape in the deck: the first child, shown once it is home.
    GameObject* tape = Piece(P::Cube, "Tape", go->transform(), {0.f, 0.105f, 0.f}, {0.16f, 0.01f, 0.1f}, kDark);
    tape->SetActive(false);
    Piece(P::Cube, "Deck", go->transform(), {}, {0.4f, 0.2f, 0.25f}, kSteel);
    Piece(P::Cylinder, "Speaker", go->transform(), {-0.12f, 0.f, -0.126f}, {0.1f, 0.005f, 0.1f}, kDark, {90.f, 0.f, 0.f});
    Piece(P::Cylinder, "Speaker 2", go->transform(), {0.12f, 0.f, -0.126f}, {0.1f, 0.005f, 0.1f}, kDark, {90.f, 0.f, 0.f});
    return go;
}

GameObject* CassetteSpot(Vector3 at) {
    GameObject* go = Root("Cassette Spot", at, 0.f);
    go->SetLayer(Physics::kIgnoreRaycastLayer);
    // The trigger is much larger than the deck, so the deck need not be set down precisely. Its
    // layer keeps raycasts from stopping at this invisible volume.
    Box(go, {1.2f, 1.2f, 1.2f}, {}, true);
    go->AddComponent<Secret>();
    Piece(P::Cylinder, "Mark", go->transform(), {0.f, -0.58f, 0.f}, {1.f, 0.01f, 1.f}, Color(0.2f, 0.8f, 0.9f, 1.f));
    return go;
}

// ---- the leaf blower ----------------------------------------------------------------------------

ssss* LeafBlower(Vector3 at, float yaw) {
    GameObject* go = Root("Leaf Blower", at, yaw);
    // This replaces the rotation set by Root, so yaw has to be given again.
    go->transform()->SetRotation(Quaternion::Euler(-12.f, yaw, 0.f));  // blowing a little upwards, clear of the ground
    // The nozzle lies along z and ends at the root's origin, where the particles start, so they
    // leave from its mouth.
    Piece(P::Cylinder, "Nozzle", go->transform(), {0.f, 0.f, -0.3f}, {0.18f, 0.3f, 0.18f}, kSteel, {90.f, 0.f, 0.f});
    Piece(P::Cube, "Motor", go->transform(), {0.f, -0.05f, -0.65f}, {0.35f, 0.3f, 0.35f}, kHazard);
    go->AddComponent<ParticleSystem>([](ParticleSystem& p) {
        p.loop = true;
        p.playOnAwake = true;
        p.rateOverTime = 30.f;
        p.startSpeed = ParticleRange(4.f, 6.f);
        p.startLifetime = ParticleRange(0.6f, 0.9f);
        p.startSize = ParticleRange(0.12f, 0.25f);
        p.startColor = Color(0.85f, 0.85f, 0.8f, 0.5f);
        p.shapeAngle = 10.f;
        // Particles already in the air keep their own course if the blower is moved or turned.
        p.simulationSpace = ParticleSystemSimulationSpace::World;
        // Ample room: 30 a second living at most 0.9 s is about 27 at a time.
        p.maxParticles = 60;
        auto m = Material::Create("Particles/Alpha Blended");
        m->SetMainTexture(DefaultMaterials::Particle()->mainTexture());
        p.SetSharedMaterial(m);
    });
    return go->AddComponent<ssss>();
}

// ---- the console --------------------------------------------------------------------------------

Text* BuildConsoleText(UIManager& hud) {
    Text* t = HudKit::Label(hud.gameObject(), "Build Console", "", 14, TextAnchor::UpperLeft, HudKit::kBottomLeft,
                            HudKit::kBottomLeft, {12.f, 12.f}, {760.f, 120.f}, false, HudKit::kSoftWhite);
    // The component sits on the same object as its text, so switching that object on or off
    // controls both.
    t->gameObject()->AddComponent<BuildConsole>([&](BuildConsole& c) { c.errotxt = t; });
    // A normal build keeps the console off; a test build switches it on.
    t->gameObject()->SetActive(false);
    return t;
}

// ---- the world ----------------------------------------------------------------------------------

void Build(GameManager& gm) {
    // The anchors must be in the scene before this runs.
    gm.cheatCodes = CheatWords();
    Interactable* lever = ZombieLever(kLeverAt, kLeverYaw);
    (void)lever;
    // Without the anchor the list simply stays as it was. Points are appended, so a second call on
    // the same manager would add them twice.
    if (Transform* points = WorldAnchors::Find("Zombie Points")) {
        for (int i = 0; i < points->childCount(); ++i) gm.zombiePoints.push_back(points->GetChild(i));
    }
    gm.sleepScene = SleepScenery();

    // Two music boxes on the park's benches and a lamp post with its switch by the lever.
    MusicBox({20.f, 0.15f, -150.f}, 30.f, 0);
    MusicBox({-45.f, 0.15f, -128.f}, 160.f, 1);
    GameObject* lamp = GameObject::Create("Switched Lamp");
    lamp->transform()->SetPosition({16.f, 3.2f, -153.f});
    Glowing(P::Sphere, "Bulb", lamp->transform(), {}, {0.3f, 0.3f, 0.3f}, kLampShade);
    Lamp(lamp->transform(), {}, Color(1.f, 0.85f, 0.6f, 1.f), 2.f, 10.f);
    Piece(P::Cylinder, "Lamp Post", lamp->transform(), {0.f, -1.6f, 0.f}, {0.1f, 1.6f, 0.1f}, kDark);
    // The switch stands 0.15 in front of the post, and the half turn makes its -z face look away
    // from it. It is not a child of the lamp, so it stays usable whatever happens to the lamp
    // object.
    LightSwitch({16.f, 1.45f, -152.85f}, 180.f, lamp);

    // Hidden cassettes: a deck in the park and its spot under the trees a little away.
    Cassette({-40.f, 0.4f, -132.f});
    CassetteSpot({-52.f, 0.75f, -140.f});
    LeafBlower({-30.f, 1.6f, -140.f}, 90.f);
}

void BuildNightFigure() {
    FxManager* fx = FxManager::Instance();
    GameObject* scares = fx ? fx->spookyStuff.get() : nullptr;
    // With no FxManager or no spookyStuff object the figure is skipped without any message, so
    // call this only after they have been set up.
    if (!scares) return;
    // The park's dark middle.
    NightFigure(scares->transform(), {-60.f, 40.f, -140.f, -60.f});
}

}  // namespace WorldProps
