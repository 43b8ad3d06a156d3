#include "content/activities/TaxiCabin.h"

// Sections: curves and blended clips; the passenger; the driver; the door; the cinematic
// camera; fitting a taxi.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "activities/RiderRandomiser.h"
#include "activities/TaxiFx.h"
#include "content/activities/TaxiRiders.h"
#include "content/characters/Humanoid.h"
#include "content/vehicles/CarDriver.h"
#include "content/vehicles/CarParts.h"
#include "content/vehicles/Fleet.h"
#include "content/vehicles/FleetLooks.h"
#include "content/weapons/WeaponParts.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Text.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"

namespace TaxiCabin {
namespace {

// Where the passenger sits: hips on the back seat behind the kerb-side front seat.
constexpr Vector3 kBackSeatHips{0.38f, -0.02f, -0.8f};
constexpr float kPassengerHeight = 1.62f;  // compact, so the head clears the roof
constexpr float kRestHips = 0.98f;         // a 1.8 m man's standing hips
constexpr float kSitDrop = 0.47f;          // how far the seated clip lowers them there
// The kerb-side rear door: hinged at its front edge, 0.8 m long.
constexpr Vector3 kDoorHinge{0.888f, 0.15f, -0.4f};
constexpr float kDoorLength = 0.8f;
constexpr float kDoorOpenYaw = -65.f;  // the back edge swings out to the kerb

// ---- curves and blended clips ------------------------------------------------------------------

// Straight segments through (time, value) points.
AnimationCurve Lines(const std::vector<std::pair<float, float>>& pts) {
    std::vector<Keyframe> keys;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        Keyframe k{pts[i].first, pts[i].second, 0.f, 0.f};
        if (i > 0) k.inTangent = (pts[i].second - pts[i - 1].second) / (pts[i].first - pts[i - 1].first);
        if (i + 1 < pts.size()) k.outTangent = (pts[i + 1].second - pts[i].second) / (pts[i + 1].first - pts[i].first);
        keys.push_back(k);
    }
    return AnimationCurve(std::move(keys));
}

const BoneTrack* TrackOf(const AnimationClip& clip, const std::string& bone) {
    for (const BoneTrack& t : clip.boneTracks()) {
        if (t.bone == bone) return &t;
    }
    return nullptr;
}

// One moment of a blended pose: clip a at its time, clip b at its time, `w` of the way to b.
struct Mix {
    const AnimationClip* a;
    float ta;
    const AnimationClip* b;
    float tb;
    float w;
};

float Wrap(const AnimationClip& c, float t) { return c.loop ? std::fmod(t, c.length) : std::min(t, c.length); }

// Bone tracks sampled `perSecond` times a second from `at(t)`, hips positions blended too.
void AddBlendedBones(AnimationClip& out, float seconds, float perSecond, const std::function<Mix(float)>& at) {
    const int n = std::max(2, static_cast<int>(std::ceil(seconds * perSecond))) + 1;
    for (const char* bone : Humanoid::kBoneNames) {
        BoneTrack track;
        track.bone = bone;
        const bool hips = std::string(bone) == "Hips";
        for (int i = 0; i < n; ++i) {
            const float t = seconds * static_cast<float>(i) / (n - 1);
            const Mix m = at(t);
            const BoneTrack* ta = TrackOf(*m.a, bone);
            const BoneTrack* tb = TrackOf(*m.b, bone);
            const float sa = Wrap(*m.a, m.ta), sb = Wrap(*m.b, m.tb);
            const Quaternion ra = ta ? ta->SampleRotation(sa) : Quaternion::identity;
            const Quaternion rb = tb ? tb->SampleRotation(sb) : Quaternion::identity;
            track.times.push_back(t);
            track.rotations.push_back(Quaternion::Slerp(ra, rb, m.w));
            if (hips) {
                const Vector3 pa = ta && !ta->positions.empty() ? ta->SamplePosition(sa) : Vector3::zero;
                const Vector3 pb = tb && !tb->positions.empty() ? tb->SamplePosition(sb) : Vector3::zero;
                track.positions.push_back(Vector3::Lerp(pa, pb, m.w));
            }
        }
        if (hips) {
            track.positionsFromRest = true;
            track.referenceLength = kRestHips;
        }
        out.AddBoneTrack(std::move(track));
    }
}

float Smooth(float a, float b, float t) {
    const float x = Mathf::Clamp01((t - a) / (b - a));
    return x * x * (3.f - 2.f * x);
}

// ---- the passenger -----------------------------------------------------------------------------

// How far the person's feet come down from the seated root to the road beside the car.
float StepDown() {
    const FleetLooks::Model& m = FleetLooks::Get(FleetLooks::Kind::Saloon);
    const float scale = kPassengerHeight / 1.8f;
    const float seatedHips = kRestHips * scale * (1.f - kSitDrop / kRestHips);
    const float feet = kBackSeatHips.y - seatedHips;
    return -Fleet::RestHeight(m) - feet;
}

// Out through the kerb-side door: a look round, the slide out and up, a wave back at the
// driver, then off across the sidewalk. Positions are the person's below the passenger.
std::shared_ptr<AnimationClip> GetOutClip() {
    constexpr float kLength = 6.9f;
    auto clip = AnimationClip::Create("TaxiGetOut", kLength, false);
    const AnimationClip& sit = *Humanoid::Clip("Sit");
    const AnimationClip& idle = *Humanoid::Clip("Idle");
    const AnimationClip& wave = *Humanoid::Clip("Wave");
    const AnimationClip& walk = *Humanoid::Clip("Walk");
    AddBlendedBones(*clip, kLength, 15.f, [&](float t) -> Mix {
        if (t < 2.0f) return {&sit, t, &idle, t, Smooth(1.1f, 2.0f, t)};
        if (t < 4.3f) return {&idle, t, &wave, t - 2.0f, Smooth(2.0f, 2.3f, t) * (1.f - Smooth(4.0f, 4.3f, t))};
        return {&idle, t, &walk, t - 4.3f, Smooth(4.3f, 4.6f, t)};
    });
    const float down = StepDown();
    const float out = 1.25f;  // clear of the door
    const float walkYaw = 50.f, walkSpeed = 1.3f, walkFrom = 4.5f;
    const float wx = std::sin(walkYaw * Mathf::Deg2Rad), wz = std::cos(walkYaw * Mathf::Deg2Rad);
    std::vector<std::pair<float, float>> x = {{0.f, 0.f}, {1.0f, 0.f}, {2.0f, out}, {walkFrom, out}};
    std::vector<std::pair<float, float>> z = {{0.f, 0.f}, {walkFrom, 0.f}};
    for (float t = walkFrom + 0.3f; t <= kLength + 0.01f; t += 0.3f) {
        const float d = walkSpeed * (t - walkFrom);
        x.emplace_back(t, out + wx * d);
        z.emplace_back(t, wz * d);
    }
    clip->AddCurve<Transform>(TaxiRiders::kPersonName, "localPosition.x", Lines(x));
    clip->AddCurve<Transform>(TaxiRiders::kPersonName, "localPosition.y",
                              Lines({{0.f, 0.f}, {1.2f, 0.f}, {2.0f, down}, {kLength, down}}));
    clip->AddCurve<Transform>(TaxiRiders::kPersonName, "localPosition.z", Lines(z));
    // Turned to the door, then back toward the car's rear quarter (where the shot stands) to
    // wave, then away.
    clip->AddCurve<Transform>(TaxiRiders::kPersonName, "localEulerAngles.y",
                              Lines({{0.f, 0.f}, {0.6f, 0.f}, {1.0f, 90.f}, {2.1f, 90.f}, {2.5f, 150.f},
                                     {4.2f, 150.f}, {4.6f, walkYaw}, {kLength, walkYaw}}));
    return clip;
}

// Seated on the back seat: the person's own place under the passenger is keyed too, so a
// passenger shown again after getting out is back on the seat.
std::shared_ptr<AnimationClip> SeatedClip() {
    auto clip = std::make_shared<AnimationClip>(*Humanoid::Clip("Sit"));
    clip->name = "TaxiSit";
    for (const char* axis : {"localPosition.x", "localPosition.y", "localPosition.z", "localEulerAngles.y"}) {
        clip->AddCurve<Transform>(TaxiRiders::kPersonName, axis, AnimationCurve::Constant(0.f, clip->length, 0.f));
    }
    return clip;
}

}  // namespace

