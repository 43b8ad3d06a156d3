// The story as the world scene builds it: every object the story director and the giver
// need is there and wired, the volumes the player's and the cars' zones look for are what
// those zones expect, Kiril's trigger opens his conversation, the delivery bay takes his car,
// the gang's yard turns its crew on the player, the parts bob only while they are wanted, and
// the intro flies down to Kiril and ends itself or by its skip control.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "activities/MissionControl.h"
#include "content/story/StoryCutScene.h"
#include "content/story/StoryDialogues.h"
#include "content/story/StoryGiver.h"
#include "content/story/StorySites.h"
#include "content/story/StoryWorld.h"
#include "content/vehicles/Fleet.h"
#include "content/world/WorldAnchors.h"
#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "director/MyPlayerPrefs.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "population/ManAI.h"
#include "content/story/StoryWorldRun.h"
#include "support/EngineFixture.h"
#include "vehicles/VehicleParent.h"

namespace {

constexpr float kDt = 0.02f;

class StoryInWorld : public StoryWorldRun {
protected:
    // A returning player (no first-launch help), on a new story unless a row says else.
    void SetUp() override { StartRun("korvath-story-world", 41); }

    // The world's base scene, without its streamed districts: the story lives in the base. A
    // new game's body spawns in the intro's trigger, so the intro is running by now; most
    // rows skip it as a player would.
    void LoadWorld(bool skipIntro = true) {
        LoadBaseWorld();
        ASSERT_NE(giver, nullptr);
        if (skipIntro && story->CutScene1 && story->CutScene1->activeSelf()) {
            story->EndCutScene();
            Step(1, kDt);
        }
    }

