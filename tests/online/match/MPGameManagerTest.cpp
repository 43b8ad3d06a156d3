// The match director's phases as the coordinator drives them: the countdown and the round,
// a late joiner's start, and the end with its team verdict.

#include "online/match/MPGameManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Debug.h"
#include "director/Loader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "online/match/LumoManager.h"
#include "online/match/LumoPlayerManager.h"
#include "director/ProgressManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/ScriptedInput.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "online/player/AvatarIk.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "online/match/MPAudioManager.h"
#include "online/player/MPPlayerController.h"
#include "support/EngineFixture.h"

namespace {

class Director : public EngineFixture {
protected:
    void SetUp() override {
        lumo = GameObject::Create("Boot")->AddComponent<LumoManager>();
        gm = GameObject::Create("Game Manager")->AddComponent<MPGameManager>();
        Step();
    }
    void Seconds(float s) { Step(static_cast<int>(s * 60.f + 0.5f)); }
    LumoManager* lumo = nullptr;
    MPGameManager* gm = nullptr;
};

TEST_F(Director, theCountdownRunsItsTimeThenTheRoundBegins) {
    EXPECT_TRUE(gm->waitingForPlayers);
    gm->StartMatch();
    EXPECT_TRUE(gm->MatchInProgress && gm->startMatchSent);
    EXPECT_FALSE(gm->waitingForPlayers || gm->gameStarted);
    Seconds(gm->countdownTime - 0.1f);
    EXPECT_FALSE(gm->gameStarted);
    Seconds(0.2f);
    EXPECT_TRUE(gm->gameStarted);
}

TEST_F(Director, aSecondStartDuringTheCountdownKeepsTheFirstTime) {
    auto starts = std::make_shared<int>(0);
    Debug::messageReceived().Add([starts](const std::string& text, LogType) { *starts += text == "Starting match"; });
    gm->StartMatch();
    Seconds(3.f);
    gm->StartMatch();
    Seconds(3.1f);
    EXPECT_TRUE(gm->gameStarted);
    EXPECT_EQ(*starts, 1);
    EXPECT_FALSE(gm->IsInvoking("StartGame"));  // no second round start left pending
}

TEST_F(Director, aLateJoinerFightsAtOnceAndAPendingCountdownStartsNothingMore) {
    gm->StartMatch();  // the buffered call came first
    gm->SpawnDuringMatch();
    EXPECT_TRUE(gm->gameStarted && gm->MatchInProgress);
    EXPECT_FALSE(gm->waitingForPlayers);
    EXPECT_FALSE(gm->IsInvoking("StartGame"));
    gm->StartMatch();  // or second: nothing
    EXPECT_FALSE(gm->IsInvoking("StartGame"));
}

TEST_F(Director, theMatchEndsOnceAndAnEndedMatchNeverStartsAgain) {
    gm->StartMatch();
    gm->EndMatch();
    EXPECT_TRUE(gm->gameEnded);
    EXPECT_FALSE(gm->MatchInProgress);
    Seconds(gm->countdownTime + 1.f);
    EXPECT_FALSE(gm->gameStarted);  // the countdown died with the match
    gm->StartMatch();
    gm->SpawnDuringMatch();
    EXPECT_FALSE(gm->MatchInProgress || gm->gameStarted);
}

TEST_F(Director, aSecondEndKeepsTheFirstVerdict) {
    auto verdicts = std::make_shared<int>(0);
    Debug::messageReceived().Add([verdicts](const std::string& text, LogType) {
        if (text.rfind("We won: ", 0) == 0) ++*verdicts;
    });
    lumo->selected_game_mode = LumoManager::kTeamDeathMatch;
    gm->localTeam_Id = 1;
    gm->score_team_1 = 40;
    gm->EndMatch();
    EXPECT_TRUE(gm->we_won);
    gm->score_team_2 = 50;  // a late kill, then the master's "EndMatch" after the early end
    gm->EndMatch();
    EXPECT_TRUE(gm->we_won);
    EXPECT_EQ(*verdicts, 1);
}

// The team verdict at the end: level scores leave `we_won` as it was (false).
struct VerdictCase {
    const char* name;
    int mode, score1, score2, localTeam;
    bool weWon;
};
const VerdictCase kVerdicts[] = {
    {"teamOneAheadAndOursWins", 2, 40, 12, 1, true},
    {"teamOneAheadAndOursLoses", 2, 40, 12, 2, false},
    {"teamTwoAheadAndOursWins", 2, 3, 40, 2, true},
    {"levelScoresLoseForTeamOne", 2, 9, 9, 1, false},
    {"levelScoresLoseForTeamTwo", 2, 9, 9, 2, false},
    {"noTeamYetNeverWins", 2, 40, 0, 0, false},
    {"freeForAllLeavesItAlone", 1, 40, 0, 1, false},
};

class Verdict : public Director, public testing::WithParamInterface<VerdictCase> {};

TEST_P(Verdict, followsTheTeamScores) {
    const VerdictCase v = GetParam();
    lumo->selected_game_mode = v.mode;
    gm->score_team_1 = v.score1;
    gm->score_team_2 = v.score2;
    gm->localTeam_Id = v.localTeam;
    gm->EndMatch();
    EXPECT_EQ(gm->we_won, v.weWon);
}

INSTANTIATE_TEST_SUITE_P(Table, Verdict, testing::ValuesIn(kVerdicts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Where the local player's camera was when his object went: a loading scene needs no
// stand-in view, anything else gets one there.
TEST_F(Director, aLostPlayerLeavesTheDisconnectionCameraWhereHisViewWasUnlessASceneLoads) {
    Loader* loader = GameObject::Create("Loading")->AddComponent<Loader>();
    GameObject* camera = GameObject::Create("Disconnection Camera");
    camera->SetActive(false);
    gm->disconnectionCamera = camera;
    GameObject* view = GameObject::Create("look");
    view->transform()->SetPositionAndRotation({3.f, 1.8f, -2.f}, Quaternion::Euler(0.f, 45.f, 0.f));
    const auto copies = [] {
        int n = 0;
        for (Transform* t : Object::FindObjectsOfType<Transform>(true)) n += t->gameObject()->name() == "Disconnection Camera(Clone)";
        return n;
    };
    loader->IsLoading = true;
    gm->HandleDisconnection(view->transform());
    EXPECT_EQ(copies(), 0);
    loader->IsLoading = false;
    gm->HandleDisconnection(view->transform());
    ASSERT_EQ(copies(), 1);
    for (Transform* t : Object::FindObjectsOfType<Transform>(true)) {
        if (t->gameObject()->name() != "Disconnection Camera(Clone)") continue;
        EXPECT_LT(Vector3::Distance(t->position(), {3.f, 1.8f, -2.f}), 1e-4f);
        EXPECT_NEAR(t->eulerAngles().y, 45.f, 1e-2f);
    }
    gm->HandleDisconnection(nullptr);  // nothing to stand in for
    EXPECT_EQ(copies(), 1);
}

// Before the round a waiting point; none in a scene without them.
TEST_F(Director, beforeTheRoundAPlayerWaitsAtAWaitingPoint) {
    EXPECT_EQ(gm->GetSpawnPoint(), nullptr);
    for (int i = 0; i < 2; ++i) gm->waitSpawnPoints.emplace_back(GameObject::Create("Point")->transform());
    const Transform* got = gm->GetSpawnPoint();
    EXPECT_TRUE(got == gm->waitSpawnPoints[0].get() || got == gm->waitSpawnPoints[1].get());
}

TEST_F(Director, anEndCancelsAPendingDanceAndHidesTheDanceCamera) {
    GameObject* player = GameObject::Create("Player");
    MPPlayerController* me = player->AddComponent<MPPlayerController>();
    GameObject* cam = GameObject::Create("Dance Camera");
    me->danceCam = cam;
    gm->playerAvatar = me;
    me->Invoke("StopDancing", 5.f);
    gm->EndMatch();
    EXPECT_FALSE(me->IsInvoking("StopDancing"));
    EXPECT_FALSE(cam->activeSelf());
    cam->SetActive(true);
    me->Invoke("StopDancing", 5.f);
    gm->EndMatch();  // the second end does nothing at all
    EXPECT_TRUE(me->IsInvoking("StopDancing"));
    EXPECT_TRUE(cam->activeSelf());
}

TEST_F(Director, theLastMinutesMusicStopsLoopingAtTheEnd) {
    MPAudioManager* bank = GameObject::Create("Bank")->AddComponent<MPAudioManager>();
    GameObject* music = GameObject::Create("Gang Music");
    bank->gangMusic = music->AddComponent<AudioSource>([](AudioSource& a) { a.loop = true; });
    gm->EndMatch();
    EXPECT_FALSE(bank->gangMusic->loop);
}

TEST_F(Director, aTeamWithFortyKillsEndsTheMatchAndThirtyNineDoesNot) {
    lumo->selected_game_mode = LumoManager::kTeamDeathMatch;
    gm->score_team_1 = 39;
    gm->score_team_2 = 39;
    gm->CheckTDMWinner();
    EXPECT_FALSE(gm->gameEnded);
    gm->score_team_2 = 40;
    gm->localTeam_Id = 2;
    gm->CheckTDMWinner();
    EXPECT_TRUE(gm->gameEnded);
    EXPECT_TRUE(gm->we_won);
}

TEST_F(Director, theForcedEndEndsOnlyAMatchStillRunning) {
    gm->StartMatch();
    gm->ForceEndMatch();
    EXPECT_TRUE(gm->gameEnded);
    gm->ForceEndMatch();
    EXPECT_TRUE(gm->gameEnded);
}

// The clock's first tick comes 2.5 s after the scene starts, then one each second. Every
// tick writes the phase's time left, so a mark left in decTimer shows whether one ran.
TEST_F(Director, theClockFirstTicksTwoAndAHalfSecondsAfterTheStartThenEverySecond) {
    LumoPlayerManager* coordinator = GameObject::Create("Coordinator")->AddComponent<LumoPlayerManager>();
    MPGameManager* g = GameObject::Create("Game Manager")->AddComponent<MPGameManager>(
        [coordinator](MPGameManager& d) { d.playerManager = coordinator; });
    Step();
    constexpr double kMark = 12345.0;
    g->decTimer = kMark;
    Seconds(2.35f);
    EXPECT_EQ(g->decTimer, kMark);
    Seconds(0.2f);
    ASSERT_NE(g->decTimer, kMark);
    for (int tick = 0; tick < 3; ++tick) {
        g->decTimer = kMark;
        Seconds(0.9f);
        EXPECT_EQ(g->decTimer, kMark) << tick;
        Seconds(0.1f);
        EXPECT_NE(g->decTimer, kMark) << tick;
    }
    // An ended match's clock has nothing left to do, also when it ended in the countdown.
    g->StartMatch();
    g->EndMatch();
    g->decTimer = kMark;
    Seconds(3.f);
    EXPECT_EQ(g->decTimer, kMark);
}

// The start flag set by a countdown that began in the scene's first seconds is cleared
// five seconds after the scene started.
TEST_F(Director, theStartFlagIsClearedFiveSecondsAfterTheSceneStarts) {
    gm->StartMatch();
    EXPECT_TRUE(gm->startMatchSent);
    Seconds(4.8f);
    EXPECT_TRUE(gm->startMatchSent);
    Seconds(0.4f);
    EXPECT_FALSE(gm->startMatchSent);
}

// Somebody else won: the local player's object goes, but his body stays where he stood, off
// its rig, in the stance he had and with the gun he held; the spectating camera goes too.
TEST_F(Director, aLoserLeavesHisBodyStandingAsHeWasAndTheSpectatingCameraGoes) {
    GameObject* player = GameObject::Create("Player");
    player->transform()->SetPositionAndRotation({5.f, 0.f, -3.f}, Quaternion::Euler(0.f, 90.f, 0.f));
    MPPlayerController* me = player->AddComponent<MPPlayerController>();
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(player->transform(), false);
    body->transform()->SetLocalPosition({0.f, 0.2f, 1.f});
    body->SetActive(false);
    auto graph = std::make_shared<AnimatorController>("Body");
    for (const char* p : {"Crouch", "Prone", "IsAiming", "HasRifle"}) graph->AddParameter(p, AnimatorControllerParameterType::Bool);
    Animator* anim = body->AddComponent<Animator>();
    anim->SetRuntimeAnimatorController(graph);
    me->avatar = body->transform();
    me->avatarAnim = anim;
    me->avik = body->AddComponent<AvatarIk>();
    for (int i = 0; i < 3; ++i) {
        GameObject* gun = GameObject::Create("Gun " + std::to_string(i));
        gun->transform()->SetParent(body->transform(), false);
        gun->SetActive(false);
        me->avatarGuns.emplace_back(gun->transform());
    }
    me->IsCrouching = true;
    me->IsAiming = true;
    gm->playerAvatar = me;
    GameObject* rig = GameObject::Create("Rifle_Rig");
    rig->SetActive(false);
    MPWeapon* rifle = rig->AddComponent<MPWeapon>([](MPWeapon& w) { w.type = WeaponType::Rifle; });
    gm->shooter = GameObject::Create("Shooter")->AddComponent<MPShooter>([rifle](MPShooter& s) {
        s.currGunId = 2;
        s.CurrentGun = rifle;
    });
    gm->winner = 987654;  // nobody here
    GameObject* cam = GameObject::Create("Death Camera");
    gm->deathCam = cam->transform();
    const Vector3 stood = body->transform()->position();
    const Quaternion facing = body->transform()->rotation();

    gm->ShowWinner();
    EXPECT_FALSE(player->activeSelf());
    EXPECT_FALSE(cam->activeSelf());
    EXPECT_EQ(body->transform()->parent(), nullptr);
    EXPECT_TRUE(body->activeInHierarchy());
    EXPECT_LT(Vector3::Distance(body->transform()->position(), stood), 1e-4f);
    EXPECT_LT(Quaternion::Angle(body->transform()->rotation(), facing), 0.01f);
    EXPECT_FALSE(me->avik->enabled());
    EXPECT_TRUE(anim->GetBool("Crouch"));
    EXPECT_FALSE(anim->GetBool("Prone"));
    EXPECT_TRUE(anim->GetBool("IsAiming"));
    EXPECT_TRUE(anim->GetBool("HasRifle"));  // the gun in hand is a rifle
    for (int i = 0; i < 3; ++i) EXPECT_EQ(me->avatarGuns[static_cast<std::size_t>(i)]->gameObject()->activeSelf(), i == 2) << i;
}

TEST_F(Director, theKeyTLocksAndFreesTheCursor) {
    Cursor::SetLockState(CursorLockMode::None);
    ScriptedInput::LoadText(std::to_string(Time::frameCount() + 1) + " key \"t\" down\n" +
                                std::to_string(Time::frameCount() + 2) + " key \"t\" up\n" +
                                std::to_string(Time::frameCount() + 3) + " key \"t\" down\n",
                            "cursor key");
    Step();
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    Step();
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);  // held or let go: no change
    Step();
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
}

TEST_F(Director, spectatingModesCycleThroughAllThreeAndWrap) {
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        gm->ChangeSpectateCamera();
        seen.push_back(gm->deathCamId);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

// The spectating camera round a killer at the origin looking along +z, with offsets 4 m
// ahead (mode 0), 4 m behind (mode 1) and his eyes (mode 2).
class Spectating : public Director {
protected:
    void SetUp() override {
        Director::SetUp();
        killer = GameObject::Create("Killer")->transform();
        neck = GameObject::Create("Neck")->transform();
        neck->SetParent(killer, false);
        neck->SetLocalPosition({0.f, 1.6f, 0.f});
        cam = GameObject::Create("Death Camera")->transform();
        cam->SetPosition({20.f, 20.f, 20.f});
        gm->deathCam = cam;
        gm->DeathCamOffsets = {{0.f, 0.f, 4.f}, {0.f, 0.f, -4.f}, {0.f, 0.f, 0.f}};
        gm->neckOffset = {0.f, 0.1f, 0.2f};
        gm->deathCamTarget = killer;
        gm->deathcamAvatarNeck = neck;
    }
    void Wall(Vector3 at) {
        GameObject* w = GameObject::Create("Wall");
        w->transform()->SetPosition(at);
        w->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({6.f, 6.f, 0.4f}); });
    }
    // The camera after it has had time to settle.
    Vector3 Settled() {
        Step(180);
        return cam->position();
    }
    Transform* killer = nullptr;
    Transform* neck = nullptr;
    Transform* cam = nullptr;
};

TEST_F(Spectating, facingModeStandsAheadOfTheKillerAtEyeHeightLookingBackAtHim) {
    EXPECT_LT(Vector3::Distance(Settled(), {0.f, 1.5f, 4.f}), 0.01f);
    EXPECT_LT(Vector3::Distance(cam->forward(), {0.f, 0.f, -1.f}), 0.01f);
}

TEST_F(Spectating, shoulderModeStandsBehindHimLookingWhereHeLooks) {
    gm->deathCamId = 1;
    EXPECT_LT(Vector3::Distance(Settled(), {0.f, 1.5f, -4.f}), 0.01f);
    EXPECT_LT(Vector3::Distance(cam->forward(), {0.f, 0.f, 1.f}), 0.01f);
}

TEST_F(Spectating, aBlockedLineBringsTheCameraToTheWallLiftedOverHim) {
    Wall({0.f, 1.f, 2.f});
    Step();
    const Vector3 at = Settled();
    EXPECT_NEAR(at.y, gm->KillCamYPos, 0.01f);
    EXPECT_NEAR(at.z, 1.8f, 0.05f);  // the wall's near face
    EXPECT_NEAR(at.x, 0.f, 0.01f);
}

TEST_F(Spectating, hisEyesIgnoreAWallAndSitAtTheNeckLookingALittleUp) {
    Wall({0.f, 1.f, 2.f});
    gm->deathCamId = 2;
    Step();
    const Vector3 at = Settled();
    EXPECT_LT(Vector3::Distance(at, {0.f, 1.7f, 0.2f}), 1e-3f);
    EXPECT_NEAR(cam->eulerAngles().x, 340.f, 0.1f);  // 20 degrees above the neck's pitch
}

TEST_F(Spectating, theCameraFollowsOnlyWhileThereIsAKiller) {
    gm->deathCamTarget = Ref<Transform>();
    EXPECT_EQ(Settled(), Vector3(20.f, 20.f, 20.f));
}

// The camera keeps to 1.5 m over the killer's own height whatever the offset's height, and
// his own body never counts as a wall between him and the camera.
TEST_F(Spectating, theCameraStaysAtEyeHeightOverHimAndHisOwnBodyDoesNotBlock) {
    killer->SetPosition({0.f, 5.f, 0.f});
    // A hit box of his chest, just ahead of his feet where the line starts.
    GameObject* chest = GameObject::Create("Chest");
    chest->transform()->SetParent(killer, false);
    chest->transform()->SetLocalPosition({0.f, 0.3f, 0.5f});
    chest->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.6f, 0.6f, 0.6f}); });
    gm->DeathCamOffsets[0] = {0.f, 3.f, 4.f};
    Step();
    EXPECT_LT(Vector3::Distance(Settled(), {0.f, 6.5f, 4.f}), 0.01f);
}

