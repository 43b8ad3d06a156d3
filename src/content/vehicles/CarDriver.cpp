#include "content/vehicles/CarDriver.h"

// Sections: poses (each bone's turn from standing straight, Euler degrees: x pitches a
// hanging limb backward and the spine forward, z swings the left arm out with negative
// values), poses to clips, the graph, seating.

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "content/characters/Humanoid.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace CarDriver {
namespace {

using B = HumanBodyBones;
constexpr float kHipHeight = 0.98f;  // a standing man's hips, metres
constexpr float kHipsDrop = 0.47f;   // how far sitting lowers them
constexpr float kDriverHeight = 1.62f;

struct Pose {
    std::array<Vector3, Avatar::kBoneCount> e{};
    Vector3 hips{0, -kHipsDrop, 0};
    Vector3& operator[](B b) { return e[static_cast<std::size_t>(b)]; }
};

// Sitting on a seat, hands on a wheel ahead at chest height; `turn` −1..1 turns the wheel
// (left hand down for a left turn) and the head looks into the bend.
void Seated(Pose& P, float turn, float bob) {
    P[B::LeftUpperLeg] = {-85.f, 0.f, -5.f};
    P[B::RightUpperLeg] = {-85.f, 0.f, 5.f};
    // Legs stretched out to the pedals under the dashboard.
    P[B::LeftLowerLeg].x = 14.f;
    P[B::RightLowerLeg].x = 14.f;
    P[B::LeftFoot].x = -25.f;
    P[B::RightFoot].x = -25.f;
    P[B::Spine].x = -14.f;  // reclined, as low cars seat their drivers
    P[B::Chest] = {1.5f * bob, -8.f * turn, 0.f};
    P[B::Head] = {12.f, -14.f * turn, 0.f};
    P[B::LeftUpperArm] = {-48.f + 14.f * turn, 0.f, 12.f};
    P[B::RightUpperArm] = {-48.f - 14.f * turn, 0.f, -12.f};
    P[B::LeftLowerArm].x = -38.f - 8.f * turn;
    P[B::RightLowerArm].x = -38.f + 8.f * turn;
    P[B::LeftHand] = {0.f, 0.f, 10.f};
    P[B::RightHand] = {0.f, 0.f, -10.f};
}

// Pushed back by the nitro (or floating off a jump): back and head thrown back, arms straight.
void Boosted(Pose& P, float shake) {
    Seated(P, 0.f, 0.f);
    P[B::Spine].x = -14.f;
    P[B::Chest].x = -6.f + shake;
    P[B::Head] = {-16.f, 0.f, 0.f};
    P[B::LeftUpperArm] = {-72.f, 0.f, 8.f};
    P[B::RightUpperArm] = {-72.f, 0.f, -8.f};
    P[B::LeftLowerArm].x = -8.f;
    P[B::RightLowerArm].x = -8.f;
}

// Astride a saddle: knees apart, leaning forward to a handlebar.
void Astride(Pose& P, float turn, float bob) {
    Seated(P, turn, bob);
    P.hips = {0, -0.3f, 0};
    P[B::LeftUpperLeg] = {-55.f, 0.f, -22.f};
    P[B::RightUpperLeg] = {-55.f, 0.f, 22.f};
    P[B::LeftLowerLeg].x = 80.f;
    P[B::RightLowerLeg].x = 80.f;
    P[B::Spine].x = 16.f;
    P[B::Chest].x = 6.f + 1.5f * bob;
    P[B::Head].x = -14.f;
    P[B::LeftUpperArm] = {-58.f + 12.f * turn, 0.f, -18.f};
    P[B::RightUpperArm] = {-58.f - 12.f * turn, 0.f, 18.f};
}

std::shared_ptr<AnimationClip> Make(const std::string& name, float seconds, const std::function<void(float, Pose&)>& fn) {
    constexpr int kKeys = 9;
    auto clip = AnimationClip::Create(name, seconds, true);
    std::array<Pose, kKeys> poses;
    std::vector<float> times;
    for (int i = 0; i < kKeys; ++i) {
        const float t = static_cast<float>(i) / (kKeys - 1);
        times.push_back(t * seconds);
        fn(t, poses[static_cast<std::size_t>(i)]);
    }
    for (int b = 0; b < Avatar::kBoneCount; ++b) {
        if (b == static_cast<int>(B::LeftEye) || b == static_cast<int>(B::RightEye)) continue;
        BoneTrack track;
        track.bone = Humanoid::kBoneNames[static_cast<std::size_t>(b)];
        track.times = times;
        for (const Pose& p : poses) track.rotations.push_back(Quaternion::Euler(p.e[static_cast<std::size_t>(b)]));
        if (b == static_cast<int>(B::Hips)) {
            for (const Pose& p : poses) track.positions.push_back(p.hips);
            track.positionsFromRest = true;
            track.referenceLength = kHipHeight;
        }
        clip->AddBoneTrack(std::move(track));
    }
    return clip;
}

float Wave(float t) { return std::sin(2.f * std::numbers::pi_v<float> * t); }

std::shared_ptr<AnimatorController> Graph(bool astride) {
    auto pose = astride ? &Astride : &Seated;
    auto c = std::make_shared<AnimatorController>(astride ? "Rider" : "Driver");
    c->AddFloat("speed");
    c->AddFloat("steer");
    c->AddBool("Boost");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Sit", Make("DriveSit", 2.f, [&](float t, Pose& P) { pose(P, 0.f, Wave(t)); })).SpeedParameter("speed");
    base.AddState("SteerLeft", Make("DriveSteerLeft", 2.f, [&](float t, Pose& P) { pose(P, -1.f, Wave(t)); }));
    base.AddState("SteerRight", Make("DriveSteerRight", 2.f, [&](float t, Pose& P) { pose(P, 1.f, Wave(t)); }));
    base.AddState("Boost", Make("DriveBoost", 0.5f, [](float t, Pose& P) { Boosted(P, 1.5f * Wave(t)); }));
    base.DefaultState("Sit");
    base.AddAnyStateTransition("Boost").If("Boost").Duration(0.15f).NotToSelf();
    for (AnimatorState& s : base.states) {
        if (s.name == "Sit") {
            s.AddTransition("SteerLeft").Less("steer", -0.35f).Duration(0.2f);
            s.AddTransition("SteerRight").Greater("steer", 0.35f).Duration(0.2f);
        } else if (s.name == "SteerLeft") {
            s.AddTransition("Sit").Greater("steer", -0.25f).Duration(0.2f);
        } else if (s.name == "SteerRight") {
            s.AddTransition("Sit").Less("steer", 0.25f).Duration(0.2f);
        } else if (s.name == "Boost") {
            s.AddTransition("Sit").IfNot("Boost").Duration(0.3f);
        }
    }
    return c;
}

// Drivers' clothes: work shirts, hoodies, a racing suit.
const Humanoid::Clothes kWardrobe[] = {
    {Color(0.93f, 0.74f, 0.6f), Color(0.85f, 0.2f, 0.15f), Color(0.2f, 0.22f, 0.3f), Color(0.12f, 0.1f, 0.08f)},
    {Color(0.62f, 0.44f, 0.32f), Color(0.15f, 0.5f, 0.8f), Color(0.15f, 0.15f, 0.17f), Color(0.9f, 0.9f, 0.9f)},
    {Color(0.42f, 0.28f, 0.2f), Color(0.95f, 0.8f, 0.2f), Color(0.3f, 0.3f, 0.32f), Color(0.1f, 0.1f, 0.1f)},
    {Color(0.88f, 0.68f, 0.55f), Color(0.2f, 0.2f, 0.22f), Color(0.1f, 0.25f, 0.5f), Color(0.6f, 0.1f, 0.1f)},
};

}  // namespace

