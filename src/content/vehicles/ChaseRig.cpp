#include "content/vehicles/ChaseRig.h"

#include <cmath>
#include <memory>
#include <vector>

#include "content/player/PlayerParts.h"
#include "content/world/DrawDistances.h"
#include "content/world/Props.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "vehicles/BasicCameraInput.h"
#include "vehicles/CameraControl.h"
#include "vehicles/VehicleLayers.h"

namespace ChaseRig {
namespace {

// What may block the view or lean the look frame: the world's solid things, not wheels' shot
// targets, knocked-off parts or loose props, which would make the camera jump about.
constexpr int kCastMask = Physics::kDefaultRaycastLayers & ~(1 << VehicleLayers::kIgnoreWheelCast) &
                          ~(1 << VehicleLayers::kDetachablePart) & ~(1 << Props::kPropsLayer);

Transform* Child(Transform* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    return go->transform();
}

// Streaks of air rushing past the lens. Each streak is a jet of long thin motes, each drawn
// stretched along its flight, shot from one point on a ring round the view axis 16 m ahead,
// back past the camera and out towards the picture's edge: lines that race outwards, dark
// where they start and brightening as they near the lens (additive, so they fade in out of
// the middle of the view, where the car is). The streaks are re-aimed round the ring at
// random, one at a time once its motes are gone.
constexpr int kStreaks = 18;
constexpr float kStreakLife = 0.34f;  // s, the longest a mote lives

class SpeedLineStreaks final : public Behaviour {
public:
    std::vector<Ref<ParticleSystem>> streaks;

protected:
    void OnEnable() override {
        timers_.assign(streaks.size(), 0.f);
        firing_.assign(streaks.size(), false);
        for (std::size_t i = 0; i < streaks.size(); ++i) timers_[i] = random_.Range(0.f, 0.3f);
    }

    void Update() override {
        const float dt = Time::deltaTime();
        for (std::size_t i = 0; i < streaks.size() && i < timers_.size(); ++i) {
            ParticleSystem* p = streaks[i].get();
            if (!p || (timers_[i] -= dt) > 0.f) continue;
            if (firing_[i]) {
                p->Stop();
                timers_[i] = kStreakLife + random_.Range(0.f, 0.15f);
            } else {
                Aim(p->transform());
                p->Play();
                timers_[i] = random_.Range(0.1f, 0.22f);
            }
            firing_[i] = !firing_[i];
        }
    }

private:
    void Aim(Transform* t) {
        // Anywhere round the ring but straight down, where the car is.
        const float around = random_.Range(-50.f, 230.f) * Mathf::Deg2Rad;
        const float ring = random_.Range(2.f, 3.2f);
        const float out = random_.Range(9.f, 17.f) * Mathf::Deg2Rad;
        const Vector3 radial(std::cos(around), std::sin(around), 0.f);
        t->SetLocalPosition(radial * ring);
        t->SetLocalRotation(Quaternion::LookRotation(radial * std::sin(out) + Vector3(0.f, 0.f, std::cos(out)), Vector3::up));
    }

