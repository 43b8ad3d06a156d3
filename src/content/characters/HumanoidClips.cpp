// The humanoid's clip library, made in code from poses over a cycle, and the graph that
// plays it. A pose is each bone's turn from rest (Euler degrees: x pitches a hanging limb
// backward, so a leg steps forward with negative x and a knee bends with positive x; z
// swings a left arm out with negative z and a right arm with positive z) and the hips'
// offset from rest in metres of a 1.8 m man (scaled to the rig).
//
//   Helpers ...... pose to clip, the standing base
//   Movement ..... idle, walks, run, zombie walk, sit, phone, wave, talk, fight
//   Reactions .... hit, fall, die
//   Combat ....... aim, throw, baton, bat, claw, bite, roar, zombie run, lurk, swagger, duck
//   Dances ....... ten dances on a 120 beats-per-minute count, and the two boogie-bomb dances
//   Events ....... the behaviour's hooks placed on the combat and reaction clips
//   Graph ........ the default controller

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>

#include "content/characters/Humanoid.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace Humanoid {
namespace {

using B = HumanBodyBones;
constexpr float kTau = 2.f * std::numbers::pi_v<float>;
constexpr float kHipHeight = 0.98f;  // the man's hips above the ground, metres

struct Pose {
    std::array<Vector3, Avatar::kBoneCount> e{};  // degrees per bone
    Vector3 hips;                                 // offset, metres

