// The golf tee on a small scene: aiming by the horizontal axis, the swing's contact event
// striking the ball along the aim particles, and the tee camera settling then following.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "activities/GolfManager.h"
#include "activities/Golfer.h"
#include "director/AudioManager.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "support/EngineFixture.h"

namespace {

// Plays the golf tee frame by frame on a hand-built scene, from aiming through the stroke to the
// camera's chase. Enter shows the tee, which puts the ball and the camera in their starting
// places. The horizontal axis then turns the golfer together with his aim particles, and a stroke
// plays the swing clip, whose event strikes the ball and sets followBall. That flag is what the
// tests wait on, since from then on the camera keeps its offset from the ball instead of easing to
// its rest. Many expected numbers assume exactly one frame inside Enter.
constexpr float kDt = 0.02f;
constexpr Vector3 kTee{0.f, 0.05f, 0.f};
constexpr Vector3 kHole{0.f, 0.f, 60.f};
constexpr Vector3 kRest{0.f, 2.f, -4.f};
constexpr float kSwingSeconds = 0.6f, kContactAt = 0.5f;

// Moves the ball in its own late step, before the tee camera's.
class LateNudge final : public Behaviour {
public:
    Ref<Transform> ball;
    Vector3 by;

protected:
    // Skips the move when the reference no longer yields a transform.
    void LateUpdate() override {
        if (Transform* b = ball.get()) b->SetPosition(b->position() + by);
    }
};

class GolfTee : public EngineFixture {
protected:
    // Builds the whole scene with the tee inactive and wires the components by hand, so that the
    // first entry happens in each test's Enter.
    void SetUp() override {
        Time::SetFixedDeltaTime(kDt);
        AudioSystem::Get().UseSilent();
        GameObject* bankObj = GameObject::Create("AudioManager");
        bankObj->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
        sounds = bankObj->AddComponent<AudioManager>([](AudioManager& a) {
            a.golfHit = AudioClip::Create("golf_hit", 44100, 1, 44100);
        });
        GameObject* ground = GameObject::Create("Green");
        // The box is 1 m high and centred half a metre down, which puts its top at y = 0. The
        // ball's centre starts at 0.1 with a radius of 0.05, so it drops 5 cm before it rests on
        // the green.
        ground->transform()->SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<BoxCollider>([](BoxCollider& c) { c.SetSize({400.f, 1.f, 400.f}); });

        tee = GameObject::Create("Golf Tee");
        tee->SetActive(false);  // shown by the HUD when the mini-game starts
        pivot = GameObject::Create("Golfer")->transform();
        pivot->SetParent(tee->transform(), false);
        // The pivot stands directly below the ball and the model is set off to its side, so
        // turning the pivot swings the golfer round the ball. The ball hangs from the tee instead,
        // and so is not carried along.
        pivot->SetPosition(kTee);
        GameObject* model = GameObject::Create("Golfer Model");
        model->transform()->SetParent(pivot, false);
        model->transform()->SetLocalPosition({-0.6f, -0.05f, 0.f});
        model->transform()->SetLocalEulerAngles({0.f, 90.f, 0.f});
        auto chip = AnimationClip::Create("Chip", kSwingSeconds);
        // The event's name has to match the golfer's strike method; the Golfer is added to the
        // same object as this Animator.
        chip->AddEvent(kContactAt, "HitBall");
        auto graph = std::make_shared<AnimatorController>("Golfer");
        graph->AddTrigger("Chip");
        auto& layer = graph->AddLayer("Base Layer");
        layer.AddState("Idle");
        layer.AddState("Chip", chip).AddTransition("Idle").ExitTime(1.f).Duration(0.f);
        // The trigger starts the swing from any state, and the exit time of 1 returns to Idle once
        // the clip has played through.
        layer.AddAnyStateTransition("Chip").If("Chip").Duration(0.f);
        model->AddComponent<Animator>()->SetRuntimeAnimatorController(graph);

        GameObject* aimObj = GameObject::Create("Aim");
        aimObj->transform()->SetParent(pivot, false);
        // A negative turn about X raises the forward axis: its upward part is sin 20, about 0.34,
        // which the stroke test relies on when it asks for more than 0.3.
        aimObj->transform()->SetLocalEulerAngles({-20.f, 0.f, 0.f});  // lofted 20 degrees
        aim = aimObj->AddComponent<ParticleSystem>();

        ballObj = GameObject::Create("Golf Ball");
        ballObj->transform()->SetParent(tee->transform(), false);
        ballObj->transform()->SetPosition(kTee + Vector3(0.f, 0.05f, 0.f));
        ballObj->AddComponent<SphereCollider>([](SphereCollider& c) { c.SetRadius(0.05f); });
        // With a mass of 1 an impulse of 10 gives 10 m/s, the speed expected when the tee is
        // played again.
        ball = ballObj->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetMass(1.f); });