std::shared_ptr<AnimatorController> Controller() {
    static const auto seated = Graph(false);
    return seated;
}

GameObject* Seat(Transform* parent, Vector3 hips, bool straddle, int look) {
    const int n = static_cast<int>(std::size(kWardrobe));
    const Humanoid::Clothes& clothes = kWardrobe[((look % n) + n) % n];
    // A compact build, so a head clears a low roof and the legs stay inside the footwell.
    Humanoid::Proportions body = Humanoid::Proportions::For(Humanoid::Build::Man);
    body.height = kDriverHeight;
    const float scale = kDriverHeight / 1.8f;
    GameObject* man = Humanoid::Create("Driver", body, clothes);
    man->transform()->SetParent(parent, false);
    // The root stands at the feet; seated, the hips come down to the seat.
    const float drop = straddle ? 0.3f : kHipsDrop;
    man->transform()->SetLocalPosition(hips - Vector3(0, (kHipHeight - drop) * scale, 0));
    if (Animator* a = man->GetComponent<Animator>()) {
        static const auto astride = Graph(true);
        a->SetRuntimeAnimatorController(straddle ? astride : Controller());
    }
    man->SetActive(false);
    return man;
}

Vector3 Mount(Vector3 hips, bool straddle) {
    // The eyes of the seated and the astride pose above (and ahead of) the hips, metres; the
    // fleet's first-person test measures them on the posed bones.
    constexpr Vector3 kSeatedEyes{0.f, 0.628f, -0.035f};
    constexpr Vector3 kAstrideEyes{0.f, 0.599f, 0.245f};
    constexpr Vector3 kAheadOfFace{0.f, -0.02f, 0.1f};
    return hips + (straddle ? kAstrideEyes : kSeatedEyes) + kAheadOfFace;
}

}  // namespace CarDriver
