// The football pitch as the world gets it, on its own green: three a side in team shirts with
// ragdolls, the kick's contact and the stand-up's end coming from the animations, goals
// counted by the nets' triggers and the pitch put back 3 s later.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "activities/FootBallManager.h"
#include "activities/FootBallerAI.h"
#include "content/minigames/Football.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/Look.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 0.02f;

class FootballPitch : public EngineFixture {
protected:
    void SetUp() override {
        Time::SetFixedDeltaTime(kDt);
        Random::InitState(49);
        root = GameObject::Create("Football");
        pitch = Football::Build(root, {0.f, 0.f, 0.f}, 0.f, {.ownGround = true});
        ASSERT_NE(pitch, nullptr);
        Run(3);
        for (FootBallerAI* f : root->GetComponentsInChildren<FootBallerAI>()) men.push_back(f);
    }
    void Run(int frames) { Step(frames, kDt); }
    void RunSeconds(float s) { Run(static_cast<int>(s / kDt + 0.5f)); }
    FootBallerAI* Man(const std::string& name) const {
        for (FootBallerAI* f : men) if (f->gameObject()->name() == name) return f;
        return nullptr;
    }
    Rigidbody* Ball() const { return pitch->ball.get(); }

    GameObject* root = nullptr;
    FootBallManager* pitch = nullptr;
    std::vector<FootBallerAI*> men;
};

// The sensitivity the player's footballer turns by without a director (a fresh look's).
float LookSensitivity() { return Look{}.sensitivity; }

// Puts the ball at rest `local` metres from the pitch's centre spot.
void Place(FootBallManager* m, Vector3 local) {
    Rigidbody* b = m->ball.get();
    b->transform()->SetLocalPosition(local);
    b->SetVelocity(Vector3::zero);
    b->SetAngularVelocity(Vector3::zero);
}

TEST_F(FootballPitch, kicksOffThreeASideWithTheirPartsCarriedAndTheirGoalsAtTheFarEnd) {
    ASSERT_EQ(men.size(), 6u);
    int red = 0, players = 0;
    for (FootBallerAI* f : men) {
        ASSERT_TRUE(f->myGoal) << f->gameObject()->name();
        ASSERT_EQ(f->bodies.size(), 12u) << "the root's body and eleven ragdoll parts";
        const bool isRed = f->myGoal->name() == Football::kRedGoal;
        red += isRed;
        players += f->IsPlayer;
        // Each side shoots at the end in front of it.
        EXPECT_GT(f->myGoal->localPosition().z * f->transform()->forward().z, 0.f) << f->gameObject()->name();
        for (std::size_t i = 1; i < f->bodies.size(); ++i) {
            EXPECT_TRUE(f->bodies[i]->isKinematic());
            EXPECT_FALSE(f->bodies[i]->GetComponent<Collider>()->enabled());
        }
        EXPECT_TRUE(f->gameObject()->CompareTag("PPL"));
        if (!f->IsPlayer) {
            EXPECT_FLOAT_EQ(f->agent->speed, f->speed);
        }
    }
    EXPECT_EQ(red, 3);
    EXPECT_EQ(players, 1);
    ASSERT_TRUE(pitch->player);
    EXPECT_TRUE(pitch->player->IsPlayer);
    EXPECT_FALSE(pitch->player->playerBody->isKinematic());
    EXPECT_EQ(pitch->scoreTxt->text(), "Red 0  :  0 Blue");
    EXPECT_TRUE(root->transform()->Find(Football::kCamera)->GetComponent<Camera>()->isActiveAndEnabled());
}

TEST_F(FootballPitch, theKickButtonsContactEventSendsTheBallOnAndTheNextKickWaitsASecond) {
    FootBallerAI* me = pitch->player.get();
    Place(pitch, me->transform()->localPosition() + Vector3(0.f, 0.17f, 0.6f));
    InputFeed::Key(KeyCode::Space, true);
    Run(1);
    InputFeed::Key(KeyCode::Space, false);
    EXPECT_FALSE(me->canKick);
    float fastest = 0.f;
    for (int i = 0; i < 40; ++i) {
        Run(1);
        fastest = std::max(fastest, Ball()->velocity().z);
    }
    EXPECT_GT(fastest, 8.f) << "the kick's contact came from the animation and sent the ball towards red's goal";
    EXPECT_FALSE(me->canKick);
    pitch->PlayerKick();  // pressed again within the second
    EXPECT_FALSE(me->anim->GetBool("Kick")) << "no second kick is queued";
    RunSeconds(1.f);
    EXPECT_TRUE(me->canKick);
}

