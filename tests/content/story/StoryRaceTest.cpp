// The story race as the world scene builds it: the course through the city's streets, the gate
// with its hoop, the countdown, the sounds and the wiring into the giver and the story
// director; and a whole race step played headless from a saved game at "STRY" 1: Kiril's
// talk, an attempt run out on the clock, a second talk and an attempt driven by an autopilot
// through the car's own pedals and steering that wins.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "activities/MissionControl.h"
#include "activities/RaceManager.h"
#include "content/story/StoryRace.h"
#include "content/story/StoryWorld.h"
#include "content/world/WorldLayout.h"
#include "content/world/WorldScene.h"
#include "director/Bank.h"
#include "director/GameManager.h"
#include "director/MyPlayerPrefs.h"
#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "interface/MobileInput.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "content/story/StoryWorldRun.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 0.02f;

class RaceInWorld : public StoryWorldRun {
protected:
    void SetUp() override {
        StartRun("korvath-story-race", 42);
        PlayerPrefs::SetInt(MyPlayerPrefs::Story, 1);  // the car delivered: the race is next
        listening = Debug::messageReceived().Add([this](const std::string& text, LogType) { logs.push_back(text); });
    }
    // The engine still logs as it ends, after `logs` has gone: stop listening first.
    void TearDown() override {
        Debug::messageReceived().Remove(listening);
        StoryWorldRun::TearDown();
    }

    // The world's base scene; the giver holds the one race.
    void LoadWorld() {
        LoadBaseWorld();
        ASSERT_NE(giver, nullptr);
        ASSERT_EQ(giver->races.size(), 1u);
        race = giver->races[0].get();
        ASSERT_NE(race, nullptr);
    }

    // Walks in on Kiril (from a step away) and reads his talk to its end.
    void TalkToKiril() {
        Teleport(::StoryWorld::GiverSpot() + Vector3(0.f, 1.f, 6.f));
        Teleport(::StoryWorld::GiverSpot() + Vector3(0.f, 1.f, 1.5f));
        Step(2, kDt);
        ASSERT_FALSE(ui->dialogues.empty())
            << "his talk opened; wanted " << gm->wantedLevel << ", message "
            << ui->taskCompleteTxt->text() << ", giver shown "
            << giver->gameObject()->activeInHierarchy();
        for (int i = 0; i < 20 && !race->CDAnim->activeSelf(); ++i) {
            ui->NextDialouge();
            Step(1, kDt);
        }
        ASSERT_TRUE(race->gameObject()->activeSelf());
        ASSERT_TRUE(race->CDAnim->activeSelf()) << "the talk's end started the countdown";
    }
    void WaitForLaunch() {
        for (int i = 0; i < static_cast<int>(8.f / kDt) && !race->Racing(); ++i) Step(1, kDt);
        ASSERT_TRUE(race->Racing());
        ASSERT_TRUE(gm->InTheCar);
    }
    int Logged(const std::string& text) const {
        int n = 0;
        for (const std::string& l : logs) n += l == text;
        return n;
    }

    std::vector<std::string> logs;
    decltype(Debug::messageReceived().Add(nullptr)) listening{};
    RaceManager* race = nullptr;
};

// ---- what the world holds ------------------------------------------------------------------------

