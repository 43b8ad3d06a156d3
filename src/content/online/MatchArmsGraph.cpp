#include "content/online/MatchArmsGraph.h"

// Sections: where each gun is aimed from; clip making; the graph; the scope's reticle.

#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "content/online/guns/MatchGunShapes.h"
#include "content/weapons/WeaponParts.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "online/player/MPWeapon.h"

namespace MatchArmsGraph {
namespace {

// ---- where each gun is aimed from --------------------------------------------------------------

// Where the eye looks along each gun, in the gun's own space (x across, y up), by gun id; a
// scoped gun looks through its scope. Guns without sights (the slap, the minigun, thrown
// items) are only raised and brought in.
struct Sight {
    bool sighted;
    float x, y;
};
constexpr std::array<Sight, 15> kSights = {{
    {false, 0.f, 0.f},      // 0 slap
    {true, 0.f, 0.142f},    // 1 assault rifle: through the red dot
    {false, 0.f, 0.f},      // 2 grenade
    {true, 0.f, 0.118f},    // 3 battle rifle: over the iron sights
    {true, 0.f, 0.156f},    // 4 bolt-action sniper (scope)
    {true, 0.f, 0.06f},     // 5 double-barrel: along the rib
    {true, 0.f, 0.081f},    // 6 pistol: over the slide's sights
    {true, 0.f, 0.108f},    // 7 SMG: through the drum sight
    {false, 0.f, 0.f},      // 8 minigun
    {true, 0.f, 0.097f},    // 9 revolver
    {true, -0.066f, 0.16f}, // 10 rocket launcher: the sight box on its left
    {true, 0.f, 0.17f},     // 11 heavy sniper (scope)
    {true, 0.f, 0.062f},    // 12 pump shotgun: along the rib
    {true, 0.f, 0.162f},    // 13 marksman rifle (scope)
    {false, 0.f, 0.f},      // 14 boogie bomb
}};
constexpr float kAimReach = 0.1f;      // metres the aimed gun goes out from the eye, so it does not fill the narrower view
constexpr float kUnsightedRaise = 0.05f;

// The rig's offset (added to its rest place under the sway root) that puts its sight on the
// middle of the view.
Vector3 AimOffset(int id, Vector3 rest) {
    if (id < 0 || id >= static_cast<int>(kSights.size())) return Vector3::zero;
    const Sight& s = kSights[static_cast<std::size_t>(id)];
    if (!s.sighted) return {-rest.x * 0.4f, kUnsightedRaise, kAimReach};
    return {-(rest.x + s.x), -(rest.y + s.y), kAimReach};
}

struct RigPlace {
    std::string name;
    int id;
    Vector3 rest;  // the rig's own place under the sway root (its model sits at the gun's rest)
    Vector3 modelRest;
};

// ---- clip making -------------------------------------------------------------------------------

using Keys = std::vector<std::pair<float, float>>;  // (seconds, value)

AnimationCurve Curve(const Keys& keys) {
    AnimationCurve c;
    for (const auto& [t, v] : keys) c.AddKey(t, v);
    return c;
}

// Every state keys the same channels, so whichever state plays last leaves nothing behind.
struct Pose {
    Vector3 arms, armsEuler;       // the arm rig
    float fov = kPlainFov;
    bool reticle = false;
};

class Maker {
public:
    explicit Maker(const std::vector<RigPlace>& rigs) : rigs_(rigs) {}

    // A still pose; `aimed` puts every rig on its sight.
    std::shared_ptr<AnimationClip> Still(const char* name, const Pose& p, bool aimed) const {
        auto clip = AnimationClip::Create(name, 0.5f, true);
        Arms(*clip, {{0.f, p.arms.x}}, {{0.f, p.arms.y}}, {{0.f, p.arms.z}}, p.armsEuler, {{0.f, p.armsEuler.z}});
        Rigs(*clip, aimed);
        clip->AddCurve<Camera>(kCameraPath, "fieldOfView", AnimationCurve::Constant(0.f, 0.5f, p.fov));
        Reticle(*clip, p.reticle, p.fov);
        return clip;
    }

