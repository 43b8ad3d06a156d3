/*
 * Builds small scenes of people and calls ManAI's entry points by hand (TakeDamage, Die,
 * OnTriggerEnter, SetPoliceTarget, Shoot and others), then reads the result from its public
 * fields, the game state in gm, the bank and the crowd's lists. Man makes a bare person, and
 * Chaser adds a navigation agent on a baked floor. Time moves only through Run, so a test gives a
 * new person a short Run to get through its start before acting on it. Limits are pinned by table
 * rows with values just on either side of them, and the tests of random shares seed the generator
 * first.
 */
#include <memory>
#include <string>
#include <vector>

#include "CrowdFixture.h"
#include "director/Bank.h"
#include "engine/app/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "population/Culler.h"
#include "engine/ui/RectTransform.h"
#include "director/AudioManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/math/Quaternion.h"
#include "population/PoliceTrigger.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "population/FollowAI.h"

// The chase, the shot and melee of hostile people, then wounds, fright, death, the contacts, the boogie, the freeze, the busted stop and the corpse
// of a walking person, on light people: a capsule, one limb body under a renderer child, no
// agent and no animator.

namespace {

// Base of all the other fixtures here, directly or through ManAIContacts and ManAIChase, so a
// change to this world reaches every test. It supplies what a death may touch: a bank to pay into,
// a cash template to drop and a floor to fall on.
class ManAIDamage : public CrowdFixture {
protected:
    // The crowd's start count is zero, so the people in a scene are the ones a test makes itself.
    // The bank and the cash template must be in place before anybody dies, which is why they are
    // set here and not in single tests.
    void SetUp() override {
        BuildCrowd({{0.f, 0.f, 30.f}}, [](AIManager& m) { m.manCountAtStart = 0; });
        bank = GameObject::Create("Bank")->AddComponent<Bank>();
        bank->MyMoney = 0;
        gm->cash = CashTemplate();
        // Ground, so corpses lie where they fell.
        GameObject* ground = GameObject::Create("Ground");
        // The box is 1 m thick, so a centre at -0.5 puts its top face at y = 0, the height at
        // which people are placed.
        ground->transform()->SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({200.f, 1.f, 200.f}); });
        Run(0.1f);
    }

    // The static local registers the prefab once, however many tests ask for it. Its "Money" tag
    // is the only thing CashDropped looks for, so the two must stay in step.
    static const Prefab* CashTemplate() {
        static const Prefab* tpl = Prefab::Register("Test Cash", [] {
            GameObject* go = GameObject::Create("Test Cash");
            go->SetTag("Money");
            return go;
        });
        return tpl;
    }

    template <class F>
    ManAI* Man(Vector3 at, F setup) {
        // The trigger capsule and the limb are in place before ManAI is added, while the Culler
        // child comes after it because it only needs the limb's transform. The returned pointer is
        // not an owner: once the corpse is removed it dangles, so tests that wait that long keep a
        // Ref to the game object.
        GameObject* go = GameObject::Create("Man");
        go->SetTag("PPL");
        go->transform()->SetPosition(at);
        // A trigger does not push other bodies, so people can stand close together or even share a
        // spot. A test that needs a solid body in the line of fire switches this off again.
        go->AddComponent<CapsuleCollider>([](CapsuleCollider& c) { c.SetIsTrigger(true); });
        GameObject* limb = GameObject::Create("Hips");
        limb->transform()->SetParent(go->transform(), false);
        limb->AddComponent<Rigidbody>();
        limb->AddComponent<SphereCollider>();
        ManAI* man = go->AddComponent<ManAI>([&](ManAI& m) {
            m.Randomise = false;
            m.IsIdle = true;  // no walking timers in the way
            // Runs after the two defaults above, so a test can override them. The pedestrian that
            // fights back, for one, sets IsIdle to false to get the walking timer that
            // GoAfterPlayer has to cancel.
            setup(m);
        });
        GameObject* skin = GameObject::Create("Skin");
        skin->transform()->SetParent(go->transform(), false);
        skin->AddComponent<Culler>([&](Culler& c) { c.root = limb->transform(); });
        return man;
    }
    ManAI* Man(Vector3 at = {0.f, 0.f, 5.f}) {
        return Man(at, [](ManAI&) {});
    }

    // Counts by tag over the whole scene, so it gives the total since the test began and not the
    // cash of one person.
    int CashDropped() const { return static_cast<int>(GameObject::FindGameObjectsWithTag("Money").size()); }

    // Set in SetUp and owned by its game object; the fixture only reads and resets the balance.
    Bank* bank = nullptr;
};

// ---- the first hit ---------------------------------------------------------------------------

TEST_F(ManAIDamage, aFirstHitMakesSevenInTenFleeAndTheRestFight) {
    // A fixed seed repeats the same draws on each run. With 300 people the expected 210 may be off
    // by 18, so 192 to 228 fleeing passes; fewer people would need a wider tolerance.
    Random::InitState(11);
    int flee = 0, fight = 0;
    constexpr int kPeople = 300;
    for (int i = 0; i < kPeople; ++i) {
        ManAI* m = Man({static_cast<float>(i), 0.f, 5.f});
        Run(0.02f);
        // Five points take a fresh person from 100 to 95, so this is the hit taken at full health,
        // the one that triggers the choice.
        m->TakeDamage(5, Vector3::zero, false);
        // The flags count as 0 or 1. Somebody who chose neither, or both, fails the check below
        // and also upsets the sum after the loop.
        flee += m->RunningForLife;
        fight += m->IsChasingPlayer;
        EXPECT_NE(m->RunningForLife, m->IsChasingPlayer) << "each decides once, for one of the two";
    }
    EXPECT_EQ(flee + fight, kPeople);
    EXPECT_NEAR(flee / static_cast<float>(kPeople), 0.7f, 0.06f);
}

// One way to be hit without choosing between flight and fight: the starting health, frozen before
// the first hit, or an officer.
struct NoReactionCase {
    const char* name;
    int health;
    bool frozen, officer;
};

// Each row changes one condition and leaves the others as they are for a person who would react.
// 99 misses full health by a single point, and 150 stays above 100 even after the three hits,
// ending at 147.
const NoReactionCase kNoReaction[] = {
    {"healthAboveAHundred", 150, false, false},
    {"alreadyWounded", 99, false, false},
    {"frozen", 100, true, false},
    {"officer", 100, false, true},
};

class NoReactionTest : public ManAIDamage, public testing::WithParamInterface<NoReactionCase> {};

TEST_P(NoReactionTest, neitherFleesNorFights) {
    const NoReactionCase& c = GetParam();
    ManAI* m = Man({0.f, 0.f, 5.f}, [&](ManAI& x) {
        x.health = c.health;
        x.IsPolice = c.officer;
    });
    Run(0.1f);
    // Frozen only after the Run above, so the start is over and cannot undo it.
    if (c.frozen) m->Freeze();
    // Three hits and not one, because the choice must not come late either: a frozen person goes
    // through 99, 98 and 97 without reacting.
    for (int i = 0; i < 3; ++i) m->TakeDamage(1, Vector3::zero, false);
    EXPECT_FALSE(m->RunningForLife);
    EXPECT_EQ(m->IsChasingPlayer, c.officer) << "an officer chases from its start anyway";
    EXPECT_EQ(m->health, c.health - 3);
    // Any hit ends greeting, even when it brings no other reaction.
    EXPECT_FALSE(m->CanGreet);
}

