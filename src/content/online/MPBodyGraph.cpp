/*
 * Builds two animator controllers in code, one for a body and one for a face, and hands every
 * caller the same shared instance of each. Body clips come from Humanoid or from the pose
 * functions, which Make samples over normalised time into bone keys. Body() declares the
 * parameters, then fills a base layer for stance, movement and dances, and a masked upper layer
 * for the arms. Rows of kGaits and kHolds are cross-linked, so a state reaches any other in its
 * table directly. Triggered moves start from any state and leave through a timed exit.
 */
#include "content/online/MPBodyGraph.h"

// Sections: pose clips; the base layer's states; the upper-body layer; the face.
// Bone angles are degrees from standing straight, arms hanging: x negative swings a limb
// forward (an arm up in front), positive bends a knee back.

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "content/characters/Humanoid.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace MPBodyGraph {
namespace {

using B = HumanBodyBones;
constexpr float kTau = 2.f * std::numbers::pi_v<float>;
constexpr float kHipHeight = 0.98f;

// One sampled frame: Euler degrees for each bone, plus a hip offset. A bone that a pose function
// leaves alone keeps what Make put there: zero, or the slight bend it gives the arms.
struct Pose {
    std::array<Vector3, Avatar::kBoneCount> e{};
    Vector3 hips;
    Vector3& operator[](B b) { return e[static_cast<std::size_t>(b)]; }
};

// One full cycle as p runs 0 to 1. It is zero at both ends, so a looping clip joins without a
// jump.
float Sin(float p) { return std::sin(kTau * p); }
// A smooth hump: 1 at `at`, falling to 0 at `width` on either side. Bump(p, 0.45, 0.45) is 0 at p
// = 0, 0.5 at 0.225, 1 at 0.45 and 0 again from 0.9 on.
float Bump(float p, float at, float width) {
    const float d = (p - at) / width;
    // The cut-off matters because the cosine would otherwise rise again beyond the hump.
    return d <= -1.f || d >= 1.f ? 0.f : 0.5f + 0.5f * std::cos(d * std::numbers::pi_v<float>);
}

// Samples `fn` over normalised time into bone tracks of `bones` only (all when empty).
std::shared_ptr<AnimationClip> Make(const std::string& name, float seconds, bool loop,
                                    const std::function<void(float, Pose&)>& fn, bool upperOnly = false) {
    auto clip = AnimationClip::Create(name, seconds, loop);
    // About 20 samples a second plus the closing one: 2 s gives 41, 0.22 s gives ceil(4.4) + 1 =
    // 6. The floor of 3 keeps at least four samples, so the division by n - 1 below is never by
    // zero.
    const int n = std::max(3, static_cast<int>(std::ceil(seconds * 20.f))) + 1;
    std::vector<Pose> poses(static_cast<std::size_t>(n));
    std::vector<float> times(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        times[static_cast<std::size_t>(i)] = t * seconds;
        Pose& p = poses[static_cast<std::size_t>(i)];
        // The resting arms are set before fn runs, so a pose function may override them whole,
        // change one axis, or leave them hanging.
        p[B::LeftUpperArm] = {2, 0, -5};
        p[B::RightUpperArm] = {2, 0, 5};
        p[B::LeftLowerArm] = {-10, 0, 0};
        p[B::RightLowerArm] = {-10, 0, 0};
        fn(t, p);
    }
    // The upper-body range relies on the enum order from Spine to RightHand; a bone moved out of
    // that span would lose its track.
    const int first = upperOnly ? static_cast<int>(B::Spine) : 0;
    const int last = upperOnly ? static_cast<int>(B::RightHand) : Avatar::kBoneCount - 1;
    for (int b = first; b <= last; ++b) {
        if (b == static_cast<int>(B::LeftEye) || b == static_cast<int>(B::RightEye)) continue;
        // Upper-body clips carry no neck or head keys, so the head tilt of Crouch and Prone exists
        // in base-layer clips alone.
        if (upperOnly && (b == static_cast<int>(B::Neck) || b == static_cast<int>(B::Head))) continue;
        BoneTrack track;
        track.bone = Humanoid::kBoneNames[static_cast<std::size_t>(b)];
        track.times = times;
        // One rotation per pose, in sample order, so keys and times match by index.
        for (const Pose& p : poses) track.rotations.push_back(Quaternion::Euler(p.e[static_cast<std::size_t>(b)]));
        if (b == static_cast<int>(B::Hips)) {
            for (const Pose& p : poses) track.positions.push_back(p.hips);
            // Hip keys are offsets from the rest position, not heights: Crouch's -0.36 lowers the
            // hips by that much. The reference length is the hip height the offsets were written
            // against.
            track.positionsFromRest = true;
            track.referenceLength = kHipHeight;
        }
        clip->AddBoneTrack(std::move(track));
    }
    return clip;
}

// A walk turned sideways: the legs step across while the chest keeps facing ahead.
std::shared_ptr<AnimationClip> Strafe(const std::string& name, float side) {
    auto walk = Humanoid::Clip("Walk");
    auto clip = AnimationClip::Create(name, walk ? walk->length : 1.f, true);
    // Without a walk clip the state still gets an empty one-second clip rather than null.
    if (!walk) return clip;
    // Each track is copied by value, so turning it leaves the shared walk clip unchanged.
    for (BoneTrack track : walk->boneTracks()) {
        float yaw = 0.f;
        // The hips turn 70 degrees and the spine and chest take back 35 and 30, leaving the chest
        // only 5 degrees off ahead. Changing one of the three means rebalancing the others.
        if (track.bone == "Hips") yaw = 70.f * side;
        if (track.bone == "Spine") yaw = -35.f * side;
        if (track.bone == "Chest") yaw = -30.f * side;
        if (yaw != 0.f) {
            // Multiplying on the left applies the yaw after the bone's own walk rotation, so the
            // stride itself is kept and merely turned.
            for (Quaternion& q : track.rotations) q = Quaternion::Euler(0.f, yaw, 0.f) * q;
        }
        clip->AddBoneTrack(std::move(track));
    }
    return clip;
}

// Knees deep, back bent over them, the weight low.
void Crouch(float p, Pose& P, float step) {
    // A step of 0 freezes the pose for CrouchIdle; 1 gives CrouchWalk its stride.
    const float s = Sin(p) * step;
    P.hips = {0.f, -0.36f, 0.f};
    P[B::Hips].x = 12.f;
    P[B::Spine].x = 12.f;
    P[B::Chest].x = 6.f;
    // Hips, spine and chest lean 12 + 12 + 6 = 30 degrees forward; the head takes back 22, so the
    // look ends 8 degrees down.
    P[B::Head].x = -22.f;
    P[B::LeftUpperLeg].x = -95.f - 18.f * s;
    P[B::RightUpperLeg].x = -75.f + 18.f * s;
    // Only the leg swinging forward bends further. At s = 1 the left thigh is at -113 with its
    // knee at 128, while the right knee stays at 100.
    P[B::LeftLowerLeg].x = 118.f + 10.f * std::max(0.f, s);
    P[B::RightLowerLeg].x = 100.f + 10.f * std::max(0.f, -s);
    P[B::LeftFoot].x = -22.f;
    P[B::RightFoot].x = -20.f;
}

// Flat on the front, propped on the elbows; `crawl` paddles the limbs.
void Prone(float p, Pose& P, float crawl) {
    // As in Crouch, 0 holds the pose still for ProneIdle and 1 makes the full Crawl.
    const float s = Sin(p) * crawl;
    P.hips = {0.f, -0.84f, 0.f};
    P[B::Hips].x = 88.f;
    P[B::Chest].x = -14.f;
    P[B::Neck].x = -30.f;
    // The chest, neck and head bend back 14 + 30 + 32 = 76 of the hips' 88 degrees, so the face
    // looks nearly ahead instead of into the ground.
    P[B::Head].x = -32.f;
    P[B::LeftUpperArm] = {-150.f + 12.f * s, 0.f, -18.f};
    P[B::RightUpperArm] = {-150.f - 12.f * s, 0.f, 18.f};
    P[B::LeftLowerArm].x = -80.f;
    P[B::RightLowerArm].x = -80.f;
    P[B::LeftUpperLeg] = {-4.f + 14.f * s, 0.f, -6.f};
    P[B::RightUpperLeg] = {-4.f - 14.f * s, 0.f, 6.f};
    // Here the knee bends on the leg going back: at s = 1 the left thigh is at 10 and its knee at
    // 26, while the right knee stays at 6.
    P[B::LeftLowerLeg].x = 6.f + 20.f * std::max(0.f, s);
    P[B::RightLowerLeg].x = 6.f + 20.f * std::max(0.f, -s);
    P[B::LeftFoot].x = 50.f;
    P[B::RightFoot].x = 50.f;
}

// The legs tuck in mid-air and the hips dip at take-off and landing. The clip never raises the
// hips, so the height of the jump has to come from moving the object.
void Jump(float p, Pose& P) {
    const float tuck = Bump(p, 0.45f, 0.45f);
    // The dips are deepest at p = 0.05 (0.08) and p = 0.95 (0.06), and both are gone between 0.15
    // and 0.85.
    P.hips = {0.f, -0.08f * Bump(p, 0.05f, 0.1f) - 0.06f * Bump(p, 0.95f, 0.1f), 0.f};
    P[B::LeftUpperLeg].x = -60.f * tuck;
    P[B::RightUpperLeg].x = -35.f * tuck;
    P[B::LeftLowerLeg].x = 80.f * tuck;
    P[B::RightLowerLeg].x = 60.f * tuck;
    P[B::LeftUpperArm] = {-40.f * tuck, 0.f, -30.f * tuck - 5.f};
    P[B::RightUpperArm] = {-40.f * tuck, 0.f, 30.f * tuck + 5.f};
}

// A shuffle on the spot as the body catches up with the head.
void Turn(float p, Pose& P) {
    const float b = Bump(p, 0.5f, 0.5f);
    P[B::Hips].y = -14.f * b;
    // The left foot lifts over p 0 to 0.6 and the right over 0.4 to 1, overlapping briefly around
    // the middle, where the hips are turned furthest.
    P[B::LeftUpperLeg].x = -18.f * Bump(p, 0.3f, 0.3f);
    P[B::RightUpperLeg].x = -18.f * Bump(p, 0.7f, 0.3f);
    P[B::LeftLowerLeg].x = 30.f * Bump(p, 0.3f, 0.3f);
    P[B::RightLowerLeg].x = 30.f * Bump(p, 0.7f, 0.3f);
}

// ---- upper body -------------------------------------------------------------------------

// The rifle at the hip pointing down ahead, the left hand under the fore-end.
void HoldRifle(float p, Pose& P) {
    // The chest rocks 1.5 degrees each way, once per loop of the clip.
    const float breathe = Sin(p) * 1.5f;
    P[B::Chest].x = breathe;
    P[B::RightUpperArm] = {-28.f, 0.f, 14.f};
    P[B::RightLowerArm].x = -60.f;
    P[B::RightHand] = {0.f, 0.f, 0.f};
    P[B::LeftUpperArm] = {-35.f, -10.f, 22.f};
    P[B::LeftLowerArm].x = -75.f;
}

// Shouldered and aimed along the look; `kick` is the recoil.
void AimRifle(float /*p*/, Pose& P, float kick = 0.f) {
    // The right hand at the chest with the forearm forward, the left arm reaching across
    // under the fore-end; the rig turns the gun itself onto the aim.
    P[B::Spine] = {2.f, -10.f, 0.f};
    // The kick only adds to the held pose, so at 0 a shot matches AimRifle exactly and can blend
    // in and out of it without a jolt.
    P[B::Chest] = {-3.f * kick, -12.f, 0.f};
    P[B::RightShoulder].z = -4.f;
    P[B::RightUpperArm] = {-12.f - 6.f * kick, 0.f, 4.f};
    P[B::RightLowerArm].x = -118.f + 10.f * kick;
    P[B::LeftUpperArm] = {-72.f - 5.f * kick, 0.f, 28.f};
    P[B::LeftLowerArm].x = -22.f;
}

// The right arm is almost level at -86 degrees with a nearly straight elbow; the left reaches in
// toward it with more bend.
void AimPistol(float /*p*/, Pose& P, float kick = 0.f) {
    P[B::Spine] = {3.f, -6.f, 0.f};
    P[B::Chest] = {-2.f * kick, -6.f, 0.f};
    P[B::RightUpperArm] = {-86.f - 14.f * kick, 0.f, -12.f};
    P[B::RightLowerArm].x = -6.f - 10.f * kick;
    P[B::LeftUpperArm] = {-64.f - 10.f * kick, -20.f, 32.f};
    P[B::LeftLowerArm].x = -30.f;
    P[B::LeftHand].z = 20.f;
}

void Reload(float p, Pose& P) {
    // The rifle pose must come first, since the lines below overwrite parts of it. The right
    // forearm's -60 is kept; the breathing chest is replaced.
    HoldRifle(p, P);
    // The left hand reaches over p 0.05 to 0.65 and slaps over 0.6 to 0.9. Its elbow is at -110 at
    // the height of the reach and -80 at the slap.
    const float reach = Bump(p, 0.35f, 0.3f), slap = Bump(p, 0.75f, 0.15f);
    P[B::RightUpperArm] = {-40.f, 0.f, 10.f};
    P[B::LeftUpperArm] = {-20.f + 10.f * slap, -10.f, 10.f + 18.f * reach};
    P[B::LeftLowerArm].x = -40.f - 70.f * reach - 40.f * slap;
    P[B::Chest].x = 8.f * reach;
}

void Slap(float p, Pose& P) {
    const float wind = Bump(p, 0.2f, 0.2f), swing = Mathf::SmoothStep(0.f, 1.f, Mathf::InverseLerp(0.25f, 0.45f, p)),
                home = Mathf::SmoothStep(0.f, 1.f, Mathf::InverseLerp(0.6f, 1.f, p));
    // k is 0 until p = 0.25, stays 1 from 0.45 to 0.6 and returns to 0 at the end. The chest thus
    // winds to 25 degrees at p = 0.2 and swings through to -30.
    const float k = swing * (1.f - home);
    P[B::Chest].y = 25.f * wind - 30.f * k;
    P[B::RightUpperArm] = {-60.f * wind - 80.f * k, 0.f, 70.f * wind - 30.f * k + 5.f};
    P[B::RightLowerArm].x = -50.f * wind - 10.f * k - 10.f;
}

void TossGrenade(float p, Pose& P) {
    const float back = Mathf::SmoothStep(0.f, 1.f, Mathf::InverseLerp(0.f, 0.35f, p));
    const float fore = Mathf::SmoothStep(0.f, 1.f, Mathf::InverseLerp(0.35f, 0.55f, p));
    const float home = Mathf::SmoothStep(0.f, 1.f, Mathf::InverseLerp(0.7f, 1.f, p));
    // `on` blends between rest and the throw, while `fore` picks the point within the throw. The
    // arm is drawn back to -160 at p = 0.35, comes forward to -55 at 0.55, and is home at 1.
    const float on = back * (1.f - home);
    // The outer start values repeat the resting arms set in Make, so the clip begins and ends in
    // that rest pose.
    P[B::RightUpperArm] = Vector3::Lerp({2.f, 0.f, 5.f}, Vector3::Lerp({-160.f, 0.f, 40.f}, {-55.f, 0.f, -10.f}, fore), on);
    P[B::RightLowerArm].x = Mathf::Lerp(-10.f, Mathf::Lerp(-100.f, -15.f, fore), on);
    P[B::Spine] = Vector3::Lerp({}, Vector3::Lerp({-8.f, 15.f, 0.f}, {14.f, -10.f, 0.f}, fore), on);
    P[B::LeftUpperArm] = Vector3::Lerp({2.f, 0.f, -5.f}, {-70.f, 0.f, -20.f}, on);
}

void Flinch(float p, Pose& P) {
    // A sharp jolt peaks near p = 0.25, then a half-strength echo at 0.6 fades to nothing at the
    // end.
    const float k = Bump(p, 0.25f, 0.25f) + 0.5f * Bump(p, 0.6f, 0.4f);
    P[B::Spine].x = -10.f * k;
    P[B::Chest] = {-12.f * k, 8.f * k, 0.f};
    P[B::LeftUpperArm] = {-30.f * k, 0.f, -5.f - 20.f * k};
    P[B::RightUpperArm] = {-30.f * k, 0.f, 5.f + 20.f * k};
}

// Table of the upper layer's holding poses: state, HasRifle, IsAiming.
struct Hold {
    const char* state;
    bool rifle, aiming;
};
// The four rows cover every combination of the two flags, so exactly one pose fits at any time.
// Each name must match a state added in Body().
constexpr Hold kHolds[] = {{"Empty", false, false}, {"Rifle", true, false}, {"AimRifle", true, true},
                           {"AimPistol", false, true}};

// One-shot actions over whatever the arms hold: trigger (and state), clip.
struct Action {
    // Serves as trigger parameter, state name and clip name suffix, so it must also be in Body()'s
    // trigger list.
    const char* trigger;
    float seconds;
    std::function<void(float, Pose&)> pose;
};

// The base layer's moving states: the stance, and the stick's quarter.
enum class Dir { Still, Ahead, Back, Right, Left, Any };
struct Gait {
    const char* state;
    bool crouch, prone;
    Dir dir;
};
// Each name must match a base-layer state added in Body() before the transitions are made.
constexpr Gait kGaits[] = {
    {"Idle", false, false, Dir::Still},     {"Run", false, false, Dir::Ahead},
    {"Back", false, false, Dir::Back},      {"StrafeR", false, false, Dir::Right},
    {"StrafeL", false, false, Dir::Left},   {"CrouchIdle", true, false, Dir::Still},
    {"CrouchWalk", true, false, Dir::Any},  {"ProneIdle", false, true, Dir::Still},
    {"Crawl", false, true, Dir::Any}};
constexpr float kDead = 0.2f;  // stick values inside this band count as still

// Adds the transitions into `to`: several where its quarter is an either-or.
void Into(AnimatorState& from, const Gait& to) {
    // Every call adds a new transition to `from`. Conditions on one transition must all hold, so
    // alternatives need separate calls.
    auto base = [&]() -> AnimatorStateTransition& {
        AnimatorStateTransition& t = from.AddTransition(to.state).Duration(0.2f);
        // A crouching target does not test Prone, while a prone one requires Crouch to be off:
        // with both flags set, crouching wins.
        if (to.crouch) t.If("Crouch");
        else t.IfNot("Crouch");
        if (to.prone) t.If("Prone");
        else if (!to.crouch) t.IfNot("Prone");
        return t;
    };
    auto still = [](AnimatorStateTransition& t, const char* axis) {
        t.Less(axis, kDead).Greater(axis, -kDead);
    };
    switch (to.dir) {
        case Dir::Still: {
            // One transition is kept here so that both axes have to be still together.
            AnimatorStateTransition& t = base();
            still(t, "fwd");
            still(t, "strafe");
            break;
        }
        case Dir::Ahead: base().Greater("fwd", kDead); break;
        case Dir::Back: base().Less("fwd", -kDead); break;
        // Strafing needs "fwd" to be still, whereas Ahead and Back ignore "strafe". A diagonal
        // such as fwd 0.5, strafe 0.5 therefore runs ahead and fits no strafe.
        case Dir::Right: still(base().Greater("strafe", kDead), "fwd"); break;
        case Dir::Left: still(base().Less("strafe", -kDead), "fwd"); break;
        case Dir::Any:
            // Any stick direction counts, so each of the four is a transition of its own.
            base().Greater("fwd", kDead);
            base().Less("fwd", -kDead);
            base().Greater("strafe", kDead);
            base().Less("strafe", -kDead);
            break;
    }
}

}  // namespace