    Vector3& operator[](B b) { return e[static_cast<std::size_t>(b)]; }
};

float Sin(float p, float phase = 0.f) { return std::sin(kTau * (p + phase)); }
float Cos(float p, float phase = 0.f) { return std::cos(kTau * (p + phase)); }
float Pos(float x) { return x > 0.f ? x : 0.f; }
float Smooth(float a, float b, float x) { return Mathf::SmoothStep(0.f, 1.f, Mathf::InverseLerp(a, b, x)); }

// Arms hanging relaxed, a little out and soft at the elbow.
void Stand(Pose& P) {
    P[B::LeftUpperArm] = {2, 0, -5};
    P[B::RightUpperArm] = {2, 0, 5};
    P[B::LeftLowerArm] = {-10, 0, 0};
    P[B::RightLowerArm] = {-10, 0, 0};
}

// Samples `fn` over the clip (normalised time 0..1) into bone tracks.
std::shared_ptr<AnimationClip> Make(const std::string& name, float seconds, bool loop, float keysPerSecond,
                                    const std::function<void(float, Pose&)>& fn) {
    auto clip = AnimationClip::Create(name, seconds, loop);
    const int n = std::max(2, static_cast<int>(std::ceil(seconds * keysPerSecond))) + 1;
    std::vector<Pose> poses(static_cast<std::size_t>(n));
    std::vector<float> times(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / (n - 1);
        times[static_cast<std::size_t>(i)] = t * seconds;
        Stand(poses[static_cast<std::size_t>(i)]);
        fn(t, poses[static_cast<std::size_t>(i)]);
    }
    for (int b = 0; b < Avatar::kBoneCount; ++b) {
        BoneTrack track;
        track.bone = kBoneNames[static_cast<std::size_t>(b)];
        track.times = times;
        bool moved = false;
        for (const Pose& p : poses) {
            const Vector3 e = p.e[static_cast<std::size_t>(b)];
            moved = moved || e != Vector3::zero;
            track.rotations.push_back(Quaternion::Euler(e));
        }
        if (b == static_cast<int>(B::Hips)) {
            bool shifted = false;
            for (const Pose& p : poses) shifted = shifted || p.hips != Vector3::zero;
            if (shifted) {
                for (const Pose& p : poses) track.positions.push_back(p.hips);
                track.positionsFromRest = true;
                track.referenceLength = kHipHeight;
                moved = true;
            }
        }
        // Every bone of the body is keyed, also when still, so a clip fully sets the pose
        // it blends from (the eyes are left to the look-at).
        if (b == static_cast<int>(B::LeftEye) || b == static_cast<int>(B::RightEye)) {
            if (!moved) continue;
        }
        clip->AddBoneTrack(std::move(track));
    }
    return clip;
}

// ---- Movement ---------------------------------------------------------------------------------

// A walk cycle; `k` 0.7 strolls, 1 walks, 1.3 hurries.
void Walk(float p, Pose& P, float k) {
    const float A = 20.f * k, K = 38.f * k + 6.f;
    const float s = Sin(p);
    P[B::LeftUpperLeg].x = -A * s - 2.f;
    P[B::RightUpperLeg].x = A * s - 2.f;
    P[B::LeftLowerLeg].x = 6.f + K * std::pow(Pos(Cos(p, 0.04f)), 2.f);
    P[B::RightLowerLeg].x = 6.f + K * std::pow(Pos(Cos(p, 0.54f)), 2.f);
    P[B::LeftFoot].x = -(P[B::LeftUpperLeg].x + P[B::LeftLowerLeg].x) * 0.7f + 6.f * Pos(-Sin(p, 0.1f));
    P[B::RightFoot].x = -(P[B::RightUpperLeg].x + P[B::RightLowerLeg].x) * 0.7f + 6.f * Pos(Sin(p, 0.1f));
    P.hips = {0.f, 0.012f * k * Cos(2.f * p) - 0.012f * k, 0.f};
    P[B::Hips] = {0.f, 5.f * k * s, 2.5f * k * Cos(p)};
    P[B::Spine] = {2.f * k, -2.5f * k * s, -1.2f * k * Cos(p)};
    P[B::Chest] = {1.f, -3.5f * k * s, -1.f * k * Cos(p)};
    P[B::Head] = {-1.5f * k + 1.2f * Cos(2.f * p), 1.5f * k * s, 0.f};
    P[B::LeftUpperArm] = {0.75f * A * s, 0.f, -6.f};
    P[B::RightUpperArm] = {-0.75f * A * s, 0.f, 6.f};
    P[B::LeftLowerArm].x = -12.f - 14.f * k * Pos(-s);
    P[B::RightLowerArm].x = -12.f - 14.f * k * Pos(s);
}

void Run(float p, Pose& P) {
    const float s = Sin(p);
    P[B::LeftUpperLeg].x = -42.f * s - 12.f;
    P[B::RightUpperLeg].x = 42.f * s - 12.f;
    P[B::LeftLowerLeg].x = 18.f + 85.f * std::pow(Pos(Cos(p, 0.08f)), 1.5f);
    P[B::RightLowerLeg].x = 18.f + 85.f * std::pow(Pos(Cos(p, 0.58f)), 1.5f);
    P[B::LeftFoot].x = -(P[B::LeftUpperLeg].x + P[B::LeftLowerLeg].x) * 0.6f + 15.f * Pos(-s);
    P[B::RightFoot].x = -(P[B::RightUpperLeg].x + P[B::RightLowerLeg].x) * 0.6f + 15.f * Pos(s);
    P.hips = {0.f, 0.03f * Cos(2.f * p, 0.1f) - 0.05f, 0.f};
    P[B::Hips] = {6.f, 8.f * s, 3.f * Cos(p)};
    P[B::Spine] = {6.f, -6.f * s, 0.f};
    P[B::Chest] = {3.f, -6.f * s, 0.f};
    P[B::Head] = {-8.f, 3.f * s, 0.f};
    P[B::LeftUpperArm] = {38.f * s - 5.f, 0.f, -10.f};
    P[B::RightUpperArm] = {-38.f * s - 5.f, 0.f, 10.f};
    P[B::LeftLowerArm] = {-85.f - 15.f * Pos(-s), 10.f, 0.f};
    P[B::RightLowerArm] = {-85.f - 15.f * Pos(s), -10.f, 0.f};
}

void Idle(float p, Pose& P) {
    P[B::Chest].x = 1.2f * Sin(p * 2.f);  // two breaths a cycle
    P[B::Hips].z = 1.5f * Sin(p);
    P[B::Spine].z = -1.2f * Sin(p);
    P.hips = {0.012f * Sin(p), -0.004f, 0.f};
    P[B::LeftUpperLeg] = {0.f, 0.f, -1.5f * Sin(p)};
    P[B::RightUpperLeg] = {0.f, 0.f, -1.5f * Sin(p)};
    P[B::LeftLowerLeg].x = 3.f + 3.f * Pos(Sin(p));
    P[B::RightLowerLeg].x = 3.f + 3.f * Pos(-Sin(p));
    P[B::Head] = {1.5f * Sin(p, 0.3f), 7.f * Sin(p, 0.1f), 0.f};
    P[B::LeftUpperArm].z = -5.f - 1.f * Sin(p * 2.f);
    P[B::RightUpperArm].z = 5.f + 1.f * Sin(p * 2.f);
}

void ZombieWalk(float p, Pose& P) {
    const float s = Sin(p);
    P[B::LeftUpperLeg].x = -16.f * s - 4.f;
    P[B::RightUpperLeg].x = 12.f * s - 4.f;
    P[B::LeftLowerLeg].x = 10.f + 30.f * Pos(Cos(p));
    P[B::RightLowerLeg].x = 18.f + 12.f * Pos(Cos(p, 0.5f));  // the stiff leg drags
    P[B::LeftFoot].x = -(P[B::LeftUpperLeg].x + P[B::LeftLowerLeg].x) * 0.6f;
    P[B::RightFoot].x = -(P[B::RightUpperLeg].x + P[B::RightLowerLeg].x) * 0.6f;
    P.hips = {0.02f * s, 0.02f * Cos(2.f * p) - 0.05f, 0.f};
    P[B::Hips] = {8.f, 6.f * s, 6.f * s};
    P[B::Spine] = {10.f, -4.f * s, -4.f * s};
    P[B::Chest] = {8.f, 0.f, 0.f};
    P[B::Neck] = {-8.f, 0.f, 0.f};
    P[B::Head] = {-14.f, 5.f * Sin(p, 0.2f), 14.f + 4.f * s};
    P[B::LeftUpperArm] = {-72.f + 6.f * s, 0.f, 6.f};
    P[B::RightUpperArm] = {-64.f - 6.f * s, 0.f, -2.f};
    P[B::LeftLowerArm] = {-12.f, 0.f, 0.f};
    P[B::RightLowerArm] = {-25.f + 6.f * s, 0.f, 0.f};
    P[B::LeftHand] = {25.f, 0.f, 0.f};
    P[B::RightHand] = {30.f, 0.f, 0.f};
}

void Sit(float p, Pose& P) {
    P.hips = {0.f, -0.47f, -0.05f};
    P[B::LeftUpperLeg] = {-88.f, 0.f, -4.f};
    P[B::RightUpperLeg] = {-88.f, 0.f, 4.f};
    P[B::LeftLowerLeg].x = 85.f;
    P[B::RightLowerLeg].x = 85.f;
    P[B::Spine].x = 4.f;
    P[B::Chest].x = 1.2f * Sin(p * 2.f);
    P[B::Head] = {6.f, 8.f * Sin(p), 0.f};
    P[B::LeftUpperArm] = {-28.f, 0.f, -8.f};
    P[B::RightUpperArm] = {-28.f, 0.f, 8.f};
    P[B::LeftLowerArm].x = -42.f;
    P[B::RightLowerArm].x = -42.f;
}

void Phone(float p, Pose& P) {
    Idle(p, P);
    // Elbow out in front at shoulder height, hand folded back to the ear.
    P[B::RightUpperArm] = {0.f, -60.f, 85.f};
    P[B::RightLowerArm] = {-140.f, 60.f, 0.f};
    P[B::RightHand] = {0.f, 0.f, -10.f};
    P[B::Head] = {4.f, 6.f * Sin(p), -12.f};
    P[B::LeftUpperArm] = {-10.f, 0.f, -8.f};
    P[B::LeftLowerArm].x = -60.f;  // the other hand rests on the stomach
}

void Wave(float p, Pose& P) {
    Idle(p, P);
    P[B::RightShoulder].z = 8.f;
    P[B::RightUpperArm] = {-18.f, 0.f, 148.f};
    P[B::RightLowerArm] = {-8.f, 0.f, 22.f + 26.f * Sin(p * 2.f)};
    P[B::RightHand] = {0.f, 0.f, 8.f * Sin(p * 2.f, 0.1f)};
    P[B::Head] = {-3.f, 6.f, -5.f};
    P[B::Spine].z = -3.f;
}

void Talk(float p, Pose& P) {
    Idle(p, P);
    P[B::LeftUpperArm] = {-14.f + 8.f * Sin(p, 0.3f), 0.f, -10.f - 8.f * Pos(Sin(p * 2.f))};
    P[B::RightUpperArm] = {-18.f + 8.f * Sin(p), 0.f, 12.f + 10.f * Pos(Sin(p * 2.f, 0.25f))};
    P[B::LeftLowerArm] = {-62.f + 14.f * Sin(p * 2.f), 20.f, 0.f};
    P[B::RightLowerArm] = {-70.f + 18.f * Sin(p * 2.f, 0.4f), -20.f, 0.f};
    P[B::LeftHand].z = 20.f;
    P[B::RightHand].z = -20.f + 15.f * Sin(p * 2.f);
    P[B::Head] = {4.f * Sin(p * 4.f), 10.f * Sin(p), 3.f * Sin(p, 0.2f)};
}

void Fight(float p, Pose& P) {
    const float bob = Sin(p * 2.f);
    P.hips = {0.f, -0.05f + 0.012f * bob, 0.f};
    P[B::LeftUpperLeg] = {-22.f, 0.f, -6.f};
    P[B::RightUpperLeg] = {12.f, 0.f, 6.f};
    P[B::LeftLowerLeg].x = 26.f + 4.f * bob;
    P[B::RightLowerLeg].x = 20.f + 4.f * bob;
    P[B::LeftFoot].x = 0.f;
    P[B::RightFoot].x = -20.f;
    P[B::Hips].y = 18.f;
    P[B::Spine] = {8.f, 5.f, 0.f};
    P[B::Head] = {-6.f, -20.f, 0.f};
    // Guard up, then a right jab and a left jab.
    const float jabR = Smooth(0.15f, 0.25f, p) * (1.f - Smooth(0.3f, 0.42f, p));
    const float jabL = Smooth(0.6f, 0.7f, p) * (1.f - Smooth(0.75f, 0.87f, p));
    P[B::Chest].y = 12.f * jabR - 10.f * jabL;
    P[B::LeftUpperArm] = Vector3(-58.f, 0.f, 18.f) * (1.f - jabL) + Vector3(-88.f, 0.f, 4.f) * jabL;
    P[B::LeftLowerArm] = Vector3(-118.f, 0.f, 0.f) * (1.f - jabL) + Vector3(-10.f, 0.f, 0.f) * jabL;
    P[B::RightUpperArm] = Vector3(-52.f, 0.f, -20.f) * (1.f - jabR) + Vector3(-88.f, 0.f, -6.f) * jabR;
    P[B::RightLowerArm] = Vector3(-122.f, 0.f, 0.f) * (1.f - jabR) + Vector3(-10.f, 0.f, 0.f) * jabR;
}

// ---- Reactions --------------------------------------------------------------------------------

void Hit(float t, Pose& P) {
    const float f = std::sin(std::numbers::pi_v<float> * std::min(1.f, t * 1.15f)) * (t < 0.2f ? t / 0.2f : 1.f);
    Idle(0.f, P);
    P.hips = {0.f, -0.02f * f, -0.05f * f};
    P[B::Spine].x = -16.f * f;
    P[B::Chest].x = -10.f * f;
    P[B::Head].x = -22.f * f;
    P[B::LeftUpperArm] = {-25.f * f, 0.f, -5.f - 28.f * f};
    P[B::RightUpperArm] = {-30.f * f, 0.f, 5.f + 24.f * f};
    P[B::LeftLowerArm].x = -10.f - 40.f * f;
    P[B::RightLowerArm].x = -10.f - 35.f * f;
    P[B::LeftLowerLeg].x = 12.f * f;
    P[B::RightLowerLeg].x = 18.f * f;
}

// Knocked backward onto the back.
void Fall(float t, Pose& P) {
    const float buckle = Smooth(0.f, 0.25f, t), down = Smooth(0.1f, 0.7f, t), settle = Smooth(0.6f, 0.85f, t);
    P.hips = {0.f, -0.86f * down, -0.55f * down};
    P[B::Hips].x = -86.f * down;
    P[B::LeftUpperLeg].x = -35.f * buckle * (1.f - settle) - 8.f * settle;
    P[B::RightUpperLeg].x = -25.f * buckle * (1.f - settle) - 20.f * settle;
    P[B::LeftLowerLeg].x = 45.f * buckle * (1.f - settle) + 6.f * settle;
    P[B::RightLowerLeg].x = 35.f * buckle * (1.f - settle) + 35.f * settle;
    P[B::Spine].x = 12.f * buckle * (1.f - settle);
    P[B::Head].x = 25.f * down * (1.f - settle) + 5.f * settle;
    P[B::Head].y = 25.f * settle;
    P[B::LeftUpperArm] = {-40.f * buckle * (1.f - settle), 0.f, -5.f - 65.f * down};
    P[B::RightUpperArm] = {-50.f * buckle * (1.f - settle), 0.f, 5.f + 75.f * down};
    P[B::LeftLowerArm].x = -10.f - 30.f * settle;
}

// Crumples at the knees and falls face down.
void Die(float t, Pose& P) {
    const float knees = Smooth(0.f, 0.3f, t), down = Smooth(0.25f, 0.75f, t);
    P.hips = {0.f, -0.3f * knees * (1.f - down) - 0.83f * down, 0.5f * down};
    P[B::Hips].x = 84.f * down;
    P[B::LeftUpperLeg].x = -45.f * knees * (1.f - down) + 4.f * down;
    P[B::RightUpperLeg] = {-30.f * knees * (1.f - down) + 6.f * down, 0.f, 10.f * down};
    P[B::LeftLowerLeg].x = 80.f * knees * (1.f - down) + 10.f * down;
    P[B::RightLowerLeg].x = 60.f * knees * (1.f - down) + 50.f * down;
    // Toes along the shins, as feet lie face down.
    P[B::LeftFoot].x = 70.f * down;
    P[B::RightFoot].x = 45.f * down;
    P[B::Spine].x = 15.f * knees * (1.f - down);
    P[B::Head] = {-25.f * down, 70.f * down, 0.f};
    // Face down, the body's forward is the ground: the arms lie back along the sides.
    P[B::LeftUpperArm] = {-20.f * knees * (1.f - down) + 35.f * down, 0.f, -5.f - 60.f * down};
    P[B::RightUpperArm] = {-10.f * knees * (1.f - down) + 20.f * down, 0.f, 5.f + 40.f * down};
    P[B::LeftLowerArm].x = -20.f - 40.f * down;
    P[B::RightLowerArm].x = -15.f;
}

// ---- Combat -----------------------------------------------------------------------------------

// When the shooters fire in their loops (normalised times): the recoil and the hook share them.
constexpr float kAimShots[] = {0.2f, 0.7f};
constexpr float kThrowShots[] = {0.08f, 0.22f, 0.36f};
constexpr float kThrowRelease = 0.72f;

// A quick kick at `t0` that dies away over a tenth of a second (recoil, a blow landing).
float Kick(float p, float t0, float length = 0.08f) {
    if (p < t0) return 0.f;
    return std::exp(-(p - t0) / length * 3.f);
}

// Feet apart, knees soft, the right foot back: the base of every fighting stance.
void Stance(Pose& P, float crouch = 1.f) {
    P.hips = {0.f, -0.03f * crouch, 0.f};
    P[B::LeftUpperLeg] = {-14.f * crouch, 0.f, -7.f};
    P[B::RightUpperLeg] = {8.f * crouch, 0.f, 7.f};
    P[B::LeftLowerLeg].x = 14.f * crouch;
    P[B::RightLowerLeg].x = 12.f * crouch;
    P[B::LeftFoot].x = 0.f;
    P[B::RightFoot].x = -18.f * crouch;
}

// The stopped shooter: the pistol out at arm's length in both hands, two shots a loop
// (`shots` the normalised times), each kicking the arms up.
void AimPistol(float p, Pose& P, std::initializer_list<float> shots) {
    Stance(P);
    float kick = 0.f;
    for (float t : shots) kick = std::max(kick, Kick(p, t, 0.06f));
    const float breathe = Sin(p) * 1.f;
    P[B::Hips].y = 18.f;
    P[B::Spine] = {3.f, -9.f, 0.f};
    P[B::Chest] = {-2.f * kick + breathe, -8.f, 0.f};
    P[B::Neck].y = -2.f;
    P[B::Head] = {-3.f - 2.f * kick, -2.f, 0.f};
    P[B::RightShoulder].z = -4.f;
    P[B::RightUpperArm] = {-86.f - 14.f * kick, 0.f, -14.f};
    P[B::RightLowerArm] = {-6.f - 10.f * kick, 0.f, 0.f};
    P[B::RightHand] = {-6.f * kick, 0.f, 0.f};
    // The left hand cups the right under the grip.
    P[B::LeftShoulder].z = 6.f;
    P[B::LeftUpperArm] = {-64.f - 10.f * kick, -20.f, 32.f};
    P[B::LeftLowerArm] = {-30.f, 0.f, 0.f};
    P[B::LeftHand] = {0.f, 0.f, 20.f};
}

// The heavy officer's loop: three shots, then a grenade lobbed overarm at 0.72, the arm
// coming through and back to the aim.
void AimAndThrow(float p, Pose& P) {
    AimPistol(p, P, {kThrowShots[0], kThrowShots[1], kThrowShots[2]});
    const float back = Smooth(0.46f, 0.62f, p), fore = Smooth(kThrowRelease - 0.02f, kThrowRelease + 0.04f, p), home = Smooth(0.84f, 0.98f, p);
    const float off = back * (1.f - home);  // the throw's share against the aim
    if (off <= 0.f) return;
    const auto blend = [off](Vector3& bone, Vector3 windUp, Vector3 release, float f) {
        bone = Vector3::Lerp(bone, Vector3::Lerp(windUp, release, f), off);
    };
    blend(P[B::RightUpperArm], {-150.f, 0.f, 45.f}, {-60.f, 0.f, -20.f}, fore);
    blend(P[B::RightLowerArm], {-100.f, 0.f, 0.f}, {-20.f, 0.f, 0.f}, fore);
    blend(P[B::Spine], {-10.f, 12.f, 0.f}, {14.f, -6.f, 0.f}, fore);
    blend(P[B::Chest], {-8.f, 15.f, 0.f}, {8.f, -10.f, 0.f}, fore);
    blend(P[B::LeftUpperArm], {-70.f, 0.f, -25.f}, {-40.f, 0.f, -15.f}, fore);
    blend(P[B::LeftLowerArm], {-30.f, 0.f, 0.f}, {-50.f, 0.f, 0.f}, fore);
}

// An overarm baton blow: raised behind the head, down hard at 0.45, recovered to the guard.
void Baton(float p, Pose& P) {
    Stance(P);
    const float raise = Smooth(0.05f, 0.35f, p) * (1.f - Smooth(0.38f, 0.46f, p));
    const float strike = Smooth(0.38f, 0.46f, p) * (1.f - Smooth(0.6f, 0.95f, p));
    const Vector3 guard(-60.f, 0.f, 20.f), up(-165.f, 0.f, 20.f), down(-55.f, 0.f, -12.f);
    P[B::RightUpperArm] = guard * (1.f - raise - strike) + up * raise + down * strike;
    P[B::RightLowerArm].x = -70.f * (1.f - raise - strike) - 80.f * raise - 5.f * strike;
    P[B::RightHand].x = 20.f * raise - 25.f * strike;
    P[B::Spine] = {-8.f * raise + 16.f * strike, 10.f * raise - 12.f * strike, 0.f};
    P[B::Chest] = {-4.f * raise + 8.f * strike, 6.f * raise - 10.f * strike, 0.f};
    P[B::Head].x = -6.f * raise + 4.f * strike;
    P[B::LeftUpperArm] = {-45.f, 0.f, 12.f};
    P[B::LeftLowerArm].x = -95.f;
}

// A two-handed swing of the bat from over the right shoulder across the body at 0.5.
void BatSwing(float p, Pose& P) {
    Stance(P, 1.3f);
    const float cock = Smooth(0.05f, 0.4f, p) * (1.f - Smooth(0.42f, 0.52f, p));
    const float swing = Smooth(0.42f, 0.52f, p) * (1.f - Smooth(0.65f, 0.98f, p));
    P[B::Hips].y = 25.f * cock - 30.f * swing;
    P[B::Spine].y = 20.f * cock - 25.f * swing;
    P[B::Chest].y = 15.f * cock - 20.f * swing;
    P[B::Spine].x = 6.f + 6.f * swing;
    P[B::Head].y = -25.f * cock + 20.f * swing;
    P[B::RightUpperArm] = Vector3(-50.f, 0.f, 25.f) * (1.f - cock - swing) + Vector3(-110.f, 0.f, 70.f) * cock +
                          Vector3(-80.f, 0.f, -40.f) * swing;
    P[B::RightLowerArm].x = -60.f * (1.f - swing) - 10.f * swing;
    P[B::LeftUpperArm] = Vector3(-50.f, 0.f, 30.f) * (1.f - cock - swing) + Vector3(-100.f, 0.f, 55.f) * cock +
                         Vector3(-85.f, 0.f, -15.f) * swing;
    P[B::LeftLowerArm].x = -80.f * (1.f - swing) - 20.f * swing;
}

// Both arms up and raking down at the victim at 0.5, the head lunging after them.
void Claw(float p, Pose& P) {
    Stance(P, 1.2f);
    const float up = Smooth(0.05f, 0.4f, p) * (1.f - Smooth(0.42f, 0.52f, p));
    const float rake = Smooth(0.42f, 0.52f, p) * (1.f - Smooth(0.65f, 0.98f, p));
    const float rest = 1.f - up - rake;
    P[B::Spine].x = 10.f - 12.f * up + 22.f * rake;
    P[B::Chest].x = 6.f - 6.f * up + 10.f * rake;
    P[B::Neck].x = -10.f;
    P[B::Head] = {-14.f * rest - 20.f * up + 6.f * rake, 0.f, 10.f * rest};
    for (int side = 0; side < 2; ++side) {
        const float s = side ? 1.f : -1.f;  // right, left
        const B upper = side ? B::RightUpperArm : B::LeftUpperArm, lower = side ? B::RightLowerArm : B::LeftLowerArm;
        const B hand = side ? B::RightHand : B::LeftHand;
        P[upper] = Vector3(-70.f, 0.f, -4.f * s) * rest + Vector3(-160.f, 0.f, 25.f * s) * up +
                   Vector3(-55.f, 0.f, -18.f * s) * rake;
        P[lower].x = -20.f * rest - 50.f * up - 5.f * rake;
        P[hand].x = 30.f * rest + 20.f * up + 45.f * rake;
    }
}

// The zombie-mode zombie's lunge: a grab with both hands, a bite, a shove.
void Bite(float p, Pose& P) {
    Claw(std::fmod(p * 0.85f + 0.08f, 1.f), P);
    const float lunge = Smooth(0.3f, 0.45f, p) * (1.f - Smooth(0.6f, 0.9f, p));
    P.hips.z = 0.12f * lunge;
    P[B::Spine].x += 10.f * lunge;
    P[B::Neck].x = -10.f + 25.f * lunge;
    P[B::Head].x += -25.f * lunge;
}

// The alert: the zombie rears up, arms flung wide, and howls, shaking.
void Roar(float t, Pose& P) {
    const float rear = Smooth(0.f, 0.25f, t) * (1.f - Smooth(0.8f, 1.f, t));
    const float shake = std::sin(kTau * t * 9.f) * rear;
    Stance(P, 1.f + 0.3f * rear);
    P[B::Spine].x = 10.f * (1.f - rear) - 14.f * rear;
    P[B::Chest].x = 8.f * (1.f - rear) - 10.f * rear + 2.f * shake;
    P[B::Neck].x = -8.f * (1.f - rear) - 12.f * rear;
    P[B::Head] = {-14.f * (1.f - rear) - 18.f * rear, 4.f * shake, 3.f * shake};
    P[B::LeftUpperArm] = Vector3(-60.f, 0.f, 6.f) * (1.f - rear) + Vector3(-40.f, 0.f, -95.f) * rear;
    P[B::RightUpperArm] = Vector3(-55.f, 0.f, -2.f) * (1.f - rear) + Vector3(-40.f, 0.f, 95.f) * rear;
    P[B::LeftLowerArm].x = -15.f - 45.f * rear;
    P[B::RightLowerArm].x = -20.f - 45.f * rear;
    P[B::LeftHand].x = 30.f * rear + 4.f * shake;
    P[B::RightHand].x = 30.f * rear - 4.f * shake;
}

// The charge: a lurching sprint, head thrust forward, arms reaching for the victim.
void ZombieRun(float p, Pose& P) {
    Run(p, P);
    const float s = Sin(p);
    P[B::Hips].x = 14.f;
    P[B::Spine].x = 14.f;
    P[B::Chest].x = 6.f;
    P[B::Neck].x = -14.f;
    P[B::Head] = {-16.f, 6.f * s, 12.f};
    // Reaching out level in front though the body leans into the run.
    P[B::LeftUpperArm] = {-104.f + 10.f * s, 0.f, 6.f};
    P[B::RightUpperArm] = {-96.f - 10.f * s, 0.f, -4.f};
    P[B::LeftLowerArm] = {-14.f, 0.f, 0.f};
    P[B::RightLowerArm] = {-22.f, 0.f, 0.f};
    P[B::LeftHand].x = 30.f;
    P[B::RightHand].x = 35.f;
}

// A dormant zombie: hunched, swaying on the spot, head lolling, arms hanging forward.
void Lurk(float p, Pose& P) {
    const float s = Sin(p), c = Cos(p);
    P.hips = {0.02f * s, -0.04f, 0.f};
    P[B::Hips] = {8.f, 4.f * s, 4.f * s};
    P[B::Spine] = {14.f, -3.f * s, -5.f * s};
    P[B::Chest] = {8.f + 2.f * c, 0.f, 0.f};
    P[B::Neck].x = -6.f;
    P[B::Head] = {4.f + 4.f * Sin(p, 0.2f), 10.f * Sin(p, 0.1f), 16.f + 6.f * s};
    P[B::LeftUpperLeg] = {-6.f, 0.f, -4.f};
    P[B::RightUpperLeg] = {2.f, 0.f, 6.f};
    P[B::LeftLowerLeg].x = 12.f + 4.f * Pos(s);
    P[B::RightLowerLeg].x = 16.f + 4.f * Pos(-s);
    P[B::LeftUpperArm] = {-22.f + 4.f * s, 0.f, 4.f};
    P[B::RightUpperArm] = {-14.f - 4.f * s, 0.f, -4.f};
    P[B::LeftLowerArm].x = -18.f;
    P[B::RightLowerArm].x = -28.f;
    P[B::LeftHand].x = 20.f;
    P[B::RightHand].x = 25.f;
}

// A gangster on his corner: feet wide, weight rocking from hip to hip, the chin up, the
// bat hanging from a bent right arm and the left thumb in the pocket.
void Swagger(float p, Pose& P) {
    Idle(p, P);
    const float s = Sin(p);
    P.hips = {0.035f * s, -0.015f, 0.f};
    P[B::Hips].z = 5.f * s;
    P[B::Spine].z = -4.f * s;
    P[B::Chest].x = -4.f;
    P[B::LeftUpperLeg] = {-4.f, 8.f, -9.f};
    P[B::RightUpperLeg] = {2.f, -8.f, 9.f};
    P[B::LeftLowerLeg].x = 6.f + 8.f * Pos(-s);
    P[B::RightLowerLeg].x = 6.f + 8.f * Pos(s);
    P[B::Head] = {-9.f, 14.f * Sin(p, 0.15f), -4.f * s};
    P[B::RightUpperArm] = {-12.f, 0.f, 14.f};
    P[B::RightLowerArm] = {-38.f, 0.f, 0.f};
    P[B::LeftUpperArm] = {12.f, 0.f, -16.f};
    P[B::LeftLowerArm] = {-25.f, 0.f, 0.f};
    P[B::LeftHand] = {0.f, 0.f, 15.f};
}

// Down on the heels behind cover, arms over the head, for a moment.
void DuckDown(float t, Pose& P) {
    const float down = Smooth(0.f, 0.18f, t) * (1.f - Smooth(0.82f, 1.f, t));
    P.hips = {0.f, -0.48f * down, -0.08f * down};
    P[B::LeftUpperLeg] = {-100.f * down, 0.f, -10.f * down};
    P[B::RightUpperLeg] = {-95.f * down, 0.f, 10.f * down};
    P[B::LeftLowerLeg].x = 125.f * down;
    P[B::RightLowerLeg].x = 120.f * down;
    P[B::LeftFoot].x = -25.f * down;
    P[B::RightFoot].x = -25.f * down;
    P[B::Spine].x = 32.f * down;
    P[B::Chest].x = 12.f * down;
    P[B::Head].x = 18.f * down;
    P[B::LeftUpperArm] = Vector3(2.f, 0.f, -5.f) * (1.f - down) + Vector3(-150.f, 0.f, 30.f) * down;
    P[B::RightUpperArm] = Vector3(2.f, 0.f, 5.f) * (1.f - down) + Vector3(-150.f, 0.f, -30.f) * down;
    P[B::LeftLowerArm].x = -10.f - 100.f * down;
    P[B::RightLowerArm].x = -10.f - 100.f * down;
}

// ---- Dances -----------------------------------------------------------------------------------
// Each clip is two bars at 120 beats a minute (4 s); `b` is the beat phase (0..1 per beat).

void Bounce(Pose& P, float beat, float depth) {
    const float d = 0.5f - 0.5f * std::cos(kTau * beat);
    P.hips.y = -depth * d;
    const float knee = 8.f + depth * 400.f * d;
    P[B::LeftUpperLeg].x = -knee * 0.5f;
    P[B::RightUpperLeg].x = -knee * 0.5f;
    P[B::LeftLowerLeg].x = knee;
    P[B::RightLowerLeg].x = knee;
    P[B::LeftFoot].x = -knee * 0.5f;
    P[B::RightFoot].x = -knee * 0.5f;
}

void Dance(int n, float p, Pose& P) {
    const float beats = 8.f;
    const float b = p * beats;          // beats so far
    const float ph = b - std::floor(b);  // within the beat
    const float bar = p * 2.f;           // bars so far
    switch (n) {
        case 1: {  // Pump: bounce on the beat, fists pumping in turn
            Bounce(P, ph, 0.04f);
            const float s = Sin(b * 0.5f);
            P[B::LeftUpperArm] = {-45.f - 40.f * s, 0.f, -12.f};
            P[B::RightUpperArm] = {-45.f + 40.f * s, 0.f, 12.f};
            P[B::LeftLowerArm].x = -95.f;
            P[B::RightLowerArm].x = -95.f;
            P[B::Head].x = 6.f * std::sin(kTau * ph);
            break;
        }
        case 2: {  // Sway: hips side to side, loose arms
            const float s = Sin(b * 0.5f);
            P.hips = {0.045f * s, -0.02f, 0.f};
            P[B::Hips].z = 7.f * s;
            P[B::Spine].z = -6.f * s;
            P[B::Chest].z = -4.f * s;
            P[B::LeftUpperLeg].z = -7.f * s;
            P[B::RightUpperLeg].z = -7.f * s;
            P[B::LeftLowerLeg].x = 8.f + 10.f * Pos(s);
            P[B::RightLowerLeg].x = 8.f + 10.f * Pos(-s);
            P[B::LeftUpperArm] = {-20.f, 0.f, -18.f - 10.f * s};
            P[B::RightUpperArm] = {-20.f, 0.f, 18.f - 10.f * s};
            P[B::LeftLowerArm].x = -55.f;
            P[B::RightLowerArm].x = -55.f;
            P[B::Head].z = 6.f * s;
            break;
        }
        case 3: {  // Twist: hips one way, shoulders the other
            const float s = Sin(b * 0.5f);
            Bounce(P, ph, 0.03f);
            P[B::Hips].y = 28.f * s;
            P[B::Spine].y = -20.f * s;
            P[B::Chest].y = -16.f * s;
            P[B::Head].y = 6.f * s;
            P[B::LeftUpperArm] = {-35.f, 0.f, -35.f};
            P[B::RightUpperArm] = {-35.f, 0.f, 35.f};
            P[B::LeftLowerArm].x = -90.f;
            P[B::RightLowerArm].x = -90.f;
            break;
        }
        case 4: {  // Point: right hand up to the sky, then down across; left hand on the hip
            const float up = Smooth(0.f, 0.25f, std::fmod(b * 0.5f, 1.f)) * (1.f - Smooth(0.5f, 0.75f, std::fmod(b * 0.5f, 1.f)));
            P[B::RightUpperArm] = Vector3(-20.f, 0.f, 40.f) * (1.f - up) + Vector3(-10.f, 0.f, 150.f) * up;
            P[B::RightLowerArm] = {-35.f * (1.f - up), 0.f, 0.f};
            P[B::LeftUpperArm] = {-5.f, 0.f, -38.f};
            P[B::LeftLowerArm] = {-100.f, -40.f, 0.f};
            P[B::Hips].z = 6.f * (up * 2.f - 1.f);
            P.hips.x = -0.03f * (up * 2.f - 1.f);
            P[B::LeftLowerLeg].x = 6.f + 16.f * up;
            P[B::RightLowerLeg].x = 6.f + 16.f * (1.f - up);
            P[B::Head] = {-12.f * up, 0.f, 0.f};
            break;
        }
        case 5: {  // Robot: stiff moves, a new pose on each beat
            const int step = static_cast<int>(b) % 4;
            const float e = Smooth(0.f, 0.2f, ph);
            const Vector3 armsL[4] = {{-90, 0, 0}, {-90, 0, 0}, {0, 0, -85}, {-90, 0, 0}};
            const Vector3 armsR[4] = {{0, 0, 85}, {-90, 0, 0}, {-90, 0, 0}, {-90, 0, 0}};
            const float elbowL[4] = {-90, 0, -90, 0}, elbowR[4] = {0, -90, 0, -90};
            const float head[4] = {30, 0, -30, 0};
            const int prev = (step + 3) % 4;
            P[B::LeftUpperArm] = Vector3::Lerp(armsL[prev], armsL[step], e);
            P[B::RightUpperArm] = Vector3::Lerp(armsR[prev], armsR[step], e);
            P[B::LeftLowerArm].x = Mathf::Lerp(elbowL[prev], elbowL[step], e);
            P[B::RightLowerArm].x = Mathf::Lerp(elbowR[prev], elbowR[step], e);
            P[B::Head].y = Mathf::Lerp(head[prev], head[step], e);
            P[B::Hips].y = Mathf::Lerp(head[prev], head[step], e) * -0.3f;
            P.hips.y = -0.02f;
            P[B::LeftLowerLeg].x = 10.f;
            P[B::RightLowerLeg].x = 10.f;
            break;
        }
        case 6: {  // Clap: hands meet overhead on every beat
            Bounce(P, ph, 0.03f);
            const float open = 0.5f + 0.5f * std::cos(kTau * ph);
            P[B::LeftUpperArm] = {-10.f, 0.f, -150.f + 22.f * open};
            P[B::RightUpperArm] = {-10.f, 0.f, 150.f - 22.f * open};
            P[B::LeftLowerArm] = {-10.f, 0.f, -20.f * (1.f - open) - 5.f};
            P[B::RightLowerArm] = {-10.f, 0.f, 20.f * (1.f - open) + 5.f};
            P[B::Head].x = -12.f;
            break;
        }
        case 7: {  // Shuffle: kicks to the front, one foot then the other
            const float s = Sin(b * 0.5f);
            P.hips.y = -0.03f - 0.02f * std::fabs(s);
            P[B::LeftUpperLeg].x = -40.f * Pos(s) - 5.f;
            P[B::RightUpperLeg].x = -40.f * Pos(-s) - 5.f;
            P[B::LeftLowerLeg].x = 15.f + 45.f * Pos(Sin(b * 0.5f, 0.1f)) * (1.f - Pos(s));
            P[B::RightLowerLeg].x = 15.f + 45.f * Pos(-Sin(b * 0.5f, 0.1f)) * (1.f - Pos(-s));
            P[B::LeftUpperArm] = {25.f * s - 10.f, 0.f, -15.f};
            P[B::RightUpperArm] = {-25.f * s - 10.f, 0.f, 15.f};
            P[B::LeftLowerArm].x = -80.f;
            P[B::RightLowerArm].x = -80.f;
            P[B::Spine].x = 8.f;
            break;
        }
        case 8: {  // Hands up: both arms high, swaying over the crowd
            const float s = Sin(bar);
            Bounce(P, ph, 0.02f);
            P[B::LeftUpperArm] = {-15.f, 0.f, -145.f + 18.f * s};
            P[B::RightUpperArm] = {-15.f, 0.f, 145.f + 18.f * s};
            P[B::LeftLowerArm] = {-15.f, 0.f, 12.f * s};
            P[B::RightLowerArm] = {-15.f, 0.f, 12.f * s};
            P[B::Spine].z = 6.f * s;
            P[B::Chest].z = 5.f * s;
            P.hips.x = -0.04f * s;
            P[B::Head] = {-15.f, 0.f, 5.f * s};
            break;
        }
        case 9: {  // Chicken: elbows flap, head pecks
            Bounce(P, ph, 0.035f);
            const float flap = 0.5f + 0.5f * std::sin(kTau * b);
            P[B::LeftUpperArm] = {-10.f, 0.f, -25.f - 35.f * flap};
            P[B::RightUpperArm] = {-10.f, 0.f, 25.f + 35.f * flap};
            P[B::LeftLowerArm] = {-150.f, 0.f, 0.f};
            P[B::RightLowerArm] = {-150.f, 0.f, 0.f};
            P[B::Neck].x = 18.f * std::sin(kTau * b);
            P[B::Head].x = -10.f * std::sin(kTau * b);
            P[B::Spine].x = 10.f;
            break;
        }
        default: {  // Headbang: nod on the beat, one hand up
            Bounce(P, ph, 0.03f);
            const float nod = 0.5f - 0.5f * std::cos(kTau * ph);
            P[B::Neck].x = 12.f * nod;
            P[B::Head].x = 22.f * nod - 4.f;
            P[B::Spine].x = 6.f + 6.f * nod;
            P[B::RightUpperArm] = {-20.f, 0.f, 140.f};
            P[B::RightLowerArm] = {-30.f, 0.f, 0.f};
            P[B::LeftUpperArm] = {-30.f, 0.f, -20.f};
            P[B::LeftLowerArm].x = -80.f;
            break;
        }
    }
}


// The boogie bomb's two dances (ten seconds each; the clips loop every two bars).
void Boogie(int n, float p, Pose& P) {
    const float b = p * 8.f, ph = b - std::floor(b);
    if (n == 1) {  // Disco: right hand to the sky, down across the hip, hips on the beat
        const float s = Sin(b * 0.5f);
        Bounce(P, ph, 0.035f);
        const float up = 0.5f + 0.5f * s;
        P[B::Hips].z = 8.f * s;
        P.hips.x = -0.05f * s;
        P[B::Spine].z = -5.f * s;
        P[B::RightUpperArm] = Vector3(-30.f, 0.f, -30.f) * (1.f - up) + Vector3(-20.f, 0.f, 155.f) * up;
        P[B::RightLowerArm].x = -20.f * (1.f - up);
        P[B::LeftUpperArm] = {-5.f, 0.f, -35.f};
        P[B::LeftLowerArm] = {-95.f, -40.f, 0.f};
        P[B::Head] = {-10.f * up, -15.f * s, 0.f};
    } else {  // Wiggle: hands waving over the head, knees knocking in and out
        const float s = Sin(b * 0.5f), q = Sin(b);
        P.hips.y = -0.05f;
        P[B::LeftUpperLeg] = {-18.f, 0.f, -6.f + 10.f * q};
        P[B::RightUpperLeg] = {-18.f, 0.f, 6.f - 10.f * q};
        P[B::LeftLowerLeg].x = 30.f;
        P[B::RightLowerLeg].x = 30.f;
        P[B::LeftFoot].x = -12.f;
        P[B::RightFoot].x = -12.f;
        P[B::Hips].y = 10.f * s;
        P[B::Chest].z = 8.f * s;
        P[B::LeftUpperArm] = {-10.f, 0.f, -150.f + 20.f * s};
        P[B::RightUpperArm] = {-10.f, 0.f, 150.f + 20.f * s};
        P[B::LeftLowerArm] = {-20.f, 0.f, -30.f * s};
        P[B::RightLowerArm] = {-20.f, 0.f, -30.f * s};
        P[B::Head] = {-8.f, 0.f, 10.f * s};
    }
}


// ---- Events -------------------------------------------------------------------------------------
// Where the behaviour's hooks sit in the clips (normalised times). Shots fall on the recoil's
// kick; a blow's damage on the moment the hand, baton or bat arrives.

struct Hook {
    const char* clip;
    float time;
    const char* method;
    AnimationEventArg argument;
};

const Hook kHooks[] = {
    {"Aim", kAimShots[0], "Shoot", {}},
    {"Aim", kAimShots[1], "Shoot", {}},
    {"AimThrow", kThrowShots[0], "Shoot", {}},
    {"AimThrow", kThrowShots[1], "Shoot", {}},
    {"AimThrow", kThrowShots[2], "Shoot", {}},
    {"AimThrow", kThrowRelease, "ThrowGrenade", {}},
    {"AimThrow", 0.98f, "Duck", {}},           // into cover after the throw
    {"Baton", 0.45f, "ApplyDamage", 1},        // punch
    {"BatSwing", 0.5f, "ApplyDamage", 1},
    {"Claw", 0.5f, "ApplyDamage", 0},          // slap
    {"Bite", 0.45f, "ApplyDamage", 0},
    {"Bite", 0.8f, "HitPlayer", {}},           // the shove after the bite
    {"Roar", 0.02f, "StopAgent", true},        // howls on the spot, then sets off
    {"Roar", 0.97f, "StopAgent", false},
    {"Tumble", 0.03f, "StopAgentAnim", 1},     // down: the agent waits
    {"Tumble", 0.9f, "StopAgentAnim", 0},      // back up and on the way again
    {"Tumble", 0.96f, "BecomeIdle", {}},
};

void PlaceEvents(std::map<std::string, std::shared_ptr<AnimationClip>>& lib) {
    for (const Hook& h : kHooks) {
        auto it = lib.find(h.clip);
        if (it != lib.end()) it->second->AddEvent(h.time, h.method, h.argument);
    }
}

std::map<std::string, std::shared_ptr<AnimationClip>> BuildLibrary() {
    std::map<std::string, std::shared_ptr<AnimationClip>> lib;
    auto add = [&](std::shared_ptr<AnimationClip> c) { lib[c->name] = std::move(c); };
    add(Make("Idle", 4.f, true, 8.f, Idle));
    add(Make("WalkSlow", 1.25f, true, 24.f, [](float p, Pose& P) { Walk(p, P, 0.7f); }));
    add(Make("Walk", 1.05f, true, 24.f, [](float p, Pose& P) { Walk(p, P, 1.f); }));
    add(Make("WalkFast", 0.9f, true, 24.f, [](float p, Pose& P) { Walk(p, P, 1.3f); }));
    add(Make("Run", 0.68f, true, 30.f, Run));
    add(Make("ZombieWalk", 1.7f, true, 16.f, ZombieWalk));
    add(Make("Sit", 4.f, true, 6.f, Sit));
    add(Make("Phone", 4.f, true, 8.f, Phone));
    add(Make("Wave", 1.2f, true, 20.f, Wave));
    add(Make("Talk", 2.4f, true, 12.f, Talk));
    add(Make("Fight", 1.4f, true, 24.f, Fight));
    add(Make("Hit", 0.6f, false, 30.f, Hit));
    add(Make("Fall", 1.2f, false, 24.f, Fall));
    add(Make("Tumble", 1.2f, false, 24.f, Fall));  // the fall with the people's hooks on it
    add(Make("Die", 1.5f, false, 24.f, Die));
    for (int n = 1; n <= 10; ++n) {
        add(Make("Dance" + std::to_string(n), 4.f, true, 16.f, [n](float p, Pose& P) { Dance(n, p, P); }));
    }
    for (int n = 1; n <= 2; ++n) {
        add(Make("Boogie" + std::to_string(n), 4.f, true, 16.f, [n](float p, Pose& P) { Boogie(n, p, P); }));
    }
    add(Make("Aim", 1.6f, true, 30.f, [](float p, Pose& P) { AimPistol(p, P, {kAimShots[0], kAimShots[1]}); }));
    add(Make("AimThrow", 3.2f, true, 30.f, AimAndThrow));
    add(Make("Baton", 1.f, true, 30.f, Baton));
    add(Make("BatSwing", 1.1f, true, 30.f, BatSwing));
    add(Make("Claw", 1.2f, true, 30.f, Claw));
    add(Make("Bite", 1.3f, true, 30.f, Bite));
    add(Make("Roar", 1.5f, false, 30.f, Roar));
    add(Make("ZombieRun", 0.78f, true, 30.f, ZombieRun));
    add(Make("Lurk", 3.f, true, 10.f, Lurk));
    add(Make("Swagger", 4.f, true, 8.f, Swagger));
    add(Make("Duck", 1.6f, false, 24.f, DuckDown));
    PlaceEvents(lib);
    return lib;
}

}  // namespace