std::shared_ptr<AnimatorController> PassengerGraph() {
    static const auto graph = [] {
        auto c = std::make_shared<AnimatorController>("Taxi Passenger");
        c->AddTrigger("Exit");
        c->AddBool("Dance");
        auto& base = c->AddLayer("Base Layer");
        base.AddState("Sit", SeatedClip());
        base.AddState("GetOut", GetOutClip());
        base.DefaultState("Sit");
        base.AddAnyStateTransition("GetOut").If("Exit").Duration(0.2f).NotToSelf();
        // The radio's beat in the arms and shoulders, the legs still seated.
        auto& dance = c->AddLayer("Dance", 1.f).Mask(Humanoid::UpperBodyMask());
        dance.AddState("Still");
        dance.AddState("Dance", Humanoid::Clip("Dance3"));
        dance.states[0].AddTransition("Dance").If("Dance").Duration(0.3f);
        dance.states[1].AddTransition("Still").IfNot("Dance").Duration(0.3f);
        return c;
    }();
    return graph;
}

// ---- the driver --------------------------------------------------------------------------------

std::shared_ptr<AnimatorController> DriverGraph() {
    static const auto graph = [] {
        auto c = std::make_shared<AnimatorController>(*CarDriver::Controller());
        c->name = "Taxi Driver";
        c->AddTrigger("wave");
        c->AddTrigger("bye");
        auto& gesture = c->AddLayer("Gesture", 1.f).Mask(Humanoid::UpperBodyMask());
        gesture.AddState("Hands On Wheel");
        gesture.AddState("Wave", Humanoid::Clip("Wave"));
        gesture.AddState("Bye", Humanoid::Clip("Wave")).Speed(1.3f);
        gesture.AddAnyStateTransition("Wave").If("wave").Duration(0.25f);
        gesture.AddAnyStateTransition("Bye").If("bye").Duration(0.25f);
        gesture.states[1].AddTransition("Hands On Wheel").ExitTime(1.6f).Duration(0.35f);
        gesture.states[2].AddTransition("Hands On Wheel").ExitTime(2.5f).Duration(0.35f);
        return c;
    }();
    return graph;
}