// Built on the first call and kept for the life of the program. Callers share the controller, so a
// change made through one pointer reaches them all.
std::shared_ptr<AnimatorController> Body() {
    static const std::shared_ptr<AnimatorController> graph = [] {
        auto c = std::make_shared<AnimatorController>("MP Body");
        c->AddFloat("fwd");
        c->AddFloat("strafe");
        for (const char* t : {"Turn", "Jump", "Dance", "Hit", "Slap", "TossG", "ShootR", "Reload"}) c->AddTrigger(t);
        for (const char* b : {"Crouch", "Prone", "IsAiming", "HasRifle"}) c->AddBool(b);
        c->AddInt("DanceId", 1);

        auto& base = c->AddLayer("Base Layer").IKPass();
        base.AddState("Idle", Humanoid::Clip("Idle"));
        base.AddState("Run", Humanoid::Clip("Run"));
        base.AddState("Back", Humanoid::Clip("WalkSlow"));
        base.AddState("StrafeR", Strafe("MP StrafeR", 1.f));
        base.AddState("StrafeL", Strafe("MP StrafeL", -1.f));
        base.AddState("CrouchIdle", Make("MP CrouchIdle", 2.f, true, [](float p, Pose& P) { Crouch(p, P, 0.f); }));
        base.AddState("CrouchWalk", Make("MP CrouchWalk", 1.1f, true, [](float p, Pose& P) { Crouch(p, P, 1.f); }));
        base.AddState("ProneIdle", Make("MP ProneIdle", 2.f, true, [](float p, Pose& P) { Prone(p, P, 0.f); }));
        base.AddState("Crawl", Make("MP Crawl", 1.4f, true, [](float p, Pose& P) { Prone(p, P, 1.f); }));
        base.DefaultState("Idle");
        // These states must already exist, because each is looked up by name and used at once.
        // Jump, Turn and the dances are added later and so stay out of the cross-links.
        for (const Gait& from : kGaits) {
            AnimatorState* state = nullptr;
            for (AnimatorState& s : base.states) {
                if (s.name == from.state) state = &s;
            }
            for (const Gait& to : kGaits) {
                if (&to != &from) Into(*state, to);
            }
        }
        // Exit time 1 is the end of the clip; the exit leads back to the default Idle, from which
        // the gait transitions pick up the current stance and stick.
        base.AddState("Jump", Make("MP Jump", 0.7f, false, Jump)).AddExitTransition().ExitTime(1.f).Duration(0.15f);
        base.AddState("Turn", Make("MP Turn", 0.45f, false, Turn)).AddExitTransition().ExitTime(1.f).Duration(0.1f);
        base.AddAnyStateTransition("Jump").If("Jump").Duration(0.1f);
        // Turn's clip has no hip drop, so playing it while crouched or prone would stand the body
        // up.
        base.AddAnyStateTransition("Turn").If("Turn").IfNot("Crouch").IfNot("Prone").Duration(0.1f);
        // Dance ids 0-2: the podium's pick, the dance button's, the boogie bomb's.
        const char* dances[3] = {"Dance3", "Dance1", "Boogie1"};
        for (int i = 0; i < 3; ++i) {
            // State numbers follow DanceId, not the clip names: state "Dance0" plays clip
            // "Dance3".
            const std::string name = "Dance" + std::to_string(i);
            auto clip = Humanoid::Clip(dances[i]);
            const float length = clip ? clip->length : 4.f;
            // Exit time is a fraction of the clip, so dividing keeps each dance at kDanceSeconds
            // whatever its length. With the 4 s fallback it is 3.5 / 4 = 0.875; a clip shorter
            // than 3.5 s gives more than 1 and has to repeat.
            base.AddState(name, clip).AddExitTransition().ExitTime(kDanceSeconds / length).Duration(0.25f);
            // DanceId should be set before the trigger fires, since both are tested together; an
            // id outside 0 to 2 starts nothing.
            base.AddAnyStateTransition(name).If("Dance").Equals("DanceId", i).Duration(0.2f);
        }

        // This has to stay the second layer added, because kUpperBodyLayer addresses it by index
        // 1.
        auto& upper = c->AddLayer("Upper Body", 1.f).Mask(Humanoid::UpperBodyMask());
        // With no clip in this state, the arms follow the base layer while no gun is held.
        upper.AddState("Empty");
        upper.AddState("Rifle", Make("MP Rifle", 3.f, true, HoldRifle, true));
        upper.AddState("AimRifle", Make("MP AimRifle", 1.f, true, [](float p, Pose& P) { AimRifle(p, P); }, true));
        upper.AddState("AimPistol", Make("MP AimPistol", 1.f, true, [](float p, Pose& P) { AimPistol(p, P); }, true));
        upper.DefaultState("Empty");
        for (const Hold& from : kHolds) {
            AnimatorState* state = nullptr;
            for (AnimatorState& s : upper.states) {
                if (s.name == from.state) state = &s;
            }
            for (const Hold& to : kHolds) {
                if (&to == &from) continue;
                AnimatorStateTransition& t = state->AddTransition(to.state).Duration(0.15f);
                if (to.rifle) t.If("HasRifle");
                else t.IfNot("HasRifle");
                if (to.aiming) t.If("IsAiming");
                else t.IfNot("IsAiming");
            }
        }
        // Make samples each pose function into keys immediately, so this local array need not
        // outlive the loop below.
        const Action actions[] = {
            {"ShootR", 0.22f, [](float p, Pose& P) { AimRifle(p, P, Bump(p, 0.2f, 0.2f)); }},
            {"Reload", 1.4f, Reload},
            {"Slap", 0.55f, Slap},
            {"TossG", 0.8f, TossGrenade},
            {"Hit", 0.4f, Flinch},
        };
        for (const Action& a : actions) {
            // A finished action exits to Empty, and the hold transitions then restore the pose the
            // flags ask for, such as AimRifle when both are set.
            upper.AddState(a.trigger, Make(std::string("MP ") + a.trigger, a.seconds, false, a.pose, true))
                .AddExitTransition()
                .ExitTime(1.f)
                .Duration(0.1f);
            upper.AddAnyStateTransition(a.trigger).If(a.trigger).Duration(0.06f);
        }
        return c;
    }();
    return graph;
}