    static const Collider* TriggerOf(const GameObject* go) {
        const Collider* c = go ? go->GetComponent<Collider>() : nullptr;
        return c && c->isTrigger() ? c : nullptr;
    }
};

// ---- the wiring --------------------------------------------------------------------------------

struct Wired {
    const char* field;
    std::function<bool(const MissionControl&, const Mission&)> set;
};

TEST_F(StoryInWorld, everyObjectTheStoryNeedsIsWired) {
    LoadWorld();
    const Wired rows[] = {
        {"TalkerAnim", [](auto&, const Mission& m) { return m.TalkerAnim.get() != nullptr; }},
        {"camtarget", [](auto&, const Mission& m) { return m.camtarget.get() != nullptr; }},
        {"carMission", [](auto&, const Mission& m) { return m.carMission.get() != nullptr; }},
        {"objectCollectMission", [](auto&, const Mission& m) { return m.objectCollectMission.get() != nullptr; }},
        {"batteryCollectMission", [](auto&, const Mission& m) { return m.batteryCollectMission.get() != nullptr; }},
        {"gangMission1", [](auto&, const Mission& m) { return m.gangMission1.get() != nullptr; }},
        {"jailNumber", [](auto&, const Mission& m) { return m.jailNumber.get() != nullptr; }},
        {"missionMoney", [](auto&, const Mission& m) { return m.missionMoney == 3000; }},
        {"devices", [](auto&, const Mission& m) {
             if (m.devices.size() != 4) return false;
             for (const auto& d : m.devices) {
                 if (!d) return false;
             }
             return true;
         }},
        {"CutScene1", [](const MissionControl& c, auto&) { return c.CutScene1.get() != nullptr; }},
        {"cutSceneTrigger", [](const MissionControl& c, auto&) { return c.cutSceneTrigger.get() != nullptr; }},
        {"kirilPs", [](const MissionControl& c, auto&) { return c.kirilPs.get() != nullptr; }},
        {"prisonMike", [](const MissionControl& c, auto&) { return c.prisonMike.get() != nullptr; }},
        {"jailDoor", [](const MissionControl& c, auto&) { return c.jailDoor.get() != nullptr; }},
        {"policeDepLights", [](const MissionControl& c, auto&) { return c.policeDepLights.get() != nullptr; }},
        {"slavMusic", [](const MissionControl& c, auto&) { return c.slavMusic.get() != nullptr; }},
        {"RichieDoor", [](const MissionControl& c, auto&) { return c.RichieDoor.get() != nullptr; }},
        {"kirilCarLocation", [](const MissionControl& c, auto&) { return c.kirilCarLocation.get() != nullptr; }},
        {"richieHouseTrigger", [](const MissionControl& c, auto&) { return c.richieHouseTrigger.get() != nullptr; }},
        {"missionGoals", [](const MissionControl& c, auto&) { return c.missionGoals.size() >= 13; }},
        {"missions", [](const MissionControl& c, auto&) { return c.missions.size() == 1; }},
    };
    for (const Wired& row : rows) {
        SCOPED_TRACE(row.field);
        EXPECT_TRUE(row.set(*story, *giver)) << row.field << " is not wired";
    }
    // The jail number is the plate over Mike's cell; a photo has nothing to look for yet.
    EXPECT_EQ(giver->jailNumber->gameObject()->name(), "Number Plate");
    EXPECT_EQ(story->photoObj.get(), nullptr);
}

TEST_F(StoryInWorld, aNewGameStartsTheIntroAtTheSpawnAndHoldsTheStepsBack) {
    LoadWorld(false);
    EXPECT_TRUE(story->CutScene1->activeSelf()) << "the spawn stands in the intro's trigger";
    EXPECT_FALSE(player->gameObject()->activeSelf());
    EXPECT_FALSE(giver->gameObject()->activeSelf()) << "Kiril waits for the intro";
    EXPECT_FALSE(story->cutSceneTrigger->activeSelf());
    EXPECT_FALSE(story->prisonMike->activeSelf()) << "a cut scene puts Mike away";
    story->EndCutScene();
    Step(1, kDt);
    EXPECT_FALSE(story->CutScene1->activeSelf());
    EXPECT_TRUE(giver->gameObject()->activeSelf());
    EXPECT_EQ(giver->dy.size(), 4u) << "Kiril took the devices' start positions when he appeared";
    // Back 2 m west of the spawn, outside the trigger: the intro does not start again.
    Step(5, kDt);
    EXPECT_FALSE(story->CutScene1->activeSelf());
    EXPECT_TRUE(player->gameObject()->activeSelf());
    for (const Ref<GameObject>* held : {&giver->carMission, &giver->objectCollectMission, &giver->batteryCollectMission,
                                        &giver->gangMission1}) {
        EXPECT_FALSE((*held)->activeSelf()) << (*held)->name();
    }
    EXPECT_FALSE(story->CutScene1->activeSelf());
    EXPECT_FALSE(story->policeDepLights->activeSelf()) << "no alarm before the breakout";
    EXPECT_FALSE(story->richieHouseTrigger->gameObject()->activeSelf());
    for (const Ref<GameObject>* shown : {&story->prisonMike, &story->jailDoor, &story->slavMusic, &story->kirilPs,
                                         &story->cutSceneTrigger}) {
        EXPECT_TRUE((*shown)->activeInHierarchy()) << (*shown)->name();
    }
}

TEST_F(StoryInWorld, aSavedStepShowsKirilAndRemovesTheIntro) {
    PlayerPrefs::SetInt(MyPlayerPrefs::Story, 3);
    LoadWorld();
    EXPECT_TRUE(giver->gameObject()->activeSelf());
    EXPECT_EQ(giver->currDlg, 3);
    EXPECT_EQ(story->CutScene1.get(), nullptr);
    EXPECT_EQ(story->cutSceneTrigger.get(), nullptr);
    // The body spawned in the intro's trigger, which must not have fired on its way out.
    EXPECT_TRUE(player->gameObject()->activeSelf());
}

// ---- the volumes the zones look for ---------------------------------------------------------------

TEST_F(StoryInWorld, theVolumesAreWhatTheZonesLookFor) {
    LoadWorld();
    // Four "CLT" trigger volumes: three parts and the battery, each the parent of its device.
    int pickups = 0;
    for (const Ref<GameObject>* group : {&giver->objectCollectMission, &giver->batteryCollectMission}) {
        Transform* g = (*group)->transform();
        for (int i = 0; i < g->childCount(); ++i) {
            const GameObject* c = g->GetChild(i)->gameObject();
            EXPECT_EQ(c->name(), StorySites::kPickupName);
            EXPECT_NE(TriggerOf(c), nullptr) << "a pickup's collider must be a trigger";
            ++pickups;
        }
    }
    EXPECT_EQ(pickups, 4);
    for (std::size_t i = 0; i < giver->devices.size(); ++i) {
        EXPECT_EQ(giver->devices[i]->parent()->name(), StorySites::kPickupName) << "device " << i;
    }

    // The gang: a trigger named "GANG" with a box collider, holding members of gang 420.
    GameObject* gang = giver->gangMission1.get();
    EXPECT_EQ(gang->name(), StorySites::kGangZoneName);
    const BoxCollider* box = gang->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    int crew = 0;
    for (const ManAI* m : gang->GetComponentsInChildren<ManAI>(true)) {
        EXPECT_EQ(m->gangID, StorySites::kStoryGang);
        ++crew;
    }
    EXPECT_GE(crew, 3);

    // Step 0: its first child is the "Park" bay; the car under it is garage 56, to deliver.
    Transform* delivery = giver->carMission->transform();
    ASSERT_GE(delivery->childCount(), 2);
    const GameObject* bay = delivery->GetChild(0)->gameObject();
    EXPECT_TRUE(bay->CompareTag(StoryGiver::kParkTag));
    EXPECT_NE(TriggerOf(bay), nullptr);
    const VehicleParent* car = delivery->gameObject()->GetComponentInChildren<VehicleParent>(true);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->id, Fleet::kDeliveryCar);
    EXPECT_TRUE(car->carToDeliver);
    // The replacement's spot is on the harbour apron, within reach of the yard.
    EXPECT_LT(Vector3::Distance(story->kirilCarLocation->position(), ::StoryWorld::GiverSpot()), 120.f);