TEST_F(FootballPitch, twoRedGoalsReadTwoNilAndTheBallIsBackOnTheSpotThreeSecondsLater) {
    const Vector3 spot = Ball()->transform()->position();
    for (int goal = 1; goal <= 2; ++goal) {
        Place(pitch, {0.f, 0.6f, Football::kHalfLength + 0.9f});
        Run(3);
        EXPECT_FALSE(pitch->IsPlaying);
        RunSeconds(2.8f);
        EXPECT_GT(Vector3::Distance(Ball()->transform()->position(), spot), 30.f) << "not yet reset";
        RunSeconds(0.3f);
        EXPECT_TRUE(pitch->IsPlaying);
        EXPECT_LT(Vector3::Distance(Ball()->transform()->position(), spot), 0.05f);
    }
    EXPECT_EQ(pitch->scoreTxt->text(), "Red 2  :  0 Blue");
    Place(pitch, {0.f, 0.6f, -Football::kHalfLength - 0.9f});
    Run(3);
    EXPECT_EQ(pitch->scoreTxt->text(), "Red 2  :  1 Blue");
}

TEST_F(FootballPitch, aBallInTheOtherNetDuringTheThreeSecondsDoesNotCount) {
    Place(pitch, {0.f, 0.6f, Football::kHalfLength + 0.9f});
    Run(3);
    RunSeconds(1.f);
    Place(pitch, {0.f, 0.6f, -Football::kHalfLength - 0.9f});
    Run(10);
    EXPECT_EQ(pitch->redScore, 1);
    EXPECT_EQ(pitch->blueScore, 0);
    EXPECT_EQ(pitch->scoreTxt->text(), "Red 1  :  0 Blue");
}

TEST_F(FootballPitch, theResetPutsBackEveryFootballerAndTheBallAndKeepsTheScore) {
    ASSERT_EQ(pitch->stuff.size(), 7u);
    RunSeconds(2.f);  // everyone runs off after the ball
    for (std::size_t i = 0; i + 1 < pitch->stuff.size(); ++i) {
        pitch->stuff[i]->Rotate({0.f, 70.f, 0.f});
        pitch->stuff[i]->SetPosition(pitch->stuff[i]->position() + Vector3(3.f, 0.f, -2.f));
    }
    Place(pitch, {0.f, 0.6f, -Football::kHalfLength - 0.9f});
    Ball()->SetVelocity({0.f, 0.f, -3.f});
    Run(3);
    ASSERT_FALSE(pitch->IsPlaying);
    for (int i = 0; i < 200 && !pitch->IsPlaying; ++i) {
        Ball()->SetVelocity({0.f, 2.f, 0.f});  // still moving when the reset comes
        Run(1);
    }
    ASSERT_TRUE(pitch->IsPlaying);
    // Checked in the frame of the reset: the computers are already off again by a step.
    for (std::size_t i = 0; i < pitch->stuff.size(); ++i) {
        const Transform* t = pitch->stuff[i].get();
        EXPECT_LT(Vector3::Distance(t->position(), pitch->positions[i]), 0.2f) << t->name();
        EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::Euler(pitch->rotations[i])), 20.f) << t->name();
    }
    EXPECT_LT(Ball()->velocity().magnitude(), 0.5f);
    EXPECT_EQ(pitch->blueScore, 1);
}