        GameObject* holeObj = GameObject::Create("Hole");
        holeObj->transform()->SetParent(tee->transform(), false);
        holeObj->transform()->SetPosition(kHole);
        GameObject* restObj = GameObject::Create("Camera Rest");
        restObj->transform()->SetParent(pivot, false);
        restObj->transform()->SetPosition(kRest);
        // Must follow the position, because the view direction is worked out from where the object
        // stands.
        restObj->transform()->LookAt(kHole);
        cam = GameObject::Create("Golf Camera")->transform();
        cam->SetParent(tee->transform(), false);

        manager = tee->AddComponent<GolfManager>([&](GolfManager& g) {
            g.golfCam = cam;
            g.golfer = pivot;
            g.golfBall = ballObj->transform();
            g.targetHole = holeObj->transform();
            g.camTargetPos = restObj->transform();
        });
        golfer = model->AddComponent<Golfer>([&](Golfer& g) {
            g.aimPs = aim;
            g.ballrb = ball;
        });
        Step(1, kDt);
    }

    void Enter() {
        tee->SetActive(true);
        Step(1, kDt);
    }
    // Plays frames until the ball is struck; false when it never is.
    bool StrikeAndWait() {
        // The contact comes 0.5 s into the swing, about 25 frames, so the limit of 100 frames
        // leaves ample room and still ends the loop when no strike comes.
        golfer->PlayStroke();
        for (int i = 0; i < 100 && !manager->followBall; ++i) Step(1, kDt);
        return manager->followBall;
    }
    int OneShots() const { return static_cast<int>(sounds->aud->voices().oneShots.size()); }

    AudioManager* sounds = nullptr;
    GameObject* tee = nullptr;
    Transform* pivot = nullptr;
    Transform* cam = nullptr;
    GameObject* ballObj = nullptr;
    Rigidbody* ball = nullptr;
    ParticleSystem* aim = nullptr;
    GolfManager* manager = nullptr;
    Golfer* golfer = nullptr;
};

// --- Aim ---------------------------------------------------------------------------------------

struct AimCase {
    const char* name;
    float axis;
    float seconds;
    float turn;  // degrees about the golfer's own up
};
// The expected turn is axis times 20 degrees times seconds: -0.5 for 2 s gives -20.
const AimCase kAims[] = {
    {"fullAxisForASecondTurnsTwenty", 1.f, 1.f, 20.f},
    {"halfLeftForTwoSecondsTurnsMinusTwenty", -0.5f, 2.f, -20.f},
    {"noAxisHoldsTheAim", 0.f, 1.f, 0.f},
};

class GolfAim : public GolfTee, public testing::WithParamInterface<AimCase> {};