// The row's name becomes part of the test's name, so GoogleTest needs it to be unique in its table
// and made of letters, digits or underscores. The same holds for the other tables.
INSTANTIATE_TEST_SUITE_P(Table, NoReactionTest, testing::ValuesIn(kNoReaction),
                         [](const auto& info) { return std::string(info.param.name); });

// 10 and 11 stand on either side of the health limit: at 10 a person ignores the shots, at 11 it
// runs. GetScared returns false for all three, so the return value alone does not tell a refusal
// from a flight that has just begun; RunningForLife does.
TEST_F(ManAIDamage, badlyHurtPeopleAndGangstersIgnoreGunfire) {
    ManAI* hurt = Man({0.f, 0.f, 5.f}, [](ManAI& m) { m.health = 10; });
    ManAI* gangster = Man({2.f, 0.f, 5.f}, [](ManAI& m) { m.IsGangsta = true; });
    ManAI* healthy = Man({4.f, 0.f, 5.f}, [](ManAI& m) { m.health = 11; });
    Run(0.1f);
    EXPECT_FALSE(hurt->GetScared());
    EXPECT_FALSE(gangster->GetScared());
    EXPECT_FALSE(hurt->RunningForLife);
    EXPECT_FALSE(gangster->RunningForLife);
    EXPECT_FALSE(healthy->GetScared()) << "it starts running now";
    EXPECT_TRUE(healthy->RunningForLife);
}

// ---- death -----------------------------------------------------------------------------------

struct StrikeCase {
    // The four flags are the inputs of the strike decision: chaser becomes IsChasingPlayer and
    // callPolice is the second argument of Die. The last field is the wanted level expected
    // afterwards.
    const char* name;
    bool police, gangsta, chaser, callPolice;
    int strikes;
};

// Fighting back excuses a pedestrian but not an officer, who chases as a matter of course. A gang
// member counts as hostile when police and gangsta are both set, and then costs nothing. Without
// callPolice there is no strike even for a peaceful pedestrian.
const StrikeCase kStrikes[] = {
    {"pedestrian", false, false, false, true, 1},
    {"pedestrianThatFoughtBack", false, false, true, true, 0},
    {"dormantGangMember", false, true, false, true, 1},
    {"hostileGangMember", true, true, true, true, 0},
    {"realOfficer", true, false, true, true, 1},
    {"runOverByTraffic", false, false, false, false, 0},
};

class StrikeTest : public ManAIDamage, public testing::WithParamInterface<StrikeCase> {};

TEST_P(StrikeTest, aDeathCostsAStrikeUnlessExcused) {
    const StrikeCase& c = GetParam();
    ManAI* m = Man({0.f, 0.f, 5.f}, [&](ManAI& x) {
        x.IsPolice = c.police;
        x.IsGangsta = c.gangsta;
        x.gangID = c.gangsta ? 5 : ManAI::kNoGang;
    });
    Run(0.1f);
    // Set after the start, because an officer begins to chase by itself and the row must have the
    // last word.
    m->IsChasingPlayer = c.chaser;
    m->Die(Vector3::zero, c.callPolice, false);
    m->Die(Vector3::zero, c.callPolice, false);  // a second death does nothing
    EXPECT_EQ(gm->wantedLevel, c.strikes) << "a single strike from no stars is the first star";
    EXPECT_FALSE(m->IsAlive);
}

