/*
 * Puts a GameManager through blasts, breakable scenery, pooled decals, grenade fuses, the freeze
 * and the clean-up of dropped props. The blast tests set small boxes round the origin, step the
 * world once, call MakeExplosion and then read velocities, active flags or recorded hits. The
 * timed tests advance the clock in fixed steps and look on both sides of a deadline, so their step
 * counts and the delays they expect have to change together. Setup parks the spawn point far off,
 * and a test that needs the player near moves points[0] before it calls SpawnPlayer(0).
 */
#include <gtest/gtest.h>

#include <functional>

#include "DirectorFixture.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "shared/HitRoutes.h"

namespace {

class ExplosionTest : public DirectorFixture {
protected:
    // BuildWorld has to come first, because it is what makes points[0] available to move.
    void SetUp() override {
        BuildWorld();
        // Blasts go off at the origin; the player waits far away unless a case brings him.
        points[0]->SetPosition({0.f, 0.f, -800.f});
        Step();
    }

    // The position is set after the parenting, so `pos` is a world position whatever the parent's
    // place. A shell given z = -4 under a root at z = -4 stays at -4 and does not land at -8.
    GameObject* Box(const std::string& name, Vector3 pos, const std::string& tag = "Untagged",
                    Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        if (parent) go->transform()->SetParent(parent, false);
        go->transform()->SetPosition(pos);
        go->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.5f, 0.5f, 0.5f}); });
        return go;
    }
    // Gravity is off so that a velocity read after a blast comes from the blast alone; the exact
    // comparisons with zero would otherwise fail after a single step.
    static Rigidbody* Body(GameObject* go, float mass = 1.f) {
        return go->AddComponent<Rigidbody>([mass](Rigidbody& r) {
            r.SetUseGravity(false);
            r.SetMass(mass);
        });
    }
};

TEST_F(ExplosionTest, aPedestrianIsPushedHardestAtTheCentreAndAtLeastAHundred) {
    struct Row {
        float d, push;
    };
    // The rows fit 500 - 50 × d with a floor of 100. At 5 m that is 250, at 8 m the line just
    // meets the floor, and at 12 m it would be -100 without it.
    for (const Row r : {Row{0.f, 500.f}, Row{5.f, 250.f}, Row{8.f, 100.f}, Row{12.f, 100.f}}) {
        EXPECT_FLOAT_EQ(gm->PedestrianPush(r.d), r.push) << r.d;
    }
    // Damage falls far more gently than the push: 40 at the centre and still 35 five metres out.
    EXPECT_EQ(GameManager::PlayerBlastDamage(5.f), 35);
    EXPECT_EQ(GameManager::PlayerBlastDamage(0.f), 40);
}

TEST_F(ExplosionTest, eachColliderTakesTheFirstRuleThatMatches) {
    // A loose body alone in the world is flung at 20 × the force factor.
    Rigidbody* loose = Body(Box("Crate", {3.f, 0.f, 0.f}));
    // A body under a parent is left alone (the parent rule matches first, and does nothing).
    GameObject* shelf = GameObject::Create("Shelf");
    // At 3 m the vase is well inside the radius of 10, so its zero velocity comes from having a
    // parent and not from distance.
    Rigidbody* onShelf = Body(Box("Vase", {0.f, 0.f, 3.f}, "Untagged", shelf->transform()));
    // A car's collider under its root: the root's body is thrown at 0.45 × its clamped mass.
    GameObject* car = GameObject::Create("Car Root");
    car->transform()->SetPosition({0.f, 0.f, -4.f});
    Rigidbody* carBody = Body(car, 1500.f);
    // The tag and collider are on the shell while the body is on the root, so the blast has to go
    // up the hierarchy to find what to throw.
    Box("Car Shell", {0.f, 0.f, -4.f}, "Car", car->transform());
    // A "Car" collider with no root is left alone, body or not.
    Rigidbody* strayCar = Body(Box("Stray Shell", {-4.f, 0.f, 0.f}, "Car"));
    // Fences hide their parent; trees are a collider under the tagged tree.
    GameObject* fence = GameObject::Create("Fence Run");
    Box("Fence Post", {2.f, 0.f, 2.f}, "Fence", fence->transform());
    GameObject* tree = GameObject::Create("Oak");
    tree->SetTag("Tree");
    Box("Trunk", {-2.f, 0.f, -2.f}, "Untagged", tree->transform());
    // Out of reach.
    Rigidbody* far = Body(Box("Far Crate", {30.f, 0.f, 0.f}));
    Step(1, 0.02f);

    gm->MakeExplosion(Vector3::zero, 10.f, 1.5f, false);
    // 20 × the factor 1.5 gives 30, along +x because the crate stands on that side of the centre.
    EXPECT_NEAR(Vector3::Distance(loose->velocity(), Vector3(30.f, 0.f, 0.f)), 0.f, 1e-3f);
    EXPECT_EQ(onShelf->velocity(), Vector3::zero);
    EXPECT_NEAR(Vector3::Distance(carBody->velocity(), Vector3(0.f, 0.f, -45.f)), 0.f, 1e-3f);
    EXPECT_EQ(strayCar->velocity(), Vector3::zero);
    EXPECT_FALSE(fence->activeSelf());
    EXPECT_FALSE(tree->activeSelf());
    // The fence and the tree share this one list, hence two entries.
    ASSERT_EQ(gm->fences.size(), 2u);
    EXPECT_EQ(far->velocity(), Vector3::zero);
}

