// The footballers' animator graph: standing and running on the floats the player's stick
// (or the computer's gait) writes, the kick with its contact event, and the two stand-ups
// (from the back and from the front) that end by letting the footballer run again.

#include <algorithm>
#include <array>
#include <functional>

#include "content/characters/Humanoid.h"
#include "content/minigames/Football.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace Football {
namespace {

using B = HumanBodyBones;

constexpr float kKickSeconds = 0.75f;
constexpr float kKickContact = 0.46f;   // normalised: the foot meets the ball
constexpr float kStandEnd = 0.97f;      // normalised: up and ready to run
constexpr float kMoving = 0.3f;         // |fwd| or |turn| above this runs

using Pose = std::array<Vector3, Avatar::kBoneCount>;

Vector3& At(Pose& p, B b) { return p[static_cast<std::size_t>(b)]; }
float Ease(float a, float b, float t) { return Mathf::SmoothStep(0.f, 1.f, Mathf::InverseLerp(a, b, t)); }

// A clip keying every bone from `fn` (degrees from rest at normalised time t).
std::shared_ptr<AnimationClip> PoseClip(const std::string& name, float seconds, int keys,
                                        const std::function<void(float, Pose&)>& fn) {
    auto clip = AnimationClip::Create(name, seconds, false);
    std::vector<Pose> poses(static_cast<std::size_t>(keys));
    std::vector<float> times(static_cast<std::size_t>(keys));
    for (int i = 0; i < keys; ++i) {
        const float t = static_cast<float>(i) / (keys - 1);
        times[static_cast<std::size_t>(i)] = t * seconds;
        Pose& p = poses[static_cast<std::size_t>(i)];
        p.fill(Vector3::zero);
        At(p, B::LeftUpperArm) = {2, 0, -5};
        At(p, B::RightUpperArm) = {2, 0, 5};
        fn(t, p);
    }
    for (int b = 0; b < Avatar::kBoneCount; ++b) {
        if (b == static_cast<int>(B::LeftEye) || b == static_cast<int>(B::RightEye)) continue;
        BoneTrack track;
        track.bone = Humanoid::kBoneNames[static_cast<std::size_t>(b)];
        track.times = times;
        for (const Pose& p : poses) track.rotations.push_back(Quaternion::Euler(p[static_cast<std::size_t>(b)]));
        clip->AddBoneTrack(std::move(track));
    }
    return clip;
}

// Right foot drawn back, swung through the ball and let down again; the arms balance.
void Kick(float t, Pose& p) {
    const float back = Ease(0.f, 0.34f, t) * (1.f - Ease(0.34f, 0.5f, t));
    const float through = Ease(0.34f, 0.56f, t) * (1.f - Ease(0.62f, 1.f, t));
    At(p, B::RightUpperLeg).x = 38.f * back - 62.f * through;
    At(p, B::RightLowerLeg).x = 75.f * back + 8.f * through;
    At(p, B::RightFoot).x = -20.f * through;
    At(p, B::LeftLowerLeg).x = 12.f * (back + through);
    At(p, B::Spine).x = 6.f * back - 10.f * through;
    At(p, B::LeftUpperArm) = {-30.f * through, 0.f, -5.f - 45.f * (back + through)};
    At(p, B::RightUpperArm) = {25.f * through, 0.f, 5.f + 25.f * back};
    At(p, B::Head).x = 10.f * (back + through);
}

// A clip played backwards: a fall becomes getting up from where it ends.
std::shared_ptr<AnimationClip> Reversed(const std::string& name, const std::shared_ptr<AnimationClip>& source) {
    auto clip = AnimationClip::Create(name, source->length, false);
    for (BoneTrack track : source->boneTracks()) {
        std::vector<float> times;
        for (auto it = track.times.rbegin(); it != track.times.rend(); ++it) times.push_back(source->length - *it);
        track.times = std::move(times);
        std::reverse(track.rotations.begin(), track.rotations.end());
        std::reverse(track.positions.begin(), track.positions.end());
        clip->AddBoneTrack(std::move(track));
    }
    return clip;
}

}  // namespace

std::shared_ptr<AnimatorController> Controller() {
    auto kick = PoseClip("Kick", kKickSeconds, 31, Kick);
    kick->AddEvent(kKickContact, "ApplyForceToBall");
    // From the back (a fall played backwards) and from the front (a collapse played backwards).
    auto up1 = Reversed("Stand1", Humanoid::Clip("Fall"));
    auto up2 = Reversed("Stand2", Humanoid::Clip("Die"));
    up1->AddEvent(kStandEnd, "CanWalkNow");
    up2->AddEvent(kStandEnd, "CanWalkNow");

    auto c = std::make_shared<AnimatorController>("Footballer");
    c->AddFloat("fwd").AddFloat("turn").AddTrigger("Kick").AddTrigger("Stand1").AddTrigger("Stand2");
    AnimatorControllerLayer& base = c->AddLayer("Base Layer");
    AnimatorState& idle = base.AddState("Idle", Humanoid::Clip("Idle"));
    AnimatorState& run = base.AddState("Run", Humanoid::Clip("Run"));
    idle.AddTransition("Run").Greater("fwd", kMoving).Duration(0.15f);
    idle.AddTransition("Run").Less("fwd", -kMoving).Duration(0.15f);
    idle.AddTransition("Run").Greater("turn", kMoving).Duration(0.15f);
    idle.AddTransition("Run").Less("turn", -kMoving).Duration(0.15f);
    run.AddTransition("Idle")
        .Less("fwd", kMoving)
        .Greater("fwd", -kMoving)
        .Less("turn", kMoving)
        .Greater("turn", -kMoving)
        .Duration(0.2f);
    base.AddState("Kick", kick).AddExitTransition().ExitTime(1.f).Duration(0.1f);
    base.AddState("Stand1", up1).AddExitTransition().ExitTime(1.f).Duration(0.15f);
    base.AddState("Stand2", up2).AddExitTransition().ExitTime(1.f).Duration(0.15f);
    base.AddAnyStateTransition("Kick").If("Kick").Duration(0.06f);
    base.AddAnyStateTransition("Stand1").If("Stand1").Duration(0.f);
    base.AddAnyStateTransition("Stand2").If("Stand2").Duration(0.f);
    return c;
}

}  // namespace Football