// ---- the cinematic camera ----------------------------------------------------------------------

namespace {

struct ShotKey {
    float time;
    Vector3 eye;     // car space
    Vector3 target;  // car space
};

// A shot: the lens moves through the eye points looking at the targets.
std::shared_ptr<AnimationClip> ShotClip(const char* name, float seconds, const std::vector<ShotKey>& keys) {
    auto clip = AnimationClip::Create(name, seconds, false);
    std::array<std::vector<std::pair<float, float>>, 6> ch;
    Vector3 last{};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Vector3 e = Quaternion::LookRotation(keys[i].target - keys[i].eye).eulerAngles();
        // Keep each angle within half a turn of the last, so the blend takes the short way.
        for (int a = 0; a < 3; ++a) {
            if (i > 0) e[a] = last[a] + Mathf::DeltaAngle(last[a], e[a]);
            else if (e[a] > 180.f) e[a] -= 360.f;
        }
        last = e;
        for (int a = 0; a < 3; ++a) {
            ch[static_cast<std::size_t>(a)].emplace_back(keys[i].time, keys[i].eye[a]);
            ch[static_cast<std::size_t>(3 + a)].emplace_back(keys[i].time, e[a]);
        }
    }
    const char* props[] = {"localPosition.x", "localPosition.y", "localPosition.z",
                           "localEulerAngles.x", "localEulerAngles.y", "localEulerAngles.z"};
    for (int k = 0; k < 6; ++k) {
        AnimationCurve curve;
        for (auto [t, v] : ch[static_cast<std::size_t>(k)]) curve.AddKey(t, v);  // eased at each key
        clip->AddCurve<Transform>("Lens", props[k], std::move(curve));
    }
    return clip;
}

}  // namespace