TEST_F(FootballPitch, aKickKnocksOverEveryoneAtTheFootButTheKickerAndTheyGetUpAndRunAgain) {
    FootBallerAI* me = pitch->player.get();
    FootBallerAI* near1 = Man("Blue Striker");
    FootBallerAI* near2 = Man("Red Left");
    FootBallerAI* far = Man("Blue Right");
    const Vector3 foot = me->foot->position();
    const Vector3 side = me->transform()->right();
    // Capsules of 0.3 m radius: 0.9 m and 1.2 m from the foot to their axis, and 1.6 m.
    near1->transform()->SetPosition(Vector3(foot.x, 0.f, foot.z) + side * 0.9f);
    near2->transform()->SetPosition(Vector3(foot.x, 0.f, foot.z) - side * 1.2f);
    far->transform()->SetPosition(Vector3(foot.x, 0.f, foot.z) + me->transform()->forward() * 1.6f);
    Run(1);
    me->ApplyForceToBall();
    for (FootBallerAI* down : {near1, near2}) {
        EXPECT_FALSE(down->anim->enabled()) << down->gameObject()->name();
        EXPECT_FALSE(down->agent->enabled());
        EXPECT_FALSE(down->bodies[1]->isKinematic());
        EXPECT_TRUE(down->bodies[1]->GetComponent<Collider>()->enabled());
    }
    EXPECT_TRUE(far->anim->enabled());
    EXPECT_TRUE(me->anim->enabled()) << "never the kicker";
    EXPECT_TRUE(me->canRun);
    RunSeconds(2.4f);
    EXPECT_FALSE(near1->anim->enabled());
    RunSeconds(0.2f);
    EXPECT_TRUE(near1->anim->enabled()) << "up again after 2.5 s";
    EXPECT_TRUE(near1->bodies[1]->isKinematic());
    EXPECT_FALSE(near1->agent->enabled()) << "the stand-up plays first";
    RunSeconds(2.f);
    EXPECT_TRUE(near1->agent->enabled()) << "the stand-up's end lets him run";
    EXPECT_TRUE(near2->agent->enabled());
}

// A second knock while he is down does not keep him there, nor stand him up twice.
TEST_F(FootballPitch, aFootballerAlreadyDownIsNotKnockedOverAgain) {
    FootBallerAI* f = Man("Blue Right");
    f->BecomeRagdoll();
    RunSeconds(1.f);
    f->BecomeRagdoll();
    RunSeconds(1.6f);
    EXPECT_TRUE(f->anim->enabled()) << "up 2.5 s after the first knock";
    EXPECT_FALSE(f->IsInvoking("StandUp"));
}

struct FaceCase {
    const char* name;
    float pitchOfFaceBody;  // the sixth body's forward turned this far up (negative: down)
    const char* state;
};

const FaceCase kFaces[] = {
    {"lyingOnTheBackGetsUpWithStand1", -80.f, "Stand1"},
    {"lyingOnTheFrontGetsUpWithStand2", 80.f, "Stand2"},
};

class StandUpTest : public FootballPitch, public testing::WithParamInterface<FaceCase> {};

TEST_P(StandUpTest, picksTheStandUpByTheFace) {
    FootBallerAI* f = Man("Blue Back");
    f->canKick = false;  // knocked over mid-kick: getting up gives the kick back
    f->BecomeRagdoll();
    Run(1);
    // Lay the body as the row says and keep it there.
    for (std::size_t i = 1; i < f->bodies.size(); ++i) f->bodies[i]->SetIsKinematic(true);
    f->bodies[5]->transform()->SetRotation(Quaternion::Euler(GetParam().pitchOfFaceBody, 0.f, 0.f));
    f->StandUp();
    EXPECT_TRUE(f->canKick);
    Run(2);
    EXPECT_TRUE(f->anim->GetCurrentAnimatorStateInfo(0).IsName(GetParam().state));
}

INSTANTIATE_TEST_SUITE_P(Table, StandUpTest, testing::ValuesIn(kFaces),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FootballPitch, aComputerRunsToTheBallAndKicksItWithinThreeMetres) {
    FootBallerAI* blue = Man("Blue Striker");
    const float start = Vector3::Distance(blue->transform()->position(), Ball()->transform()->position());
    bool kicked = false;
    for (int i = 0; i < 200 && !kicked; ++i) {
        Run(1);
        kicked = !blue->canKick;
    }
    ASSERT_TRUE(kicked);
    const float at = Vector3::Distance(blue->transform()->position(), Ball()->transform()->position());
    EXPECT_LT(at, FootBallerAI::kChaseKickReach);
    EXPECT_LT(at, start);
}

struct HeadCase {
    const char* name;
    float height;  // m, the ball's centre as it reaches the footballer
    bool falls;
};

const HeadCase kHeads[] = {
    {"aBallInTheFaceKnocksHimOver", 1.65f, true},
    {"aBallAtTheKneesDoesNot", 0.5f, false},
};

class BallInTheFace : public FootballPitch, public testing::WithParamInterface<HeadCase> {};