// Shared and built once, like Body(). The curves address a child named "Mouth" directly under the
// object that carries the animator.
std::shared_ptr<AnimatorController> Face() {
    static const std::shared_ptr<AnimatorController> graph = [] {
        auto c = std::make_shared<AnimatorController>("MP Face");
        c->AddTrigger("Speak");
        auto& layer = c->AddLayer("Face");
        auto rest = AnimationClip::Create("MP Face Rest", 1.f, true);
        // Resting holds the scale at 1, so the mouth is closed again after speaking.
        rest->AddCurve<Transform>("Mouth", "localScale.y", AnimationCurve::Constant(0.f, 1.f, 1.f));
        auto speak = AnimationClip::Create("MP Face Speak", 0.6f, false);
        // Two openings, to 3.2 and 2.8 times the resting height, with the last key back at 1 to
        // meet the rest clip.
        speak->AddCurve<Transform>("Mouth", "localScale.y",
                                   AnimationCurve({{0.f, 1.f}, {0.08f, 3.2f}, {0.2f, 1.4f}, {0.3f, 2.8f},
                                                   {0.45f, 1.2f}, {0.6f, 1.f}}));
        layer.AddState("Rest", rest);
        layer.AddState("Speak", speak).AddExitTransition().ExitTime(1.f).Duration(0.05f);
        layer.AddAnyStateTransition("Speak").If("Speak").Duration(0.03f);
        return c;
    }();
    return graph;
}

}  // namespace MPBodyGraph