TEST_F(ExplosionTest, thePlayerFiveMetresFromABlastTakesThirtyFiveAndIsThrown) {
    // Moved before the spawn, so that the player starts exactly 5 m from the blast.
    points[0]->SetPosition({5.f, 0.f, 0.f});
    gm->SpawnPlayer(0);
    player->gameObject()->SetTag("Player");
    player->gameObject()->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.5f, 1.8f, 0.5f}); });
    Step(1, 0.02f);
    gm->MakeExplosion(Vector3::zero, 10.f, 1.f, false);
    // 35 is PlayerBlastDamage at 5 m, taken from a health of 100.
    EXPECT_EQ(player->health, 65);
    EXPECT_TRUE(player->PlayerRagdoll->gameObject()->activeSelf());
    EXPECT_FALSE(player->gameObject()->activeSelf());
    gm->MakeExplosion(Vector3::zero, 10.f, 1.f, false);  // a ragdoll takes no more damage
    EXPECT_EQ(player->health, 65);
}

TEST_F(ExplosionTest, peopleCarsAndTheHelicopterAnswerOnTheirOwnRows) {
    std::vector<std::pair<std::string, Hit>> got;
    // Builds one handler per route. Each keeps its own label and appends to the shared list, so
    // the label tells afterwards which route a hit came through.
    const auto record = [&got](const char* who) {
        return [&got, who](const Hit& h) {
            got.emplace_back(who, h);
            return true;
        };
    };
    HitRoutes& routes = HitRoutes::Get();
    // Routes are keyed by source and tag together, so "PPL" can have one handler for a blast and
    // another for the boogie bomb.
    routes.Receive(HitSource::Blast, HitKey::Tag("PPL"), "test", record("person"));
    routes.Receive(HitSource::Blast, HitKey::Tag("Car"), "test", record("car"));
    routes.Receive(HitSource::Blast, HitKey::Tag("Tv"), "test", record("heli"));
    routes.Receive(HitSource::Boogie, HitKey::Tag("PPL"), "test", record("dancer"));
    GameObject* man = Box("Man", {5.f, 0.f, 0.f}, "PPL");
    GameObject* car = GameObject::Create("Car Root");
    car->transform()->SetPosition({0.f, 0.f, -4.f});
    Rigidbody* carBody = Body(car, 1500.f);
    Box("Car Shell", {0.f, 0.f, -4.f}, "Car", car->transform());
    GameObject* heli = GameObject::Create("Police Heli");
    // The tag is on the rotor, yet the hit must name the root as its receiver, just as with the
    // car and its shell.
    Box("Rotor", {0.f, 0.f, 4.f}, "Tv", heli->transform());
    Step(1, 0.02f);

    gm->MakeExplosion(Vector3::zero, 10.f, 1.5f, false);
    ASSERT_EQ(got.size(), 3u);
    // Hits are told apart by label, so the test does not depend on the order in which the blast
    // finds the colliders.
    for (const auto& [who, h] : got) {
        EXPECT_EQ(h.source, HitSource::Blast) << who;
        EXPECT_EQ(h.origin, Vector3::zero) << who;
        EXPECT_EQ(h.radius, 10.f) << who;
        EXPECT_EQ(h.forceMultiplier, 1.5f) << who;
        if (who == "person") {
            EXPECT_EQ(h.receiver, man->transform());
            EXPECT_EQ(h.damage, 100);
            // 250 at 5 m, times the force factor, away from the centre.
            EXPECT_NEAR(Vector3::Distance(h.force, Vector3(375.f, 0.f, 0.f)), 0.f, 1e-3f);
            EXPECT_FALSE(h.headShot);
        } else if (who == "car") {
            EXPECT_EQ(h.receiver, car->transform());
            EXPECT_EQ(h.damage, 1000);
        } else {
            EXPECT_EQ(who, "heli");
            EXPECT_EQ(h.receiver, heli->transform());
        }
    }
    // The car's body is thrown beside its receiver.
    EXPECT_NEAR(Vector3::Distance(carBody->velocity(), Vector3(0.f, 0.f, -45.f)), 0.f, 1e-3f);

    // The boogie bomb reaches the person only, and pushes nothing.
    got.clear();
    // The first blast left the car moving at 45, which would spoil the zero check after the boogie
    // bomb.
    carBody->SetVelocity(Vector3::zero);
    gm->MakeExplosion(Vector3::zero, 10.f, 1.f, true);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, "dancer");
    EXPECT_EQ(got[0].second.receiver, man->transform());
    EXPECT_EQ(carBody->velocity(), Vector3::zero);
}

