// The fighters as the content makes them: what each template carries, the graph and arms
// an officer takes from the dispatch's choice, the hooks the clips call, and the bat crew's
// "GANG" corner turning on a player who walks in.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/characters/Humanoid.h"
#include "content/director/WorldDirector.h"
#include "content/hud/Hud.h"
#include "content/population/Hostiles.h"
#include "content/population/Pedestrians.h"
#include "director/GameManager.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/RectTransform.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "population/ManAI.h"
#include "population/PoliceTrigger.h"
#include "support/EngineFixture.h"

namespace {

// Fifty steps to the second, so Step(2, kDt) covers 0.04 s and the three-second wait in the crew
// test comes to 150 steps.
constexpr float kDt = 1.f / 50.f;

// ---- the templates ---------------------------------------------------------------------------

struct TemplateCase {
    const char* name;
    // A function rather than a prefab, because this table is initialised before main; the template
    // is fetched inside the test body, once the fixture is up.
    const Prefab* (*prefab)();
    bool police, gangster;
    int gangID;
    bool batInHand;
};

const TemplateCase kTemplates[] = {
    {"officer", &Hostiles::Officer, true, false, ManAI::kNoGang, false},
    {"heavyOfficer", &Hostiles::HeavyOfficer, true, false, ManAI::kNoGang, false},
    {"zombie", &Hostiles::Zombie, false, true, ManAI::kNoGang, false},
    {"batGangster", &Hostiles::Gangster, false, true, ManAI::kBatGangster, true},
};

// WithParamInterface adds only the row parameter. The fixture already brings the test base class,
// which TestWithParam would bring in a second time.
class HostileTemplate : public EngineFixture, public testing::WithParamInterface<TemplateCase> {};

TEST_P(HostileTemplate, carriesItsMarksAGunWithAFlashAndAMeleeTriggerShotsPass) {
    const TemplateCase& c = GetParam();
    GameObject* go = Object::Instantiate(*c.prefab());
    ManAI* m = go->GetComponent<ManAI>();
    ASSERT_NE(m, nullptr);
    // The marks, the hands and the trigger are all read after two frames, so what the behaviour
    // sets up at its start counts as well as what the template holds.
    Step(2, kDt);
    EXPECT_TRUE(go->CompareTag("PPL"));
    EXPECT_EQ(m->IsPolice, c.police);
    EXPECT_EQ(m->IsGangsta, c.gangster);
    EXPECT_EQ(m->gangID, c.gangID);
    EXPECT_EQ(m->IsIdle, c.gangster) << "gang people stand round their spot";
    ASSERT_TRUE(m->pistol);
    ASSERT_TRUE(m->muzzle);
    EXPECT_FALSE(m->muzzle->activeSelf()) << "the flash shows only for a shot";
    EXPECT_TRUE(m->muzzle->transform()->IsChildOf(m->pistol->transform()));
    // The reference is tested before activeSelf, so a person without a bat counts as empty-handed
    // instead of being dereferenced. A bat that exists but is switched off gives the same answer.
    EXPECT_EQ(static_cast<bool>(m->bat) && m->bat->activeSelf(), c.batInHand);
    if (c.gangID == ManAI::kBatGangster) {
        EXPECT_FALSE(m->pistol->activeSelf()) << "the pistol comes out only at a car";
    }
    // The trigger is looked up by the shared name constant, so renaming the child in one place
    // alone fails here. The asserts on it and on its sphere stop the test before a null pointer is
    // used.
    Transform* t = go->transform()->Find(Hostiles::kMeleeTriggerName);
    ASSERT_NE(t, nullptr);
    const SphereCollider* s = t->gameObject()->GetComponent<SphereCollider>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isTrigger());
    EXPECT_EQ(t->gameObject()->layer(), Physics::kIgnoreRaycastLayer) << "a bullet would stop at the sphere";
    EXPECT_NE(t->gameObject()->GetComponent<PoliceTrigger>(), nullptr);
    // Checked for officers alone. For the gang rows the test proves that the child exists and says
    // nothing about whether the behaviour already holds it.
    if (c.police) {
        EXPECT_TRUE(m->popoTrigger) << "an officer holds its trigger from the start";
    }
    EXPECT_TRUE(m->rig) << "the ragdoll waits under the rig";
    EXPECT_FALSE(m->bodies.empty());
    for (const std::string& e : errors) ADD_FAILURE() << e;  // an unknown parameter or hook
}