    // Both "CutS" triggers: the intro's round the new game's spawn, the house's off.
    const GameObject* intro = story->cutSceneTrigger.get();
    EXPECT_EQ(intro->name(), StorySites::kCutSceneTriggerName);
    ASSERT_NE(TriggerOf(intro), nullptr);
    EXPECT_TRUE(TriggerOf(intro)->bounds().Contains(WorldAnchors::FirstStandingPoint()));
    const GameObject* house = story->richieHouseTrigger->gameObject();
    EXPECT_EQ(house->name(), StorySites::kCutSceneTriggerName);
    EXPECT_NE(TriggerOf(house), nullptr);
}

// ---- the lines ----------------------------------------------------------------------------------

TEST(StoryLines, everyStepHasItsConversationAndEveryGoalItsText) {
    const auto talks = StoryDialogues::Conversations();
    ASSERT_EQ(talks.size(), static_cast<std::size_t>(StoryDialogues::kSteps));
    for (std::size_t i = 0; i < talks.size(); ++i) {
        EXPECT_GE(talks[i].dialogue.size(), 2u) << "step " << i;
        for (const std::string& line : talks[i].dialogue) {
            EXPECT_FALSE(line.empty()) << "step " << i;
            // The dialogue box shows one line at a time, on at most two rows.
            EXPECT_LE(line.size(), 80u) << "step " << i << ": " << line;
        }
    }
    const auto goals = StoryDialogues::Goals();
    ASSERT_GE(goals.size(), static_cast<std::size_t>(StoryDialogues::kGoals));
    for (std::size_t i = 0; i < goals.size(); ++i) {
        EXPECT_FALSE(goals[i].empty()) << "goal " << i;
        // The mission status is one short line.
        EXPECT_LE(goals[i].size(), 40u) << "goal " << i << ": " << goals[i];
    }
    // Step 3's price is the one Kiril names.
    EXPECT_NE(talks[3].dialogue[1].find("Three thousand"), std::string::npos);
}

class StoryGraph : public EngineFixture {};

TEST_F(StoryGraph, kirilTalksOnEachTriggerAndComesBackToIdle) {
    GameObject* kiril = StoryGiver::KirilBody("Kiril");
    Animator* a = kiril->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    a->SetRuntimeAnimatorController(StoryGiver::GiverController());
    Step(3, kDt);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    for (const char* talk : {"Talk1", "Talk2", "Talk3", "Talk4"}) {
        SCOPED_TRACE(talk);
        a->SetTrigger(talk);
        Step(25, kDt);
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName(talk));
        // Back to "Idle" once played through, so the next line's talk can start.
        Step(600, kDt);
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    }
    a->SetTrigger("Talk2");
    Step(25, kDt);
    a->SetTrigger("Idle");
    Step(25, kDt);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "the end of a talk stops him";
}