TEST_F(ExplosionTest, aBoogieBlastPushesNothing) {
    // The crate and the fence stand where the ordinary blast above threw the one and hid the
    // other, so the boogie flag is what makes the difference.
    Rigidbody* loose = Body(Box("Crate", {3.f, 0.f, 0.f}));
    GameObject* fence = GameObject::Create("Fence Run");
    Box("Fence Post", {2.f, 0.f, 2.f}, "Fence", fence->transform());
    Step(1, 0.02f);
    gm->MakeExplosion(Vector3::zero, 10.f, 1.f, true);
    EXPECT_EQ(loose->velocity(), Vector3::zero);
    EXPECT_TRUE(fence->activeSelf());
}

TEST_F(ExplosionTest, aRadiusZeroBlastStillReachesWhatContainsItsCentre) {
    // The box is 0.5 wide and centred at 0.1, so it spans -0.15 to 0.35 in x and contains the
    // origin.
    Rigidbody* crate = Body(Box("Crate", {0.1f, 0.f, 0.f}));
    Step(1, 0.02f);
    gm->MakeExplosion(Vector3::zero, 0.f, 1.f, false);
    // The full push is 20 × 1; the test asks for the strength and leaves the direction open, as
    // the centre lies inside the box.
    EXPECT_GT(crate->velocity().magnitude(), 19.f);
}

TEST_F(ExplosionTest, brokenFencesAndTreesComeBackAMinuteLaterInBreakOrder) {
    GameObject* fenceA = GameObject::Create("Fence A");
    Transform* postA = Box("Post A", {0.f, 0.f, 0.f}, "Fence", fenceA->transform())->transform();
    GameObject* oak = GameObject::Create("Oak");
    gm->BreakFence(postA);
    // The repeat must not leave an entry behind: the list has to be empty once both objects are
    // back.
    gm->BreakFence(postA);  // a second piece of the same fence in the same blast
    Step(40, 0.25f);  // 10 s
    // Broken at 10 s, the oak is due at 70 s and the fence at 60 s. The looks at 59, 61 and 71 s
    // fall around those two moments.
    gm->BreakTree(oak->transform());
    EXPECT_FALSE(fenceA->activeSelf());
    EXPECT_FALSE(oak->activeSelf());
    Step(196, 0.25f);  // 59 s
    EXPECT_FALSE(fenceA->activeSelf());
    Step(8, 0.25f);  // 61 s
    EXPECT_TRUE(fenceA->activeSelf());
    EXPECT_FALSE(oak->activeSelf());
    Step(40, 0.25f);  // 71 s
    EXPECT_TRUE(oak->activeSelf());
    EXPECT_TRUE(gm->fences.empty());
}

