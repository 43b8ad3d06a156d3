/*
 * Checks the table that decides what a hit does: Find picks a row from the source of the hit and
 * the target's tag, name or parent, and Deliver passes the hit to the receivers registered under
 * that row's key, returning how many took it. A row must exist before Receive accepts a receiver
 * for it. The table belongs to the current engine context, so registrations made in one test do
 * not reach the next. Large parts of the rules are checked from one list of cases, followed by
 * tests of registration, of two contexts on two threads and of the damage ShotHit works out from a
 * row.
 */
#include "shared/HitRoutes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/EngineFixture.h"
#include "support/Probe.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

namespace {

// The row's own side in words, as the rules read: blink colour, then what is shown.
std::string Describe(const HitFeedback& f) {
    // A blink alpha of 0 means no blink and adds no word. A colour other than the three below
    // gives "blink?", which no case expects, so it fails the test. The words come in a fixed
    // order: a slapped car door, for example, reads "orange particles slap".
    std::string s;
    const auto add = [&s](const char* w) { s += s.empty() ? w : std::string(" ") + w; };
    if (f.blink.a > 0.f) {
        if (f.blink == Color(1.f, 0.f, 0.f, 1.f)) add("red");
        else if (f.blink == Color(0.f, 1.f, 0.f, 1.f)) add("green");
        else if (f.blink == Color(1.f, 0.686f, 0.f, 1.f)) add("orange");
        else add("blink?");
    }
    if (f.blood) add("blood");
    if (f.particles) add("particles");
    if (f.bulletMark) add("mark");
    if (f.slapSound) add("slap");
    if (f.blow == HitBlow::Person) add("blow:person");
    if (f.blow == HitBlow::Body) add("blow:body");
    return s;
}

// One case: the object to build, then the row Find must return for it. `up` indexes the chain that
// Build makes, so it must not exceed `parents`. `amount` is compared only when `damage` is Fixed.
struct RuleCase {
    const char* name;
    HitSource source;
    const char* tag;
    const char* objectName;
    int parents;            // the hit object sits this deep: parent, then grandparent
    const char* parentTag;  // the tag of the first parent
    HitMatch match;         // the row expected
    const char* key;
    int up;
    const char* shows;      // the hitter's side, as Describe writes it
    HitDamage damage;
    int amount;
    bool body;              // the table's own body receiver is on the row from the start
};

using S = HitSource;
using M = HitMatch;
using D = HitDamage;

// Take gunHeliPilot as an example: an untagged object named Pilot with two parents matches by
// name, shows "red particles", and has its receiver at chain[2], the grandparent. Tagged PPL
// instead, as in gunTagBeatsName, the same object gets the person row, whose receiver sits on the
// object itself.
const RuleCase kRules[] = {
    // Shots: the first matching row; tags come before names.
    {"gunPerson", S::Gun, "PPL", "Man", 0, "", M::Tag, "PPL", 0, "red blood", D::Person, 0, false},
    {"gunRagdollLimb", S::Gun, "NPC", "Arm", 0, "", M::Tag, "NPC", 0, "red blood", D::Weapon, 0, true},
    {"gunTyre", S::Gun, "Wheel", "Wheel FL", 1, "Untagged", M::Tag, "Wheel", 0, "red particles", D::Weapon, 0, false},
    {"gunLooseProp", S::Gun, "Phzx", "Bin", 0, "", M::Tag, "Phzx", 0, "particles", D::Weapon, 0, true},
    {"gunInteractable", S::Gun, "Act", "Vending", 0, "", M::Tag, "Act", 0, "green", D::Weapon, 0, false},
    {"gunVehicleDoor", S::Gun, "CDoor", "Door", 1, "Untagged", M::Tag, "CDoor", 1, "orange particles", D::Weapon, 0, false},
    {"gunHeliBody", S::Gun, "Untagged", "HeliBody", 1, "Untagged", M::Name, "HeliBody", 1, "orange particles", D::Weapon, 0, false},
    {"gunHeliPilot", S::Gun, "Untagged", "Pilot", 2, "Untagged", M::Name, "Pilot", 2, "red particles", D::Weapon, 0, false},
    {"gunPoliceDriver", S::Gun, "Untagged", "PDriver", 2, "Untagged", M::Name, "PDriver", 2, "red particles", D::Weapon, 0, false},
    {"gunTagBeatsName", S::Gun, "PPL", "Pilot", 2, "Untagged", M::Tag, "PPL", 0, "red blood", D::Person, 0, false},
    {"gunCarBodyIsASurface", S::Gun, "Car", "Body", 1, "Untagged", M::Any, "", 0, "particles mark", D::Weapon, 0, false},
    {"gunWall", S::Gun, "Untagged", "Wall", 0, "", M::Any, "", 0, "particles mark", D::Weapon, 0, false},
    {"gunTreeTrunkIsASurface", S::Gun, "Untagged", "Trunk", 1, "Tree", M::Any, "", 0, "particles mark", D::Weapon, 0, false},
    // The slap's ray: people and limbs wait for the clip; a car door also sounds the slap.
    {"slapPerson", S::Melee, "PPL", "Man", 0, "", M::Tag, "PPL", 0, "red blow:person", D::Weapon, 0, false},
    {"slapRagdollLimb", S::Melee, "NPC", "Arm", 0, "", M::Tag, "NPC", 0, "blow:body", D::Weapon, 0, false},
    {"slapTyre", S::Melee, "Wheel", "Wheel FL", 0, "", M::Tag, "Wheel", 0, "red particles", D::Weapon, 0, false},
    {"slapLooseProp", S::Melee, "Phzx", "Bin", 0, "", M::Tag, "Phzx", 0, "particles", D::Weapon, 0, true},
    {"slapInteractable", S::Melee, "Act", "Jukebox", 0, "", M::Tag, "Act", 0, "green", D::Weapon, 0, false},
    {"slapVehicleDoor", S::Melee, "CDoor", "Door", 1, "Untagged", M::Tag, "CDoor", 1, "orange particles slap", D::Weapon, 0, false},
    {"slapHeliBody", S::Melee, "Untagged", "HeliBody", 1, "Untagged", M::Name, "HeliBody", 1, "orange particles", D::Weapon, 0, false},
    {"slapHeliPilot", S::Melee, "Untagged", "Pilot", 2, "Untagged", M::Name, "Pilot", 2, "red particles", D::Weapon, 0, false},
    {"slapPoliceDriver", S::Melee, "Untagged", "PDriver", 2, "Untagged", M::Name, "PDriver", 2, "red particles", D::Weapon, 0, false},
    {"slapWallLeavesNoMark", S::Melee, "Untagged", "Wall", 0, "", M::Any, "", 0, "particles", D::Weapon, 0, false},
    // Blasts: the first matching rule, in the order people, helicopter, car, player, fence,
    // tree, anything under a parent, a loose body.
    {"blastPerson", S::Blast, "PPL", "Man", 0, "", M::Tag, "PPL", 0, "", D::Fixed, 100, false},
    {"blastPersonUnderAParent", S::Blast, "PPL", "Man", 1, "Tree", M::Tag, "PPL", 0, "", D::Fixed, 100, false},
    {"blastPoliceHelicopter", S::Blast, "Tv", "Rotor", 1, "Untagged", M::Tag, "Tv", 1, "", D::Fixed, 0, false},
    {"blastCar", S::Blast, "Car", "Shell", 1, "Untagged", M::Tag, "Car", 1, "", D::Fixed, 1000, true},
    {"blastPlayer", S::Blast, "Player", "Body", 0, "", M::Tag, "Player", 0, "", D::Fixed, 0, false},
    {"blastFence", S::Blast, "Fence", "Post", 1, "Untagged", M::Tag, "Fence", 0, "", D::Fixed, 0, false},
    {"blastFenceUnderATreeIsAFence", S::Blast, "Fence", "Post", 1, "Tree", M::Tag, "Fence", 0, "", D::Fixed, 0, false},
    {"blastTree", S::Blast, "Untagged", "Trunk", 1, "Tree", M::ParentTag, "Tree", 1, "", D::Fixed, 0, false},
    {"blastChildIsLeftAlone", S::Blast, "Untagged", "Vase", 1, "Untagged", M::Child, "", 0, "", D::Fixed, 0, false},
    {"blastStrayCarShellIsALooseBody", S::Blast, "Untagged", "Shell", 0, "", M::Any, "", 0, "", D::Fixed, 0, true},
    {"blastLooseBody", S::Blast, "Untagged", "Crate", 0, "", M::Any, "", 0, "", D::Fixed, 0, true},
    {"blastLimbIsALooseBody", S::Blast, "NPC", "Arm", 0, "", M::Any, "", 0, "", D::Fixed, 0, true},
    {"blastNamesMeanNothing", S::Blast, "Untagged", "Pilot", 0, "", M::Any, "", 0, "", D::Fixed, 0, true},
    // The boogie bomb reaches people only.
    {"boogiePerson", S::Boogie, "PPL", "Man", 0, "", M::Tag, "PPL", 0, "", D::Fixed, 0, false},
    {"boogieCarStaysPut", S::Boogie, "Car", "Shell", 1, "Untagged", M::Any, "", 0, "", D::Fixed, 0, false},
    // Contacts have no rule of their own yet.
    {"contactAnything", S::Contact, "PPL", "Man", 0, "", M::Any, "", 0, "", D::Fixed, 0, false},
};

// Each case runs in a context of its own, so the "probe" receiver that one case registers is gone
// when the next checks the list of receivers.
class HitRuleTable : public EngineFixture, public testing::WithParamInterface<RuleCase> {
protected:
    // chain[0] is the hit object, chain[1] its parent, chain[2] the grandparent.
    std::vector<GameObject*> Build(const RuleCase& c) {
        std::vector<GameObject*> chain{GameObject::Create(c.objectName)};
        chain[0]->SetTag(c.tag);
        for (int i = 0; i < c.parents; ++i) {
            GameObject* p = GameObject::Create(i == 0 ? "Parent" : "Grandparent");
            if (i == 0) p->SetTag(c.parentTag);
            // Must come before the push_back: chain.back() is still the child here, and after the
            // push it would be p, parented to itself. With two parents the links run from the hit
            // object to Parent and from Parent to Grandparent.
            chain.back()->transform()->SetParent(p->transform(), false);
            chain.push_back(p);
        }
        return chain;
    }
};

TEST_P(HitRuleTable, findsTheRuleItsTagNameOrParentGives) {
    const RuleCase& c = GetParam();
    const HitRoutes& routes = HitRoutes::Get();
    const std::vector<GameObject*> chain = Build(c);
    const HitRow& row = routes.Find(c.source, *chain[0]);
    EXPECT_EQ(row.source, c.source);
    EXPECT_EQ(row.key.match, c.match);
    EXPECT_EQ(row.key.key, c.key);
    EXPECT_EQ(row.up, c.up);
    EXPECT_EQ(Describe(row.feedback), c.shows);
    EXPECT_EQ(row.damage, c.damage);
    if (c.damage == D::Fixed) {
        EXPECT_EQ(row.amount, c.amount);
    }
    // Before any game component registers, only the table's own body receiver is there.
    EXPECT_EQ(routes.Receivers(c.source, row.key), c.body ? std::vector<std::string>{"body"} : std::vector<std::string>{});
}

TEST_P(HitRuleTable, aReceiverSitsUpAsManyParentsAsTheRuleSaysAndIsSkippedWithoutThem) {
    const RuleCase& c = GetParam();
    HitRoutes& routes = HitRoutes::Get();
    const std::vector<GameObject*> chain = Build(c);
    const HitRow& row = routes.Find(c.source, *chain[0]);
    std::vector<Transform*> got;
    // Returning true counts the hit as taken, which is what Deliver adds up. The test never sets
    // hit.receiver, so the transform kept here is the one chosen during delivery by going `up`
    // parents from the target.
    ASSERT_TRUE(routes.Receive(c.source, row.key, "probe", [&got](const Hit& h) {
        got.push_back(h.receiver);
        return true;
    }));
    Hit hit;
    hit.source = c.source;
    hit.target = chain[0];
    // Objects without bodies: the body receiver, where there is one, takes nothing.
    EXPECT_EQ(routes.Deliver(row, hit), 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], chain[static_cast<std::size_t>(c.up)]->transform());