    // A loop that moves the arm rig; the rigs stay at rest and the view plain.
    std::shared_ptr<AnimationClip> Moving(const char* name, float seconds, bool loop, const Keys& x, const Keys& y,
                                          const Keys& z, Vector3 euler, const Keys& roll) const {
        auto clip = AnimationClip::Create(name, seconds, loop);
        Arms(*clip, x, y, z, euler, roll.empty() ? Keys{{0.f, euler.z}} : roll);
        Rigs(*clip, false);
        clip->AddCurve<Camera>(kCameraPath, "fieldOfView", AnimationCurve::Constant(0.f, seconds, kPlainFov));
        Reticle(*clip, false, kPlainFov);
        return clip;
    }

private:
    static void Arms(AnimationClip& clip, const Keys& x, const Keys& y, const Keys& z, Vector3 euler, const Keys& roll) {
        clip.AddCurve<Transform>(kArmRigPath, "localPosition.x", Curve(x));
        clip.AddCurve<Transform>(kArmRigPath, "localPosition.y", Curve(y));
        clip.AddCurve<Transform>(kArmRigPath, "localPosition.z", Curve(z));
        clip.AddCurve<Transform>(kArmRigPath, "localEulerAngles.x", Curve({{0.f, euler.x}}));
        clip.AddCurve<Transform>(kArmRigPath, "localEulerAngles.y", Curve({{0.f, euler.y}}));
        clip.AddCurve<Transform>(kArmRigPath, "localEulerAngles.z", Curve(roll));
    }

    void Rigs(AnimationClip& clip, bool aimed) const {
        for (const RigPlace& r : rigs_) {
            std::string path = kArmRigPath;
            path.append("/Sway Root/").append(r.name);
            const Vector3 at = r.rest + (aimed ? AimOffset(r.id, r.modelRest) : Vector3::zero);
            clip.AddCurve<Transform>(path, "localPosition.x", AnimationCurve::Constant(0.f, clip.length, at.x));
            clip.AddCurve<Transform>(path, "localPosition.y", AnimationCurve::Constant(0.f, clip.length, at.y));
            clip.AddCurve<Transform>(path, "localPosition.z", AnimationCurve::Constant(0.f, clip.length, at.z));
        }
    }