INSTANTIATE_TEST_SUITE_P(Table, StrikeTest, testing::ValuesIn(kStrikes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManAIDamage, aDeadPersonFallsAsARagdollAndLeavesEveryRegister) {
    ManAI* m = Man({0.f, 0.f, 5.f}, [](ManAI& x) { x.IsShopkeeper = true; });
    Run(0.1f);
    // Puts the same person in a second list by hand, so a death that cleaned up only the
    // shopkeepers would be caught.
    crowd->idlePeople.push_back(m->transform());  // a shopkeeper that is idle as well
    ASSERT_EQ(crowd->shopPeople.size(), 1u);
    // While alive the limb is kinematic; death must release it to physics, or the push below could
    // not move it.
    ASSERT_TRUE(m->bodies.front()->isKinematic());
    // 40 and 60 add up to exactly 100, so the second blow kills by bringing health to zero, not
    // below it. Both push along +z, the direction checked at the end.
    m->TakeDamage(40, Vector3(0.f, 0.f, 30.f), false);
    m->TakeDamage(60, Vector3(0.f, 0.f, 30.f), true);
    EXPECT_FALSE(m->IsAlive);
    EXPECT_TRUE(crowd->shopPeople.empty());
    EXPECT_TRUE(crowd->idlePeople.empty());
    EXPECT_FALSE(m->bodies.front()->isKinematic());
    EXPECT_FALSE(m->coll->enabled());
    // The push shows in the velocity only after physics has stepped, hence the short Run before
    // reading it.
    Run(0.2f);
    EXPECT_GT(m->bodies.front()->velocity().z, 0.f) << "the killing blow pushes the first body";
}

TEST_F(ManAIDamage, zombieModeKillsPayThreeToNineAndDropNoCash) {
    // One for each zombie made below, so the counter must fall by exactly one per kill to end at
    // zero.
    gm->aliveZombies = 40;
    int paid = 0;
    for (int i = 0; i < 40; ++i) {
        ManAI* z = Man({static_cast<float>(i), 0.f, 5.f}, [](ManAI& m) {
            m.IsGangsta = true;
            m.IsPolice = true;
            m.gangID = ManAI::kZombieMode;
        });
        Run(0.02f);
        // The balance grows over the loop, so each payment is taken as a difference.
        const int before = bank->MyMoney;
        z->TakeDamage(200, Vector3::zero, false);
        const int got = bank->MyMoney - before;
        EXPECT_GE(got, 3);
        EXPECT_LE(got, 9);
        paid += got;
    }
    EXPECT_EQ(gm->aliveZombies, 0);
    EXPECT_EQ(CashDropped(), 0);
    // Forty payments of the minimum would give 120. A higher sum shows that the amount really
    // varies, which the two limits alone would not.
    EXPECT_GT(paid, 40 * 3);
}

TEST_F(ManAIDamage, otherKillsDropCashSevenTimesInTen) {
    // Seeded for the same reason as the flight test: of 200 deaths 140 should drop cash, and 124
    // to 156 passes.
    Random::InitState(3);
    std::vector<ManAI*> people;
    for (int i = 0; i < 200; ++i) people.push_back(Man({static_cast<float>(i), 0.f, 5.f}));
    Run(0.1f);
    // callPolice is false, so 200 deaths bring no strikes and the wanted level stays out of this
    // test.
    for (ManAI* m : people) m->Die(Vector3::zero, false, false);
    EXPECT_NEAR(CashDropped() / 200.f, 0.7f, 0.08f);
    EXPECT_EQ(bank->MyMoney, 0);
}

// ---- the corpse ------------------------------------------------------------------------------

TEST_F(ManAIDamage, aCorpseGoesThirteenSecondsAfterDeathOnceThePlayerIsFortyMetresAway) {
    ManAI* m = Man({0.f, 0.f, 50.f});
    Run(0.1f);
    // Taken before the death, because the Ref turns false when the object is destroyed, while m
    // would then point at nothing.
    const Ref<GameObject> body(m->gameObject());
    m->Die(Vector3::zero, false, false);
    // 12.9 s is just short of the check and the later 0.2 s carries the time to 13.1 s, so the
    // removal is pinned between the two.
    Run(12.9f);
    EXPECT_TRUE(body) << "the first check runs 13 s after the death";
    // The flag is already set while the body still lies there, so it does not mean that the corpse
    // has gone.
    EXPECT_TRUE(m->DestroyItself);
    Run(0.2f);
    EXPECT_FALSE(body);
}

TEST_F(ManAIDamage, aCorpseStaysWhileThePlayerIsNearOrItIsFrozen) {
    // With the player at the origin, 39 m is one metre inside the limit and 60 m well outside it,
    // so only being frozen can keep the second corpse.
    ManAI* nearBy = Man({0.f, 0.f, 39.f});
    ManAI* frozen = Man({0.f, 0.f, 60.f});
    Run(0.1f);
    const Ref<GameObject> a(nearBy->gameObject()), b(frozen->gameObject());
    nearBy->Die(Vector3::zero, false, false);
    frozen->Die(Vector3::zero, false, false);
    frozen->IsFrozen = true;  // held by the power past every check
    Run(20.f);
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    // The 20 s are well past the first check, so the corpse can go only if the check repeats. The
    // wait that follows has to be long enough to contain the next repeat.
    frozen->IsFrozen = false;
    Run(3.1f);
    EXPECT_FALSE(b);
    EXPECT_TRUE(a);
    // The second argument moves the player to z = -5, which takes the distance to the near corpse
    // from 39 m to 44 m.
    Run(3.f, {0.f, 0.f, -5.f});
    EXPECT_FALSE(a) << "the player walked away past 40 m";
}

TEST_F(ManAIDamage, onlyPoolMembersAreReplacedWhenTheirCorpseGoes) {
    ManAI* walker = Man({0.f, 0.f, 60.f});
    ManAI* idle = Man({0.f, 0.f, 60.f});
    Run(0.1f);
    // The entry in this list is the only difference between the two, since Man leaves both of them
    // idle. Replacement therefore hangs on the list and not on IsIdle.
    crowd->alivePeople.push_back(walker->transform());
    walker->Die(Vector3::zero, false, false);
    idle->Die(Vector3::zero, false, false);
    // Taken after both deaths, so whatever a death itself does to the list is left out and the
    // difference shows only the replacements.
    const std::size_t poolBefore = crowd->alivePeople.size();
    Run(13.2f);
    EXPECT_EQ(crowd->alivePeople.size(), poolBefore + 1) << "one replacement for the walker only";
}

// ---- contacts --------------------------------------------------------------------------------

class ManAIContacts : public ManAIDamage {
protected:
    // A car root with a body moving at `speed` along x, and its tagged contact collider.
    BoxCollider* Car(Vector3 at, float speed, bool withRoot = true) {
        // The collider and the body sit on different objects, as child and root, so ManAI has to
        // go up from the collider it is handed to find the speed. Without a root there is neither
        // a parent nor a body.
        GameObject* contact = GameObject::Create("Contact");
        contact->SetTag("Car");
        BoxCollider* box = contact->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetIsTrigger(true); });
        if (withRoot) {
            GameObject* root = GameObject::Create("Car Root");
            root->transform()->SetPosition(at);
            // Without gravity the velocity stays purely along x, also if a test lets time pass.
            Rigidbody* rb = root->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetUseGravity(false); });
            rb->SetVelocity({speed, 0.f, 0.f});
            contact->transform()->SetParent(root->transform(), false);
        } else {
            contact->transform()->SetPosition(at);
        }
        return box;
    }
    // Only for a car made with its root, because it reaches the body through the contact's parent.
    static Rigidbody* CarBody(BoxCollider* c) { return c->transform()->parent()->gameObject()->GetComponent<Rigidbody>(); }
};

// The man's kind and health against the car's speed, and whether he dies of it.
struct CarCase {
    const char* name;
    bool police;
    int health;
    float speed;
    bool dies;
};

// The rows close in on two limits. An officer survives at 1.9 and dies at 2.5, while a pedestrian
// dies even at 0.5. At a health of 200 a man still dies, and at 201 he is unharmed at the same
// speed.
const CarCase kCars[] = {
    {"pedestrianDiesUnderAnyCar", false, 100, 0.5f, true},
    {"officerIgnoresASlowCar", true, 100, 1.9f, false},
    {"officerDiesUnderAFastCar", true, 100, 2.5f, true},
    {"heavyManIsUnharmed", false, 201, 15.f, false},
    {"twoHundredIsStillLight", false, 200, 15.f, true},
};

class CarContactTest : public ManAIContacts, public testing::WithParamInterface<CarCase> {};