    // One parent short (a door zone with no car above it): still its row, so it still blinks
    // and shows what the row says, but nobody is called.
    if (c.up == 0 || c.match == M::ParentTag || c.match == M::Child) return;
    RuleCase alone = c;
    // Leaves the chain one object too short for `up`: gunHeliPilot goes from two parents to one,
    // and gunVehicleDoor from one to none. Tag and name are unchanged, so Find must return the
    // very same row, compared by address below, while Deliver returns 0.
    alone.parents = c.up - 1;
    const std::vector<GameObject*> shorter = Build(alone);
    const HitRow& same = routes.Find(c.source, *shorter[0]);
    EXPECT_EQ(&same, &row);
    hit.target = shorter[0];
    EXPECT_EQ(routes.Deliver(same, hit), 0);
    EXPECT_EQ(got.size(), 1u);
}

// `name` becomes part of the test's name, so it must be unique in the table and use only letters,
// digits and underscores, or GoogleTest rejects it.
INSTANTIATE_TEST_SUITE_P(Rules, HitRuleTable, testing::ValuesIn(kRules),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Registration ----------------------------------------------------------------------------

class HitRoutesTest : public EngineFixture {};

TEST_F(HitRoutesTest, registeringAgainUnderOneNameReplacesAndOthersStayInOrder) {
    HitRoutes& routes = HitRoutes::Get();
    std::vector<std::string> calls;
    const HitKey door = HitKey::Tag("CDoor");
    routes.Receive(HitSource::Gun, door, "VehicleParent", [&](const Hit&) { return calls.push_back("old"), true; });
    routes.Receive(HitSource::Gun, door, "Sound", [&](const Hit&) { return calls.push_back("sound"), true; });
    // The name is already in use, so this handler takes over the first slot instead of joining the
    // end. That is why the calls below read new, sound, and why "old" never runs.
    routes.Receive(HitSource::Gun, door, "VehicleParent", [&](const Hit&) { return calls.push_back("new"), true; });
    EXPECT_EQ(routes.Receivers(HitSource::Gun, door), (std::vector<std::string>{"VehicleParent", "Sound"}));

    GameObject* car = GameObject::Create("Car");
    GameObject* zone = GameObject::Create("Door");
    zone->SetTag("CDoor");
    // The CDoor row looks one parent up for its receiver. Without the car above the zone, Deliver
    // would call nobody and return 0 instead of 2.
    zone->transform()->SetParent(car->transform(), false);
    Hit hit;
    hit.target = zone;
    EXPECT_EQ(routes.Deliver(routes.Find(HitSource::Gun, *zone), hit), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"new", "sound"}));

    EXPECT_TRUE(routes.Forget(HitSource::Gun, door, "Sound"));
    EXPECT_FALSE(routes.Forget(HitSource::Gun, door, "Sound"));
    EXPECT_EQ(routes.Receivers(HitSource::Gun, door), (std::vector<std::string>{"VehicleParent"}));
}

