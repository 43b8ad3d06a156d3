/*
 * Checks the contact between a walking visitor and the trigger sphere hung under a person. The
 * fixture lays a floor and a navigation surface. Person() then builds a ManAI with its
 * PoliceTrigger child, and Visitor() makes a body that the tests move by setting its position.
 * After a move or a call a test runs the world for a short time and reads the result from the
 * ManAI's fields, its agent, or the trigger object's active state.
 */
#include <string>

#include "CrowdFixture.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "population/PoliceTrigger.h"

// The melee trigger on a person's child: who stepping in and out of it makes the person strike,
// and how the person finds, switches and hides it.

namespace {

class PoliceTriggerTest : public CrowdFixture {
protected:
    void SetUp() override {
        BuildCrowd({{0.f, 0.f, 30.f}}, [](AIManager& m) { m.manCountAtStart = 0; });
        // The world's mixer has the time keeper's pitch too.
        mixer->ExposeParameter("MasterPitch", mixer->master(), AudioMixerProperty::Pitch);
        // The box is 1 m high and centred at -0.5, so its top lies at y = 0, the height at which
        // people and visitors are placed.
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({100.f, 1.f, 100.f}); });
        GameObject::Create("NavSurface")->AddComponent<NavMeshSurface>([](NavMeshSurface& n) { n.useCache = false; });
        Run(0.1f);
    }

    // A person at `at` with a navigation agent and, under it, a melee trigger of radius 1.5 m.
    template <class F>
    ManAI* Person(Vector3 at, F setup) {
        GameObject* go = GameObject::Create("Man");
        go->SetTag("PPL");
        go->transform()->SetPosition(at);
        go->AddComponent<CapsuleCollider>([](CapsuleCollider& c) { c.SetIsTrigger(true); });
        go->AddComponent<NavMeshAgent>([](NavMeshAgent& a) { a.SetEnabled(false); });
        // The child is complete before ManAI is added below, so the person can find its trigger as
        // soon as it starts.
        GameObject* reach = GameObject::Create("Melee Trigger");
        reach->transform()->SetParent(go->transform(), false);
        reach->transform()->SetLocalPosition({0.f, 1.f, 0.f});
        reach->AddComponent<SphereCollider>([](SphereCollider& s) {
            s.SetIsTrigger(true);
            // The centre is 1 m up, within the visitor's capsule, which spans 0 to 1.8 m. A
            // visitor 1 m away is therefore in reach and one 7 m away is not.
            s.SetRadius(1.5f);
        });
        reach->AddComponent<PoliceTrigger>();
        ManAI* m = go->AddComponent<ManAI>([&](ManAI& x) {
            x.Randomise = false;
            setup(x);
        });
        Run(0.4f);  // the agent comes on 0.2 s after the start
        // Drops the delayed calls still waiting after the warm-up, so the timings measured later
        // come from what the test itself starts.
        m->CancelInvoke();
        return m;
    }

    // Something with a moving body that walks into and out of reach, tagged `tag`.
    GameObject* Visitor(const char* tag, Vector3 at) {
        GameObject* go = GameObject::Create(std::string("Visitor ") + tag);
        go->SetTag(tag);
        go->transform()->SetPosition(at);
        // Kinematic, so gravity and pushes leave the visitor where the test puts it.
        go->AddComponent<Rigidbody>([](Rigidbody& b) { b.SetIsKinematic(true); });
        go->AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
            c.SetHeight(1.8f);
            c.SetCenter({0.f, 0.9f, 0.f});
        });
        return go;
    }

    // The argument true includes inactive children, so the trigger is found even while it is
    // hidden.
    static PoliceTrigger* TriggerOf(ManAI* m) { return m->GetComponentInChildren<PoliceTrigger>(true); }
};

struct ReachCase {
    const char* name;
    const char* tag;
    bool chaser;
    bool strikes;  // stopped with CanHit while the visitor is in reach
};

// The first three rows differ only in the tag, and the first and last only in the chasing flag, so
// each condition is tested alone.
const ReachCase kReach[] = {
    {"thePlayerStopsAChaserToStrike", "Player", true, true},
    {"anotherPersonChangesNothing", "PPL", true, false},
    {"aPickupChangesNothing", "Money", true, false},
    {"thePlayerLeavesAWalkerAlone", "Player", false, false},
};

class ReachTest : public PoliceTriggerTest, public testing::WithParamInterface<ReachCase> {};

