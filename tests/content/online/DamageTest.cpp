// Damage and kills on copies of the real player template with the real match HUD and sound
// bank, headless and without a network: the badges a confirmed kill queues (the table for a
// streak of 1 to 8 with its seeded draw, first blood once, revenge, head shot), what a remote
// copy does with a hit (and with a gun id off the list), the death ragdoll falling from the
// body's pose with its push, scream and joints, the vehicle ragdoll, and healing.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/online/MPPlayerTemplate.h"
#include "content/online/MatchHud.h"
#include "content/online/MatchSounds.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetView.h"
#include "platform/multiplayer/NetworkClient.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 0.02f;
using Badges = std::vector<int>;

class Damage : public EngineFixture {
protected:
    void SetUp() override {
        AudioSystem::Get().UseSilent();
        lumo = GameObject::Create("Boot")->AddComponent<LumoManager>([](LumoManager& l) {
            l.mapInfos = {MPMapInfo{}, MPMapInfo{}, MPMapInfo{}};
            l.selectedMapId = 1;
            l.selected_game_mode = LumoManager::kFreeForAll;
        });
        GameObject::Create("Progress")->AddComponent<ProgressManager>();
        gm = GameObject::Create("Game Manager")->AddComponent<MPGameManager>();
        bank = MatchSounds::Build();
        ui = MatchHud::Build();
        // Made outside a room: no networked owner, so every copy here is a remote copy.
        me = MPPlayerTemplate::Build()->GetComponent<MPPlayerController>();
        Step(1, kDt);
    }
    void Seconds(float s) { Step(static_cast<int>(std::lround(s / kDt)), kDt); }
    static bool On(const Ref<GameObject>& g) { return g && g->activeSelf(); }

    // One confirmed kill of `victim`'s player; the badges it queued (the HUD takes the first
    // to show at once, the rest wait their turn).
    Badges Kill(NetPlayer& victim, bool headShot = false) {
        constexpr int kNone = -1;
        ui->badgesToShow.clear();
        ui->CancelInvoke("ShowKillBadge");
        ui->currbadgeId = kNone;
        me->ConfirmKill(headShot, RpcInfo{&victim, nullptr});
        Badges got = ui->badgesToShow;
        if (ui->currbadgeId != kNone) got.insert(got.begin(), ui->currbadgeId);
        return got;
    }

    LumoManager* lumo = nullptr;
    MPGameManager* gm = nullptr;
    MPAudioManager* bank = nullptr;
    MPUIManager* ui = nullptr;
    MPPlayerController* me = nullptr;
    NetPlayer vic{NetworkClient::Get(), 7, "Vic", false};
    NetPlayer rex{NetworkClient::Get(), 8, "Rex", false};
};

// ---- the badge table ----

struct StreakCase {
    const char* name;
    int streak;
    int draw;
    Badges badges;
};

const StreakCase kStreaks[] = {
    {"firstKillNone", 1, 0, {}},
    {"secondDoubleKill", 2, 0, {3}},
    {"thirdTripleKillAndTheStreak", 3, 0, {4, 7}},
    {"fourthTheFourOrFiveBadge", 4, 0, {5, 7}},
    {"fifthTheFourOrFiveBadge", 5, 0, {5, 7}},
    {"sixthTheSixBadge", 6, 0, {6, 7}},
    {"seventhTheDrawnFive", 7, 5, {5, 7}},
    {"eighthTheDrawnSix", 8, 6, {6, 7}},
    {"twelfthTheDrawnSix", 12, 6, {6, 7}},
};

class StreakBadges : public testing::TestWithParam<StreakCase> {};

TEST_P(StreakBadges, queueTheStreaksOwnBadgeThenTheNumberedOne) {
    const StreakCase& c = GetParam();
    EXPECT_EQ(MPPlayerController::KillBadges(c.streak, false, false, false, c.draw), c.badges);
}