TEST_P(BallInTheFace, fallsOnlyForAHighBall) {
    FootBallerAI* me = pitch->player.get();
    const Vector3 at = me->transform()->position() + me->transform()->forward() * 1.2f;
    Ball()->transform()->SetPosition({at.x, GetParam().height, at.z});
    Ball()->SetVelocity(-me->transform()->forward() * 9.f);
    Ball()->SetUseGravity(false);
    RunSeconds(0.4f);
    EXPECT_EQ(!me->canRun, GetParam().falls);
    EXPECT_EQ(me->playerBody->isKinematic(), GetParam().falls);
}

INSTANTIATE_TEST_SUITE_P(Table, BallInTheFace, testing::ValuesIn(kHeads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FootballPitch, theStickRunsThePlayerAndADragOnTheRightTurnsHim) {
    FootBallerAI* me = pitch->player.get();
    const Vector3 from = me->transform()->position();
    const Vector3 ahead = me->transform()->forward();
    VirtualInput::SetAxis("Vertical", 1.f);
    RunSeconds(1.f);
    VirtualInput::SetAxis("Vertical", 0.f);
    const Vector3 moved = me->transform()->position() - from;
    EXPECT_NEAR(Vector3::Dot(moved, ahead), me->speed, 0.4f);
    EXPECT_GT(me->anim->GetFloat("fwd"), 2.f);

    const int w = Screen::width();
    const float yaw = me->yaw;
    std::string text;
    int frame = Time::frameCount() + 1;
    for (const std::string& l : {"touch down 0 " + std::to_string(w / 2) + " 300",
                                "touch move 0 " + std::to_string(w / 2 + w / 4) + " 300",
                                "touch up 0 " + std::to_string(w / 2 + w / 4) + " 300"}) {
        text += std::to_string(frame++) + " " + l + "\n";
    }
    ScriptedInput::LoadText(text);
    Run(4);
    const float turn = me->yaw - yaw;
    EXPECT_NEAR(turn, LookSensitivity() / 4.f, 1e-3f) << "a quarter of the width turns a quarter of the sensitivity";
    RunSeconds(0.5f);
    EXPECT_LT(std::fabs(Mathf::DeltaAngle(me->transform()->eulerAngles().y, me->yaw)), 1.f) << "the body eased round";

    // The left third belongs to the stick.
    const std::string third = std::to_string(w / 3);
    text.clear();
    frame = Time::frameCount() + 1;
    for (const std::string& l : {"touch down 0 " + third + " 300", "touch move 0 " + std::to_string(w / 3 - 200) + " 300",
                                "touch up 0 " + std::to_string(w / 3 - 200) + " 300"}) {
        text += std::to_string(frame++) + " " + l + "\n";
    }
    ScriptedInput::LoadText(text);
    const float before = me->yaw;
    Run(4);
    EXPECT_EQ(me->yaw, before);
}

// The pitch's own canvas takes real touches: the kick button kicks, the stick runs.
TEST_F(FootballPitch, aTapOnKickKicksAndAThumbOnTheStickRuns) {
    Transform* canvas = GameObject::Find(Football::kCanvas)->transform();
    ASSERT_NE(canvas, nullptr);
    auto centre = [&](const char* name) {
        const auto c = canvas->Find(name)->GetComponent<RectTransform>()->GetWorldCorners();
        return Vector2((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
    };
    FootBallerAI* me = pitch->player.get();
    const Vector2 kick = centre("Kick Button");
    InputFeed::PointerDown(0, kick);
    Run(1);
    InputFeed::PointerUp(0, kick);
    Run(1);
    EXPECT_FALSE(me->canKick) << "the tap reached the kick";

    const Vector3 from = me->transform()->position();
    const Vector2 stick = centre("Move Stick");
    InputFeed::PointerDown(1, stick);
    Run(1);
    InputFeed::PointerMove(1, stick + Vector2(0.f, 120.f));
    RunSeconds(0.5f);
    EXPECT_GT(Vector3::Dot(me->transform()->position() - from, me->transform()->forward()), 1.f);
    InputFeed::PointerUp(1, stick + Vector2(0.f, 120.f));
    Run(1);
}

// The ball must be at the foot when the kick lands: nearer than 2 m it flies, farther it stays.
struct ContactCase {
    const char* name;
    float ahead;  // m from the kicker to the ball
    bool flies;
};

const ContactCase kContacts[] = {
    {"aBallAMetreAndAHalfOffIsKicked", 1.5f, true},
    {"aBallTwoAndAHalfMetresOffIsMissed", 2.5f, false},
};

class KickContact : public FootballPitch, public testing::WithParamInterface<ContactCase> {};

TEST_P(KickContact, sendsTheBallOnlyWhenItIsAtTheFoot) {
    FootBallerAI* me = pitch->player.get();
    Ball()->SetUseGravity(false);
    Place(pitch, me->transform()->localPosition() + Vector3(0.f, 0.f, GetParam().ahead));
    me->ApplyForceToBall();
    EXPECT_EQ(Ball()->velocity().magnitude() > 5.f, GetParam().flies);
    EXPECT_TRUE(me->IsInvoking("ResetKick")) << "the next kick comes back either way";
}

INSTANTIATE_TEST_SUITE_P(Table, KickContact, testing::ValuesIn(kContacts),
                         [](const auto& info) { return std::string(info.param.name); });

// The stick: forward at the full speed, sideways at two thirds of it, and the animator's
// floats at three times the stick.
struct StickCase {
    const char* name;
    float h, v;
    float forward, right;  // m moved in one second along his own axes
    float fwd, turn;       // the animator's floats afterwards (their sign)
};

const StickCase kSticks[] = {
    {"fullForwardRunsAtHisSpeed", 0.f, 1.f, 6.f, 0.f, 1.f, 0.f},
    {"fullRightRunsAtTwoThirdsOfIt", 1.f, 0.f, 0.f, 4.f, 0.f, 1.f},
    {"fullLeftRunsAtTwoThirdsOfIt", -1.f, 0.f, 0.f, -4.f, 0.f, -1.f},
};

class StickRun : public FootballPitch, public testing::WithParamInterface<StickCase> {};

TEST_P(StickRun, movesHimAlongHisOwnAxes) {
    const StickCase& c = GetParam();
    FootBallerAI* me = pitch->player.get();
    const Vector3 from = me->transform()->position();
    const Vector3 ahead = me->transform()->forward(), right = me->transform()->right();
    VirtualInput::SetAxis("Horizontal", c.h);
    VirtualInput::SetAxis("Vertical", c.v);
    RunSeconds(1.f);
    VirtualInput::SetAxis("Horizontal", 0.f);
    VirtualInput::SetAxis("Vertical", 0.f);
    const Vector3 moved = me->transform()->position() - from;
    EXPECT_NEAR(Vector3::Dot(moved, ahead), c.forward, 0.4f);
    EXPECT_NEAR(Vector3::Dot(moved, right), c.right, 0.4f);
    EXPECT_NEAR(me->anim->GetFloat("fwd"), 3.f * c.fwd, 0.6f);
    EXPECT_NEAR(me->anim->GetFloat("turn"), 3.f * c.turn, 0.6f);
}

INSTANTIATE_TEST_SUITE_P(Table, StickRun, testing::ValuesIn(kSticks),
                         [](const auto& info) { return std::string(info.param.name); });

// A shove from the physics does not carry him off: the run zeroes his body's velocity.
TEST_F(FootballPitch, thePlayersFootballerStandsStillWithoutTheStick) {
    FootBallerAI* me = pitch->player.get();
    me->playerBody->SetVelocity({4.f, 0.f, 4.f});
    Run(1);
    EXPECT_LT(me->playerBody->velocity().magnitude(), 0.5f);
    const Vector3 from = me->transform()->position();
    RunSeconds(0.5f);
    const Vector3 moved = me->transform()->position() - from;
    EXPECT_LT(Vector3(moved.x, 0.f, moved.z).magnitude(), 0.02f);
}

// The body turns a share of frame time x 20 of the way to his facing each frame.
TEST_F(FootballPitch, theBodyEasesTowardsTheFacingAtTwentyTimesTheFrameTime) {
    FootBallerAI* me = pitch->player.get();
    const float before = me->transform()->eulerAngles().y;
    me->yaw += 90.f;
    Run(2);  // the body takes the turn at the physics step after the frame that asks for it
    EXPECT_NEAR(Mathf::DeltaAngle(before, me->transform()->eulerAngles().y), 90.f * kDt * 20.f, 1.f);
    Run(1);
    EXPECT_NEAR(Mathf::DeltaAngle(before, me->transform()->eulerAngles().y), 36.f + 54.f * kDt * 20.f, 1.f);
}

// Down, the player's footballer neither runs nor kicks; up again he does both.
TEST_F(FootballPitch, thePlayerKnockedOverLiesStillThenRunsAgainAfterTheStandUp) {
    FootBallerAI* me = pitch->player.get();
    for (FootBallerAI* f : men) {
        if (!f->IsPlayer) f->agent->SetEnabled(false);  // nobody else kicks him over again
    }
    me->BecomeRagdoll();
    const Vector3 lying = me->transform()->position();
    VirtualInput::SetAxis("Vertical", 1.f);
    RunSeconds(1.f);
    EXPECT_LT(Vector3::Distance(me->transform()->position(), lying), 0.05f) << "the stick waits while he is down";
    pitch->PlayerKick();
    EXPECT_TRUE(me->canKick) << "no kick from the ground";
    VirtualInput::SetAxis("Vertical", 0.f);
    RunSeconds(3.5f);  // down 2.5 s, then the stand-up plays out
    ASSERT_TRUE(me->canRun);
    EXPECT_FALSE(me->playerBody->isKinematic());
    const Vector3 up = me->transform()->position();
    VirtualInput::SetAxis("Vertical", 1.f);
    RunSeconds(0.5f);
    VirtualInput::SetAxis("Vertical", 0.f);
    EXPECT_GT(Vector3::Distance(me->transform()->position(), up), 2.f);
}

// Only the ball counts: a footballer or a stray body in the net scores nothing.
TEST_F(FootballPitch, onlyTheBallScores) {
    GameObject* crate = GameObject::Create("Crate");
    crate->AddComponent<SphereCollider>([](SphereCollider& c) { c.SetRadius(0.3f); });
    crate->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetUseGravity(false); });
    crate->transform()->SetPosition(pitch->transform()->TransformPoint({0.f, 0.8f, Football::kHalfLength + 0.9f}));
    Run(5);
    EXPECT_TRUE(pitch->IsPlaying);
    EXPECT_EQ(pitch->redScore + pitch->blueScore, 0);
}

// The reset stops the ball dead, whatever it was doing in the net.
TEST_F(FootballPitch, theResetStopsTheBall) {
    Place(pitch, {0.f, 0.6f, Football::kHalfLength + 0.9f});
    Run(3);
    ASSERT_FALSE(pitch->IsPlaying);
    Ball()->SetVelocity({2.f, 1.f, 3.f});
    Ball()->SetAngularVelocity({0.f, 30.f, 0.f});
    pitch->ResetGame();
    EXPECT_TRUE(pitch->IsPlaying);
    EXPECT_LT(Ball()->velocity().magnitude(), 1e-4f);
    EXPECT_LT(Ball()->angularVelocity().magnitude(), 1e-4f);
}

// Shoved as he falls, he gets up where he lies, not back where the kick found him.
struct WhereCase {
    const char* name;
    const char* footballer;
};

const WhereCase kWheres[] = {
    {"aComputersFootballer", "Blue Back"},
    {"thePlayersFootballer", "Red Striker"},
};

class GetsUpWhereHeLies : public FootballPitch, public testing::WithParamInterface<WhereCase> {};

TEST_P(GetsUpWhereHeLies, theStandUpStartsOverTheFallenHips) {
    FootBallerAI* f = Man(GetParam().footballer);
    ASSERT_NE(f, nullptr);
    const Vector3 hit = f->transform()->position();
    f->BecomeRagdoll();
    Run(1);
    // Two metres along x as he went down, held there.
    for (std::size_t i = 1; i < f->bodies.size(); ++i) f->bodies[i]->SetIsKinematic(true);
    Transform* hips = f->bodies[1]->transform();
    hips->SetPosition(hips->position() + Vector3(2.f, 0.f, 0.f));
    const Vector3 lying = hips->position();
    f->StandUp();
    Run(2);
    const Vector3 at = f->transform()->position();
    EXPECT_LT(Vector3(at.x - lying.x, 0.f, at.z - lying.z).magnitude(), 0.05f);
    EXPECT_NEAR(at.y, hit.y, 0.05f) << "on the ground, not at the hips' height";
    // Up and running from there: the end of the stand-up does not put him back either.
    for (int i = 0; i < 200 && !(f->IsPlayer ? f->canRun : f->agent->enabled()); ++i) Run(1);
    EXPECT_GT(f->transform()->position().x - hit.x, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Table, GetsUpWhereHeLies, testing::ValuesIn(kWheres),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