TEST_F(ExplosionTest, aPoolHandsOutItsEntriesInTurnAndReplacesADestroyedOne) {
    int made = 0;
    // The counter goes up when the factory runs, so it separates a newly built decal from a reused
    // one.
    gm->bulletMark = Prefab::Register("Pool Decal", [&made] {
        ++made;
        return GameObject::Create("Decal");
    });
    GameObject* wall = GameObject::Create("Wall");
    std::vector<GameObject*> first;
    for (int i = 0; i < 10; ++i) first.push_back(gm->GetBulletDecal());
    EXPECT_EQ(made, 10);
    // Stands for a mark stuck to a surface; without the unparenting on reuse it would still follow
    // the wall.
    first[0]->transform()->SetParent(wall->transform(), true);
    GameObject* eleventh = gm->GetBulletDecal();
    EXPECT_EQ(eleventh, first[0]);
    EXPECT_EQ(eleventh->transform()->parent(), nullptr);  // unstuck from the old surface
    Object::Destroy(first[1]);
    // Destruction takes effect at the end of the frame, so the pool sees the gap only after a
    // step.
    Step();
    GameObject* twelfth = gm->GetBulletDecal();
    // Ten builds plus one replacement. The new decal takes slot 1 in place, so the turn order and
    // the size of ten are kept.
    EXPECT_EQ(made, 11);
    EXPECT_EQ(gm->bulletDecals[1].get(), twelfth);
    // Calls 13 to 20 use up slots 2 to 9, so the next one wraps round to slot 0.
    for (int i = 0; i < 8; ++i) gm->GetBulletDecal();
    EXPECT_EQ(gm->GetBulletDecal(), first[0]);  // round again
    EXPECT_EQ(gm->bulletDecals.size(), 10u);
}

TEST_F(ExplosionTest, aGrenadeAndALaterBoogieBombGoOffOldestFirst) {
    gm->grenade = Prefab::Register("Grenade", [] {
        GameObject* g = GameObject::Create("Grenade");
        g->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetUseGravity(false); });
        return g;
    });
    gm->boogieBomb = Prefab::Register("Boogie Bomb", [] {
        GameObject* g = GameObject::Create("Boogie Bomb");
        g->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetUseGravity(false); });
        return g;
    });
    GameObject* hand = GameObject::Create("Hand");
    Rigidbody* crate = Body(Box("Crate", {3.f, 0.f, 0.f}));
    Step(1, 0.02f);
    // The third argument is the delay, and the two calls run out in the opposite order to their
    // throwing: the second at 1.5 s, the first at 2.5 s. Each expiry takes the front of the list,
    // not the bomb it was started for.
    gm->SpawnGrenade(hand->transform(), Vector3::zero, 2.5f, 10);
    gm->SpawnGrenade(hand->transform(), Vector3::zero, 1.5f, 10);
    ASSERT_EQ(gm->activeGrenades.size(), 2u);
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    const Ref<GameObject> nade(gm->activeGrenades[0]->gameObject());
    Step(80, 0.02f);  // 1.6 s: the boogie bomb's fuse takes the oldest, the grenade: a real blast
    EXPECT_FALSE(nade);
    EXPECT_GT(crate->velocity().magnitude(), 1.f);
    // Cleared so that any movement seen later would have to come from the second bomb.
    crate->SetVelocity(Vector3::zero);
    Step(50, 0.02f);  // 2.6 s: the boogie bomb pushes nothing
    EXPECT_TRUE(gm->activeGrenades.empty());
    EXPECT_EQ(crate->velocity(), Vector3::zero);
}

TEST_F(ExplosionTest, theFreezeStopsEachBodyOnceAndTheThawGivesItsVelocityBack) {
    points[0]->SetPosition(Vector3::zero);
    gm->SpawnPlayer(0);
    GameObject* limb = Box("Arm", {5.f, 0.f, 0.f}, "NPC");
    Rigidbody* limbBody = Body(limb);
    GameObject* car = GameObject::Create("Car Root");
    car->transform()->SetPosition({0.f, 0.f, 20.f});
    Rigidbody* carBody = Body(car, 1200.f);
    Box("Shell Front", {0.f, 0.f, 21.f}, "Car", car->transform());
    Box("Shell Back", {0.f, 0.f, 19.f}, "Car", car->transform());
    GameObject* wreck = GameObject::Create("Wreck");
    Box("Bodiless Panel", {10.f, 0.f, 10.f}, "Car", wreck->transform());
    GameObject* doomed = Box("Doomed Arm", {-5.f, 0.f, 0.f}, "NPC");
    Rigidbody* doomedBody = Body(doomed);
    Step(1, 0.02f);
    // Velocities are given after the step, so nothing has drifted from its place when the freeze
    // comes.
    limbBody->SetVelocity({1.f, 2.f, 3.f});
    carBody->SetVelocity({0.f, 0.f, 12.f});
    doomedBody->SetVelocity({4.f, 0.f, 0.f});

    gm->FreezeStuffAround();
    // The three are the arm, the car and the doomed arm. The panel of the wreck has no body to
    // stop and adds nothing.
    EXPECT_EQ(gm->frozenRBs.size(), 3u);  // the car once, not once per collider
    EXPECT_TRUE(carBody->isKinematic());
    // Destroyed while frozen, so the thaw meets an entry whose body is gone and must still restore
    // the others.
    Object::Destroy(doomed);
    Step(5, 0.02f);
    // At 12 m/s the car would have covered 1.2 m in these 0.1 s, so an unchanged position proves
    // that it was held.
    EXPECT_EQ(car->transform()->position(), Vector3(0.f, 0.f, 20.f));

    gm->UnFreezeRBs();
    EXPECT_FALSE(carBody->isKinematic());
    EXPECT_NEAR(Vector3::Distance(carBody->velocity(), Vector3(0.f, 0.f, 12.f)), 0.f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(limbBody->velocity(), Vector3(1.f, 2.f, 3.f)), 0.f, 1e-4f);
    // Both lists must be emptied together, so that the next freeze does not pair a body with an
    // old velocity.
    EXPECT_TRUE(gm->frozenRBs.empty());
    EXPECT_TRUE(gm->RBForces.empty());
}

