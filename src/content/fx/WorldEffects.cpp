/*
 * Builds the object that runs the world's sky, shared particles and ambient helicopter. The rows
 * of kDay become animation curves, and DayNightController puts them in a looping state with the
 * lightning flash on a second layer. The curves have empty paths, so they reach FxManager and
 * DayNightLook only because Build puts both beside the Animator on one object. Build also fills
 * the manager's references as it adds it: the sound mixer and materials must exist before that,
 * and the stars are handed to DayNightLook after it.
 */
#include "content/fx/WorldEffects.h"

// Sections: the day table and its animator graph; the shared particle systems; the stars;
// the ambient helicopter; Build.

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "content/fx/BlastLooks.h"
#include "content/fx/BloodLooks.h"
#include "content/fx/CarFireLooks.h"
#include "content/fx/DayNightLook.h"
#include "content/sound/SoundBank.h"
#include "content/sound/SoundLibrary.h"
#include "content/vehicles/TyreMarks.h"
#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"

namespace WorldEffects {
namespace {

// --- The day --------------------------------------------------------------------------------

// The look of the sky at one hour; the animation blends smoothly between rows.
struct Hour {
    // Rows run in rising order from 0 to 24. The first and last hold the same values, so the loop
    // passes midnight without a jump; change them together.
    float hour;
    Color ambient, sky, horizon, sun;
    float sunIntensity, sunElevation;
    Color tree, eye;
    float stars, fogScale;
};

constexpr Color C(float r, float g, float b) { return {r, g, b, 1.f}; }

// Night light comes from the moon: the same light, cold, faint and high.
constexpr std::array<Hour, 11> kDay = {{
    {0.f, C(0.13f, 0.15f, 0.26f), C(0.03f, 0.06f, 0.17f), C(0.1f, 0.14f, 0.28f), C(0.55f, 0.64f, 0.9f), 0.3f, 55.f, C(0.45f, 0.5f, 0.65f), C(0.6f, 0.6f, 0.7f), 1.f, 0.2f},
    {5.f, C(0.13f, 0.15f, 0.26f), C(0.04f, 0.07f, 0.19f), C(0.12f, 0.15f, 0.3f), C(0.55f, 0.64f, 0.9f), 0.28f, 40.f, C(0.45f, 0.5f, 0.65f), C(0.6f, 0.6f, 0.7f), 1.f, 0.2f},
    {6.f, C(0.36f, 0.31f, 0.34f), C(0.22f, 0.29f, 0.52f), C(0.96f, 0.62f, 0.42f), C(1.f, 0.62f, 0.36f), 0.55f, 6.f, C(0.8f, 0.72f, 0.7f), C(0.9f, 0.85f, 0.85f), 0.25f, 0.8f},
    {7.5f, C(0.5f, 0.5f, 0.53f), C(0.28f, 0.49f, 0.84f), C(0.82f, 0.82f, 0.86f), C(1.f, 0.86f, 0.7f), 0.9f, 22.f, C(0.95f, 0.95f, 0.92f), C(1.f, 1.f, 1.f), 0.f, 1.f},
    {12.f, C(0.6f, 0.63f, 0.68f), C(0.24f, 0.5f, 0.86f), C(0.7f, 0.81f, 0.92f), C(1.f, 0.97f, 0.9f), 1.1f, 62.f, C(1.f, 1.f, 1.f), C(1.f, 1.f, 1.f), 0.f, 1.f},
    {16.5f, C(0.56f, 0.55f, 0.54f), C(0.27f, 0.48f, 0.82f), C(0.84f, 0.8f, 0.76f), C(1.f, 0.88f, 0.7f), 0.95f, 28.f, C(1.f, 0.97f, 0.9f), C(1.f, 1.f, 1.f), 0.f, 1.f},
    {18.3f, C(0.46f, 0.34f, 0.34f), C(0.2f, 0.22f, 0.46f), C(1.f, 0.52f, 0.3f), C(1.f, 0.46f, 0.2f), 0.75f, 5.f, C(0.9f, 0.7f, 0.6f), C(0.95f, 0.85f, 0.8f), 0.05f, 0.8f},
    {19.2f, C(0.24f, 0.21f, 0.3f), C(0.07f, 0.08f, 0.2f), C(0.42f, 0.24f, 0.3f), C(0.8f, 0.35f, 0.25f), 0.25f, 1.f, C(0.6f, 0.55f, 0.62f), C(0.7f, 0.65f, 0.7f), 0.4f, 0.5f},
    // The sun is down: its light becomes the moon's, faint and high, in the same step.
    {19.21f, C(0.24f, 0.21f, 0.3f), C(0.07f, 0.08f, 0.2f), C(0.42f, 0.24f, 0.3f), C(0.55f, 0.64f, 0.9f), 0.12f, 35.f, C(0.6f, 0.55f, 0.62f), C(0.7f, 0.65f, 0.7f), 0.4f, 0.5f},
    {20.5f, C(0.13f, 0.15f, 0.26f), C(0.03f, 0.06f, 0.17f), C(0.1f, 0.14f, 0.28f), C(0.55f, 0.64f, 0.9f), 0.3f, 50.f, C(0.45f, 0.5f, 0.65f), C(0.6f, 0.6f, 0.7f), 1.f, 0.2f},
    {24.f, C(0.13f, 0.15f, 0.26f), C(0.03f, 0.06f, 0.17f), C(0.1f, 0.14f, 0.28f), C(0.55f, 0.64f, 0.9f), 0.3f, 55.f, C(0.45f, 0.5f, 0.65f), C(0.6f, 0.6f, 0.7f), 1.f, 0.2f},
}};
// kSunset is the hour of the last row with sunlight: 0.01 h later, 0.6 s of play, the light is the
// moon's. Move the 19.2 and 19.21 rows with it.
constexpr float kSunrise = 6.f, kSunset = 19.2f;  // IsDay between them, hours

// Clip time for an hour: 6 gives 6 / 24 × 1440 = 360 s, 19.2 gives 1152 s.
float Seconds(float hour) { return hour / 24.f * kDayLength; }

// Smooth between rows (flat tangents: no overshoot past a row's colour).
template <class Get>
AnimationCurve Through(Get get) {
    AnimationCurve c;
    for (const Hour& h : kDay) c.AddKey(Seconds(h.hour), get(h));
    return c;
}

// A colour is animated as three curves, under prop + ".r", ".g" and ".b"; alpha is left alone. The
// member pointer picks the column, which lets one function serve every colour in the table.
void AddColour(AnimationClip& clip, const std::string& path, const AnimatedType& type, const char* prop,
               Color Hour::*field) {
    const std::string p(prop);
    clip.AddCurve(type, path, p + ".r", Through([field](const Hour& h) { return (h.*field).r; }));
    clip.AddCurve(type, path, p + ".g", Through([field](const Hour& h) { return (h.*field).g; }));
    clip.AddCurve(type, path, p + ".b", Through([field](const Hour& h) { return (h.*field).b; }));
}

// A held switch rather than a blend: an infinite tangent at either end of a segment keeps the
// earlier key's value until the next key. With 6 and 19.2 the IsDay curve is 0 up to 360 s, 1 up
// to 1152 s, then 0 to the end. It needs 0 < from < to < 24 for the keys to stay in order.
AnimationCurve Step(float from, float to, float before, float during) {
    const float inf = std::numeric_limits<float>::infinity();
    return AnimationCurve({{0.f, before, 0.f, 0.f},
                           {Seconds(from), during, inf, inf},
                           {Seconds(to), before, inf, inf},
                           {kDayLength, before, 0.f, 0.f}});
}

std::shared_ptr<AnimationClip> DayClip() {
    // Looped, so the ends have to meet. MyTime falls from 24 to 0, the same midnight, and the
    // sun's azimuth runs from -128 to 232, a full turn of 360 degrees.
    auto clip = AnimationClip::Create("DayNight", kDayLength, true);
    const AnimatedType& fx = AnimatedTypeOf<FxManager>();
    const AnimatedType& look = AnimatedTypeOf<DayNightLook>();
    clip->AddCurve(fx, "", "MyTime", AnimationCurve::Linear(0.f, 0.f, kDayLength, 24.f));
    AddColour(*clip, "", fx, "ambientColor", &Hour::ambient);
    AddColour(*clip, "", fx, "skyTint", &Hour::sky);
    AddColour(*clip, "", fx, "treeTint", &Hour::tree);
    AddColour(*clip, "", fx, "eyeTint", &Hour::eye);
    clip->AddCurve(fx, "", "IsDay", Step(kSunrise, kSunset, 0.f, 1.f));
    AddColour(*clip, "", look, "horizonColor", &Hour::horizon);
    AddColour(*clip, "", look, "sunColor", &Hour::sun);
    clip->AddCurve(look, "", "sunIntensity", Through([](const Hour& h) { return h.sunIntensity; }));
    clip->AddCurve(look, "", "sunElevation", Through([](const Hour& h) { return h.sunElevation; }));
    clip->AddCurve(look, "", "starAlpha", Through([](const Hour& h) { return h.stars; }));
    clip->AddCurve(look, "", "fogScale", Through([](const Hour& h) { return h.fogScale; }));
    // The sun swings from the east at dawn over to the west at dusk; the moon rides the same way.
    clip->AddCurve(look, "", "sunAzimuth", AnimationCurve::Linear(0.f, -128.f, kDayLength, 232.f));
    return clip;
}

// Two strokes: full at 0.05 s, a dip to 0.2, a second peak of 0.8 at 0.25 s, then a fade to
// nothing at 0.9 s. It starts and ends at 0, so no glow is left behind when the state exits.
std::shared_ptr<AnimationClip> FlashClip() {
    auto clip = AnimationClip::Create("Lightning", 0.9f, false);
    AnimationCurve flash({{0.f, 0.f, 0.f, 0.f}, {0.05f, 1.f, 0.f, 0.f}, {0.15f, 0.2f, 0.f, 0.f},
                          {0.25f, 0.8f, 0.f, 0.f}, {0.9f, 0.f, 0.f, 0.f}});
    clip->AddCurve<DayNightLook>("", "flash", flash);
    return clip;
}

// --- Particles ----------------------------------------------------------------------------------

enum class Blend { Additive, Alpha };

struct PsSpec {
    const char* name;
    // Which manager field the new system goes into. SharedSystems also compares it to find the
    // systems that need extra dressing.
    Ref<ParticleSystem> FxManager::*field;
    Blend blend;
    Color color;
    int burst;
    ParticleRange speed, lifetime, size;
    float gravity, angle;
    // Rows that leave these two out are one-shot bursts; the Smoke Fire row sets both, with a
    // burst of 0, and streams instead.
    bool loop = false;
    float rate = 0.f;
};

// Each shared system fires one burst where it is moved to and played.
const PsSpec kSystems[] = {
    {"Hit", &FxManager::hitPs, Blend::Alpha, C(0.78f, 0.72f, 0.6f), 14, {2.f, 5.f}, {0.2f, 0.45f}, {0.05f, 0.12f}, 1.2f, 35.f},
    {"Clap", &FxManager::clapPs, Blend::Alpha, C(1.f, 1.f, 1.f), 10, {1.f, 2.5f}, {0.3f, 0.5f}, {0.2f, 0.4f}, 0.f, 80.f},
    {"Blood", &FxManager::bloodPs, Blend::Alpha, C(0.55f, 0.02f, 0.03f), 24, {1.5f, 4.f}, {0.4f, 0.8f}, {0.06f, 0.16f}, 1.5f, 40.f},
    {"Explosion", &FxManager::explosionPs, Blend::Additive, C(1.f, 0.55f, 0.15f), 60, {4.f, 11.f}, {0.5f, 1.2f}, {1.5f, 3.5f}, -0.15f, 70.f},
    {"Car Spawn", &FxManager::carSpawnPs, Blend::Additive, C(0.5f, 0.8f, 1.f), 50, {2.f, 6.f}, {0.5f, 1.f}, {0.15f, 0.35f}, -0.2f, 60.f},
    {"Music Notes", &FxManager::musicPs, Blend::Alpha, C(1.f, 0.85f, 0.25f), 5, {0.5f, 1.2f}, {1.2f, 2.f}, {0.15f, 0.25f}, -0.1f, 20.f},
    {"Fence Break", &FxManager::fencePs, Blend::Alpha, C(0.55f, 0.38f, 0.2f), 30, {3.f, 7.f}, {0.6f, 1.2f}, {0.08f, 0.2f}, 1.f, 45.f},
    {"Tree Break", &FxManager::treePs, Blend::Alpha, C(0.3f, 0.55f, 0.2f), 40, {2.f, 5.f}, {1.f, 2.f}, {0.1f, 0.25f}, 0.3f, 70.f},
    {"Dust", &FxManager::dustPs, Blend::Alpha, C(0.72f, 0.66f, 0.55f), 16, {0.5f, 1.5f}, {0.5f, 1.f}, {0.3f, 0.6f}, 0.f, 85.f},
    {"Smoke Fire", &FxManager::smokeFirePs, Blend::Alpha, C(0.25f, 0.25f, 0.25f), 0, {1.f, 2.f}, {1.5f, 2.5f}, {0.6f, 1.4f}, -0.1f, 15.f, true, 12.f},
    {"Rainbow Burst", &FxManager::rainbowXplosion, Blend::Additive, C(0.95f, 0.35f, 0.9f), 80, {4.f, 9.f}, {0.8f, 1.5f}, {0.2f, 0.45f}, 0.2f, 90.f},
    {"Sparks", &FxManager::sparksPs, Blend::Additive, C(1.f, 0.85f, 0.4f), 20, {3.f, 7.f}, {0.2f, 0.5f}, {0.03f, 0.07f}, 1.f, 40.f},
};

// Makes a new material on each call, sharing only the particle texture, so a caller may change its
// own without touching the others. Stars relies on that for its name and render queue.
std::shared_ptr<Material> ParticleMaterial(Blend blend) {
    auto m = Material::Create(blend == Blend::Additive ? "Particles/Additive" : "Particles/Alpha Blended");
    m->SetMainTexture(DefaultMaterials::Particle()->mainTexture());
    return m;
}

void SharedSystems(FxManager& fx, Transform* parent) {
    const auto additive = ParticleMaterial(Blend::Additive);
    const auto alpha = ParticleMaterial(Blend::Alpha);
    for (const PsSpec& s : kSystems) {
        GameObject* go = GameObject::Create(s.name);
        go->transform()->SetParent(parent, false);
        // The cone opens upwards.
        go->transform()->SetRotation(Quaternion::Euler(-90.f, 0.f, 0.f));
        fx.*s.field = go->AddComponent<ParticleSystem>([&](ParticleSystem& p) {
            p.loop = s.loop;
            p.playOnAwake = false;
            p.duration = s.loop ? 5.f : 0.1f;
            p.rateOverTime = s.rate;
            if (s.burst > 0) p.bursts = {{0.f, s.burst}};
            p.startSpeed = s.speed;
            p.startLifetime = s.lifetime;
            p.startSize = s.size;
            p.startColor = s.color;
            p.gravityModifier = s.gravity;
            p.shapeAngle = s.angle;
            // World space leaves particles in flight where they are when the shared system is
            // moved for its next use.
            p.simulationSpace = ParticleSystemSimulationSpace::World;
            p.SetSharedMaterial(s.blend == Blend::Additive ? additive : alpha);
        });
        // Dressing comes after the row's values are set, so what it writes wins. It goes by field,
        // not by name, so renaming a row changes nothing here.
        if (s.field == &FxManager::explosionPs) BlastLooks::DressExplosion(*(fx.*s.field));
        if (s.field == &FxManager::treePs) BlastLooks::DressTreeBreak(*(fx.*s.field));
        if (s.field == &FxManager::bloodPs) BloodLooks::DressBlood(*(fx.*s.field));
        if (s.field == &FxManager::smokeFirePs) CarFireLooks::DressSmokeFire(*(fx.*s.field));
    }
}

// --- Stars and helicopter -------------------------------------------------------------------

ParticleSystem* Stars(Transform* parent) {
    GameObject* go = GameObject::Create("Stars");
    go->transform()->SetParent(parent, false);
    // Turned up like the shared systems; with no cone angle and no starting speed, the stars
    // appear across a flat disc of radius 450.
    go->transform()->SetRotation(Quaternion::Euler(-90.f, 0.f, 0.f));
    return go->AddComponent<ParticleSystem>([](ParticleSystem& p) {
        p.loop = true;
        p.playOnAwake = true;
        // A wide disc: from the street, stars at 120 m show above the roofs far off.
        p.rateOverTime = 170.f;
        p.startLifetime = {6.f, 10.f};
        p.startSpeed = 0.f;
        p.startSize = {1.8f, 4.f};
        // Clear at first: the day's starAlpha curve drives the DayNightLook that Build gives this
        // system to.
        p.startColor = Color(1.f, 1.f, 1.f, 0.f);
        p.shapeAngle = 0.f;
        p.shapeRadius = 450.f;
        // At 170 a second and at most 10 s of life, no more than about 1700 are alive, so the cap
        // leaves room and doesn't hold back new stars.
        p.maxParticles = 1800;
        p.simulationSpace = ParticleSystemSimulationSpace::World;
        // A fixed seed gives the same sky on each run.
        p.randomSeed = 42;
        // Stars are background: roofs and hills in front of them always cover them, even
        // seen from their own height.
        auto mat = ParticleMaterial(Blend::Additive);
        mat->name = "Stars";
        mat->SetRenderQueue(1000);
        p.SetSharedMaterial(mat);
    });
}

// Position and scale are local to the parent. The parents used here, the helicopter's root and the
// rotor, are unscaled empties, so one part's scale never squashes another.
GameObject* Part(PrimitiveType type, const char* name, Transform* parent, Vector3 pos, Vector3 scale,
                 const std::shared_ptr<Material>& mat) {
    GameObject* go = Primitives::CreatePrimitive(type, name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(mat);
    return go;
}

// A small news helicopter: a rounded cabin, a tail boom with its fin and a turning rotor.
Transform* Helicopter(FxManager& fx, const std::shared_ptr<AudioMixerGroup>& sfx) {
    GameObject* heli = GameObject::Create("Ambient Helicopter");
    Transform* t = heli->transform();
    auto paint = Material::Create("Standard");
    paint->SetColor(C(0.92f, 0.92f, 0.95f));
    auto stripe = Material::Create("Standard");
    stripe->SetColor(C(0.85f, 0.15f, 0.12f));
    auto dark = Material::Create("Standard");
    dark->SetColor(C(0.12f, 0.13f, 0.15f));
    Part(PrimitiveType::Sphere, "Cabin", t, {0.f, 0.f, 0.f}, {2.2f, 2.f, 3.6f}, paint);
    // The nose points along +z. The boom spans z -5.2 to -1.6 and the cabin ends at -1.8, so they
    // overlap by 0.2 and show no gap.
    Part(PrimitiveType::Cube, "Boom", t, {0.f, 0.25f, -3.4f}, {0.35f, 0.35f, 3.6f}, stripe);
    Part(PrimitiveType::Cube, "Fin", t, {0.f, 0.8f, -5.1f}, {0.12f, 1.2f, 0.6f}, stripe);
    Part(PrimitiveType::Cube, "Skid L", t, {-0.8f, -1.2f, 0.f}, {0.1f, 0.1f, 3.f}, dark);
    Part(PrimitiveType::Cube, "Skid R", t, {0.8f, -1.2f, 0.f}, {0.1f, 0.1f, 3.f}, dark);
    // An empty pivot above the cabin roof, which is at 1.0; turning it alone carries both blades.
    GameObject* rotor = GameObject::Create("Rotor");
    rotor->transform()->SetParent(t, false);
    rotor->transform()->SetLocalPosition({0.f, 1.15f, 0.f});
    Part(PrimitiveType::Cube, "Blade A", rotor->transform(), Vector3::zero, {0.25f, 0.04f, 8.5f}, dark);
    Part(PrimitiveType::Cube, "Blade B", rotor->transform(), Vector3::zero, {8.5f, 0.04f, 0.25f}, dark);
    fx.spinners.push_back({rotor->transform(), Vector3(0.f, 1.f, 0.f), 1100.f});
    // Heard from a few hundred metres as it crosses the town.
    heli->AddComponent<AudioSource>([&](AudioSource& s) {
        s.clip = SoundLibrary::Get("heli_rotor");
        s.loop = true;
        s.playOnAwake = true;
        s.volume = 0.7f;
        s.spatialBlend = 1.f;
        s.minDistance = 20.f;
        s.maxDistance = 450.f;
        // May be null: Build passes null when the mixer has no SFX group.
        s.outputAudioMixerGroup = sfx;
    });
    heli->SetActive(false);
    return t;
}

// Starts the world at the hour asked for on the command line, after the manager's own start.
class StartHour final : public Behaviour {
public:
    // Build overwrites this right after adding the component, before Start reads it.
    float hour = 9.f;

protected:
    void Start() override {
        if (FxManager* fx = FxManager::Instance()) {
            // The manager takes a fraction of the day: 18 becomes 0.75.
            fx->SetTimeOfDay(hour / 24.f);
            fx->UpdateEnvironment();
        }
    }
};

}  // namespace

std::shared_ptr<AnimatorController> DayNightController() {
    auto c = std::make_shared<AnimatorController>("Sky");
    c->AddTrigger("t");
    c->AddLayer("Base Layer").AddState(FxManager::kDayNightState, DayClip());
    // Full weight doesn't disturb the day on the layer below: this one animates flash alone, which
    // DayClip never touches.
    auto& lightning = c->AddLayer("Lightning", 1.f);
    lightning.AddState("Calm");
    // Exit time 1 is the end of the clip, 0.9 s in. Leaving then returns the layer to Calm, its
    // first and so default state, and zero durations cut instead of blending the sharp peaks.
    lightning.AddState("Flash", FlashClip()).AddExitTransition().ExitTime(1.f).Duration(0.f);
    lightning.AddAnyStateTransition("Flash").If("t").Duration(0.f);
    return c;
}

Built Build() {
    Built out;
    // Sound comes first because the manager's mixer and the helicopter's audio group come from it.
    const SoundBank::Built sound = SoundBank::Build();
    out.bank = sound.bank;

    RenderSettings& rs = RenderSettings::current();
    // A skybox the scene already has is kept and handed to the manager; the gradient is only a
    // fallback, so skyMat below always gets a material.
    if (!rs.skybox) {
        rs.skybox = Material::Create("Skybox/Gradient");
        rs.skybox->name = "Sky";
    }
    // These three go both to the manager and to the caller, so whatever the world builds with them
    // shares the day's tints.
    out.treeMat = Material::Create("Standard");
    out.treeMat->name = "Foliage";
    out.spriteMat = Material::Create("Sprites/Default");
    out.spriteMat->name = "Sprites";
    out.eyeMat = Material::Create("Unlit/Color");
    out.eyeMat->name = "Eyes";

    GameObject* go = GameObject::Create("FxManager");
    go->AddComponent<Animator>()->SetRuntimeAnimatorController(DayNightController());
    DayNightLook* look = go->AddComponent<DayNightLook>();
    GameObject* scares = GameObject::Create("Night Scares");
    scares->transform()->SetParent(go->transform(), false);
    scares->SetActive(false);
    // The callback fills the fields while the manager is being added, so they are ready when
    // AddComponent returns; starPs is read just below.
    out.fx = go->AddComponent<FxManager>([&](FxManager& fx) {
        fx.myMixer = sound.mixer;
        SharedSystems(fx, go->transform());
        fx.skidPs = TyreMarks::SkidSmoke(go->transform());
        fx.starPs = Stars(go->transform());
        const auto groups = sound.mixer->FindMatchingGroups("SFX");
        fx.helicopter = Helicopter(fx, groups.empty() ? nullptr : groups.front());
        fx.spookyStuff = scares;
        fx.skyMat = rs.skybox;
        fx.treeMat = out.treeMat;
        fx.spriteMat = out.spriteMat;
        fx.eyeMat = out.eyeMat;
    });
    look->stars = out.fx->starPs;
    // The ambient helicopter's first pass over the town.
    out.fx->Invoke("StartHelicopter", 25.f);
    // 0 is a real choice, midnight, so only a negative hour skips this and leaves the default
    // start.
    if (startHour >= 0.f) go->AddComponent<StartHour>()->hour = startHour;
    return out;
}

}  // namespace WorldEffects