// The row's name becomes the last part of the test's name, as in "/officer". GoogleTest takes
// letters, digits and underscores there and wants each name once, which is why the rows are named
// without spaces.
INSTANTIATE_TEST_SUITE_P(Table, HostileTemplate, testing::ValuesIn(kTemplates),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the dispatch's arms ---------------------------------------------------------------------

struct ArmsCase {
    const char* name;
    bool heavy, armed;
    Hostiles::Graph graph;
};

// The two flags make four cases but only three graphs: both kinds of officer share OfficerBaton
// when unarmed, and they part ways only when armed, where the heavy one gets HeavyGun.
const ArmsCase kArms[] = {
    {"batonOfficer", false, false, Hostiles::Graph::OfficerBaton},
    {"gunOfficer", false, true, Hostiles::Graph::OfficerGun},
    {"batonHeavy", true, false, Hostiles::Graph::OfficerBaton},
    {"gunHeavyThrowsToo", true, true, Hostiles::Graph::HeavyGun},
};

class OfficerArms : public EngineFixture, public testing::WithParamInterface<ArmsCase> {};

TEST_P(OfficerArms, theDispatchsChoiceBeforeTheStartPicksTheGraphAndTheHandsItem) {
    const ArmsCase& c = GetParam();
    GameObject* go = Object::Instantiate(*(c.heavy ? Hostiles::HeavyOfficer() : Hostiles::Officer()));
    ManAI* m = go->GetComponent<ManAI>();
    m->IsShooter = c.armed;  // as SpawnPoPos does, right after making it
    // IsShooter has to be set before this first step, because the graph and the item in hand are
    // picked from it when the officer starts.
    Step(2, kDt);
    EXPECT_EQ(m->anim->runtimeAnimatorController(), Hostiles::Controller(c.graph));
    EXPECT_EQ(m->pistol->activeSelf(), c.armed);
    Transform* baton = nullptr;
    // The search includes inactive objects. An armed officer's baton is switched off, so without
    // the true argument it would not be found and the assert below would fail for both gun rows.
    for (Transform* t : go->GetComponentsInChildren<Transform>(true)) {
        if (t->gameObject()->name() == "Baton") baton = t;
    }
    ASSERT_NE(baton, nullptr);
    EXPECT_EQ(baton->gameObject()->activeSelf(), !c.armed);
    EXPECT_TRUE(m->anim->GetCurrentAnimatorStateInfo(0).IsName("Run")) << "officers come out running";
}

INSTANTIATE_TEST_SUITE_P(Table, OfficerArms, testing::ValuesIn(kArms),
                         [](const auto& info) { return std::string(info.param.name); });

// An officer on foot shows on the minimap where it stands, until it dies.
class OfficerIcon : public EngineFixture {};

TEST_F(OfficerIcon, followsTheOfficerOnTheMinimapAndGoesAtItsDeath) {
    // The HUD comes before the officer because the officer's icon is placed under this minimap.
    UIManager* ui = Hud::Build();
    Step(2, kDt);
    GameObject* go = Object::Instantiate(*Hostiles::Officer(), Vector3(30.f, 0.f, -40.f), Quaternion::identity);
    ManAI* m = go->GetComponent<ManAI>();
    Step(2, kDt);
    Transform* icon = m->policeLocator.get();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->parent(), ui->miniMap->transform());
    EXPECT_TRUE(icon->gameObject()->activeInHierarchy()) << "the copy shows though the original is kept hidden";
    // World x and z become the icon's x and y, scaled by 1.285, and height is dropped: an officer
    // at (30, 0, -40) belongs at (38.55, -51.4, 0). Half a unit of slack allows for its first
    // steps.
    EXPECT_LT(Vector3::Distance(icon->localPosition(), Vector3(30.f, -40.f, 0.f) * 1.285f), 0.5f);
    m->TakeDamage(500, Vector3::zero, false);
    // Steps follow the killing blow so that the removal of the icon has run before the reference
    // is read; it must then test as empty.
    Step(2, kDt);
    EXPECT_FALSE(m->policeLocator);
}

// ---- the hooks -------------------------------------------------------------------------------

// A misspelt hook would only log at run time; every event of every clip must be a method the
// behaviour declares.
class HostileClips : public EngineFixture {};

TEST_F(HostileClips, everyEventInTheClipsCallsAMethodTheBehaviourDeclares) {
    GameObject* go = GameObject::Create("Person");
    // The table of declared methods is reached through a component, so a bare object with a ManAI
    // is enough and no template is built.
    const DeclarationTable* table = go->AddComponent<ManAI>()->methods();
    ASSERT_NE(table, nullptr);
    int events = 0;
    for (const auto& [name, clip] : Humanoid::Clips()) {
        for (const AnimationEvent& e : clip->events()) {
            EXPECT_NE(table->Find(e.functionName), nullptr) << name << " calls " << e.functionName;
            ++events;
        }
    }
    // Each of the eight hooks sits on at least one clip.
    for (const char* hook : {"Shoot", "ThrowGrenade", "ApplyDamage", "HitPlayer", "StopAgent", "StopAgentAnim",
                             "BecomeIdle", "Duck"}) {
        // The loop above goes from clip to method and catches a name nobody declares. This one
        // goes from hook to clip and catches the opposite: if the last "Duck" event were dropped,
        // every remaining event would still resolve and only this search would notice.
        bool placed = false;
        for (const auto& [name, clip] : Humanoid::Clips()) {
            for (const AnimationEvent& e : clip->events()) placed = placed || e.functionName == hook;
        }
        EXPECT_TRUE(placed) << hook;
    }
    // Eight hooks placed at least once account for eight events, so a ninth means that some hook
    // is used again or a further method is called.
    EXPECT_GT(events, 8);
}