TEST_F(ExplosionTest, eachDroppedPropKeepsItsOwnClock) {
    points[0]->SetPosition(Vector3::zero);
    gm->SpawnPlayer(0);
    Rigidbody* a = Body(Box("Prop A", {2.f, 0.f, 0.f}));
    Rigidbody* b = Body(Box("Prop B", {-2.f, 0.f, 0.f}));
    Rigidbody* c = Body(Box("Prop C", {0.f, 0.f, 2.f}));
    // Destroyed props are freed at the end of their frame: watch them through Refs.
    const Ref<Rigidbody> ra(a), rb(b), rc(c);
    const float t0 = Time::time();
    // Steps on to `s` seconds after t0, which must not lie in the past. The added 0.5 rounds to
    // the nearest whole step: from 7 to 7.75 is three steps, even if the division comes out as
    // 2.9999.
    const auto at = [&](float s) { Step(static_cast<int>((t0 + s - Time::time()) / 0.25f + 0.5f), 0.25f); };
    gm->AddGrabRb(a);
    at(4.f);
    // The body's own code path: straight onto the list with the timed call.
    gm->grabRbs.push_back(b);
    gm->Invoke("DestroyLastRigidBody", 8.f);
    gm->AddGrabRb(c);
    at(7.f);
    // Out of range from 7 s on, but distance alone removes nothing; the prop stays until its test
    // at 8 s.
    a->transform()->SetPosition({100.f, 0.f, 0.f});
    at(7.75f);
    EXPECT_TRUE(ra);  // first test at 8 s
    at(8.25f);
    EXPECT_FALSE(ra);
    EXPECT_EQ(gm->grabRbs.size(), 2u);

    // B and C both started at 4 s and are due at 12 s. Stopping C's clock must leave B's running,
    // which the looks at 11.75 and 12.5 s confirm.
    gm->RemoveGrabRb(c);  // picked up again: only its own clock stops
    b->transform()->SetPosition({-100.f, 0.f, 0.f});
    at(11.75f);
    EXPECT_TRUE(rb);
    at(12.5f);
    EXPECT_FALSE(rb);
    // Far enough away to be destroyed if anything still tested it, so lasting until 30 s shows
    // that C's clock is really gone.
    c->transform()->SetPosition({0.f, 0.f, 100.f});
    at(30.f);
    EXPECT_TRUE(rc);
    EXPECT_TRUE(gm->grabRbs.empty());
}

TEST_F(ExplosionTest, aNearPropIsTestedAgainEveryThreeSeconds) {
    points[0]->SetPosition(Vector3::zero);
    gm->SpawnPlayer(0);
    Rigidbody* a = Body(Box("Prop A", {2.f, 0.f, 0.f}));
    gm->AddGrabRb(a);
    const Ref<Rigidbody> ra(a);  // freed at the end of the frame it is destroyed in
    Step(36, 0.25f);  // 9 s: kept at 8 s
    EXPECT_TRUE(ra);
    // Moved at 9 s, after the test at 8 s has passed it at 2 m. The next test falls at 8 + 3 = 11
    // s, so it is still there at 10.75 s and gone at 11.25 s.
    a->transform()->SetPosition({0.f, 0.f, 41.f});
    Step(7, 0.25f);  // 10.75 s
    EXPECT_TRUE(ra);
    Step(2, 0.25f);  // 11.25 s: tested at 11 s
    EXPECT_FALSE(ra);
}

}  // namespace