    static void Reticle(AnimationClip& clip, bool shown, float fov) {
        clip.AddCurve<GameObject>(kReticlePath, "active", AnimationCurve::Constant(0.f, clip.length, shown ? 1.f : 0.f));
        // Sized to the view it is seen in, so the ring's edge sits at the same place at 4x and 8x.
        const float side = 2.f * kReticleDistance * std::tan(fov * 0.5f * Mathf::Deg2Rad) * kReticleCover;
        clip.AddCurve<Transform>(kReticlePath, "localScale.x", AnimationCurve::Constant(0.f, clip.length, side));
        clip.AddCurve<Transform>(kReticlePath, "localScale.y", AnimationCurve::Constant(0.f, clip.length, side));
    }

public:
    static constexpr float kReticleDistance = 0.3f;  // metres before the eye
    static constexpr float kReticleCover = 2.f;      // the quad's side over the view's height

private:
    const std::vector<RigPlace>& rigs_;
};

// ---- the graph ---------------------------------------------------------------------------------

constexpr float kWalkOn = 0.1f;     // "walkSpeed" above this walks
constexpr float kSprintOn = 0.6f;   // "Sprint" above this sprints...
constexpr float kSprintOff = 0.5f;  // ...and below this stops

std::shared_ptr<AnimatorController> Make(const std::vector<RigPlace>& rigs) {
    auto c = std::make_shared<AnimatorController>("MP Arms");
    c->AddTrigger("Jump");
    c->AddFloat("walkSpeed");
    c->AddFloat("Sprint");
    c->AddFloat("SprintX", 1.f);
    for (const char* b : {"Aim", "AimSniper", "AimSniper8x", "ShowFx", "hasSniper", "hasPistol"}) c->AddBool(b);

    const Maker m(rigs);
    // At rest the arms breathe a little.
    auto rest = m.Moving("MP Arms Run", 3.f, true, {{0.f, 0.f}}, {{0.f, 0.f}, {1.5f, -0.004f}, {3.f, 0.f}}, {{0.f, 0.f}},
                         Vector3::zero, {});
    // Walking: a bob down at each step and a sway from side to side.
    auto walk = m.Moving("MP Arms Walk", 0.7f, true, {{0.f, 0.f}, {0.175f, 0.012f}, {0.35f, 0.f}, {0.525f, -0.012f}, {0.7f, 0.f}},
                         {{0.f, 0.f}, {0.175f, -0.014f}, {0.35f, 0.f}, {0.525f, -0.014f}, {0.7f, 0.f}}, {{0.f, 0.f}},
                         Vector3::zero, {{0.f, 0.f}, {0.175f, 1.2f}, {0.35f, 0.f}, {0.525f, -1.2f}, {0.7f, 0.f}});
    // Sprinting: the gun swung down across the chest, bouncing with the stride.
    auto sprint = m.Moving("MP Arms Sprint", 0.5f, true, {{0.f, -0.05f}, {0.125f, -0.035f}, {0.25f, -0.05f}, {0.375f, -0.065f}, {0.5f, -0.05f}},
                           {{0.f, -0.07f}, {0.125f, -0.09f}, {0.25f, -0.07f}, {0.375f, -0.09f}, {0.5f, -0.07f}},
                           {{0.f, -0.03f}}, {18.f, -32.f, 0.f}, {{0.f, 14.f}, {0.25f, 18.f}, {0.5f, 14.f}});
    // A jump: the arms lag down as the body leaves the ground and come back.
    auto jump = m.Moving("MP Arms Jump", 0.45f, false, {{0.f, 0.f}}, {{0.f, 0.f}, {0.12f, -0.05f}, {0.45f, 0.f}},
                         {{0.f, 0.f}}, Vector3::zero, {{0.f, 0.f}, {0.12f, 3.f}, {0.45f, 0.f}});
    // Aiming straightens the rigs' small inward turn and narrows the view.
    Pose aim;
    aim.armsEuler = {0.f, 3.f, 0.f};
    aim.fov = kAimFov;
    auto aimed = m.Still("MP Arms Aim", aim, true);
    Pose marks = aim;
    marks.fov = kMarksmanFov;
    auto marksman = m.Still("MP Arms Aim Marksman", marks, true);
    // Through a scope the arms drop out of sight and the reticle fills the view.
    Pose scope;
    scope.arms = {0.f, -0.6f, 0.f};
    scope.fov = kScopeFov;
    scope.reticle = true;
    auto scope4 = m.Still("MP Arms Scope", scope, false);
    scope.fov = kScope8xFov;
    auto scope8 = m.Still("MP Arms Scope 8x", scope, false);

    AnimatorControllerLayer& arms = c->AddLayer("Arms");
    arms.AddState("Run", rest);
    arms.AddState("Walk", walk);
    arms.AddState("Sprint", sprint).SpeedParameter("SprintX");
    arms.AddState("Jump", jump);
    arms.AddState("Aim", aimed);
    arms.AddState("Aim Marksman", marksman);
    arms.AddState("Scope", scope4);
    arms.AddState("Scope 8x", scope8);
    arms.DefaultState("Run");

    // Aims first, from anywhere; each goes back to rest when its bool drops.
    arms.AddAnyStateTransition("Scope").If("AimSniper").NotToSelf().Duration(0.12f);
    arms.AddAnyStateTransition("Scope 8x").If("AimSniper8x").NotToSelf().Duration(0.12f);
    arms.AddAnyStateTransition("Aim Marksman").If("Aim").If("hasSniper").NotToSelf().Duration(0.15f);
    arms.AddAnyStateTransition("Aim").If("Aim").IfNot("hasSniper").NotToSelf().Duration(0.15f);
    for (const auto& [state, flag] : {std::pair{"Aim", "Aim"}, std::pair{"Aim Marksman", "Aim"},
                                      std::pair{"Scope", "AimSniper"}, std::pair{"Scope 8x", "AimSniper8x"}}) {
        for (AnimatorState& st : arms.states) {
            if (st.name == state) st.AddTransition("Run").IfNot(flag).Duration(0.15f);
        }
    }
    for (AnimatorState& st : arms.states) {
        if (st.name == "Run" || st.name == "Walk" || st.name == "Sprint") st.AddTransition("Jump").If("Jump").Duration(0.05f);
        if (st.name == "Run") {
            st.AddTransition("Sprint").Greater("Sprint", kSprintOn).Duration(0.25f);
            st.AddTransition("Walk").Greater("walkSpeed", kWalkOn).Duration(0.2f);
        } else if (st.name == "Walk") {
            st.AddTransition("Sprint").Greater("Sprint", kSprintOn).Duration(0.25f);
            st.AddTransition("Run").Less("walkSpeed", kWalkOn).Duration(0.25f);
        } else if (st.name == "Sprint") {
            st.AddTransition("Walk").Less("Sprint", kSprintOff).Duration(0.25f);
        } else if (st.name == "Jump") {
            st.AddExitTransition().ExitTime(1.f).Duration(0.1f);
        }
    }
    return c;
}

std::string Signature(const std::vector<RigPlace>& rigs) {
    std::string s;
    for (const RigPlace& r : rigs) {
        s += r.name + "@" + std::to_string(r.id) + ":" + std::to_string(r.rest.x) + "," + std::to_string(r.rest.y) + "," +
             std::to_string(r.rest.z) + ";" + std::to_string(r.modelRest.x) + "," + std::to_string(r.modelRest.y) + ";";
    }
    return s;
}

// ---- the scope's reticle ------------------------------------------------------------------------

// Black all round a clear circle, with thin cross hairs that thicken toward the rim.
std::shared_ptr<Texture2D> ReticleTexture() {
    static std::shared_ptr<Texture2D> tex = [] {
        constexpr int kSize = 512;
        auto t = std::make_shared<Texture2D>(kSize, kSize);
        t->name = "Scope Reticle";
        // The circle's radius as a share of half the side: the view's height over the quad's.
        constexpr float kRing = 1.f / Maker::kReticleCover;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.f - 1.f;
                const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.f - 1.f;
                const float r = std::sqrt(dx * dx + dy * dy) / kRing;
                float a = Mathf::Clamp01((r - 0.94f) / 0.06f);  // the dark rim
                const float ax = std::abs(dx) / kRing, ay = std::abs(dy) / kRing;
                const float thin = 0.005f, thick = 0.02f;
                const bool post = (ay < thick && ax > 0.55f) || (ax < thick && ay > 0.55f && dy < 0.f);
                const bool hair = ay < thin || ax < thin;
                if (r < 1.f && (post || hair)) a = 1.f;
                t->SetPixel(x, y, Color(0.02f, 0.02f, 0.02f, a));
            }
        }
        t->Apply();
        return t;
    }();
    return tex;
}

}  // namespace