TEST_F(HitRoutesTest, aReceiverForARuleThatDoesNotExistIsRefusedUntilTheRuleIsAdded) {
    HitRoutes& routes = HitRoutes::Get();
    const HitKey zombie = HitKey::Tag("Zombie");
    // Refusal means a false return and one logged error, and nothing is kept for later: the same
    // registration has to be made again once the row exists.
    EXPECT_FALSE(routes.Receive(HitSource::Gun, zombie, "ZombieAI", [](const Hit&) { return true; }));
    EXPECT_EQ(errors.size(), 1u);

    GameObject* z = GameObject::Create("Zombie");
    z->SetTag("Zombie");
    EXPECT_EQ(routes.Find(HitSource::Gun, *z).key.match, HitMatch::Any);  // a surface until then
    // The new tag row wins over the Any row that matched the zombie a moment ago, although it was
    // added later. Its feedback, full red and blood, is what Describe turns into "red blood".
    routes.AddRow({HitSource::Gun, zombie, 0, HitDamage::Person, 0, {.blink = Color(1.f, 0.f, 0.f, 1.f), .blood = true}});
    EXPECT_TRUE(routes.Receive(HitSource::Gun, zombie, "ZombieAI", [](const Hit&) { return true; }));
    const HitRow& row = routes.Find(HitSource::Gun, *z);
    EXPECT_EQ(row.key, zombie);
    EXPECT_EQ(Describe(row.feedback), "red blood");

    // A new rule for an existing key keeps its receivers.
    routes.AddRow({HitSource::Gun, zombie, 0, HitDamage::Weapon, 0, {}});
    EXPECT_EQ(routes.Receivers(HitSource::Gun, zombie), std::vector<std::string>{"ZombieAI"});
    // The row is rewritten in place: Find still returns the address taken before the second
    // AddRow, and the old reference reads the new damage. Code that holds a HitRow reference
    // across AddRow depends on this.
    EXPECT_EQ(&routes.Find(HitSource::Gun, *z), &row);
    EXPECT_EQ(row.damage, HitDamage::Weapon);
}