TEST_F(RaceInWorld, theRaceIsWiredAndWaitsSwitchedOffOnACourseThroughTheStreets) {
    LoadWorld();
    EXPECT_FALSE(race->gameObject()->activeSelf());
    EXPECT_EQ(race->myMission.get(), giver);
    EXPECT_EQ(race->raceTime, 60);
    EXPECT_EQ(race->extraTime, 0);
    EXPECT_EQ(race->checkPoints.size(), StoryRace::kCourse.size());
    ASSERT_TRUE(race->startCarPos);
    ASSERT_TRUE(race->CDAnim);
    EXPECT_FALSE(race->CDAnim->activeSelf());
    EXPECT_TRUE(race->gogogo);
    EXPECT_EQ(race->JumpOutBtn.get(), ui->jumpOutCarBtn.get());
    ASSERT_NE(race->JumpOutBtn.get(), nullptr);
    const AudioSource* music = race->GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->clip);
    EXPECT_FALSE(music->playOnAwake);

    ASSERT_TRUE(story->checkPointGate && story->spinner);
    EXPECT_FALSE(story->checkPointGate->gameObject()->activeSelf());
    EXPECT_TRUE(story->spinner->IsChildOf(story->checkPointGate.get())) << "the hoop turns with the gate";
    EXPECT_GE(gm->garageCars.size(), static_cast<std::size_t>(RaceManager::kRaceCar + 1));
    EXPECT_NE(gm->garageCars[RaceManager::kRaceCar], nullptr);

    // The course keeps to the city's streets, with gates far enough apart to count one at a time.
    using namespace WorldLayout;
    ASSERT_GE(StoryRace::kCourse.size(), 10u);
    ASSERT_LE(StoryRace::kCourse.size(), 15u);
    auto OnLine = [](float v, float origin) {
        const float k = (v - origin) / kCityPitch;
        return std::fabs(k - std::round(k)) < 1e-3f;
    };
    Vector3 prev = StoryRace::kStart;
    for (std::size_t i = 0; i < StoryRace::kCourse.size(); ++i) {
        const StoryRace::Checkpoint& c = StoryRace::kCourse[i];
        const bool northSouth = std::fmod(std::fabs(c.yaw), 180.f) < 1.f;
        // Driving north or south the gate stands on a north-south street's centre line, and so on.
        EXPECT_TRUE(northSouth ? OnLine(c.at.x, kCityX0) : OnLine(c.at.z, kCityZ0)) << "gate " << i;
        EXPECT_GT(c.at.z, kCoastZ) << "gate " << i << " on land";
        EXPECT_GT(Vector3::Distance(c.at, prev), 2.f * RaceManager::kGateRadius) << "gate " << i;
        prev = c.at;
    }
    EXPECT_LT(Vector3::Distance(StoryRace::kStart, ::StoryWorld::GiverSpot()), 40.f) << "the start is by Kiril's yard";
}

// The countdown's beats: what is on screen when, and how it comes and goes.
struct BeatCase {
    const char* name;
    float t;
    const char* text;
    float minScale, maxScale;
    float minAlpha, maxAlpha;
};
const BeatCase kBeats[] = {
    {"readyFirst", 0.8f, "GET READY", 1.f, 1.01f, 0.99f, 1.f},
    {"threePunchedIn", 1.62f, "3", 1.7f, 1.8f, 0.99f, 1.f},
    {"threeHeld", 2.f, "3", 1.f, 1.01f, 0.99f, 1.f},
    {"threeFading", 2.65f, "3", 1.f, 1.01f, 0.f, 0.25f},
    {"two", 3.2f, "2", 1.f, 1.01f, 0.9f, 1.f},
    {"one", 4.3f, "1", 1.f, 1.01f, 0.9f, 1.f},
    {"goToTheEnd", 5.95f, "GO!", 1.f, 1.01f, 0.99f, 1.f},
};
class CountdownBeats : public testing::TestWithParam<BeatCase> {};

TEST_P(CountdownBeats, showTheRightNumberScaledAndFaded) {
    const RaceCountdown::Frame f = RaceCountdown::At(GetParam().t);
    EXPECT_STREQ(f.text, GetParam().text);
    EXPECT_GE(f.scale, GetParam().minScale);
    EXPECT_LE(f.scale, GetParam().maxScale);
    EXPECT_GE(f.alpha, GetParam().minAlpha);
    EXPECT_LE(f.alpha, GetParam().maxAlpha);
}
INSTANTIATE_TEST_SUITE_P(Table, CountdownBeats, testing::ValuesIn(kBeats), [](const auto& info) { return std::string(info.param.name); });