bool SightOf(int id, Vector3& sight) {
    if (id < 0 || id >= static_cast<int>(kSights.size())) return false;
    const Sight& s = kSights[static_cast<std::size_t>(id)];
    sight = {s.x, s.y, 0.f};
    return s.sighted;
}

void AddReticle(Transform* camera) {
    if (!camera) return;
    static std::shared_ptr<Material> mat = [] {
        auto m = Material::Create("Unlit/Transparent");
        m->SetMainTexture(ReticleTexture());
        return m;
    }();
    GameObject* reticle = WeaponParts::Part(PrimitiveType::Quad, "Scope Reticle", camera, {0.f, 0.f, Maker::kReticleDistance},
                                            Vector3::one * 0.1f, {0.f, 0.f, 0.f}, mat);
    reticle->SetActive(false);
}

std::shared_ptr<AnimatorController> For(const std::vector<MPWeapon*>& rigs) {
    std::vector<RigPlace> places;
    for (std::size_t i = 0; i < rigs.size(); ++i) {
        const MPWeapon* w = rigs[i];
        if (!w) continue;
        const Transform* t = w->transform();
        const Transform* model = t->Find("Model");
        places.push_back({w->gameObject()->name(), static_cast<int>(i), t->localPosition(),
                          model ? model->localPosition() : Vector3::zero});
    }
    // Graphs are shared between contexts like clips are; each template's rigs pick theirs.
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<AnimatorController>> graphs;
    const std::string key = Signature(places);
    std::lock_guard<std::mutex> hold(lock);
    auto& g = graphs[key];
    if (!g) g = Make(places);
    return g;
}

}  // namespace MatchArmsGraph