// ---- visits, the bay, the gang and the pickups ---------------------------------------------------

// A visit on a new game (Kiril shown by the intro's end) and on a saved one (shown at load).
struct VisitCase {
    const char* name;
    int step;
    int goal;  // what the visit arms
};

class StoryVisit : public StoryInWorld, public testing::WithParamInterface<VisitCase> {};

TEST_P(StoryVisit, walkingUpToKirilOpensHisConversation) {
    PlayerPrefs::SetInt(MyPlayerPrefs::Story, GetParam().step);
    LoadWorld();
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(giver->gameObject()->activeInHierarchy());
    Teleport(::StoryWorld::GiverSpot() + Vector3(0.f, 1.f, 6.f));
    EXPECT_EQ(story->currGoal, 0) << "still out of his reach";
    Teleport(::StoryWorld::GiverSpot() + Vector3(0.f, 1.f, 1.5f));
    Step(2, kDt);
    const Collider* reach = giver->GetComponent<Collider>();
    ASSERT_NE(reach, nullptr);
    EXPECT_TRUE(reach->enabled() && reach->gameObject()->activeInHierarchy());
    EXPECT_TRUE(reach->bounds().Contains(player->transform()->position())) << player->transform()->position().z;
    EXPECT_EQ(story->currGoal, GetParam().goal);
    EXPECT_EQ(ui->dialogues, giver->AllDialogues[static_cast<std::size_t>(GetParam().step)].dialogue);
}

const VisitCase kVisits[] = {{"newGame", 0, 1}, {"afterTheDelivery", 1, 2}, {"beforeTheGang", 5, 6}};

