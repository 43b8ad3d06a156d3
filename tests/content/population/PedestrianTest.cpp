/*
 * Places single people from the pedestrian template in a small world and checks what the behaviour
 * makes of them: the pose they take, their looks, how they greet and watch the player, what is
 * switched off when they are out of sight, and how freezing, gunfire, blasts and clothes reach
 * them. The fixtures build on one that starts with an empty crowd, so the people counted are those
 * a test placed. Flags that steer a person's start are set before its first step or while it is
 * inactive. Tables cover the cases where several flags compete, and random choices are checked by
 * range or over many draws.
 */
#include <set>

#include "../../population/CrowdFixture.h"
#include "content/population/Pedestrians.h"
#include "director/FxManager.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "population/Culler.h"

namespace {

using Pedestrians::Placement;
using Pedestrians::Pose;

class PedestrianTest : public CrowdFixture {
protected:
    // No crowd at the start: a stray pedestrian would upset checks such as the one that expects
    // exactly one frozen person.
    void SetUp() override { BuildCrowd({{0.f, 0.f, 40.f}}, [](AIManager& m) { m.manCountAtStart = 0; }); }

    ManAI* Person(const Placement& p) { return Pedestrians::Place(p)->GetComponent<ManAI>(); }
    // By default the person stands 5 m along z, turned by 180 degrees to face the origin, where
    // the tests hold the player.
    ManAI* Person(Pose pose = Pose::Walk, int danceId = 0) { return Person({{0.f, 0.f, 5.f}, 180.f, pose, danceId}); }
    static Animator* Anim(ManAI* m) { return m->anim.get(); }
    static NavMeshAgent* Agent(ManAI* m) { return m->agent.get(); }
    // No step runs between off and on, so the activation work is repeated without any time passing
    // and its result can be read at once. Delayed calls have not come due yet.
    static void Reactivate(ManAI* m) {
        m->gameObject()->SetActive(false);
        m->gameObject()->SetActive(true);
    }
};

// ---- the pose ----------------------------------------------------------------------------------

struct PoseCase {
    const char* name;
    bool useMobile, sitNAim, angry;
    int danceId;
    // Null where the outcome is drawn at random; the test then checks the animator's number
    // against a range instead.
    const char* state;     // where the animator goes
    float walkSpeed;       // after the pose
    bool rootMotion;
};

// The first three rows leave the weaker flags set on purpose. Row one has phone, sitting, anger
// and dance 3 together and must end in "Phone"; taking the strongest flag away each time gives
// "Sit" and then "Angry". The dances also differ: 4 and 12 stand still with root motion, 16 stands
// still without it, and -1 keeps the walking speed of 2.
const PoseCase kPoses[] = {
    {"phoneWinsOverEverything", true, true, true, 3, "Phone", 0.f, false},
    {"sittingWinsOverAngerAndDance", false, true, true, 3, "Sit", 0.f, false},
    {"angerWinsOverDance", false, false, true, 3, "Angry", 0.f, false},
    {"aHeldDanceStandsWithRootMotion", false, false, false, 4, "Dance4", 0.f, true},
    {"theScenesDanceSixteenHasNoRootMotion", false, false, false, 16, "Dance16", 0.f, false},
    {"theScenesDanceTwelve", false, false, false, 12, "Dance12", 0.f, true},
    {"aRandomDanceKeepsTheWalkSpeed", false, false, false, -1, nullptr, 2.f, true},
    {"noPoseWalks", false, false, false, 0, nullptr, 2.f, false},
};

class PoseTest : public PedestrianTest, public testing::WithParamInterface<PoseCase> {};

TEST_P(PoseTest, theFirstMatchingPoseWins) {
    const PoseCase& c = GetParam();
    // A Placement names a single pose, so people with competing flags are made straight from the
    // template's factory and marked by hand.
    GameObject* go = Pedestrians::Template()->factory()();
    ManAI* m = go->GetComponent<ManAI>();
    // Switched off while the flags change, so that the activation below sees them all together.
    go->SetActive(false);
    m->UseMobile = c.useMobile;
    m->SitNAim = c.sitNAim;
    m->Angry = c.angry;
    m->danceId = c.danceId;
    go->SetActive(true);
    Run(0.5f);
    EXPECT_FLOAT_EQ(m->walkSpeed, c.walkSpeed);
    EXPECT_EQ(Anim(m)->applyRootMotion, c.rootMotion);
    if (c.state) {
        EXPECT_TRUE(Anim(m)->GetCurrentAnimatorStateInfo(0).IsName(c.state)) << c.state;
    }
    // A danceId below zero asks for a random dance, and the animator's number shows which of the
    // ten was drawn.
    if (c.danceId < 0) {
        const int d = Anim(m)->GetInteger("Dance");
        EXPECT_GE(d, 1);
        EXPECT_LE(d, 10);
    }
    if (c.danceId == 0 && !c.useMobile && !c.sitNAim && !c.angry) {
        const int w = Anim(m)->GetInteger("Walk");
        EXPECT_GE(w, 1);
        EXPECT_LE(w, 3);
    }
    // The agent may well be running by now, as the next test shows, so only the pairing of a
    // running agent with the first walk state is ruled out.
    if (c.angry && !c.useMobile && !c.sitNAim) {
        EXPECT_FALSE(Agent(m)->enabled() && Anim(m)->GetCurrentAnimatorStateInfo(0).IsName("Walk1"));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PoseTest, testing::ValuesIn(kPoses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PedestrianTest, anAngryPersonsAgentGoesOffAtActivation) {
    ManAI* m = Person(Pose::Angry);
    Run(0.5f);
    // Without this assert the last check could pass on an agent that had never been switched on.
    // The read after reactivation comes before any step, so the delayed call cannot have turned it
    // on again.
    ASSERT_TRUE(Agent(m)->enabled()) << "EnableAgent switched it on 0.2 s after the start";
    Reactivate(m);
    EXPECT_FALSE(Agent(m)->enabled());
}

TEST_F(PedestrianTest, aRandomDancerDrawsANewDanceAtEachActivation) {
    ManAI* m = Person(Pose::Dance, -1);
    Run(0.1f);
    std::set<int> seen;
    for (int i = 0; i < 30; ++i) {
        Reactivate(m);
        const int d = Anim(m)->GetInteger("Dance");
        ASSERT_GE(d, 1);
        ASSERT_LE(d, 10);
        seen.insert(d);
    }
    // With even draws, seeing four or fewer of ten dances in 30 tries has a chance of about 210 x
    // 0.4^30, less than one in a billion, so a failure points to a dance that is not drawn anew.
    EXPECT_GE(seen.size(), 5u);
}

TEST_F(PedestrianTest, briskWalkStylesHoldTheirSpeedOnlyFromTheSecondActivation) {
    // Six seeds with six reactivations each give 36 draws, enough for the slow and the brisk
    // styles to turn up.
    for (int seed = 0; seed < 6; ++seed) {
        Random::InitState(seed);
        ManAI* m = Person();
        Step(1, kFrame);
        EXPECT_FLOAT_EQ(Agent(m)->speed, 2.f) << "at creation the walk speed comes after the pose";
        for (int i = 0; i < 6; ++i) {
            Reactivate(m);
            const int style = Anim(m)->GetInteger("Walk");
            // Style 1 keeps the plain speed of 2, while 2 and 3 walk at 2.5. This holds after a
            // reactivation because the step that overwrites the speed at creation is not repeated.
            EXPECT_FLOAT_EQ(Agent(m)->speed, style == 1 ? 2.f : 2.5f) << "style " << style;
        }
        // Removed at once, so the next seed's person does not share the spot with this one.
        Object::DestroyImmediate(m->gameObject());
        Step(1, kFrame);
    }
}

TEST_F(PedestrianTest, theOwnStartScaleReplacesTheSpawnersAndAMouthIsPicked) {
    GameObject* go = Pedestrians::Template()->factory()();
    // A scale of 3 lies far outside the 0.9 to 1.1 checked below, so a person that kept the
    // spawner's scale would fail.
    go->transform()->SetLocalScale({3.f, 3.f, 3.f});
    ManAI* m = go->GetComponent<ManAI>();
    ASSERT_EQ(m->mouths.size(), 3u);
    Step(1, kFrame);
    const Vector3 s = go->transform()->localScale();
    EXPECT_TRUE(s.x >= 0.9f && s.x <= 1.1f && s.y >= 0.9f && s.y <= 1.1f) << s.x << " " << s.y;
    // Width and depth must match exactly, which two separate draws would hardly give; height may
    // differ from them.
    EXPECT_EQ(s.x, s.z);
    EXPECT_TRUE(m->mouths.empty()) << "the list goes once a mouth is chosen";
    EXPECT_NE(m->mouth->sprite, nullptr);
    EXPECT_EQ(m->Eyes.size(), 2u);
}

TEST_F(PedestrianTest, eyesBlinkForATenthOfASecondFirstAfterFiveSeconds) {
    ManAI* m = Person();
    Transform* eye = m->Eyes[0]->transform();
    // A shut eye is flattened to a tenth of its height. The comparison is exact, so it holds only
    // while the scale is set to these very values.
    const auto closed = [&] { return eye->localScale() == Vector3(1.f, 0.1f, 1.f); };
    float t = 0.f;
    // The extra second is there so that a person who never blinks ends the loop and fails the
    // check, instead of hanging the test.
    while (!closed() && t < 6.f) {
        Step(1, kFrame);
        t += kFrame;
    }
    EXPECT_NEAR(t, 5.f, 0.05f) << "the first blink";
    float shut = 0.f;
    while (closed() && shut < 1.f) {
        Step(1, kFrame);
        shut += kFrame;
    }
    EXPECT_NEAR(shut, 0.1f, 0.03f);
    EXPECT_EQ(eye->localScale(), Vector3::one);
}

// ---- greeting ----------------------------------------------------------------------------------

// A box tagged "Player" at the player's spot, in front of a person 5 m away facing it.
class GreetTest : public PedestrianTest {
protected:
    void Face(ManAI* m) {
        GameObject* box = GameObject::Create("Player Box");
        box->SetTag("Player");
        box->AddComponent<BoxCollider>()->SetSize({1.f, 4.f, 1.f});
        m->transform()->SetPositionAndRotation({0.f, 0.f, 5.f}, Quaternion::Euler(0.f, 180.f, 0.f));
        // The animator's transitions would take a trigger before the test reads it, and the
        // renderer's visibility would switch it back on.
        Object::DestroyImmediate(m->gameObject()->GetComponentInChildren<Culler>());
        Anim(m)->SetEnabled(false);
    }
    // Greetings seen in `seconds`: each leaves its trigger set; the test clears them.
    int Greetings(ManAI* m, float seconds, const char* prefix) {
        // Counts the triggers still pending after each frame. With the prefix "Hi_" it looks at
        // six numbered triggers, Hi_0 to Hi_5; another prefix is taken as the whole name and
        // looked up once.
        int n = 0;
        // The added half rounds to the nearest frame. A quotient that lands just under a whole
        // number would otherwise lose its last frame.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int f = 0; f < frames; ++f) {
            // Both are put back before every step, so neither drifts out of the other's view while
            // the greetings are counted.
            HoldPlayer(Vector3::zero);
            m->transform()->SetPosition({0.f, 0.f, 5.f});
            Step(1, kFrame);
            for (int i = 0; i < 6; ++i) {
                const std::string t = std::string(prefix) + (std::string(prefix) == "Hi_" ? std::to_string(i) : "");
                if (Anim(m)->GetBool(t)) {
                    ++n;
                    // Cleared as soon as it is counted, because with the animator off nothing
                    // consumes it and it would be counted again in the next frame.
                    Anim(m)->ResetTrigger(t);
                }
                if (std::string(prefix) != "Hi_") break;
            }
        }
        return n;
    }
};

TEST_F(GreetTest, anAngryPersonAnswersOncePerTenSeconds) {
    ManAI* m = Person({{0.f, 0.f, 5.f}, 180.f, Pose::Angry, 0});
    m->IsIdle = false;  // an idle person never greets; this one stands angry in the street
    Face(m);
    Run(1.f);
    // Checked by hand, between the person's own checks.
    m->CancelInvoke("GetObjectInView");
    const auto check = [&] {
        HoldPlayer(Vector3::zero);
        m->GetObjectInView();
        const bool talked = Anim(m)->GetBool("Talk");
        Anim(m)->ResetTrigger("Talk");
        return talked;
    };
    EXPECT_TRUE(check());
    EXPECT_FALSE(check());
    // The first answer starts the wait. The try at 9.9 s must still fail and the one at 10.05 s
    // must succeed, which also shows that the two refused tries did not start the wait again.
    Run(9.9f);
    EXPECT_FALSE(check()) << "still within the 10 s";
    Run(0.15f);
    EXPECT_TRUE(check());
}

TEST_F(GreetTest, aWalkerGreetsAtEveryCheckWhileThePlayerIsInView) {
    ManAI* m = Person();
    Face(m);
    EXPECT_EQ(Greetings(m, 4.9f, "Hi_"), 0);
    // With checks at 5, 5.5, 6 and 6.5 s, the window from 4.9 to 6.95 s holds four and closes
    // before the one at 7 s. The call before it shows that nobody greets during the first 4.9 s.
    EXPECT_EQ(Greetings(m, 2.05f, "Hi_"), 4) << "one every half second";
}

// ---- head look-at and the off-screen switch ----------------------------------------------------

TEST_F(PedestrianTest, theLookAtWeightRisesNearThePlayerAndFallsAway) {
    ManAI* m = Person();
    m->CancelInvoke();  // stands still in front of the camera
    Run(1.f);
    ASSERT_TRUE(Anim(m)->enabled()) << "seen by the player's camera";
    // The formula below gives 1 - 0.364, so the weight should be near 0.64 after the first second.
    const float near = m->lookAtWeight;
    // w += (1 - w) dt each frame for 1 s at 50 frames: about 1 - (1 - 0.02)^50.
    EXPECT_NEAR(near, 1.f - std::pow(0.98f, 50.f), 0.05f);
    // At 10.5 m the player no longer draws the look, and within a second the weight must fall
    // below half, to about 0.32 or less.
    m->transform()->SetPosition({0.f, 0.f, 10.5f});
    Run(1.f);
    EXPECT_LT(m->lookAtWeight, near * 0.5f);
    // Switching the look off freezes the weight where it is; it does not fade as it does with
    // distance.
    m->lookAtPlayer = false;
    const float held = m->lookAtWeight;
    Run(0.5f);
    EXPECT_FLOAT_EQ(m->lookAtWeight, held);
}

struct OptimizeCase {
    const char* name;
    bool alive, police, frozen, activate;
    bool animatorOn, rigShown;  // from animator on and rig shown
};
// Being frozen changes nothing for the living, who lose both when unseen. For the dead it decides
// whether the rig stays, while their animator is left alone either way. An officer keeps both even
// when unseen.
const OptimizeCase kOptimize[] = {
    {"aliveSeen", true, false, false, true, true, true},
    {"aliveUnseen", true, false, false, false, false, false},
    {"aliveFrozenUnseen", true, false, true, false, false, false},
    {"officerUnseenKeepsEverything", true, true, false, false, true, true},
    {"deadUnseenHidesTheRigOnly", false, false, false, false, true, false},
    {"deadFrozenKeepsTheRig", false, false, true, false, true, true},
};

class OptimizeTest : public PedestrianTest, public testing::WithParamInterface<OptimizeCase> {};

TEST_P(OptimizeTest, switchesAnimatorAndRigByRole) {
    const OptimizeCase& c = GetParam();
    ManAI* m = Person();
    Step(1, kFrame);
    // The flags are set directly, without killing or freezing the person, so none of the side
    // effects of those calls touch the animator or the rig.
    m->IsAlive = c.alive;
    m->IsPolice = c.police;
    m->IsFrozen = c.frozen;
    // Both start switched on, so whatever is off afterwards was switched off by Optimize. No step
    // follows the call, which keeps the renderer's own visibility out of the result.
    Anim(m)->SetEnabled(true);
    m->rig->SetActive(true);
    m->Optimize(c.activate);
    EXPECT_EQ(Anim(m)->enabled(), c.animatorOn);
    EXPECT_EQ(m->rig->activeSelf(), c.rigShown);
}

INSTANTIATE_TEST_SUITE_P(Table, OptimizeTest, testing::ValuesIn(kOptimize),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PedestrianTest, aPersonBehindTheCameraStopsAnimatingAndComesBackInView) {
    ManAI* m = Person();
    m->CancelInvoke();
    Run(0.5f);
    // Shows that the person was animating in view, so the switch-off further down is a real
    // change.
    ASSERT_TRUE(Anim(m)->enabled());
    m->transform()->SetPosition({0.f, 0.f, -30.f});
    Run(0.1f);
    EXPECT_FALSE(Anim(m)->enabled());
    EXPECT_FALSE(m->rig->activeSelf());
    m->transform()->SetPosition({0.f, 0.f, 8.f});
    Run(0.1f);
    EXPECT_TRUE(Anim(m)->enabled());
    EXPECT_TRUE(m->rig->activeSelf());
}

// ---- the director's powers reach people --------------------------------------------------------

TEST_F(PedestrianTest, theFreezePowerHoldsPeopleAndTheThawLetsThemGo) {
    ManAI* m = Person();
    Run(0.5f);
    gm->FreezeStuffAround();
    EXPECT_TRUE(m->IsFrozen);
    EXPECT_FLOAT_EQ(Anim(m)->speed, 0.f);
    // The director keeps the people it froze in this list. The thaw has to wake them and empty it,
    // as the last check shows.
    ASSERT_EQ(gm->frozenPeeps.size(), 1u);
    gm->UnFreezeRBs();
    EXPECT_FALSE(m->IsFrozen);
    EXPECT_FLOAT_EQ(Anim(m)->speed, 1.f);
    EXPECT_TRUE(gm->frozenPeeps.empty());
}

TEST_F(PedestrianTest, gunfireScaresPeopleWithinTenMetresButNotFrozenOnes) {
    // A mask of -1 has every bit set, so people are found whatever layer they are on.
    gm->scareMask = LayerMask{-1};
    ManAI* nearBy = Person({{0.f, 0.f, 5.f}, 0.f, Pose::Walk, 0});
    // At (3, 0, 3) this one is about 4.2 m from the shot, closer than the one who runs at 5 m, so
    // only being frozen can explain that it stays. The third, at 14 m, is out of range.
    ManAI* frozen = Person({{3.f, 0.f, 3.f}, 0.f, Pose::Walk, 0});
    ManAI* far = Person({{0.f, 0.f, 14.f}, 0.f, Pose::Walk, 0});
    Run(0.5f);
    frozen->Freeze();
    gm->ScarePeople(Vector3::zero, true);
    EXPECT_TRUE(nearBy->RunningForLife);
    EXPECT_FALSE(frozen->RunningForLife);
    EXPECT_FALSE(far->RunningForLife);
    EXPECT_FALSE(gm->CanPlayRunMusic) << "one newly running person starts the music";
}

TEST_F(PedestrianTest, blastsAndTheBoogieBombReachPeopleThroughTheirRows) {
    ManAI* m = Person();
    Run(0.5f);
    // Stands 25 m from the first person, so the deadly blast leaves this one alive for the second.
    ManAI* dancer = Person({{0.f, 0.f, -20.f}, 0.f, Pose::Walk, 0});
    Run(0.5f);
    gm->MakeExplosion(m->transform()->position() + Vector3(1.f, 1.f, 0.f), 5.f, 1.f, false);
    EXPECT_FALSE(m->IsAlive) << "a blast deals a person 100";
    EXPECT_LE(m->health, 0);
    // Calling front() on an empty list is undefined, so the test stops here if the person has no
    // ragdoll bodies.
    ASSERT_FALSE(m->bodies.empty());
    EXPECT_FALSE(m->bodies.front()->isKinematic()) << "the body falls as a ragdoll";
    EXPECT_FALSE(Anim(m)->enabled());
    // With the animator off the dance trigger stays pending and can be read below. The last
    // argument of the blast separates the two kinds: false wounds, true makes people dance.
    Anim(dancer)->SetEnabled(false);
    gm->MakeExplosion(dancer->transform()->position() + Vector3(1.f, 1.f, 0.f), 5.f, 1.f, true);
    EXPECT_TRUE(dancer->IsAlive);
    EXPECT_TRUE(Anim(dancer)->GetBool("Dance1") || Anim(dancer)->GetBool("Dance2"));
}

}  // namespace

// ---- clothes -----------------------------------------------------------------------------------

namespace {

struct ClothesCase {
    const char* name;
    bool police, gangsta, shooter;
    int gangID;
    int wears;  // -1 own clothes, 0/1 zombie clothes, 2 a suit
};
// IsPolice alone keeps the uniform, but together with IsGangsta it does not: that row still gets
// zombie clothes. Among gang members IsShooter picks the first or second set, except for gang 420,
// which is dressed in suits.
const ClothesCase kClothes[] = {
    {"anOfficerKeepsTheUniform", true, false, true, -1, -1},
    {"aPedestrianGetsASuit", false, false, false, -1, 2},
    {"aGangShooterGetsTheFirstZombieClothes", false, true, true, 3, 0},
    {"aGangFighterGetsTheSecond", false, true, false, 20, 1},
    {"aZombieOfTheModeToo", true, true, false, 999, 1},
    {"theStoryGangGetsSuits", false, true, false, 420, 2},
};

class ClothesTest : public PedestrianTest, public testing::WithParamInterface<ClothesCase> {};

TEST_P(ClothesTest, dressesByRoleAndNeverTouchesTheSkin) {
    const ClothesCase& c = GetParam();
    FxManager* fx = GameObject::Create("FxManager")->AddComponent<FxManager>();
    auto suit = std::make_shared<Texture2D>(2, 2);
    auto zombieA = std::make_shared<Texture2D>(2, 2), zombieB = std::make_shared<Texture2D>(2, 2);
    // One suit in the list leaves a random pick only one possible result, so the test can name the
    // texture it expects.
    fx->clotheTextures = {suit};
    fx->zombieClothes = {zombieA, zombieB};
    ManAI* m = Person();
    // The role is set before the first step, since the clothes are chosen from it when the person
    // starts.
    m->IsPolice = c.police;
    m->IsGangsta = c.gangsta;
    m->IsShooter = c.shooter;
    m->gangID = c.gangID;
    Step(1, kFrame);
    const auto& mats = m->GetComponentInChildren<SkinnedMeshRenderer>()->sharedMaterials();
    ASSERT_EQ(mats.size(), 4u);
    // The textures are compared by identity, not by content. For an officer the expected value is
    // null: the clothing slots carry no texture of their own and none may be added.
    const std::shared_ptr<Texture2D> expected = c.wears == 0 ? zombieA : c.wears == 1 ? zombieB : c.wears == 2 ? suit : nullptr;
    // Slot 0 is the skin, so the clothes are checked from slot 1 on and the skin separately below.
    for (std::size_t i = 1; i < mats.size(); ++i) EXPECT_EQ(mats[i]->GetTexture("_MainTex"), expected) << "slot " << i;
    EXPECT_NE(mats[0]->GetTexture("_MainTex"), suit) << "the skin keeps its look";
    EXPECT_NE(mats[0]->GetTexture("_MainTex"), zombieA);
    EXPECT_NE(mats[0]->GetTexture("_MainTex"), zombieB);
}

INSTANTIATE_TEST_SUITE_P(Table, ClothesTest, testing::ValuesIn(kClothes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
