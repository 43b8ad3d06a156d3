/*
 * Builds crowds with no pedestrians and a row of gang points, then checks that the manager's gang
 * list, its list of free points and the members themselves stay in step. A gang takes one free
 * point when it is made, and the point is free again once its last member is dead. The tests act
 * through calls on the manager or on members, such as Die and TakeDamage, and read the manager's
 * lists straight afterwards.
 */
#include <set>

#include "CrowdFixture.h"

// The zombie gangs: creation at free points, the alert, a member's death and the renumbering.

namespace {

class Gangs : public CrowdFixture {
protected:
    static const Prefab* LightZombie() {
        static const Prefab* tpl = Prefab::Register("Test Zombie", [] {
            GameObject* go = GameObject::Create("Test Zombie");
            go->SetTag("PPL");
            go->AddComponent<ManAI>([](ManAI& m) {
                m.IsGangsta = true;
                m.IsIdle = true;
                m.Randomise = false;
                m.runSpeed = 7.f;
            });
            return go;
        });
        return tpl;
    }

    // `points` gang points along x, 100 m apart; `gangs` made at the manager's start.
    void Build(int points, int gangs, int minSize = 4, int maxSize = 10) {
        BuildCrowd({{0.f, 0.f, 30.f}}, [&](AIManager& m) {
            m.manCountAtStart = 0;
            m.zombie = LightZombie();
            m.gangCount = gangs;
            m.GangMin = minSize;
            m.GangMax = maxSize;
            for (int i = 0; i < points; ++i) {
                GameObject* p = GameObject::Create("Gang Point");
                p->transform()->SetPosition({100.f * static_cast<float>(i + 1), 0.f, 0.f});
                m.gangPoints.push_back(p->transform());
            }
        });
        Run(0.1f);
    }

    // A member's gangID is an index into Gangs, not a lasting name, so it has to be rewritten
    // whenever an earlier gang leaves the list.
    void CheckIds() const {
        for (std::size_t g = 0; g < crowd->Gangs.size(); ++g) {
            for (const Ref<ManAI>& m : crowd->Gangs[g].members) EXPECT_EQ(m->gangID, static_cast<int>(g));
        }
    }
};

TEST_F(Gangs, wipingOutGangZeroRenumbersGangOneAndTheNewGangTakesIdOne) {
    Build(3, 2);
    ASSERT_EQ(crowd->Gangs.size(), 2u);
    EXPECT_EQ(crowd->gangPoints.size(), 1u);
    CheckIds();
    // The point and both member lists are copied because the deaths below remove a gang and shift
    // the indexes; a reference into Gangs would then read another gang.
    const Ref<Transform> secondPoint = crowd->Gangs[1].point;
    const std::vector<Ref<ManAI>> first = crowd->Gangs[0].members;
    const std::vector<Ref<ManAI>> second = crowd->Gangs[1].members;
    for (const Ref<ManAI>& m : first) m->Die(Vector3::zero, false, false);
    ASSERT_EQ(crowd->Gangs.size(), 2u) << "a new gang replaces the one wiped out";
    EXPECT_EQ(crowd->Gangs[0].point, secondPoint);
    for (const Ref<ManAI>& m : second) EXPECT_EQ(m->gangID, 0);
    CheckIds();
    // One point was free, the dead gang's point came back and the new gang took one: 1 + 1 - 1 =
    // 1.
    EXPECT_EQ(crowd->gangPoints.size(), 1u);
    EXPECT_NE(crowd->Gangs[1].point, secondPoint);
    for (const Ref<ManAI>& m : second) EXPECT_FALSE(m->IsPolice) << "the last death's alert names no gang";
}

TEST_F(Gangs, membersStandRoundThePointAndTheBigOnesRunFaster) {
    // Equal minimum and maximum sizes fix the gang at ten members, and zero gangs at the start
    // leave the only point free for the call below.
    Build(1, 0, 10, 10);
    crowd->SpawnGang();  // checked before the members' own start rescales them
    ASSERT_EQ(crowd->Gangs.size(), 1u);
    const Gang& g = crowd->Gangs[0];
    ASSERT_EQ(g.members.size(), 10u);
    const Vector3 at = g.point->position();
    for (const Ref<ManAI>& m : g.members) {
        const Vector3 d = m->transform()->position() - at;
        EXPECT_GE(d.x, -7.f);
        EXPECT_LE(d.x, 6.f);
        EXPECT_GE(d.z, -7.f);
        EXPECT_LE(d.z, 6.f);
        const float f = m->transform()->localScale().x;
        EXPECT_GE(f, 0.7f);
        EXPECT_LE(f, 1.5f);
        EXPECT_FLOAT_EQ(m->runSpeed, 7.f * f);
    }
}

TEST_F(Gangs, noFreePointCreatesNothing) {
    Build(1, 2);
    EXPECT_EQ(crowd->Gangs.size(), 1u);
    crowd->SpawnGang();
    EXPECT_EQ(crowd->Gangs.size(), 1u);
    crowd->AlertGang(5);  // names no gang
    crowd->UpdateGang(nullptr);
}

TEST_F(Gangs, hurtingOneMemberTurnsTheWholeGangHostile) {
    Build(2, 2);
    const Gang& g = crowd->Gangs[0];
    g.members[0]->TakeDamage(5, Vector3::zero, false);
    for (const Ref<ManAI>& m : g.members) EXPECT_TRUE(m->IsPolice);
    for (const Ref<ManAI>& m : crowd->Gangs[1].members) EXPECT_FALSE(m->IsPolice);
    // The hostile flag is set within the damage call, but the chase waits 2.5 s, so 2.6 s just
    // passes the delay.
    Run(2.6f);
    for (const Ref<ManAI>& m : g.members) EXPECT_TRUE(m->IsChasingPlayer) << "2.5 s later they chase";
}

}  // namespace