TEST_P(CarContactTest, decidesByWeightAndSpeed) {
    const CarCase& c = GetParam();
    ManAI* m = Man({0.f, 0.f, 5.f}, [&](ManAI& x) {
        x.IsPolice = c.police;
        x.health = c.health;
    });
    Run(0.1f);
    BoxCollider* car = Car({3.f, 0.f, 5.f}, c.speed);
    // The contact is handed over directly with no Run after the car is made, so the speed read is
    // exactly the one in the row.
    m->OnTriggerEnter(*car);
    EXPECT_EQ(m->IsAlive, !c.dies);
    EXPECT_EQ(m->health, c.health) << "a car kills outright or not at all";
    // This car has no driver and is not the player's, so the death must cost nothing.
    EXPECT_EQ(gm->wantedLevel, 0);
    if (c.health > 200) {
        // The car is 3 m along +x from the man, so away from him is +x. It came in at 15 and
        // leaves at 20, so the bounce sets a speed of its own and does not just turn the old one
        // round.
        EXPECT_NEAR(CarBody(car)->velocity().x, 20.f, 1e-3f) << "bounced away from the man";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CarContactTest, testing::ValuesIn(kCars),
                         [](const auto& info) { return std::string(info.param.name); });

// Who answers for a run-over pedestrian: a traffic car driving itself excuses him, one whose
// driver is off (frozen, or taken by the player) and the player's own car call the police;
// a car without a driver that the player is not in costs nothing.
struct CulpritCase {
    const char* name;
    int driver;  // 0 none, 1 on, 2 off
    bool driven;  // the car is the player's carToDrive
    int stars;
};

const CulpritCase kCulprits[] = {
    {"aParkedCarNobodyDrives", 0, false, 0},
    {"thePlayersOwnCar", 0, true, 1},
    {"aTrafficCarDrivingItself", 1, false, 0},
    {"aFrozenTrafficCar", 2, false, 1},
    {"aTrafficCarThePlayerTook", 2, true, 1},
};

class CarCulpritTest : public ManAIContacts, public testing::WithParamInterface<CulpritCase> {};

TEST_P(CarCulpritTest, callsThePoliceOnlyForThePlayersCars) {
    const CulpritCase& c = GetParam();
    ManAI* m = Man({0.f, 0.f, 5.f});
    Run(0.1f);
    BoxCollider* car = Car({3.f, 0.f, 5.f}, 10.f);
    GameObject* root = car->transform()->parent()->gameObject();
    // FollowAI stands for the traffic driver. For driver 2 it is present but disabled, which must
    // not count the same as having none: a frozen car costs a star, a parked one does not.
    if (c.driver != 0) root->AddComponent<FollowAI>([&](FollowAI& f) { f.SetEnabled(c.driver == 1); });
    // Being gm->carToDrive is what makes the car the player's. The component is disabled and the
    // rows still expect a star, so its enabled state must not matter.
    if (c.driven) gm->carToDrive = root->AddComponent<MobileInputGet>([](MobileInputGet& i) { i.SetEnabled(false); });
    m->OnTriggerEnter(*car);
    EXPECT_FALSE(m->IsAlive);
    EXPECT_EQ(gm->wantedLevel, c.stars);
}

INSTANTIATE_TEST_SUITE_P(Table, CarCulpritTest, testing::ValuesIn(kCulprits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManAIContacts, aCorpseLeftAtFullHealthNeitherRunsNorDances) {
    // A car kills without touching health, so this corpse still has 100 and would meet the health
    // condition of a first hit. Only the check for being alive keeps it from fleeing, fighting or
    // dancing.
    ManAI* m = Man();
    Run(0.1f);
    m->OnTriggerEnter(*Car({3.f, 0.f, 5.f}, 10.f));
    ASSERT_FALSE(m->IsAlive);
    m->TakeDamage(5, Vector3::zero, false);
    m->StartDancing();
    EXPECT_FALSE(m->RunningForLife);
    EXPECT_FALSE(m->IsChasingPlayer);
    EXPECT_FALSE(m->IsInvoking("DanceToNormal"));
}

TEST_F(ManAIContacts, debrisTaggedCarWithoutARootIsIgnored) {
    ManAI* m = Man();
    Run(0.1f);
    // The contact is tagged like a car but has no parent to take a body from, so the handler has
    // to stop before it looks for one.
    m->OnTriggerEnter(*Car({1.f, 0.f, 5.f}, 0.f, false));
    EXPECT_TRUE(m->IsAlive);
}

TEST_F(ManAIContacts, aLoosePropVanishesAndDealsSixteen) {
    ManAI* m = Man();
    Run(0.1f);
    GameObject* prop = GameObject::Create("Crate");
    prop->SetTag("Phzx");
    prop->transform()->SetPosition({1.f, 0.f, 5.f});
    BoxCollider* box = prop->AddComponent<BoxCollider>();
    m->OnTriggerEnter(*box);
    // The prop is switched off, not destroyed at once, so it can still be read here.
    EXPECT_FALSE(prop->activeSelf());
    EXPECT_EQ(m->health, 100 - ManAI::kPhzxDamage);
    EXPECT_TRUE(m->IsAlive);
}

TEST_F(ManAIContacts, aFlyingBodyKillsWithoutAStrikeAndAHighOneIsAHeadHit) {
    // The same check runs for a body 0.5 m and 1.5 m above the man's feet, so both kinds of hit
    // must kill. The wanted level carries over between the rounds, so a strike from either would
    // show.
    for (float height : {0.5f, 1.5f}) {
        ManAI* m = Man();
        Run(0.1f);
        GameObject* flying = GameObject::Create("Limb");
        flying->SetTag("NPC");
        flying->transform()->SetPosition(m->transform()->position() + Vector3(0.f, height, 0.f));
        flying->AddComponent<Rigidbody>()->SetVelocity({0.f, 0.f, 8.f});
        m->OnTriggerEnter(*flying->AddComponent<SphereCollider>());
        EXPECT_FALSE(m->IsAlive) << height;
        EXPECT_EQ(gm->wantedLevel, 0);
    }
}

// ---- the boogie, the freeze and the arrest ---------------------------------------------------

TEST_F(ManAIDamage, aSecondFreezeDoesNotExtendIt) {
    ManAI* m = Man();
    Run(0.1f);
    m->Freeze();
    // The second freeze falls at 3 s and the check at 5.1 s. A timer that started again would hold
    // the man until 8 s.
    Run(3.f);
    m->Freeze();
    EXPECT_TRUE(m->IsFrozen);
    Run(2.1f);
    EXPECT_FALSE(m->IsFrozen) << "thawed 5 s after the first freeze";
    EXPECT_TRUE(m->CanGreet);
    m->UnFreeze();  // a repeated thaw is ignored
    EXPECT_FALSE(m->IsFrozen);
}

TEST_F(ManAIDamage, aSecondBoogieBlastStillEndsTheDanceTenSecondsAfterTheFirst) {
    ManAI* m = Man();
    Run(0.1f);
    // Set by hand, as only a person already fleeing gets the run speed back for after the dance.
    m->RunningForLife = true;
    m->StartDancing();
    EXPECT_FLOAT_EQ(m->currentSpeed, m->runSpeed) << "a fleeing dancer runs on afterwards";
    Run(4.f);
    // The blasts fall at 0 and 4 s, so their ends fall at 10 and 14 s. At 10.1 s the first has
    // fired and the second is pending; at 14.1 s neither is left.
    m->StartDancing();
    Run(6.1f);
    EXPECT_TRUE(m->IsInvoking("DanceToNormal")) << "the second blast's end is still pending";
    Run(4.f);
    EXPECT_FALSE(m->IsInvoking("DanceToNormal"));
}

TEST_F(ManAIDamage, theBustedStopSwitchesThePersonOff) {
    // An officer, because its start schedules SetPoliceTarget and there has to be a pending
    // decision to cancel.
    ManAI* m = Man({0.f, 0.f, 5.f}, [](ManAI& x) { x.IsPolice = true; });
    Run(0.1f);
    m->DisableWalking();
    EXPECT_FALSE(m->enabled());
    EXPECT_TRUE(m->IsAlive);
    EXPECT_FALSE(m->IsInvoking("SetPoliceTarget")) << "switching off ends the chase decision";
}

// ---- the chase -------------------------------------------------------------------------------

// People with a navigation agent on a baked floor, and the player's body tagged "Player".
class ManAIChase : public ManAIDamage {
protected:
    // The base set-up goes first because the ground must exist before the surface is built on it.
    // With the cache off, the floor comes from this scene. The closing Run lets the surface and
    // the player's new collider take effect before any person is made.
    void SetUp() override {
        ManAIDamage::SetUp();
        GameObject* surface = GameObject::Create("NavSurface");
        surface->AddComponent<NavMeshSurface>([](NavMeshSurface& n) { n.useCache = false; });
        player->gameObject()->SetTag("Player");
        player->gameObject()->AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
            // A height of 1.8 around a centre at 0.9 covers 0 to 1.8 m, so the player's body
            // stands on the floor and a level shot can meet it.
            c.SetHeight(1.8f);
            c.SetCenter({0.f, 0.9f, 0.f});
        });
        Run(0.1f);
    }

    template <class F>
    ManAI* Chaser(Vector3 at, F setup) {
        // The officer flag is set before the caller's setup, so a test can clear it to get a
        // pedestrian. An officer schedules its own chase decisions, which is why many tests call
        // CancelInvoke before making one by hand.
        ManAI* m = Man(at, [&](ManAI& x) {
            x.IsPolice = true;
            setup(x);
        });
        m->gameObject()->AddComponent<NavMeshAgent>([](NavMeshAgent& a) { a.SetEnabled(false); });
        // Assigned by hand because the agent is added after ManAI. No time has run yet, so it is
        // in place before the start needs it.
        m->agent = m->gameObject()->GetComponent<NavMeshAgent>();
        Run(0.4f);  // the agent comes on 0.2 s after the start
        return m;
    }
};