INSTANTIATE_TEST_SUITE_P(Table, StreakBadges, testing::ValuesIn(kStreaks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KillBadgeOrder, firstBloodComesFirstTheHeadShotBeforeTheNumberedOne) {
    EXPECT_EQ(MPPlayerController::KillBadges(1, true, false, true, 0), (Badges{0, 1}));
    EXPECT_EQ(MPPlayerController::KillBadges(1, false, true, true, 0), (Badges{2, 1}));
    EXPECT_EQ(MPPlayerController::KillBadges(3, false, false, true, 0), (Badges{4, 1, 7}));
    // Revenge is for the first kill after a death only.
    EXPECT_EQ(MPPlayerController::KillBadges(2, false, true, false, 0), (Badges{3}));
}

// Kills 1 to 8 after first blood, of victims who did not make the last death: each kill's
// queue as the table says, the draws of kills 7 and 8 those of the seeded generator, the
// streak published from 3 on and handed to the HUD.
TEST_F(Damage, eightKillsInARowQueueTheTableWithTheSeededDraw) {
    gm->noKillsYet = false;
    constexpr int kSeed = 1234;
    Random::InitState(kSeed);
    std::vector<Badges> got;
    for (int k = 1; k <= 8; ++k) got.push_back(Kill(vic));
    Random::InitState(kSeed);
    const int draw7 = Random::Range(5, 7), draw8 = Random::Range(5, 7);
    const std::vector<Badges> want = {{}, {3}, {4, 7}, {5, 7}, {5, 7}, {6, 7}, {draw7, 7}, {draw8, 7}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(me->killStreak, 8);
    EXPECT_EQ(me->l_ks, 8);
    EXPECT_EQ(ui->currentStreak, 8);
    const NetProperties& props = NetworkClient::Get().LocalPlayer().CustomProperties();
    EXPECT_EQ(GetInt(props, "Kills"), 8);
    EXPECT_EQ(GetInt(props, "KS"), 8);
}

TEST_F(Damage, firstBloodIsQueuedOnceAndTheOthersAreTold) {
    ASSERT_TRUE(gm->noKillsYet);
    EXPECT_EQ(Kill(vic), (Badges{0}));
    EXPECT_FALSE(gm->noKillsYet);
    EXPECT_EQ(Kill(rex), (Badges{3}));
    // Told by the one who took it, a client never queues it again.
    gm->noKillsYet = true;
    me->FirstBloodClaimed();
    EXPECT_FALSE(gm->noKillsYet);
}

TEST_F(Damage, revengeIsTheFirstKillAfterADeathOfTheOneWhoMadeItAndAHeadShotIsAlwaysTold) {
    gm->noKillsYet = false;
    me->myKillerId = vic.ActorNumber();
    EXPECT_EQ(Kill(rex), (Badges{}));  // somebody else first: no revenge
    me->killStreak = 0;                // he died again
    EXPECT_EQ(Kill(vic), (Badges{2}));
    EXPECT_EQ(Kill(vic, true), (Badges{3, 1}));
}

TEST_F(Damage, aConfirmationWithoutASenderChangesNothing) {
    ui->badgesToShow.clear();
    me->ConfirmKill(true, RpcInfo{});
    EXPECT_EQ(me->l_ks, 0);
    EXPECT_EQ(me->killStreak, 0);
    EXPECT_TRUE(ui->badgesToShow.empty());
    EXPECT_TRUE(gm->noKillsYet);
}

TEST_F(Damage, theHudHoldsAPictureForEveryBadge) {
    ASSERT_EQ(ui->badgeSprites.size(), 8u);
    for (const auto& s : ui->badgeSprites) {
        ASSERT_TRUE(s);
        EXPECT_GT(s->size().x, 0.f);
    }
}

// ---- a remote copy's hit ----

struct RemoteHitCase {
    const char* name;
    float streamedHealth;
    int gun;
    bool alive;
    bool hitShown;      // the body flinches
    bool markerHidden;  // off the minimap (he is dead on his own client)
};

const RemoteHitCase kRemoteHits[] = {
    {"aLivingPlayerFlinchesAndStaysOnTheMap", 40.f, 5, true, true, false},
    {"belowZeroHeGoesOffTheMap", -3.f, 5, true, true, true},
    {"aDeadCopyIgnoresIt", -3.f, 5, false, false, false},
    {"aGunPastTheListIsIgnored", -3.f, 15, true, false, false},
    {"aNegativeGunIsIgnored", -3.f, -1, true, false, false},
};

class RemoteHit : public Damage, public testing::WithParamInterface<RemoteHitCase> {};

TEST_P(RemoteHit, showsTheHitWithoutTouchingHealth) {
    const RemoteHitCase& c = GetParam();
    GameObject* marker = Object::Instantiate(ui->enemyLocater.get(), ui->miniMap->transform());
    marker->SetActive(true);
    me->lumoEnemyMarker = marker->transform();
    me->InvisibleOnMap = false;
    me->health = c.streamedHealth;
    me->IsAlive = c.alive;
    me->avatar->gameObject()->SetActive(true);
    me->avatarAnim = me->avatar->gameObject()->GetComponent<Animator>();  // taken by a networked copy
    ASSERT_TRUE(me->avatarAnim);
    me->avatarAnim->ResetTrigger("Hit");
    me->TakeDmgMP(30, 0, {1.f, 1.f, 1.f}, c.gun, false, RpcInfo{&vic, nullptr});
    EXPECT_FLOAT_EQ(me->health, c.streamedHealth);  // the stream owns a remote copy's health
    EXPECT_EQ(me->avatarAnim->GetBool("Hit"), c.hitShown);
    EXPECT_EQ(!marker->activeSelf(), c.markerHidden);
}

INSTANTIATE_TEST_SUITE_P(Table, RemoteHit, testing::ValuesIn(kRemoteHits),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the death ragdoll ----

TEST_F(Damage, theDeathRagdollFallsFromTheBodysPosePushedForwardScreamingAndHeldByItsJoints) {
    me->transform()->SetPositionAndRotation({4.f, 0.f, -2.f}, Quaternion::Euler(0.f, 90.f, 0.f));
    me->avatar->gameObject()->SetActive(true);
    GameObject* rag = me->myRagdoll.get();
    ASSERT_TRUE(rag);
    ASSERT_EQ(me->bodies.size(), me->ragBodies.size());
    // The body leans: the ragdoll starts from that pose, not its own.
    me->bodies[2]->SetLocalRotation(Quaternion::Euler(25.f, 0.f, 10.f));
    Transform* voiceAt = rag->transform()->GetChild(0);
    AudioSource* voice = voiceAt->gameObject()->GetComponent<AudioSource>();
    ASSERT_NE(voice, nullptr) << "the ragdoll has no voice to scream with";
    ASSERT_FALSE(bank->manScream.empty());

    me->ShowDeathRagdoll();
    EXPECT_FALSE(me->avatar->gameObject()->activeSelf());
    EXPECT_TRUE(rag->activeSelf());
    EXPECT_LT(Vector3::Distance(rag->transform()->position(), {4.f, 0.f, -2.f}), 1e-4f);
    EXPECT_NEAR(rag->transform()->eulerAngles().y, 90.f, 1e-3f);
    for (std::size_t i = 0; i < me->bodies.size(); ++i) {
        if (!me->bodies[i] || !me->ragBodies[i]) continue;
        EXPECT_LT(Vector3::Distance(me->ragBodies[i]->localPosition(), me->bodies[i]->localPosition()), 1e-4f) << i;
        EXPECT_GT(std::abs(Quaternion::Dot(me->ragBodies[i]->localRotation(), me->bodies[i]->localRotation())), 0.9999f)
            << i;
    }
    EXPECT_EQ(voice->voices().oneShots.size(), 1u);

    // Pushed along the way he faced (+x here), by the director's 300.
    Transform* hips = me->ragBodies[0].get();
    Transform* head = me->ragBodies[5].get();
    const float neck = Vector3::Distance(hips->position(), head->position());
    Step(1, kDt);
    const Vector3 v = hips->GetComponent<Rigidbody>()->velocity();
    EXPECT_GT(v.x, 1.f);
    EXPECT_LT(std::abs(v.z), 0.5f * v.x);
    const float startY = hips->position().y;
    Seconds(1.f);
    EXPECT_LT(hips->position().y, startY - 1.f) << "the ragdoll does not fall";
    EXPECT_NEAR(Vector3::Distance(hips->position(), head->position()), neck, 0.15f * neck) << "it came apart";
    // Gone 5 s after the death.
    Seconds(3.9f);
    EXPECT_TRUE(rag->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(rag->activeSelf());
}

TEST_F(Damage, aSecondDeathSoonAfterKeepsItsRagdollTheFullFiveSeconds) {
    me->ShowDeathRagdoll();
    Seconds(3.f);
    me->ShowDeathRagdoll();
    Seconds(4.f);  // 7 s after the first
    EXPECT_TRUE(On(me->myRagdoll));
    Seconds(1.2f);
    EXPECT_FALSE(On(me->myRagdoll));
}

// ---- thrown out of a vehicle ----

TEST_F(Damage, aJumpOutPutsTheRagdollBesideTheCarFlyingAndHidesTheDriveButtonAndCrosshair) {
    gm->carExitDist = 2.f;
    me->transform()->SetPositionAndRotation({0.f, 0.f, 0.f}, Quaternion::identity);
    ui->driveButton = GameObject::Create("Drive Button");  // the online vehicles' button
    GameObject* crosshairs = ui->ch_dot->transform()->parent()->gameObject();
    crosshairs->SetActive(true);
    bank->aud->Stop();
    me->SpawnRagdoll({0.f, 3.f, 12.f}, true);
    EXPECT_LT(Vector3::Distance(me->transform()->position(), {2.f, 0.5f, 1.f}), 1e-4f);
    EXPECT_LT(Vector3::Distance(me->PlayerRagdoll->position(), {2.f, -0.5f, 1.f}), 1e-4f);
    EXPECT_FALSE(me->gameObject()->activeSelf());
    EXPECT_TRUE(me->PlayerRagdoll->gameObject()->activeInHierarchy());
    EXPECT_LT(Vector3::Distance(me->PlayerRoot->velocity(), {0.f, 3.f, 12.f}), 1e-4f);
    EXPECT_FALSE(ui->driveButton->activeSelf());
    EXPECT_FALSE(crosshairs->activeSelf());
    EXPECT_EQ(bank->aud->voices().oneShots.size(), 1u);  // his scream
}

TEST_F(Damage, aJumpOutIsNothingWhileTheDirectorSwitchesCharactersAndADeadOneDoesNotScream) {
    gm->IsSwitching = true;
    me->SpawnRagdoll({0.f, 0.f, 5.f}, true);
    EXPECT_TRUE(me->gameObject()->activeSelf());
    gm->IsSwitching = false;
    me->health = 0.f;
    bank->aud->Stop();
    me->SpawnRagdoll({0.f, 0.f, 5.f}, false);
    EXPECT_FALSE(me->gameObject()->activeSelf());
    EXPECT_TRUE(bank->aud->voices().oneShots.empty());
}

// ---- healing ----

TEST_F(Damage, healingAddsFiveBelowNinetyEightOnly) {
    for (const auto [from, to] : {std::pair{90.f, 95.f}, std::pair{97.f, 102.f}, std::pair{98.f, 98.f}}) {
        me->health = from;
        me->Heal();
        EXPECT_FLOAT_EQ(me->health, to) << from;
    }
}

}  // namespace