TEST_F(HitRoutesTest, aComponentReceiverTakesOnlyHitsOnObjectsThatCarryIt) {
    HitRoutes& routes = HitRoutes::Get();
    // This form takes no name, and the handler returns nothing. The hit counts when the target
    // carries a Probe and is passed over when it does not, so one row gives 1 for `fitted` and 0
    // for `bare`.
    routes.Receive<Probe>(HitSource::Gun, HitKey::Tag("Wheel"), [](Probe& p, const Hit& h) { p.lastArg = static_cast<float>(h.damage); });
    GameObject* fitted = GameObject::Create("Wheel FL");
    fitted->SetTag("Wheel");
    Probe* probe = fitted->AddComponent<Probe>();
    GameObject* bare = GameObject::Create("Wheel FR");
    bare->SetTag("Wheel");
    Hit hit;
    hit.damage = 20;
    hit.target = fitted;
    EXPECT_EQ(routes.Deliver(routes.Find(HitSource::Gun, *fitted), hit), 1);
    EXPECT_EQ(probe->lastArg, 20.f);
    hit.target = bare;
    EXPECT_EQ(routes.Deliver(routes.Find(HitSource::Gun, *bare), hit), 0);
}

TEST_F(HitRoutesTest, aReceiverMayRegisterOthersWhileAHitIsHandedOut) {
    HitRoutes& routes = HitRoutes::Get();
    const HitKey act = HitKey::Tag("Act");
    int late = 0;
    routes.Receive(HitSource::Gun, act, "first", [&](const Hit&) {
        // Enough new receivers to move the list; the hit goes on to them too.
        for (int i = 0; i < 32; ++i) {
            // The names must differ, or each registration would replace the one before. Growing
            // the list can move its elements, so Deliver cannot rely on an iterator or reference
            // into it across a handler call. It also has to see the new end of the list: "first"
            // plus 32 late ones make the 33 expected below.
            routes.Receive(HitSource::Gun, act, "late " + std::to_string(i), [&late](const Hit&) { return ++late > 0; });
        }
        return true;
    });
    GameObject* jukebox = GameObject::Create("Jukebox");
    jukebox->SetTag("Act");
    Hit hit;
    hit.target = jukebox;
    EXPECT_EQ(routes.Deliver(routes.Find(HitSource::Gun, *jukebox), hit), 33);
    EXPECT_EQ(late, 32);
}