// The person stands at the given distance along x from a player at the origin; the last two fields
// are what a single decision should leave behind.
struct ChaseCase {
    const char* name;
    bool shooter, inTheCar, police;
    int gangID;
    float distance;
    bool poses;   // stopped in the attack pose
    float speed;  // the agent's speed after the decision
};

// Pairs of rows bracket the reaches: 19 and 21 around the 20 m of a shooter, 5 and 7 around the 6
// m of a zombie at a car. The story gangster poses at 7 m, where the city zombie does not, so the
// short reach belongs to zombies only. Rows with gangID -1 are not gangsters.
const ChaseCase kChase[] = {
    {"farAwayRunsAtTwelve", true, false, true, -1, 60.f, false, 12.f},
    {"shooterPosesWithinTwenty", true, false, true, -1, 19.f, true, 7.f},
    {"shooterRunsBeyondTwenty", true, false, true, -1, 21.f, false, 7.f},
    {"meleeOfficerOnFootNeverPoses", false, false, true, -1, 2.f, false, 7.f},
    {"meleeCityZombieAtACarWithinSix", false, true, true, 5, 5.f, true, 7.f},
    {"meleeCityZombieAtACarBeyondSix", false, true, true, 5, 7.f, false, 7.f},
    {"zombieModeZombieAtACarWithinSix", false, true, true, 999, 5.f, true, 7.f},
    {"meleeOfficerAtACarWithinTwenty", false, true, true, -1, 19.f, true, 7.f},
    {"storyGangsterAtACarWithinTwenty", false, true, true, 420, 7.f, true, 7.f},
    {"fightingPedestrianNeverPoses", false, true, false, -1, 3.f, false, 7.f},
};

class ChaseTest : public ManAIChase, public testing::WithParamInterface<ChaseCase> {};

TEST_P(ChaseTest, decidesBetweenChasingAndTheAttackPose) {
    const ChaseCase& c = GetParam();
    ManAI* m = Chaser({c.distance, 0.f, 0.f}, [&](ManAI& x) {
        x.IsShooter = c.shooter;
        x.IsPolice = c.police;
        x.gangID = c.gangID;
        x.IsGangsta = c.gangID >= 0;
    });
    // Needed for the pedestrian row, which does not chase by itself. The scheduled decisions are
    // then cancelled, so the one call below is the only one that can set the pose and the speed.
    m->IsChasingPlayer = true;
    m->CancelInvoke();
    gm->InTheCar = c.inTheCar;
    HoldPlayer(Vector3::zero);
    m->SetPoliceTarget();
    EXPECT_EQ(m->agent->isStopped(), c.poses);
    EXPECT_FLOAT_EQ(m->agent->speed, c.speed);
    if (c.poses) {
        // A yaw of 0 looks along +z and 90 along +x. The person stands on the +x side of the
        // player, so facing him means looking along -x, which is 270.
        EXPECT_NEAR(m->tarAngle.y, 270.f, 1e-3f) << "it turns to face the player";
    }
    // 100 m is beyond the reach of each row, so even a person just stopped in the pose must be let
    // go again.
    m->transform()->SetPosition({100.f, 0.f, 0.f});
    m->SetPoliceTarget();
    EXPECT_FALSE(m->agent->isStopped()) << "out of range it chases again";
}

INSTANTIATE_TEST_SUITE_P(Table, ChaseTest, testing::ValuesIn(kChase),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManAIChase, zombieModeZombiesHeadForThePlayerAndTheRestForThePoliceTarget) {
    GameObject* search = GameObject::Create("Search Point");
    // Far from the player in both x and z, so the two goals cannot be mistaken for each other. The
    // half metre of tolerance leaves room for the agent to move its goal onto the mesh.
    search->transform()->SetPosition({-30.f, 0.f, 30.f});
    gm->policeTarget = search->transform();
    ManAI* zombie = Chaser({10.f, 0.f, 10.f}, [](ManAI& x) {
        x.gangID = ManAI::kZombieMode;
        x.IsGangsta = true;
    });
    ManAI* officer = Chaser({-10.f, 0.f, 10.f}, [](ManAI&) {});
    HoldPlayer({5.f, 0.f, -5.f});
    zombie->SetPoliceTarget();
    officer->SetPoliceTarget();
    EXPECT_NEAR(zombie->agent->destination().x, 5.f, 0.5f);
    EXPECT_NEAR(zombie->agent->destination().z, -5.f, 0.5f);
    EXPECT_NEAR(officer->agent->destination().x, -30.f, 0.5f);
    EXPECT_NEAR(officer->agent->destination().z, 30.f, 0.5f);
}

// ---- the shot --------------------------------------------------------------------------------

TEST_F(ManAIChase, aShotOnFootHurtsTwoToFiveAndMarksTheShooterForTwoSeconds) {
    ManAI* m = Chaser({0.f, 0.f, 10.f}, [](ManAI& x) { x.IsShooter = true; });
    int lost = 0;
    for (int i = 0; i < 30; ++i) {
        const int before = player->health;
        // Filled up before each shot, so the player never runs out of health and the loss belongs
        // to this shot alone.
        player->health = 100;
        m->Shoot();
        const int got = 100 - player->health;
        EXPECT_GE(got, 2);
        EXPECT_LE(got, 5);
        lost += got;
        (void)before;
    }
    // Thirty shots at the minimum would cost 60, so a larger sum shows that the damage varies.
    EXPECT_GT(lost, 30 * 2);
    EXPECT_EQ(crowd->policeLooking.get(), m->transform());
    // No time passes in the loop, so the two seconds count from here: at 1.9 s the mark still
    // stands, at 2.1 s it is gone.
    Run(1.9f);
    EXPECT_EQ(crowd->policeLooking.get(), m->transform());
    Run(0.2f);
    EXPECT_FALSE(crowd->policeLooking) << "cleared 2 s after the last shot";
}