// ---- the gang's corner -----------------------------------------------------------------------

class GangCorner : public EngineFixture {
protected:
    // The data folder is emptied and set before the director is built, so nothing saved by an
    // earlier run is there to be picked up. The ground box is 1 m thick and centred at -0.5, which
    // puts its top at height 0, where the people stand.
    void SetUp() override {
        dataDir = TempPath("korvath-gang-corner");
        std::filesystem::remove_all(dataDir);
        Application::SetPersistentDataPath(dataDir);
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({100.f, 1.f, 100.f}); });
        WorldDirector::Setup setup;
        setup.heroPoints[0] = {0.f, 1.f, 0.f};
        setup.heroPoints[1] = {50.f, 1.f, 50.f};
        gm = WorldDirector::Build(setup);
        zone = Hostiles::GangCorner({0.f, 1.5f, 20.f}, {10.f, 3.f, 10.f},
                                    {{-2.f, 0.f, 22.f}, {2.f, 0.f, 22.f}, {0.f, 0.f, 24.f}});
        Step(5, kDt);
    }
    // The engine side goes down first and the folder last, so that files written during the
    // teardown are removed too.
    void TearDown() override {
        EngineFixture::TearDown();
        std::filesystem::remove_all(dataDir);
    }
    std::filesystem::path dataDir;
    GameManager* gm = nullptr;
    GameObject* zone = nullptr;
};

// A hostile zombie that reaches the player on foot steps into reach and claws him: the melee
// trigger stops it, the claw plays, and its blow lands on the clip's beat.
TEST_F(GangCorner, aChargingZombieThatReachesThePlayerStopsAndClawsHim) {
    // The zombie has to walk to the player, so this test adds a navigation surface, after the
    // ground exists. The crew test below reads only flags and does without one.
    GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();
    GameObject* go = Hostiles::MakeZombie(false);
    go->transform()->SetPosition({0.f, 0.f, -8.f});
    ManAI* z = go->GetComponent<ManAI>();
    PlayerController* p = gm->player.get();
    Step(5, kDt);
    // IsPolice marks whoever has turned on the player, not just officers, so this call is what
    // makes a zombie hostile. It comes after five steps, when the zombie has started.
    z->BecomePolice();
    const int health = p->health;
    bool clawed = false;
    // The loop ends in the frame where health first drops, which is what lets the last check ask
    // for exactly one blow. Ten seconds is the limit if the zombie never arrives.
    for (float t = 0.f; t < 10.f && p->health == health; t += kDt) {
        // The player is put back every frame, so falling or being pushed cannot carry him out of
        // the zombie's reach.
        p->transform()->SetPosition({0.f, 1.f, 0.f});
        Step(1, kDt);
        // Remembered across frames, since the loop may end after the animator has left the state.
        clawed = clawed || z->anim->GetCurrentAnimatorStateInfo(0).IsName("Melee");
    }
    EXPECT_TRUE(z->CanHit) << "the player is inside its melee trigger";
    EXPECT_TRUE(z->agent->isStopped());
    EXPECT_TRUE(clawed);
    EXPECT_EQ(p->health, health - z->damage) << "one blow, on the clip's beat";
}

TEST_F(GangCorner, walkingInTurnsTheWholeCrewOnThePlayerOnce) {
    // The crew are children of the zone, one for each of the three spots given in SetUp.
    const auto crew = zone->GetComponentsInChildren<ManAI>();
    ASSERT_EQ(crew.size(), 3u);
    for (ManAI* m : crew) EXPECT_FALSE(m->IsPolice);
    PlayerController* p = gm->player.get();
    p->transform()->SetPosition({0.f, 1.f, 8.f});
    Step(5, kDt);
    for (ManAI* m : crew) EXPECT_FALSE(m->IsPolice) << "outside the box nothing happens";
    p->transform()->SetPosition({0.f, 1.f, 17.f});
    Step(5, kDt);
    for (ManAI* m : crew) EXPECT_TRUE(m->IsPolice) << m->gameObject()->name();
    // With the box switched off it can report no further entry, so leaving and coming back cannot
    // turn the crew again.
    EXPECT_FALSE(zone->GetComponent<BoxCollider>()->enabled()) << "each corner turns once";
    // IsPolice is set within the five steps after he enters, while the chase is given three more
    // seconds to begin.
    Step(static_cast<int>(3.f / kDt), kDt);
    for (ManAI* m : crew) EXPECT_TRUE(m->IsChasingPlayer);
}

}  // namespace