INSTANTIATE_TEST_SUITE_P(Steps, StoryVisit, testing::ValuesIn(kVisits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoryInWorld, kirilsCarParkedInTheBayIsDelivered) {
    LoadWorld();
    giver->gameObject()->SetActive(true);
    giver->CheckMission();  // step 0: the car and its bay come out
    ASSERT_TRUE(giver->carMission->activeInHierarchy());
    VehicleParent* car = giver->carMission->GetComponentInChildren<VehicleParent>();
    ASSERT_NE(car, nullptr);
    const GameObject* bay = giver->carMission->transform()->GetChild(0)->gameObject();
    // The car's own zone rule meets the bay (a sleeping parked car teleported here makes
    // no contact of its own in a test, so the contact is handed to it as the step would).
    Collider* zone = const_cast<GameObject*>(bay)->GetComponent<Collider>();
    ASSERT_NE(zone, nullptr);
    car->OnTriggerEnter(*zone);
    Step(1, kDt);
    EXPECT_EQ(giver->currDlg, 1);
    EXPECT_FALSE(car->carToDeliver);
    EXPECT_FALSE(bay->activeSelf()) << "the bay goes at delivery";
}

TEST_F(StoryInWorld, walkingIntoTheGangsYardTurnsTheWholeCrew) {
    LoadWorld();
    GameObject* gang = giver->gangMission1.get();
    gang->SetActive(true);
    Step(2, kDt);
    const int crew = static_cast<int>(gang->GetComponentsInChildren<ManAI>().size());
    Teleport(StorySites::kGangYard + Vector3(0.f, 1.f, 0.f));
    Step(2, kDt);
    EXPECT_EQ(story->aliveGangstas, crew);
    EXPECT_FALSE(gang->GetComponent<BoxCollider>()->enabled()) << "the yard alerts once";
}

TEST_F(StoryInWorld, touchingAPartCountsIt) {
    LoadWorld();
    story->currGoal = 3;
    giver->objectCollectMission->SetActive(true);
    GameObject* first = giver->objectCollectMission->transform()->GetChild(0)->gameObject();
    Teleport(first->transform()->position());
    Step(1, kDt);
    EXPECT_EQ(story->pickedUpCount, 1);
    EXPECT_FALSE(first->activeSelf());
}

// The parts and the battery bob while the goal wants them, and only then.
struct BobCase {
    const char* name;
    int goal;
    bool bobs;
};

class StoryBobbing : public StoryInWorld, public testing::WithParamInterface<BobCase> {};

TEST_P(StoryBobbing, devicesMoveOnlyWhileTheyAreWanted) {
    LoadWorld();
    giver->gameObject()->SetActive(true);
    story->currGoal = GetParam().goal;
    std::vector<Vector3> before;
    for (const auto& d : giver->devices) before.push_back(d->position());
    Step(40, kDt);
    float moved = 0.f;
    for (std::size_t i = 0; i < before.size(); ++i) moved += Vector3::Distance(before[i], giver->devices[i]->position());
    if (GetParam().bobs) EXPECT_GT(moved, 0.2f);
    else EXPECT_FLOAT_EQ(moved, 0.f);
}

const BobCase kBobs[] = {
    {"beforeTheFirstVisit", 0, false}, {"deliveringTheCar", 1, false}, {"collectingTheParts", 3, true},
    {"bringingTheMoney", 4, false},    {"fetchingTheBattery", 5, true}, {"fightingTheGang", 6, false},
};

INSTANTIATE_TEST_SUITE_P(Goals, StoryBobbing, testing::ValuesIn(kBobs),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the intro ----------------------------------------------------------------------------------

TEST(StoryIntro, theShotsFitTheIntroAndEndLookingAtKiril) {
    IntroCamera k;
    const Vector3 giver{-5.f, 0.02f, -651.f};
    k.shots = StoryCutScene::IntroShots(giver, StoryGiver::kGiverYaw);
    EXPECT_GT(k.Length(), 30.f);
    EXPECT_LE(k.Length(), 120.f) << "the story ends the intro at 120 s anyway";
    const IntroCamera::Pose end = k.PoseAt(k.Length());
    const Vector3 face = giver + Vector3(0.f, 1.45f, 0.f);
    EXPECT_LT(Vector3::Distance(end.position, face), 6.f) << "close on Kiril";
    EXPECT_GT(Vector3::Distance(end.position, face), 2.f);
    const Vector3 toFace = (face - end.position).normalized();
    EXPECT_GT(Vector3::Dot(end.rotation * Vector3::forward, toFace), 0.999f) << "looking at his face";
    // In front of him, not behind: he faces the camera at the end.
    const Vector3 hisFront = Quaternion::Euler(0.f, StoryGiver::kGiverYaw, 0.f) * Vector3::forward;
    EXPECT_GT(Vector3::Dot(hisFront, (end.position - face).normalized()), 0.7f);
    // The first shot starts high over the city.
    EXPECT_GT(k.PoseAt(0.f).position.y, 100.f);
}

TEST_F(StoryInWorld, theIntroEndsItselfOnItsLastShot) {
    LoadWorld();
    story->StartCutScene();
    Step(1, kDt);
    GameObject* intro = story->CutScene1.get();
    ASSERT_TRUE(intro->activeSelf());
    EXPECT_FALSE(player->gameObject()->activeSelf());
    IntroCamera* k = intro->GetComponent<IntroCamera>();
    ASSERT_NE(k, nullptr);
    EXPECT_FALSE(UIManager::Instance()->GetComponent<Canvas>()->enabled()) << "the HUD waits for the intro";
    k->time = k->Length() - 0.1f;
    Step(10, kDt);
    EXPECT_FALSE(intro->activeSelf());
    EXPECT_TRUE(giver->gameObject()->activeSelf()) << "Kiril is shown once the intro has run";
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_TRUE(UIManager::Instance()->GetComponent<Canvas>()->enabled());
}

TEST_F(StoryInWorld, theSkipControlEndsTheIntro) {
    LoadWorld();
    story->StartCutScene();
    Step(5, kDt);
    GameObject* intro = story->CutScene1.get();
    ASSERT_TRUE(intro->activeSelf());
    Button* skip = nullptr;
    for (Button* b : intro->GetComponentsInChildren<Button>()) {
        if (b->gameObject()->name() == StoryCutScene::kSkipName) skip = b;
    }
    ASSERT_NE(skip, nullptr);
    skip->onClick.Invoke();
    Step(1, kDt);
    EXPECT_FALSE(intro->activeSelf());
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_TRUE(giver->gameObject()->activeSelf());
}

}  // namespace