TEST_F(ManAIChase, inACarOnlyTheDoorZoneIsHurt) {
    ManAI* m = Chaser({0.f, 0.f, 10.f}, [](ManAI& x) { x.IsShooter = true; });
    gm->InTheCar = true;
    m->Shoot();
    EXPECT_EQ(player->health, 100) << "the body tagged Player is not hit while driving";
    GameObject* door = GameObject::Create("Door Zone");
    door->SetTag("CDoor");
    // The zone lies at z = 3, between the shooter at 10 and the player at 0, and reaches from -0.4
    // to 1.6 m in height, so it catches the same shot that passed over the player before.
    door->transform()->SetPosition({0.f, 0.6f, 3.f});
    door->AddComponent<BoxCollider>()->SetSize({2.f, 2.f, 0.5f});
    // Gives physics time to take in the new collider before the second shot.
    Run(0.05f);
    m->Shoot();
    EXPECT_GE(100 - player->health, 2);
    // The upper limit is 4 here against 5 on foot, and a hit on the car does not mark the shooter
    // either.
    EXPECT_LE(100 - player->health, 4);
    EXPECT_FALSE(crowd->policeLooking);
}

TEST_F(ManAIChase, aPersonInTheLineTakesAHundred) {
    ManAI* shooter = Chaser({0.f, 0.f, 10.f}, [](ManAI& x) { x.IsShooter = true; });
    // With 150 the person survives the 100 points, so the loss can be read exactly as 50.
    ManAI* inTheWay = Man({0.f, 0.f, 5.f}, [](ManAI& x) { x.health = 150; });
    // Man makes the capsule a trigger; here it has to be solid to stop the shot. Height 2 around a
    // centre at 1 makes it span 0 to 2 m, and it stops the shot completely, as the player's full
    // health shows.
    inTheWay->GetComponent<CapsuleCollider>()->SetIsTrigger(false);
    inTheWay->GetComponent<CapsuleCollider>()->SetHeight(2.f);
    inTheWay->GetComponent<CapsuleCollider>()->SetCenter({0.f, 1.f, 0.f});
    Run(0.1f);
    shooter->Shoot();
    EXPECT_EQ(inTheWay->health, 50);
    EXPECT_EQ(player->health, 100);
}

// ---- melee -----------------------------------------------------------------------------------

struct BlowCase {
    // canHit is the flag that StartHitting and StopHitting switch, set directly here to test the
    // blow without the trigger.
    const char* name;
    bool inTheCar, canHit;
    float distance;
    bool hurts;
};

// 2.5 and 3.5 m bracket the reach on foot, and the 1 m row shows that being near is not enough
// without the flag. In a car neither counts: the last row has no flag, stands 15 m away and still
// hurts.
const BlowCase kBlows[] = {
    {"onFootInReach", false, true, 2.5f, true},
    {"onFootOutOfReach", false, true, 3.5f, false},
    {"onFootWithoutTheTrigger", false, false, 1.f, false},
    {"inACarAtAnyDistance", true, false, 15.f, true},
};

class BlowTest : public ManAIChase, public testing::WithParamInterface<BlowCase> {};

TEST_P(BlowTest, landsByReachAndTheTrigger) {
    const BlowCase& c = GetParam();
    ManAI* m = Chaser({c.distance, 0.f, 0.f}, [](ManAI& x) { x.damage = 10; });
    // Cancels the pending decisions, so the single blow below accounts for the whole loss of 10.
    m->CancelInvoke();
    gm->InTheCar = c.inTheCar;
    m->CanHit = c.canHit;
    m->ApplyDamage(1);
    EXPECT_EQ(player->health, c.hurts ? 90 : 100);
}

INSTANTIATE_TEST_SUITE_P(Table, BlowTest, testing::ValuesIn(kBlows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManAIChase, theMeleeTriggerStopsAChaserAndTripsAWalker) {
    ManAI* chaser = Chaser({2.f, 0.f, 0.f}, [](ManAI&) {});
    chaser->CancelInvoke();
    chaser->StartHitting();
    EXPECT_TRUE(chaser->CanHit);
    EXPECT_TRUE(chaser->agent->isStopped());
    chaser->StopHitting();
    EXPECT_FALSE(chaser->CanHit);
    EXPECT_FALSE(chaser->agent->isStopped());
    // Neither an officer nor chasing, so the trigger must not give this one the right to hit.
    ManAI* walker = Chaser({-2.f, 0.f, 0.f}, [](ManAI& x) { x.IsPolice = false; });
    walker->StartHitting();
    EXPECT_FALSE(walker->CanHit);
}

// ---- the officer's icon and turn ---------------------------------------------------------------

TEST_F(ManAIChase, anOfficerRidesTheMinimapAndTurnsToThePlayerOnlyWhileStopped) {
    // The map and the HUD are made before the officer, because the icon is created during its
    // start from the template and under the map.
    GameObject* map = GameObject::Create("Mini Map");
    map->AddComponent<RectTransform>();
    GameObject* iconTemplate = GameObject::Create("Police Icon");
    iconTemplate->AddComponent<RectTransform>();
    UIManager* hud = GameObject::Create("HUD")->AddComponent<UIManager>([&](UIManager& u) {
        u.miniMap = map->GetComponent<RectTransform>();
        u.policeLocater = iconTemplate;
    });
    ManAI* m = Chaser({10.f, 0.f, 20.f}, [](ManAI&) {});
    m->CancelInvoke();
    Transform* icon = m->policeLocator.get();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->parent(), map->transform());
    // World x goes to the map's x and world z to its y, both times 1.285: the officer at (10, 20)
    // appears at (12.85, 25.7).
    EXPECT_NEAR(icon->localPosition().x, 10.f * 1.285f, 0.05f);
    EXPECT_NEAR(icon->localPosition().y, 20.f * 1.285f, 0.05f);
    m->transform()->SetPosition({-4.f, 0.f, 7.f});
    // One frame is enough, as the icon follows the officer frame by frame: -4 gives -5.14 and 7
    // gives 8.995.
    Run(kFrame);
    EXPECT_NEAR(icon->localPosition().x, -4.f * 1.285f, 1e-3f);
    EXPECT_NEAR(icon->localPosition().y, 7.f * 1.285f, 1e-3f);

    m->transform()->SetRotation(Quaternion::identity);
    // The wanted angle alone must not turn the officer. The three stages that follow are moving,
    // stopped but frozen, and stopped and thawed; only the last reaches 90 degrees.
    m->tarAngle = {0.f, 90.f, 0.f};
    Run(0.5f);
    EXPECT_LT(m->transform()->eulerAngles().y, 1.f) << "a running officer leaves turning to its agent";
    m->agent->SetIsStopped(true);
    m->Freeze();
    Run(0.5f);
    EXPECT_LT(m->transform()->eulerAngles().y, 1.f) << "a frozen one does not turn";
    m->UnFreeze();
    Run(1.f);
    EXPECT_NEAR(m->transform()->eulerAngles().y, 90.f, 1.f);

    m->Die(Vector3::zero, false, false);
    // The icon is gone a frame after the death, not during the call, and the empty map shows that
    // it was removed and not merely hidden.
    Run(kFrame);
    EXPECT_FALSE(m->policeLocator) << "the icon leaves the minimap with the officer";
    EXPECT_EQ(map->transform()->childCount(), 0);
    (void)hud;
}

// ---- turning hostile -------------------------------------------------------------------------