std::shared_ptr<AnimatorController> CameraGraph() {
    static const auto graph = [] {
        auto c = std::make_shared<AnimatorController>("Taxi Cam");
        c->AddTrigger("Exit");
        auto& base = c->AddLayer("Base Layer");
        // Boarding: from the kerb ahead of the car, in through the side glass at the new
        // passenger and the driver turning round to wave.
        base.AddState("Board", ShotClip("TaxiBoardShot", 2.f,
                                        {{0.f, {3.4f, 1.55f, 3.1f}, {0.f, 0.4f, -0.45f}},
                                         {2.f, {3.0f, 1.4f, 2.3f}, {0.f, 0.4f, -0.5f}}}));
        // Leaving: from the kerb behind the car, the door swinging open and the rider stepping
        // out, waving and walking off; the camera eases back to keep them in frame.
        base.AddState("Exit", ShotClip("TaxiExitShot", kExitShotSeconds,
                                       {{0.f, {3.3f, 1.2f, -3.6f}, {0.9f, 0.3f, -0.7f}},
                                        {2.5f, {3.6f, 1.25f, -3.4f}, {1.5f, 0.4f, -0.7f}},
                                        {kExitShotSeconds, {4.6f, 1.5f, -2.6f}, {2.8f, 0.5f, 0.7f}}}));
        base.DefaultState("Board");
        base.AddAnyStateTransition("Exit").If("Exit").Duration(0.f).NotToSelf();
        return c;
    }();
    return graph;
}

// ---- fitting a taxi ----------------------------------------------------------------------------