TEST_P(GolfAim, turnsTheGolferAtTwentyDegreesASecondAtFullAxis) {
    const AimCase& c = GetParam();
    Enter();
    const Quaternion start = pivot->rotation();
    VirtualInput::SetAxis("Horizontal", c.axis);
    Step(static_cast<int>(std::lround(c.seconds / kDt)), kDt);
    VirtualInput::SetAxis("Horizontal", 0.f);
    // Removing the starting rotation on the left leaves the turn in the golfer's own axes.
    // DeltaAngle then brings an angle such as 340 back to -20 so that it compares with the table.
    const Quaternion turned = Quaternion::Inverse(start) * pivot->rotation();
    EXPECT_NEAR(Mathf::DeltaAngle(0.f, turned.eulerAngles().y), c.turn, 0.05f);
    // Compares the whole rotation too, so a tilt slipping in beside the right heading would fail.
    EXPECT_NEAR(Quaternion::Angle(turned, Quaternion::Euler(0.f, c.turn, 0.f)), 0.f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Table, GolfAim, testing::ValuesIn(kAims),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GolfTee, theAimTurnsAboutTheGolfersOwnUpEvenWhenHeStandsTilted) {
    // Tilted before Enter, so that the tee starts with this stance.
    pivot->SetRotation(Quaternion::Euler(0.f, 30.f, 25.f));  // a stance on a side slope
    Enter();
    const Quaternion start = pivot->rotation();
    VirtualInput::SetAxis("Horizontal", 1.f);
    Step(50, kDt);
    VirtualInput::SetAxis("Horizontal", 0.f);
    EXPECT_LT(Quaternion::Angle(pivot->rotation(), start * Quaternion::AngleAxis(20.f, Vector3::up)), 0.05f);
    // Multiplying on the left turns about the world's vertical instead. With a tilt of 25 degrees
    // the two results lie about 8.6 degrees apart, so the 3 degree margin separates them clearly.
    EXPECT_GT(Quaternion::Angle(pivot->rotation(), Quaternion::AngleAxis(20.f, Vector3::up) * start), 3.f)
        << "not about the world's vertical";
}

// --- Stroke ------------------------------------------------------------------------------------

TEST_F(GolfTee, theSwingsContactSendsTheBallWithAnImpulseOfTenAlongTheAim) {
    Enter();
    VirtualInput::SetAxis("Horizontal", 1.f);
    Step(100, kDt);  // aimed 40 degrees round, the particles turning with the golfer
    VirtualInput::SetAxis("Horizontal", 0.f);
    // Taken before the swing, so the flight is compared with the direction aimed at.
    const Vector3 aimAxis = aim->transform()->forward();
    ball->SetMass(0.5f);  // an impulse, not a set speed: half the mass, twice the speed
    golfer->PlayStroke();
    Step(1, kDt);
    EXPECT_FALSE(manager->followBall) << "the ball waits for the swing's contact";
    // Not exactly zero, since the ball may still be settling on the green under gravity.
    EXPECT_LT(ball->velocity().magnitude(), 0.5f);
    // This plays the stroke again while the first swing is still running, and the single knock
    // counted at the end shows that the ball was struck once.
    ASSERT_TRUE(StrikeAndWait());
    Step(1, kDt);  // the impulse is taken in the next physics step
    // 10 N s on 0.5 kg: 20 m/s along the aim, less what one step of gravity took.
    const Vector3 v = ball->velocity();
    EXPECT_NEAR(v.magnitude(), 20.f, 0.3f);
    EXPECT_GT(Vector3::Dot(v.normalized(), aimAxis), 0.998f);
    EXPECT_GT(Vector3::Dot(aimAxis, Vector3::up), 0.3f) << "the aim is lofted";
    EXPECT_EQ(OneShots(), 1) << "the club's knock";
}

TEST_F(GolfTee, theSpaceKeySwingsToo) {
    Enter();
    InputFeed::Key(KeyCode::Space, true);
    // The key is down for a single frame, which must be enough to start the swing; the 60 frames
    // after it cover the contact at 0.5 s.
    Step(1, kDt);
    InputFeed::Key(KeyCode::Space, false);
    for (int i = 0; i < 60 && !manager->followBall; ++i) Step(1, kDt);
    EXPECT_TRUE(manager->followBall);
}

// --- Camera ------------------------------------------------------------------------------------

TEST_F(GolfTee, theCameraStartsOverTheHoleAndSettlesBehindTheGolfer) {
    Enter();
    const Transform* rest = manager->camTargetPos.get();
    // One frame's settling from 3 m over the hole.
    const Vector3 first = Vector3::Lerp(kHole + Vector3(0.f, 3.f, 0.f), rest->position(), kDt * 2.f);
    EXPECT_LT(Vector3::Distance(cam->position(), first), 1e-3f);
    // Only the position is eased; the rotation matches the resting place from the first frame.
    EXPECT_LT(Quaternion::Angle(cam->rotation(), rest->rotation()), 0.01f) << "the resting place's view at once";
    float last = Vector3::Distance(cam->position(), rest->position());
    for (int i = 0; i < 150; ++i) {
        Step(1, kDt);
        const float d = Vector3::Distance(cam->position(), rest->position());
        // Each frame must bring the camera closer, which rules out overshooting or swinging past
        // the rest.
        ASSERT_LT(d, last + 1e-4f);
        last = d;
    }
    // Four per cent of the way each 20 ms frame: after 3 s about a quarter of a metre from 64 m.
    EXPECT_LT(last, 0.5f);
    EXPECT_GT(last, 0.05f);
}

TEST_F(GolfTee, afterTheStrokeTheCameraKeepsTheBallsOffsetFromTheRestingPlace) {
    Enter();
    // Works out to (0, -1.9, 4), the way from the resting place to the ball. Subtracting it from
    // the ball keeps the camera 1.9 m above and 4 m behind along world axes, whichever way the
    // ball flies.
    const Vector3 offset = (kTee + Vector3(0.f, 0.05f, 0.f)) - kRest;
    EXPECT_LT(Vector3::Distance(manager->camOffset, offset), 1e-3f);
    ASSERT_TRUE(StrikeAndWait());
    for (int i = 0; i < 60; ++i) {
        Step(1, kDt);
        const Vector3 b = ballObj->transform()->position();
        ASSERT_LT(Vector3::Distance(cam->position(), b - offset), 1e-3f) << "frame " << i;
        ASSERT_GT(Vector3::Dot(cam->forward(), (b - cam->position()).normalized()), 0.9999f) << "looks at the ball";
    }
    EXPECT_GT(Vector3::Distance(ballObj->transform()->position(), kTee), 3.f) << "the ball is away";
}

TEST_F(GolfTee, theCameraMovesAfterEveryOtherLateStep) {
    Enter();
    ASSERT_TRUE(StrikeAndWait());
    // The nudge shifts the ball half a metre in its late step. A camera that had moved earlier in
    // the frame would be left that far out, hundreds of times the tolerance below.
    GameObject::Create("Nudge")->AddComponent<LateNudge>([&](LateNudge& n) {
        n.ball = ballObj->transform();
        n.by = {0.f, 0.f, 0.5f};
    });
    Step(2, kDt);
    EXPECT_LT(Vector3::Distance(cam->position(), ballObj->transform()->position() - manager->camOffset), 1e-3f);
}

// --- Entering again ------------------------------------------------------------------------------

TEST_F(GolfTee, eachEntryPutsTheBallBackAndTheCameraOverTheHole) {
    Enter();
    ASSERT_TRUE(StrikeAndWait());
    Step(60, kDt);
    ASSERT_GT(Vector3::Distance(ballObj->transform()->position(), kTee), 3.f);
    // Leaving in mid-flight is the hard case: the ball is away, it still has speed and the camera
    // is following it.
    tee->SetActive(false);  // the player leaves
    Step(5, kDt);
    Enter();
    EXPECT_FALSE(manager->followBall);
    EXPECT_LT(Vector3::Distance(ballObj->transform()->position(), kTee + Vector3(0.f, 0.05f, 0.f)), 0.02f);
    // The speed of the old flight must be gone. One frame of gravity adds about 0.2 m/s, which is
    // why the limit is not zero.
    EXPECT_LT(ball->velocity().magnitude(), 0.3f);
    const Vector3 first = Vector3::Lerp(kHole + Vector3(0.f, 3.f, 0.f), manager->camTargetPos->position(), kDt * 2.f);
    EXPECT_LT(Vector3::Distance(cam->position(), first), 1e-3f) << "back over the hole, one frame settled";
    // And the tee plays again.
    ASSERT_TRUE(StrikeAndWait());
    // The impulse shows in the velocity only after the next physics step.
    Step(1, kDt);
    EXPECT_NEAR(ball->velocity().magnitude(), 10.f, 0.3f);
}

}  // namespace