// Uses no fixture, because each thread needs an engine and scope of its own. The clients write
// only their own elements of `counts` and `seen`, and the main thread reads them after both joins,
// so these arrays need no lock.
TEST(HitRoutesContexts, eachEngineContextHasItsOwnTableAndStartsClean) {
    // Two game clients on two threads register and hit at the same time.
    std::atomic<int> ready{0};
    int counts[2] = {-1, -1};
    std::vector<std::string> seen[2];
    const auto client = [&](int i) {
        Engine engine;
        Engine::Scope scope(engine);
        HitRoutes& routes = HitRoutes::Get();
        routes.Receive(HitSource::Blast, HitKey::Tag("PPL"), i == 0 ? "ManAI" : "Zombie", [](const Hit&) { return true; });
        // Together with the loop below this is a barrier: neither client delivers until both have
        // registered. If the two contexts shared a table, both names would be in it by then,
        // giving counts of 2 and two names in `seen`.
        ++ready;
        while (ready < 2) std::this_thread::yield();
        GameObject* man = GameObject::Create("Man");
        man->SetTag("PPL");
        Hit hit;
        hit.target = man;
        counts[i] = routes.Deliver(routes.Find(HitSource::Blast, *man), hit);
        seen[i] = routes.Receivers(HitSource::Blast, HitKey::Tag("PPL"));
        engine.DestroyAllObjects();
    };
    std::thread a(client, 0), b(client, 1);
    a.join();
    b.join();
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(seen[0], std::vector<std::string>{"ManAI"});
    EXPECT_EQ(seen[1], std::vector<std::string>{"Zombie"});

    Engine fresh;
    Engine::Scope scope(fresh);
    // The Blast row for PPL has no body receiver of its own, so an empty list here means that
    // nothing the two clients registered has carried over into a later context.
    EXPECT_TRUE(HitRoutes::Get().Receivers(HitSource::Blast, HitKey::Tag("PPL")).empty());
}