namespace {

void Rewinds(GameObject* go) { go->AddComponent<TaxiRewind>(); }

Animator* BuildPassenger(Transform* root) {
    GameObject* seat = GameObject::Create(kPassengerName);
    seat->transform()->SetParent(root, false);
    const float scale = kPassengerHeight / 1.8f;
    const float seatedHips = kRestHips * scale * (1.f - kSitDrop / kRestHips);
    seat->transform()->SetLocalPosition(kBackSeatHips - Vector3(0, seatedHips, 0));
    GameObject* person = TaxiRiders::Person(TaxiRiders::kPersonName, seat->transform(), kPassengerHeight);
    const TaxiRiders::Accessories looks = TaxiRiders::Dress(person);
    // The seat's animator plays the person: the person's own one stays still.
    if (Animator* own = person->GetComponent<Animator>()) own->SetEnabled(false);
    person->AddComponent<RiderRandomiser>([&](RiderRandomiser& r) {
        for (GameObject* g : looks.headwear) r.Headwear.emplace_back(g);
        for (GameObject* g : looks.eyewear) r.Eyewear.emplace_back(g);
        for (GameObject* g : looks.moustaches) r.Moustaches.emplace_back(g);
        for (GameObject* g : looks.beards) r.Beards.emplace_back(g);
        r.Pickup = false;
    });
    Animator* a = seat->AddComponent<Animator>([](Animator& an) {
        an.SetAvatar(Humanoid::HumanAvatar());
        an.SetRuntimeAnimatorController(PassengerGraph());
    });
    Rewinds(seat);
    seat->SetActive(false);
    return a;
}

Animator* FitDriver(GameObject* car) {
    const MobileInputGet* input = car->GetComponent<MobileInputGet>();
    GameObject* man = input ? input->man.get() : nullptr;
    Animator* a = man ? man->GetComponent<Animator>() : nullptr;
    if (a) a->SetRuntimeAnimatorController(DriverGraph());
    return a;
}

Animation* BuildDoor(Transform* root) {
    const auto paint = WeaponParts::Paint({0.98f, 0.76f, 0.05f});
    const auto trim = WeaponParts::Paint(CarParts::kTrim);
    const auto chrome = WeaponParts::Paint(CarParts::kChrome);
    GameObject* door = GameObject::Create(kDoorName);
    door->transform()->SetParent(root, false);
    GameObject* hinge = GameObject::Create("Hinge");
    hinge->transform()->SetParent(door->transform(), false);
    hinge->transform()->SetLocalPosition(kDoorHinge);
    Transform* h = hinge->transform();
    // The skin over the body's own side, the window frame above it and the handle.
    CarParts::Piece(PrimitiveType::Cube, "Door Skin", h, {0.006f, 0.f, -kDoorLength * 0.5f}, {0.014f, 0.46f, kDoorLength},
                    {}, paint, false);
    CarParts::Piece(PrimitiveType::Cube, "Door Frame", h, {-0.05f, 0.45f, -kDoorLength * 0.5f}, {0.02f, 0.04f, kDoorLength},
                    {}, trim, false);
    CarParts::Piece(PrimitiveType::Cube, "Door Handle", h, {0.016f, 0.15f, -0.62f}, {0.02f, 0.03f, 0.13f}, {}, chrome,
                    false);
    auto clip = AnimationClip::Create(kDoorClip, 4.f, false);
    clip->AddCurve<Transform>("Hinge", "localEulerAngles.y",
                              WeaponParts::Curve({{0.f, 0.f}, {0.9f, kDoorOpenYaw}, {2.5f, kDoorOpenYaw}, {3.3f, 0.f}}));
    return door->AddComponent<Animation>([&](Animation& an) {
        an.clip = clip;
        an.AddClip(clip);
        an.playAutomatically = false;
    });
}

Animator* BuildCamera(Transform* root) {
    GameObject* rig = GameObject::Create(kCameraName);
    rig->transform()->SetParent(root, false);
    GameObject* lens = GameObject::Create("Lens");
    lens->transform()->SetParent(rig->transform(), false);
    lens->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 50.f;
        c.nearClipPlane = 0.1f;
        c.farClipPlane = 800.f;
        c.depth = 5.f;  // over the car camera, which the ride only switches off
    });
    Animator* a = rig->AddComponent<Animator>([](Animator& an) { an.SetRuntimeAnimatorController(CameraGraph()); });
    Rewinds(rig);
    rig->SetActive(false);
    return a;
}

}  // namespace

void Fit(GameObject* car) {
    if (!car) return;
    Transform* root = car->transform();
    Animator* passenger = BuildPassenger(root);
    Animator* driver = FitDriver(car);
    Animation* door = BuildDoor(root);
    Animator* cam = BuildCamera(root);
    // The world's cab is built with the scene, before the HUD publishes itself.
    UIManager* hud = UIManager::Instance();
    if (!hud) hud = Object::FindObjectOfType<UIManager>();
    Text* timer = hud ? hud->riderTimerTxt.get() : nullptr;
    car->AddComponent<TaxiFx>([&](TaxiFx& fx) {
        fx.passenger = passenger;
        fx.driver = driver;
        fx.doorAnim = door;
        fx.cam = cam;
        if (timer) fx.riderTimer = timer->gameObject();
    });
}

}  // namespace TaxiCabin

void TaxiRewind::Declare(Declarations<TaxiRewind>&) {}

void TaxiRewind::OnEnable() {
    Animator* a = GetComponent<Animator>();
    const auto& graph = a ? a->runtimeAnimatorController() : nullptr;
    if (!graph) return;
    for (int layer = 0; layer < static_cast<int>(graph->layers.size()); ++layer) {
        const AnimatorControllerLayer& l = graph->layers[static_cast<std::size_t>(layer)];
        const std::string first = l.defaultState.empty() && !l.states.empty() ? l.states.front().name : l.defaultState;
        if (!first.empty()) a->Play(first, layer, 0.f);
    }
}