TEST_F(ManAIChase, aFrozenChaserStillTakesItsGoalButKeepsItsZeroSpeed) {
    ManAI* m = Chaser({30.f, 0.f, 0.f}, [](ManAI&) {});
    m->CancelInvoke();
    m->Freeze();
    HoldPlayer({-10.f, 0.f, 0.f});
    // A decision made while frozen must update the goal but leave the speed at 0, or the freeze
    // would end early. The thaw then brings back the run speed without a new decision.
    m->SetPoliceTarget();
    EXPECT_FLOAT_EQ(m->agent->speed, 0.f);
    EXPECT_NEAR(m->agent->destination().x, -10.f, 0.5f) << "the goal is still taken";
    m->UnFreeze();
    EXPECT_FLOAT_EQ(m->agent->speed, m->runSpeed);
}

TEST_F(ManAIChase, theBatGangsterDrawsHisPistolAtACarAndHisBatToChase) {
    GameObject* bat = GameObject::Create("Bat");
    GameObject* pistol = GameObject::Create("Pistol");
    // The pistol starts hidden and the bat visible, so both halves of the swap show when the
    // gangster stops 10 m from the car, and again when he chases from 30 m.
    pistol->SetActive(false);
    ManAI* m = Chaser({10.f, 0.f, 0.f}, [&](ManAI& x) {
        x.gangID = ManAI::kBatGangster;
        x.IsGangsta = true;
        x.bat = bat;
        x.pistol = pistol;
    });
    m->CancelInvoke();
    gm->InTheCar = true;
    HoldPlayer(Vector3::zero);
    m->SetPoliceTarget();
    ASSERT_TRUE(m->agent->isStopped());
    EXPECT_FALSE(bat->activeSelf());
    EXPECT_TRUE(pistol->activeSelf());
    m->transform()->SetPosition({30.f, 0.f, 0.f});
    m->SetPoliceTarget();
    EXPECT_FALSE(m->agent->isStopped());
    EXPECT_TRUE(bat->activeSelf());
    EXPECT_FALSE(pistol->activeSelf());
}

TEST_F(ManAIChase, aGangsterTurnsHostileOnceAndChasesTwoAndAHalfSecondsLater) {
    ManAI* m = Chaser({10.f, 0.f, 0.f}, [](ManAI& x) {
        x.IsPolice = false;
        x.IsGangsta = true;
        x.gangID = 0;
        // 9 differs from the 7 that the chase table expects, so the last check proves that the
        // agent takes this person's own speed.
        x.runSpeed = 9.f;
    });
    ManAI* corpse = Chaser({-10.f, 0.f, 0.f}, [](ManAI& x) {
        x.IsPolice = false;
        x.IsGangsta = true;
    });
    corpse->Die(Vector3::zero, false, false);
    corpse->BecomePolice();
    EXPECT_FALSE(corpse->IsPolice) << "the dead stay out of the fight";

    m->BecomePolice();
    EXPECT_TRUE(m->IsPolice);
    // 1.5 s is before the 2.5 s delay ends and the further 1.1 s makes 2.6. Had the second call
    // started the delay again, the chase would begin only at 4 s; had it added another,
    // BecomePoliceNow would still be pending at the end.
    Run(1.5f);
    EXPECT_FALSE(m->IsChasingPlayer);
    m->BecomePolice();  // already hostile: nothing is scheduled twice
    Run(1.1f);
    EXPECT_TRUE(m->IsChasingPlayer);
    EXPECT_TRUE(m->IsInvoking("SetPoliceTarget"));
    EXPECT_FALSE(m->IsInvoking("BecomePoliceNow"));
    EXPECT_FLOAT_EQ(m->agent->speed, 9.f);
}

TEST_F(ManAIChase, aPedestrianThatFightsBackChasesWithoutBecomingAnOfficer) {
    GameObject* fists = GameObject::Create("Hit Trigger");
    fists->SetActive(false);
    ManAI* m = Chaser({10.f, 0.f, 0.f}, [&](ManAI& x) {
        x.IsPolice = false;
        x.IsIdle = false;
        x.hitTrigger = fists;
    });
    ASSERT_TRUE(m->IsInvoking("SetRandomTarget"));
    // Limits the agent to the first area only, so that GoAfterPlayer can be seen to open all of
    // them.
    m->agent->areaMask = 1;
    m->GoAfterPlayer();
    EXPECT_TRUE(m->IsChasingPlayer);
    EXPECT_FALSE(m->IsPolice);
    EXPECT_TRUE(fists->activeSelf());
    EXPECT_FALSE(m->IsInvoking("SetRandomTarget"));
    EXPECT_TRUE(m->IsInvoking("SetPoliceTarget"));
    EXPECT_EQ(m->agent->areaMask, NavMesh::AllAreas);
    EXPECT_FLOAT_EQ(m->agent->speed, m->runSpeed);
    // Death also puts the fists away, or a corpse could go on hitting.
    m->Die(Vector3::zero, false, false);
    EXPECT_FALSE(fists->activeSelf());
}

// ---- the grenade -----------------------------------------------------------------------------

struct ThrowCase {
    const char* name;
    bool shooter;
    float distance;
    int thrown;
    float force;  // horizontal speed of the grenade, m/s
};

// The horizontal speed follows the distance to the player but never drops below 8: 3 m gives 8 and
// 15 m gives 15.
const ThrowCase kThrows[] = {
    {"shooterCloseByThrowsAtLeastEight", true, 3.f, 1, 8.f},
    {"shooterFarAwayThrowsAsHardAsThePlayerIsFar", true, 15.f, 1, 15.f},
    {"meleeFighterThrowsNothing", false, 15.f, 0, 0.f},
};

class ThrowTest : public ManAIDamage, public testing::WithParamInterface<ThrowCase> {
protected:
    // The stored function keeps the two pointers and not copies of the text, so pass string
    // literals, which last as long as the prefab. Without gravity the velocity stays as it was
    // thrown.
    static const Prefab* Nade(const char* name, const char* tag) {
        return Prefab::Register(name, [name, tag] {
            GameObject* go = GameObject::Create(name);
            go->SetTag(tag);
            go->AddComponent<Rigidbody>()->SetUseGravity(false);
            return go;
        });
    }
};

TEST_P(ThrowTest, throwsARealGrenadeFromTheHandAlongItsFacing) {
    const ThrowCase& c = GetParam();
    // Static, so the two prefabs are registered once although the test runs for three rows.
    static const Prefab* grenade = Nade("Test Grenade", "Nade");
    static const Prefab* boogie = Nade("Test Boogie Bomb", "Boogie");
    gm->grenade = grenade;
    gm->boogieBomb = boogie;
    GameObject* hand = GameObject::Create("Pistol");
    ManAI* m = Man({0.f, 0.f, c.distance}, [&](ManAI& x) {
        x.IsShooter = c.shooter;
        x.pistol = hand;
    });
    hand->transform()->SetParent(m->transform(), false);
    hand->transform()->SetLocalPosition({0.3f, 1.4f, 0.f});
    Run(0.1f);
    // Turns the man to +z, which is away from the player at the origin. The grenade must still go
    // that way, so the throw follows his facing and only its strength depends on the player.
    m->transform()->SetRotation(Quaternion::identity);
    m->ThrowGrenade();
    const auto nades = GameObject::FindGameObjectsWithTag("Nade");
    ASSERT_EQ(static_cast<int>(nades.size()), c.thrown);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Boogie").empty()) << "the 2.5 s fuse makes a real grenade";
    // Leaves before front() is called, which is undefined on the empty list of the melee row.
    if (c.thrown == 0) return;
    const GameObject* nade = nades.front();
    // No time has run since the throw, so the grenade must still be exactly at the hand.
    EXPECT_LT(Vector3::Distance(nade->transform()->position(), hand->transform()->position()), 1e-3f);
    const Vector3 v = nade->GetComponent<Rigidbody>()->velocity();
    // The height is left out, so an upward part of the throw does not count towards its strength.
    EXPECT_NEAR(Vector3(v.x, 0.f, v.z).magnitude(), c.force, 0.05f);
    EXPECT_GT(v.z, 0.f) << "along the thrower's forward";
}