const std::map<std::string, std::shared_ptr<AnimationClip>>& Clips() {
    static const auto lib = BuildLibrary();
    return lib;
}

std::shared_ptr<AnimationClip> Clip(const std::string& name) {
    const auto& lib = Clips();
    auto it = lib.find(name);
    return it == lib.end() ? nullptr : it->second;
}

// ---- Graph ------------------------------------------------------------------------------------

std::shared_ptr<AnimatorController> DefaultController() {
    static const std::shared_ptr<AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>("Humanoid");
        c->AddFloat("Speed");
        c->AddInt("DanceId", 1);
        for (const char* t : {"Wave", "Talk", "Phone", "Sit", "Fight", "Hit", "Fall", "Die", "Idle", "Dance", "GestureWave"}) {
            c->AddTrigger(t);
        }
        auto& base = c->AddLayer("Base Layer").IKPass();
        base.AddState("Idle", Clip("Idle"));
        base.AddState("Walk", Clip("Walk"));
        base.AddState("Run", Clip("Run"));
        for (const char* s : {"WalkSlow", "WalkFast", "ZombieWalk", "Sit", "Phone", "Wave", "Talk", "Fight", "Hit",
                              "Fall", "Die"}) {
            base.AddState(s, Clip(s));
        }
        for (int n = 1; n <= 10; ++n) base.AddState("Dance" + std::to_string(n), Clip("Dance" + std::to_string(n)));
        base.DefaultState("Idle");
        base.states[0].AddTransition("Walk").Greater("Speed", 0.2f).Duration(0.25f);
        base.states[1].AddTransition("Idle").Less("Speed", 0.2f).Duration(0.3f);
        base.states[1].AddTransition("Run").Greater("Speed", 3.5f).Duration(0.25f);
        base.states[2].AddTransition("Walk").Less("Speed", 3.5f).Duration(0.3f);
        for (const char* t : {"Wave", "Talk", "Phone", "Sit", "Fight", "Hit", "Fall", "Die", "Idle"}) {
            base.AddAnyStateTransition(t).If(t).Duration(std::string(t) == "Hit" ? 0.08f : 0.3f);
        }
        for (int n = 1; n <= 10; ++n) {
            base.AddAnyStateTransition("Dance" + std::to_string(n)).If("Dance").Equals("DanceId", n).Duration(0.3f);
        }
        for (AnimatorState& s : base.states) {
            if (s.name == "Hit") s.AddTransition("Idle").ExitTime(0.9f).Duration(0.2f);
            if (s.name == "Wave") s.AddTransition("Idle").ExitTime(3.f).Duration(0.3f);
        }
        auto& gesture = c->AddLayer("Gesture", 1.f).Mask(UpperBodyMask());
        gesture.AddState("Empty");
        gesture.AddState("Wave", Clip("Wave"));
        gesture.states[0].AddTransition("Wave").If("GestureWave").Duration(0.3f);
        gesture.states[1].AddTransition("Empty").ExitTime(3.f).Duration(0.4f);
        return c;
    }();
    return controller;
}

}  // namespace Humanoid