// ---- a race step played through ------------------------------------------------------------------

// Steers the race car at the next gate through the HUD's pedals and wheel: full throttle,
// steering by the angle to the gate, braking into sharp turns at speed.
void Autopilot(RaceManager& race, MobileInput& pedals) {
    Transform* car = race.car.get();
    if (!car || race.tarPoint >= static_cast<int>(race.checkPoints.size())) return;
    const Vector3 to = race.checkPoints[static_cast<std::size_t>(race.tarPoint)]->position() - car->position();
    Vector3 flat{to.x, 0.f, to.z};
    Vector3 fwd = car->forward();
    fwd.y = 0.f;
    const float angle = Vector3::SignedAngle(fwd.normalized(), flat.normalized(), Vector3::up);
    const Rigidbody* rb = car->gameObject()->GetComponent<Rigidbody>();
    const float speed = rb ? rb->velocity().magnitude() : 0.f;
    pedals.SetSteer(Mathf::Clamp(angle / 25.f, -1.f, 1.f));
    const bool sharp = std::fabs(angle) > 35.f && speed > 14.f;
    pedals.SetAccel(sharp ? 0.f : 1.f);
    pedals.SetBrake(sharp ? 1.f : 0.f);
}

TEST_F(RaceInWorld, fromStepOneALostAttemptThenAnAutopilotWinsTheRace) {
    LoadWorld();
    MobileInput* pedals = Object::FindObjectOfType<MobileInput>();
    ASSERT_NE(pedals, nullptr);
    Bank* bank = Bank::Instance();
    ASSERT_NE(bank, nullptr);
    const int money = bank->MyMoney;

    // The first attempt: sat in the car, the clock left to run out.
    ASSERT_NO_FATAL_FAILURE(TalkToKiril());
    ASSERT_EQ(story->currGoal, 2);
    ASSERT_NO_FATAL_FAILURE(WaitForLaunch());
    EXPECT_EQ(ui->timerTxt->text(), "59 sec left");
    for (int i = 0; i < static_cast<int>(62.f / kDt) && race->Racing(); ++i) Step(1, kDt);
    ASSERT_FALSE(race->Racing());
    EXPECT_EQ(ui->taskCompleteTxt->text(), RaceManager::kMissionFailed);
    EXPECT_EQ(race->extraTime, 3);
    EXPECT_EQ(giver->currDlg, 1);

    // Out of the car, back to Kiril, and the course driven.
    ui->EnterExitCar();
    Step(5, kDt);
    ASSERT_FALSE(gm->InTheCar);
    ASSERT_NO_FATAL_FAILURE(TalkToKiril());
    ASSERT_NO_FATAL_FAILURE(WaitForLaunch());
    EXPECT_EQ(ui->timerTxt->text(), "62 sec left");
    const int reachedBefore = Logged(RaceManager::kReached);
    float raced = 0.f;
    for (; raced < 70.f && race->Racing(); raced += kDt) {
        Autopilot(*race, *pedals);
        Step(1, kDt);
    }
    ASSERT_FALSE(race->Racing());
    EXPECT_EQ(Logged(RaceManager::kReached) - reachedBefore, static_cast<int>(StoryRace::kCourse.size()))
        << "stopped at gate " << race->tarPoint << " after " << raced << " s, the car at "
        << race->car->position().x << ", " << race->car->position().z;
    EXPECT_EQ(giver->currDlg, 2);
    EXPECT_EQ(ui->taskCompleteTxt->text(), "Mission Complete!");
    std::printf("[ race ] the autopilot's lap: %.1f s of the %d s allowed\n", raced, race->extraTime + race->raceTime);
    pedals->SetAccel(0.f);
    pedals->SetBrake(1.f);
    Step(static_cast<int>(3.2f / kDt), kDt);
    EXPECT_EQ(bank->MyMoney, money + 500);
}

}  // namespace