// One frame's blend: modes 0 and 1 move by the frame time times 10 and turn by the frame
// time times 5; mode 2 stands at the neck at once and turns by the frame time times 10.
struct BlendCase {
    const char* name;
    int mode;
    float move;  // position blend per second; 0: placed exactly
    float turn;  // rotation blend per second
};
const BlendCase kBlends[] = {
    {"facingFollowsAndTurnsSmoothly", 0, 10.f, 5.f},
    {"shoulderFollowsAndTurnsSmoothly", 1, 10.f, 5.f},
    {"eyesStandAtTheNeckAndTurnFaster", 2, 0.f, 10.f},
};

class SpectatingBlend : public Spectating, public testing::WithParamInterface<BlendCase> {};

TEST_P(SpectatingBlend, movesAndTurnsByTheFrameTime) {
    const BlendCase& c = GetParam();
    gm->deathCamId = c.mode;
    const Quaternion startTurn = Quaternion::Euler(0.f, 90.f, 0.f);
    cam->SetRotation(startTurn);
    const Vector3 startAt = cam->position();
    const float dt = 1.f / 60.f;
    Step(1, dt);
    const Vector3 goal = c.mode == 0 ? Vector3(0.f, 1.5f, 4.f) : c.mode == 1 ? Vector3(0.f, 1.5f, -4.f) : Vector3(0.f, 1.7f, 0.2f);
    const Quaternion aim = c.mode == 0 ? Quaternion::LookRotation({0.f, 0.f, -1.f})
                         : c.mode == 1 ? Quaternion::identity
                                       : Quaternion::Euler(-20.f, 0.f, 0.f);
    const Vector3 at = c.move > 0.f ? Vector3::Lerp(startAt, goal, dt * c.move) : goal;
    EXPECT_LT(Vector3::Distance(cam->position(), at), 1e-3f);
    EXPECT_LT(Quaternion::Angle(cam->rotation(), Quaternion::Lerp(startTurn, aim, dt * c.turn)), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Table, SpectatingBlend, testing::ValuesIn(kBlends),
                         [](const auto& info) { return std::string(info.param.name); });

// Maps 0 and 2 lie elsewhere in the world: the waiting area and the podium move there; map 1
// keeps the scene's places.
struct PlaceCase {
    const char* name;
    int map;
    Vector3 area, podium, podiumEuler;
};
const PlaceCase kPlaces[] = {
    {"noobTownMovesBoth", 0, {1000.f, 24.f, -72.f}, {952.9f, -8.39f, 18.6f}, {0.f, 360.f - 38.3f, 0.f}},
    {"jackStreetKeepsBoth", 1, {0.f, 24.f, -72.f}, {-22.f, 0.f, 18.f}, {0.f, 35.f, 0.f}},
    {"parkourMovesBoth", 2, {360.f, 24.f, 528.f}, {333.9f, -2.81f, 630.4f}, {0.f, 360.f - 14.6f, 0.f}},
};

class Places : public EngineFixture, public testing::WithParamInterface<PlaceCase> {};

TEST_P(Places, followTheMap) {
    const PlaceCase& c = GetParam();
    GameObject::Create("Boot")->AddComponent<LumoManager>([&c](LumoManager& l) { l.selectedMapId = c.map; });
    GameObject* area = GameObject::Create("Waiting Area");
    area->transform()->SetPosition({0.f, 24.f, -72.f});
    GameObject* point = GameObject::Create("Wait Point");
    point->transform()->SetParent(area->transform(), false);
    GameObject* podium = GameObject::Create("Podium");
    podium->transform()->SetPositionAndRotation({-22.f, 0.f, 18.f}, Quaternion::Euler(0.f, 35.f, 0.f));
    podium->SetActive(false);
    static const Prefab* maps[3] = {
        Prefab::Register("Test Map 0", [] { return GameObject::Create("Map 0"); }),
        Prefab::Register("Test Map 1", [] { return GameObject::Create("Map 1"); }),
        Prefab::Register("Test Map 2", [] { return GameObject::Create("Map 2"); }),
    };
    MPGameManager* gm = GameObject::Create("Game Manager")->AddComponent<MPGameManager>([&](MPGameManager& g) {
        g.waitSpawnPoints = {point->transform()};
        g.victoryScene = podium;
        g.mapPrefabs = {maps[0], maps[1], maps[2]};
    });
    Step();
    EXPECT_LT(Vector3::Distance(area->transform()->position(), c.area), 1e-3f);
    EXPECT_TRUE(GameObject::Find("Test Map " + std::to_string(c.map) + "(Clone)"));
    EXPECT_FALSE(GameObject::Find("Test Map " + std::to_string((c.map + 1) % 3) + "(Clone)"));
    gm->ShowWinner();
    EXPECT_TRUE(podium->activeSelf());
    EXPECT_LT(Vector3::Distance(podium->transform()->position(), c.podium), 1e-3f);
    EXPECT_LT(Vector3::Distance(podium->transform()->eulerAngles(), c.podiumEuler), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Table, Places, testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Director, theAprilFoolsDecorationIsChildZeroOfTheInteriorsParentAndShowsOnlyThen) {
    for (bool fools : {false, true}) {
        ProgressManager* pm = GameObject::Create("Progress")->AddComponent<ProgressManager>();
        pm->event_april_fools = fools;
        GameObject* area = GameObject::Create("Waiting Area");
        GameObject* deco = GameObject::Create("Decoration");
        deco->transform()->SetParent(area->transform(), false);
        deco->SetActive(false);
        GameObject* interior = GameObject::Create("Interior");
        interior->transform()->SetParent(area->transform(), false);
        MPGameManager* g = GameObject::Create("Game Manager")->AddComponent<MPGameManager>(
            [interior](MPGameManager& d) { d.airShipInterior = interior; });
        Step();
        EXPECT_EQ(deco->activeSelf(), fools);
        g->StartMatch();
        const Ref<GameObject> inside(interior);
        g->StartGame();
        Step();
        EXPECT_FALSE(inside);  // the round removes the inside of the waiting area
        Object::DestroyImmediate(pm->gameObject());
    }
}

}  // namespace