    std::vector<float> timers_;
    std::vector<bool> firing_;
    RandomGenerator random_;  // its own stream: a look never shifts the game's random sequence
};

GameObject* SpeedLines(Transform* camera) {
    auto mat = Material::Create("Particles/Additive");
    mat->name = "Speed Lines";
    mat->SetMainTexture(DefaultMaterials::Particle()->mainTexture());
    Transform* root = Child(camera, "Speed Lines");
    root->SetLocalPosition({0.f, 0.f, 16.f});
    root->SetLocalEulerAngles({0.f, 180.f, 0.f});  // the streaks fly back towards the lens
    std::vector<Ref<ParticleSystem>> streaks;
    for (int i = 0; i < kStreaks; ++i) {
        Transform* t = Child(root, "Streak");
        streaks.push_back(t->gameObject()->AddComponent<ParticleSystem>([&](ParticleSystem& s) {
            s.playOnAwake = false;
            s.loop = true;
            s.simulationSpace = ParticleSystemSimulationSpace::Local;
            s.rateOverTime = 70.f;
            s.maxParticles = 40;
            s.startLifetime = {0.26f, kStreakLife};
            s.startSpeed = {56.f, 62.f};
            s.startSize = {0.035f, 0.05f};
            s.sizeOverLifetime = 2.4f;
            // About 3.5 m long at their speed, each one a line rather than a dotted trail.
            s.renderMode = ParticleSystemRenderMode::Stretch;
            s.lengthScale = 1.f;
            s.velocityScale = 0.06f;
            s.fadeOut = false;
            s.colorOverLifetime = true;
            s.startColor = Color(0.06f, 0.06f, 0.07f, 0.8f);
            s.endColor = Color(1.f, 1.f, 1.f);
            s.shapeAngle = 0.f;
            s.shapeRadius = 0.f;
            s.sortingOrder = 5;
            s.SetSharedMaterial(mat);
        }));
    }
    root->gameObject()->AddComponent<SpeedLineStreaks>([&](SpeedLineStreaks& c) { c.streaks = streaks; });
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

// The pause veil, as the on-foot camera has it: the director sets the camera animator's
// "ShowFx" while the pause screen is up, and a dim pane in front of the lens blurs the road.
// Past the near clip, and wide enough for the boost's 80 degrees on the widest screens.
constexpr float kVeilAhead = 0.15f;

std::shared_ptr<AnimatorController> VeilGraph() {
    auto clear = AnimationClip::Create("View Clear", 0.1f);
    clear->AddCurve<GameObject>(kPauseVeil, "active", AnimationCurve::Constant(0.f, 0.1f, 0.f));
    auto veiled = AnimationClip::Create("View Veiled", 0.1f);
    veiled->AddCurve<GameObject>(kPauseVeil, "active", AnimationCurve::Constant(0.f, 0.1f, 1.f));
    auto c = std::make_shared<AnimatorController>();
    c->name = "Car Camera";
    c->AddParameter("ShowFx", AnimatorControllerParameterType::Bool);
    auto& fx = c->AddLayer("Fx");
    fx.AddState("Clear", clear).AddTransition("Veiled").If("ShowFx").Duration(0.f);
    fx.AddState("Veiled", veiled).AddTransition("Clear").IfNot("ShowFx").Duration(0.f);
    return c;
}

void PauseVeil(GameObject* camera) {
    auto mat = Material::Create("Particles/Alpha Blended");
    mat->SetColor(Color(0.05f, 0.07f, 0.11f, 0.45f));
    GameObject* veil = PlayerContent::Plain(camera->transform(), kPauseVeil, PrimitiveType::Quad, {0.f, 0.f, kVeilAhead},
                                            {0.9f, 0.4f, 1.f}, mat);
    veil->SetActive(false);
    static const auto graph = VeilGraph();
    camera->AddComponent<Animator>([](Animator& a) { a.SetRuntimeAnimatorController(graph); });
}

}  // namespace

Rig Build() {
    Rig rig;
    rig.root = GameObject::Create("Car Camera Rig");
    Transform* anchor = Child(rig.root->transform(), "Cam Anchor");
    Transform* pose = Child(anchor, "Cam Pose");
    Transform* camObj = Child(pose, "Car Camera");
    camObj->gameObject()->SetTag("MainCamera");
    rig.camera = camObj->gameObject()->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 60.f;
        c.nearClipPlane = 0.1f;
        c.farClipPlane = 1500.f;
    });
    camObj->gameObject()->AddComponent<AudioListener>();
    DrawDistances::Attach(camObj->gameObject());
    PauseVeil(camObj->gameObject());
    rig.speedLines = SpeedLines(camObj);

    rig.control = rig.root->AddComponent<CameraControl>([&](CameraControl& c) {
        c.iniHeight = kHeight;
        c.iniDist = kDistance;
        c.stayFlat = false;
        c.castMask = kCastMask;
        c.camAnchor = anchor;
        c.speedAirPs = rig.speedLines;
    });
    rig.input = rig.root->AddComponent<BasicCameraInput>([](BasicCameraInput& b) {
        b.xInputAxis = "Mouse X";
        b.yInputAxis = "Mouse Y";
    });
    rig.root->SetActive(false);
    return rig;
}

}  // namespace ChaseRig