TEST_P(ReachTest, onlyThePlayerInReachOfAChaserStartsAndEndsTheBlows) {
    const ReachCase& c = GetParam();
    ManAI* m = Person({0.f, 0.f, 5.f}, [&](ManAI& x) {
        x.IsIdle = true;
        x.IsChasingPlayer = c.chaser;
        x.CanGreet = false;
    });
    m->agent->speed = 2.f;
    // Starts 7 m from the person, out of reach. The move to z = 6 leaves 1 m between them, and the
    // move back ends the contact.
    GameObject* v = Visitor(c.tag, {0.f, 0.f, 12.f});
    Run(0.1f);
    ASSERT_FALSE(m->CanHit);
    v->transform()->SetPosition({0.f, 0.f, 6.f});
    Run(0.1f);
    EXPECT_EQ(m->CanHit, c.strikes);
    EXPECT_EQ(m->agent->isStopped(), c.strikes);
    EXPECT_TRUE(m->IsAlive);
    v->transform()->SetPosition({0.f, 0.f, 12.f});
    Run(0.1f);
    EXPECT_FALSE(m->CanHit);
    EXPECT_FALSE(m->agent->isStopped()) << "out of reach it runs on";
}

INSTANTIATE_TEST_SUITE_P(Table, ReachTest, testing::ValuesIn(kReach),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoliceTriggerTest, aTriggerUnderNoPersonIgnoresThePlayer) {
    GameObject* lone = GameObject::Create("Lone Trigger");
    lone->transform()->SetPosition({0.f, 1.f, -5.f});
    lone->AddComponent<SphereCollider>([](SphereCollider& s) {
        s.SetIsTrigger(true);
        s.SetRadius(1.5f);
    });
    PoliceTrigger* t = lone->AddComponent<PoliceTrigger>();
    // With no ManAI above it the link stays empty, and both the entry and the exit below must cope
    // with that.
    EXPECT_FALSE(t->man);
    GameObject* v = Visitor("Player", {0.f, 0.f, -12.f});
    Run(0.1f);
    v->transform()->SetPosition({0.f, 0.f, -5.f});
    Run(0.1f);
    v->transform()->SetPosition({0.f, 0.f, -12.f});
    Run(0.1f);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

TEST_F(PoliceTriggerTest, anOfficerHasItsTriggerFromTheStartAndAGangsterOnceHostile) {
    ManAI* officer = Person({5.f, 0.f, 5.f}, [](ManAI& x) { x.IsPolice = true; });
    ManAI* gangster = Person({-5.f, 0.f, 5.f}, [](ManAI& x) {
        x.IsIdle = true;
        x.IsGangsta = true;
        x.gangID = 3;
    });
    // The link must hold both ways: the officer knows its trigger, and the trigger knows its
    // officer.
    EXPECT_EQ(officer->popoTrigger.get(), TriggerOf(officer));
    EXPECT_EQ(TriggerOf(officer)->man.get(), officer);
    EXPECT_FALSE(gangster->popoTrigger) << "a dormant gangster has not reached for it yet";
    gangster->BecomePolice();
    Run(2.4f);
    EXPECT_FALSE(gangster->popoTrigger);
    // The two runs bracket the delay: nothing at 2.4 s after BecomePolice, the trigger found by
    // 2.6 s.
    Run(0.2f);
    EXPECT_EQ(gangster->popoTrigger.get(), TriggerOf(gangster));
}

TEST_F(PoliceTriggerTest, theBoogieTakesTheTriggerAwayForTenSecondsAndDeathForGood) {
    ManAI* officer = Person({0.f, 0.f, 5.f}, [](ManAI& x) { x.IsPolice = true; });
    GameObject* reach = TriggerOf(officer)->gameObject();
    officer->StartDancing();
    EXPECT_FALSE(reach->activeSelf());
    Run(9.9f);
    EXPECT_FALSE(reach->activeSelf());
    // 9.9 s and then 10.1 s after the dance began, one check on either side of the ten seconds.
    Run(0.2f);
    EXPECT_TRUE(reach->activeSelf());
    officer->StartDancing();
    Run(1.f);
    officer->Die(Vector3::zero, false, false);
    EXPECT_FALSE(reach->activeSelf());
    // Death comes 1 s into the second dance, so this run ends 11 s after that dance began, past
    // the moment when the trigger would have returned.
    Run(10.f);
    EXPECT_FALSE(reach->activeSelf()) << "no delayed call brings it back on a corpse";
}

}  // namespace