// --- Records ---------------------------------------------------------------------------------

TEST_F(HitRoutesTest, aShotsRecordTakesTheDamageItsRuleSays) {
    HitRoutes& routes = HitRoutes::Get();
    GameObject* man = GameObject::Create("Man");
    man->SetTag("PPL");
    man->transform()->SetPosition({0.f, 0.f, 10.f});
    GameObject* door = GameObject::Create("Door");
    door->SetTag("CDoor");
    // The door stands exactly where the man does and is shot with the same weapon, so the
    // difference between 10 and 50 comes from the row each target matches and not from the
    // distance.
    door->transform()->SetPosition({0.f, 0.f, 10.f});
    Collider* manCol = man->AddComponent<BoxCollider>();
    Collider* doorCol = door->AddComponent<BoxCollider>();
    const HitWeapon shotgun{WeaponType::ShotGun, 50, 100, 40};

    // A person 10 m away: 50 − 40; at head height, doubled.
    const Hit body = ShotHit(routes.Find(HitSource::Gun, *man), shotgun, Vector3::zero, Vector3::forward, *manCol,
                             {0.f, 1.f, 9.5f}, Vector3::back);
    EXPECT_EQ(body.damage, 10);
    EXPECT_FALSE(body.headShot);
    EXPECT_EQ(body.force, Vector3(0.f, 0.f, 100.f));
    EXPECT_EQ(body.target, man);
    EXPECT_EQ(body.collider, manCol);
    // Only the height of the hit point differs from the body shot, 2.31 against 1. That makes it a
    // head shot and doubles the damage from 10 to 20; the door below is hit at the same height and
    // gets no doubling.
    const Hit head = ShotHit(routes.Find(HitSource::Gun, *man), shotgun, Vector3::zero, Vector3::forward, *manCol,
                             {0.f, 2.31f, 9.5f}, Vector3::back);
    EXPECT_EQ(head.damage, 20);
    EXPECT_TRUE(head.headShot);
    // A car door takes the gun's damage whatever the distance or height.
    const Hit zone = ShotHit(routes.Find(HitSource::Gun, *door), shotgun, Vector3::zero, Vector3::forward, *doorCol,
                             {0.f, 2.31f, 9.5f}, Vector3::back);
    EXPECT_EQ(zone.damage, 50);
    EXPECT_FALSE(zone.headShot);
}

}  // namespace