INSTANTIATE_TEST_SUITE_P(Table, ThrowTest, testing::ValuesIn(kThrows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- an officer's death and the screams ------------------------------------------------------

TEST_F(ManAIDamage, aDeadOfficerPutsAwayItsTriggerAndFlashAndLeavesThePoliceList) {
    GameObject* flash = GameObject::Create("Muzzle");
    ManAI* m = Man({0.f, 0.f, 5.f}, [&](ManAI& x) {
        x.IsPolice = true;
        x.muzzle = flash;
    });
    // Built by hand and in place before the Run, so the start can find it and fill popoTrigger,
    // which is asserted before the death is tested.
    GameObject* reach = GameObject::Create("Melee Trigger");
    reach->transform()->SetParent(m->transform(), false);
    reach->AddComponent<SphereCollider>()->SetIsTrigger(true);
    reach->AddComponent<PoliceTrigger>();
    // Man does not register officers, so the entry that the death must remove is added here.
    crowd->alivePolice.push_back(m->transform());
    Run(0.1f);
    ASSERT_TRUE(m->popoTrigger);
    m->Die(Vector3::zero, true, false);
    EXPECT_FALSE(reach->activeSelf());
    EXPECT_FALSE(flash->activeSelf());
    EXPECT_TRUE(crowd->alivePolice.empty());
    EXPECT_EQ(gm->wantedLevel, 1);
}

struct ScreamCase {
    const char* name;
    bool police, gangsta;
    int gangID;
    const char* clip;  // empty: silent
};

// Gang numbers 32 and 33 stand on either side of the zombie limit, while zombie mode has a number
// of its own that counts as well. Police without gangsta is silent; with gangsta the gang number
// picks the voice.
const ScreamCase kScreams[] = {
    {"pedestrianScreamsLikeAMan", false, false, ManAI::kNoGang, "man"},
    {"cityGangMemberScreamsLikeAZombie", false, true, 0, "zombie"},
    {"gangThirtyTwoIsStillAZombie", false, true, 32, "zombie"},
    {"gangThirtyThreeIsNot", false, true, 33, "man"},
    {"zombieModeZombie", true, true, ManAI::kZombieMode, "zombie"},
    {"hostileBatGangster", true, true, ManAI::kBatGangster, "man"},
    {"realOfficerIsSilent", true, false, ManAI::kNoGang, ""},
};

class ScreamTest : public ManAIDamage, public testing::WithParamInterface<ScreamCase> {};

TEST_P(ScreamTest, picksTheVoiceByKindAndGang) {
    const ScreamCase& c = GetParam();
    GameObject::Create("Sound Bank")->AddComponent<AudioManager>([](AudioManager& b) {
        // One clip in each list leaves nothing to chance: the name of the clip tells which list
        // was used.
        b.manScream = {AudioClip::Create("man", 44100, 1, 44100)};
        b.zombieScream = {AudioClip::Create("zombie", 44100, 1, 44100)};
    });
    ManAI* m = Man({0.f, 0.f, 5.f}, [&](ManAI& x) {
        x.IsPolice = c.police;
        x.IsGangsta = c.gangsta;
        x.gangID = c.gangID;
    });
    // Does not play on awake, so a clip that is playing can only have come from Scream.
    m->aud = m->gameObject()->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
    Run(0.1f);
    m->Scream();
    const AudioSource* s = m->aud.get();
    // No clip reads as an empty name, which is what the silent row expects.
    EXPECT_EQ(s->clip ? s->clip->name() : std::string(), std::string(c.clip));
    // Tests the first character, so the silent row skips the check on stopping a scream it never
    // had.
    if (*c.clip) {
        m->Die(Vector3::zero, false, false);
        EXPECT_FALSE(s->isPlaying()) << "death ends the scream";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScreamTest, testing::ValuesIn(kScreams),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the dance and the clip hooks ------------------------------------------------------------

TEST_F(ManAIChase, aDancingChaserHoldsStillForTheWholeDanceThenRunsOn) {
    ManAI* m = Chaser({30.f, 0.f, 0.f}, [](ManAI&) {});
    m->StartDancing();
    // Officers keep deciding during these 3 s, and a decision normally sets a running speed. The
    // speed must still be 0, so a dancer takes only the goal from it.
    Run(3.f);
    EXPECT_FLOAT_EQ(m->agent->speed, 0.f) << "the chase decision does not cut the dance short";
    EXPECT_TRUE(m->IsInvoking("SetPoliceTarget")) << "it still takes its goal";
    // 3 and 7.1 s make 10.1 s, just past the ten-second dance. The extra second after it lets the
    // decision run again and confirms the same speed.
    Run(7.1f);
    EXPECT_FLOAT_EQ(m->agent->speed, m->runSpeed);
    Run(1.f);
    EXPECT_FLOAT_EQ(m->agent->speed, m->runSpeed) << "and the decision sets it again";
}

TEST_F(ManAIChase, theClipHooksStopAndFreeTheAgent) {
    ManAI* m = Chaser({10.f, 0.f, 0.f}, [](ManAI&) {});
    m->CancelInvoke();
    // The handler holds its own share of the log, so the strings stay valid for as long as the
    // handler does, even after this test has returned.
    auto log = std::make_shared<std::vector<std::string>>();
    Debug::messageReceived().Add([log](const std::string& s, LogType) { log->push_back(s); });
    // The argument works as a flag: 1 stops the agent and 0 frees it. Each call logs its argument,
    // and freeing logs "start" before it, so the order in the list matters.
    m->StopAgentAnim(1);
    EXPECT_TRUE(m->agent->isStopped());
    EXPECT_EQ(*log, (std::vector<std::string>{"1"}));
    m->StopAgentAnim(0);
    EXPECT_FALSE(m->agent->isStopped());
    EXPECT_EQ(*log, (std::vector<std::string>{"1", "start", "0"}));
    m->StopAgent(true);
    EXPECT_TRUE(m->agent->isStopped());
    m->StopAgent(false);
    EXPECT_FALSE(m->agent->isStopped());
    m->Duck();
    // Ducking holds the agent by its speed and not by the stop flag, which was cleared just
    // before.
    EXPECT_FLOAT_EQ(m->agent->speed, 0.f);
}

}  // namespace
