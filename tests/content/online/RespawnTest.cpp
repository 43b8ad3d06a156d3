// Respawning on copies of the real player template with the real match HUD, headless and
// without a network: what a respawn gives back (health, stance, speed, aim, panel, cameras,
// the switch button), the spectating set-up at death, a remote copy's body coming back
// outlined and immune, the minimap markers and the name tags; and the HUD's respawn panel
// (countdown, locked button, the layout editor holding it back, a second opening).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/online/MPPlayerTemplate.h"
#include "content/online/MatchHud.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/AvatarIk.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "player/FirstPersonController.h"
#include "player/Look.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 0.02f;

class Respawning : public EngineFixture {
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
        GameObject* cam = GameObject::Create("Death Camera");
        cam->AddComponent<Camera>();
        cam->SetTag("MainCamera");
        cam->SetActive(false);
        gm->deathCam = cam->transform();
        GameObject* spawn = GameObject::Create("Spawn");
        spawn->transform()->SetPosition({40.f, 1.f, -12.f});
        gm->waitSpawnPoints = {spawn->transform()};
        ui = MatchHud::Build();
        // Made outside a room: each copy logs that it has no networked owner and sends nothing.
        me = MPPlayerTemplate::Build()->GetComponent<MPPlayerController>();
        gm->playerAvatar = me;
        Step(1, kDt);
    }

    // A copy of another player as a remote copy has it: tag and marker wired.
    MPPlayerController* Other(const char* name, Vector3 at) {
        MPPlayerController* p = MPPlayerTemplate::Build()->GetComponent<MPPlayerController>();
        p->gameObject()->SetName(name);
        p->transform()->SetPosition(at);
        p->nameTagBG = p->NameTagText->transform()->parent()->gameObject()->GetComponent<Image>();
        p->NameTagText->transform()->parent()->parent()->gameObject()->SetActive(true);
        GameObject* marker = Object::Instantiate(ui->enemyLocater.get(), ui->miniMap->transform());
        marker->SetActive(false);
        p->lumoEnemyMarker = marker->transform();
        p->avatar->gameObject()->SetActive(false);  // dead: the kill feed took the body away
        return p;
    }
    void Seconds(float s) { Step(static_cast<int>(std::lround(s / kDt)), kDt); }
    static bool On(const Ref<GameObject>& g) { return g && g->activeSelf(); }
    static bool On(const Ref<Transform>& t) { return t && t->gameObject()->activeSelf(); }
    float Speed() const { return me->controller->GetSpeed(); }
    float Bob() const { return me->controller->GetHeadBob(); }
    float GunFactor() const { return me->myShooter->CurrentGun->walkSpeedX; }
    // Dead as the death leaves him: look off, death camera on, panel open.
    void Die() {
        me->IsAlive = false;
        me->health = 0.f;
        me->look->gameObject()->SetActive(false);
        gm->deathCam->gameObject()->SetActive(true);
        ui->ShowRespawnMenu();
    }
    std::string Countdown() const { return ui->respawnText->text(); }
    bool ButtonLive() const { return ui->RespawnButton()->IsInteractable(); }

    LumoManager* lumo = nullptr;
    MPGameManager* gm = nullptr;
    MPUIManager* ui = nullptr;
    MPPlayerController* me = nullptr;
};

// ---- what a respawn gives back ----

TEST_F(Respawning, givesBackHealthTheViewTheControlsAndTheSpawnPoint) {
    Die();
    ui->UpdateHealthBar(0.f, 0);  // the fatal hit emptied the bar
    ASSERT_LT(ui->healthBarImg->fillAmount(), 0.5f);
    Seconds(3.1f);
    me->Respawn();
    EXPECT_TRUE(me->IsAlive);
    EXPECT_FLOAT_EQ(me->health, 100.f);
    EXPECT_FLOAT_EQ(ui->healthBarImg->fillAmount(), 1.f);
    EXPECT_TRUE(me->look->gameObject()->activeSelf());
    EXPECT_FALSE(On(gm->deathCam));
    EXPECT_FALSE(gm->deathCamTarget);
    EXPECT_FALSE(On(ui->respawnMenu));
    EXPECT_TRUE(ui->anim->GetBool("ShowFps"));
    EXPECT_EQ(me->transform()->position(), Vector3(40.f, 1.f, -12.f));
    EXPECT_EQ(ui->selectedWeapon, MPUIManager::kPrimarySlot);
    EXPECT_EQ(me->myShooter->currGunId, me->myPrimaryWeapon);
    EXPECT_FALSE(me->IsInvincible);  // the owner's copy is never marked
}

// The stance and aim he died in; the respawn always leaves him standing, not aiming, at
// 7.5 m/s with head bob 0.15, whatever the gun's own walking speed.
struct StanceCase {
    const char* name;
    bool crouch, prone, aim;
};
const StanceCase kStances[] = {
    {"standing", false, false, false},
    {"crouchedLeavesSevenAndAHalfNotTheGunsSpeed", true, false, false},
    {"prone", false, true, false},
    {"aimingEndsTheAim", false, false, true},
    {"crouchedAndAiming", true, false, true},
    {"proneAndAiming", false, true, true},
};

class RespawnStance : public Respawning, public testing::WithParamInterface<StanceCase> {};

TEST_P(RespawnStance, standsHimUpUnaimedAtThePlainSpeed) {
    const StanceCase& c = GetParam();
    ui->SelectWeapon(MPUIManager::kPrimarySlot);
    Step(1, kDt);
    if (c.aim) me->Aim();
    if (c.crouch) me->Crouch();
    if (c.prone) me->Prone();
    ASSERT_EQ(me->IsAiming, c.aim);
    ASSERT_EQ(me->IsCrouching, c.crouch);
    ASSERT_EQ(me->IsProne, c.prone);
    // The HUD's stance buttons (movable controls 3 and 4) are lit by the stance taken.
    auto lit = [this](std::size_t i) { return ui->movableControls[i]->transform()->localScale().x > 0.95f; };
    EXPECT_EQ(lit(3), c.crouch);
    EXPECT_EQ(lit(4), c.prone);
    Die();
    me->Respawn();
    EXPECT_FALSE(lit(3));
    EXPECT_FALSE(lit(4));
    EXPECT_FALSE(me->IsCrouching);
    EXPECT_FALSE(me->IsProne);
    EXPECT_FALSE(me->IsAiming);
    EXPECT_FALSE(me->anim->GetBool("Aim"));
    EXPECT_FLOAT_EQ(Speed(), 7.5f);
    EXPECT_NE(GunFactor(), 1.f);  // the gun in hand would give another speed
    EXPECT_FLOAT_EQ(Bob(), 0.15f);
    // The camera eases back up to standing height.
    Seconds(1.f);
    EXPECT_NEAR(me->fpsCam->transform()->parent()->localPosition().y, 1.8f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, RespawnStance, testing::ValuesIn(kStances),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Respawning, aRespawnInARunningMatchHidesTheSwitchButtonAndOneBeforeTheRoundLeavesIt) {
    ui->switchBtn->SetActive(true);  // a private room before the round
    me->Respawn();
    EXPECT_TRUE(On(ui->switchBtn));
    gm->gameStarted = true;
    me->Respawn();
    EXPECT_FALSE(On(ui->switchBtn));
}

TEST_F(Respawning, theRespawnRefillsTheLoadoutAndEndsAReload) {
    MPWeapon* primary = me->myShooter->GunAt(me->myPrimaryWeapon);
    primary->loadedBullets = 0;
    primary->ammo = 0;
    primary->IsReloading = true;
    me->Respawn();
    EXPECT_EQ(primary->loadedBullets, primary->magSize);
    EXPECT_FALSE(me->myShooter->CurrentGun->IsReloading);
}

// ---- the spectating set-up at death ----

TEST_F(Respawning, atDeathTheDeathCameraStartsAtTheViewAndWatchesTheKillerNamedOnThePanel) {
    MPPlayerController* bob = Other("Bob", {10.f, 0.f, 5.f});
    bob->nameTagBG->gameObject()->SetActive(false);
    me->look->transform()->SetPositionAndRotation({3.f, 2.f, 1.f}, Quaternion::Euler(10.f, 70.f, 0.f));
    me->SetUpSpectating(bob, "Bob");
    EXPECT_EQ(gm->deathCamTarget.get(), bob->transform());
    EXPECT_EQ(gm->deathcamAvatarNeck.get(), bob->AvatarNeck.get());
    const Text* line = ui->respawnMenu->transform()->GetChild(1)->gameObject()->GetComponent<Text>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "Spectating: Bob");
    EXPECT_TRUE(bob->nameTagBG->gameObject()->activeSelf());
    EXPECT_TRUE(On(gm->deathCam));
    EXPECT_LT(Vector3::Distance(gm->deathCam->position(), {3.f, 2.f, 1.f}), 1e-4f);
    EXPECT_GT(Quaternion::Dot(gm->deathCam->rotation(), Quaternion::Euler(10.f, 70.f, 0.f)), 0.9999f);
    // The respawn lets him go.
    me->Respawn();
    EXPECT_FALSE(gm->deathCamTarget);
    EXPECT_FALSE(On(gm->deathCam));
}

// The killer has left: nobody to follow, so the death camera stays where the view was and
// the panel names nobody.
TEST_F(Respawning, spectatingNobodyLeavesTheDeathCameraAtTheView) {
    MPPlayerController* bob = Other("Bob", {10.f, 0.f, 5.f});
    me->SetUpSpectating(bob, "Bob");
    me->look->transform()->SetPositionAndRotation({3.f, 2.f, 1.f}, Quaternion::Euler(10.f, 70.f, 0.f));
    me->SetUpSpectating(nullptr, "Ann");
    EXPECT_FALSE(gm->deathCamTarget);
    EXPECT_FALSE(gm->deathcamAvatarNeck);
    EXPECT_TRUE(On(gm->deathCam));
    const Vector3 at = gm->deathCam->position();
    Seconds(1.f);  // the director has nobody to swing it round
    EXPECT_LT(Vector3::Distance(gm->deathCam->position(), {3.f, 2.f, 1.f}), 1e-4f);
    EXPECT_LT(Vector3::Distance(gm->deathCam->position(), at), 1e-4f);
    const Text* line = ui->respawnMenu->transform()->GetChild(1)->gameObject()->GetComponent<Text>();
    EXPECT_EQ(line->text(), "Spectating: Bob");  // left as it was, not "Spectating: Ann"
}

// ---- a remote copy's body coming back ----

bool Outlined(const MPPlayerController& p) {
    SkinnedMeshRenderer* mesh = p.avatar->gameObject()->GetComponentInChildren<SkinnedMeshRenderer>(true);
    if (!mesh || mesh->materials().empty()) return false;
    for (const Material* m : mesh->materials()) {
        if (m->shader()->name != "Custom/MyOutline") return false;
    }
    return true;
}

TEST_F(Respawning, theBodyComesBackAfterThreeTenthsOutlinedAndImmuneForFourSeconds) {
    MPPlayerController* bob = Other("Bob", {10.f, 0.f, 5.f});
    bob->health = -3.f;
    bob->RespawnOnOthers();
    Seconds(0.24f);
    EXPECT_FALSE(On(bob->avatar));
    EXPECT_FALSE(bob->IsInvincible);
    Seconds(0.1f);
    EXPECT_TRUE(On(bob->avatar));
    EXPECT_TRUE(bob->IsInvincible);
    EXPECT_TRUE(Outlined(*bob));
    EXPECT_FLOAT_EQ(bob->health, 100.f);
    Seconds(3.9f);  // 4.24 s from the call
    EXPECT_TRUE(bob->IsInvincible);
    Seconds(0.1f);
    EXPECT_FALSE(bob->IsInvincible);
    EXPECT_FALSE(Outlined(*bob));
    EXPECT_TRUE(On(bob->avatar));
}

TEST_F(Respawning, aSecondRespawnInsideTheProtectionStartsItsFourSecondsAfresh) {
    MPPlayerController* bob = Other("Bob", {10.f, 0.f, 5.f});
    bob->RespawnOnOthers();
    Seconds(3.f);
    bob->RespawnOnOthers();  // killed by his own grenade and back again
    Seconds(2.f);            // the first protection's end has passed
    EXPECT_TRUE(bob->IsInvincible);
    EXPECT_TRUE(Outlined(*bob));
    Seconds(2.4f);
    EXPECT_FALSE(bob->IsInvincible);
}

// ---- minimap markers ----

struct MarkerCase {
    const char* name;
    int map;
    Vector3 at;
    Vector3 marker;
};
const MarkerCase kMarkers[] = {
    {"noobTownIsDrawnAThousandMetresOver", 0, {1000.f, 7.f, 100.f}, {0.f, 128.5f, 0.f}},
    {"noobTownWest", 0, {960.f, -3.f, -20.f}, {-51.4f, -25.7f, 0.f}},
    {"jacksStreetHasNoOffset", 1, {10.f, 2.f, -20.f}, {12.85f, -25.7f, 0.f}},
    {"playgroundHasNoOffset", 2, {360.f, 0.f, 600.f}, {462.6f, 771.f, 0.f}},
};

class MarkerPlace : public Respawning, public testing::WithParamInterface<MarkerCase> {};

TEST_P(MarkerPlace, sitsAtTheScaledWorldPositionLessTheMapsOffset) {
    const MarkerCase& c = GetParam();
    lumo->selectedMapId = c.map;
    MPPlayerController* bob = Other("Bob", c.at);
    Step(1, kDt);  // the first frame takes the map's offset
    bob->InvisibleOnMap = false;
    Step(1, kDt);
    EXPECT_LT(Vector3::Distance(bob->lumoEnemyMarker->localPosition(), c.marker), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, MarkerPlace, testing::ValuesIn(kMarkers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Respawning, aHiddenMarkerIsNotMovedAnyMore) {
    MPPlayerController* bob = Other("Bob", {10.f, 0.f, 10.f});
    bob->lumoEnemyMarker->SetLocalPosition({1.f, 2.f, 0.f});
    Step(2, kDt);
    EXPECT_EQ(bob->lumoEnemyMarker->localPosition(), Vector3(1.f, 2.f, 0.f));
}

// Who shoots, and whether his marker is on at 0.1 s, at 2.9 s and at 3.1 s after his shot.
struct ShotCase {
    const char* name;
    int mode;
    int team;  // his team; the local team is 1
    bool early, beforeThree, afterThree;
};
const ShotCase kShots[] = {
    {"anEnemyInFreeForAllShowsForThreeSeconds", LumoManager::kFreeForAll, 0, true, true, false},
    {"anEnemyTeamShowsForThreeSeconds", LumoManager::kTeamDeathMatch, 2, true, true, false},
    {"aTeamMateStaysOnThroughout", LumoManager::kTeamDeathMatch, 1, true, true, true},
    {"aTeamMateInFreeForAllIsNoTeamMate", LumoManager::kFreeForAll, 1, true, true, false},
};

class ShotMarker : public Respawning, public testing::WithParamInterface<ShotCase> {};

TEST_P(ShotMarker, followsTheShot) {
    const ShotCase& c = GetParam();
    lumo->selected_game_mode = c.mode;
    gm->localTeam_Id = 1;
    MPPlayerController* bob = Other("Bob", {10.f, 0.f, 10.f});
    bob->myteamId = c.team;
    bob->UpdateTeamInfo();  // as his team's announcement leaves him
    if (c.mode == LumoManager::kFreeForAll) bob->HideOnMap();
    bob->SwitchWeaponRPC(1);  // a shot shows him only from a fired gun: his rifle
    bob->ShootRPC();
    Seconds(0.1f);
    EXPECT_EQ(On(bob->lumoEnemyMarker), c.early);
    Seconds(2.78f);
    EXPECT_EQ(On(bob->lumoEnemyMarker), c.beforeThree);
    Seconds(0.24f);
    EXPECT_EQ(On(bob->lumoEnemyMarker), c.afterThree);
    EXPECT_EQ(bob->InvisibleOnMap, !c.afterThree);
}

INSTANTIATE_TEST_SUITE_P(Table, ShotMarker, testing::ValuesIn(kShots),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Respawning, everyShotStartsTheEnemysThreeSecondsAgain) {
    MPPlayerController* bob = Other("Bob", {10.f, 0.f, 10.f});
    bob->ShootRPC();
    Seconds(2.f);
    bob->ShootHitRPC({0.f, 0.f, 0.f}, {}, 1);
    Seconds(2.f);
    EXPECT_TRUE(On(bob->lumoEnemyMarker));
    Seconds(1.1f);
    EXPECT_FALSE(On(bob->lumoEnemyMarker));
}

TEST_F(Respawning, anEnemyWhoShotAndBecomesATeamMateStaysOnTheMap) {
    lumo->selected_game_mode = LumoManager::kTeamDeathMatch;
    gm->localTeam_Id = 1;
    MPPlayerController* bob = Other("Bob", {10.f, 0.f, 10.f});
    bob->myteamId = 2;
    bob->ShowOnMap();
    Seconds(1.f);
    gm->localTeam_Id = 2;  // the local player switched to Bob's side
    bob->UpdateTeamInfo();
    Seconds(3.f);  // past the shot's three seconds
    EXPECT_TRUE(On(bob->lumoEnemyMarker));
    EXPECT_FALSE(bob->InvisibleOnMap);
}

TEST_F(Respawning, aCopyWithNoMarkerIgnoresShots) {
    MPPlayerController* bob = Other("Bob", {10.f, 0.f, 10.f});
    Object::DestroyImmediate(bob->lumoEnemyMarker->gameObject());
    bob->ShowOnMap();
    EXPECT_TRUE(bob->InvisibleOnMap);
    Step(1, kDt);
}

// ---- name tags ----

float Facing(const Transform& tag, const Transform& view) { return Quaternion::Dot(tag.rotation(), view.rotation()); }

TEST_F(Respawning, everyNameTagFacesTheLocalViewAndTheDeathCameraWhileItRuns) {
    MPPlayerController* bob = Other("Bob", {10.f, 0.f, 10.f});
    MPPlayerController* cid = Other("Cid", {-8.f, 0.f, 3.f});
    bob->transform()->SetRotation(Quaternion::Euler(0.f, 120.f, 0.f));
    cid->transform()->SetRotation(Quaternion::Euler(0.f, -40.f, 0.f));
    me->look->transform()->SetRotation(Quaternion::Euler(12.f, 35.f, 0.f));
    Step(1, kDt);
    const Transform* view = me->look->transform();
    for (MPPlayerController* p : {bob, cid}) {
        const Transform* bg = p->nameTagBG->transform();
        EXPECT_GT(std::abs(Facing(*bg, *view)), 0.9999f) << p->gameObject()->name();
        EXPECT_GT(std::abs(Facing(*p->avtarhealthbar->transform(), *view)), 0.9999f);  // the bar turns with it
    }
    Die();
    gm->deathCam->SetRotation(Quaternion::Euler(-5.f, 200.f, 0.f));
    Step(1, kDt);
    for (MPPlayerController* p : {bob, cid}) {
        EXPECT_GT(std::abs(Facing(*p->nameTagBG->transform(), *gm->deathCam)), 0.9999f) << p->gameObject()->name();
    }
    me->Respawn();
    me->look->transform()->SetRotation(Quaternion::Euler(0.f, -90.f, 0.f));
    Step(1, kDt);
    EXPECT_GT(std::abs(Facing(*bob->nameTagBG->transform(), *me->look->transform())), 0.9999f);
}

// The tag sinks with the body into a crouch or onto the ground, easing rather than jumping.
struct TagStance {
    const char* name;
    const char* calls;  // C crouch, P prone, S stand, in order
    float drop;         // below the standing height once settled
};
const TagStance kTagStances[] = {
    {"standing", "", 0.f},
    {"crouched", "C", 0.5f},
    {"prone", "P", 1.3f},
    {"proneThenCrouched", "PC", 0.5f},
    {"crouchedThenStanding", "CS", 0.f},
};
class NameTagStance : public Respawning, public testing::WithParamInterface<TagStance> {};

TEST_P(NameTagStance, sinksWithTheBodyAndComesBackUp) {
    MPPlayerController* bob = Other("Bob", {10.f, 0.f, 10.f});
    const Transform* canvas = bob->NameTagText->transform()->parent()->parent()->parent();
    Step(1, kDt);
    const float standing = canvas->localPosition().y;
    EXPECT_NEAR(standing, 2.25f, 1e-4f);
    for (const char* c = GetParam().calls; *c; ++c) {
        if (*c == 'C') bob->CrouchAvatar();
        if (*c == 'P') bob->ProneAvatar();
        if (*c == 'S') bob->StandAvatar();
        const float before = canvas->localPosition().y;
        Step(1, kDt);
        EXPECT_LE(std::abs(canvas->localPosition().y - before), 2.5f * kDt + 1e-4f) << "eases, no jump";
        Seconds(1.f);
    }
    EXPECT_NEAR(canvas->localPosition().y, standing - GetParam().drop, 1e-4f);
}
INSTANTIATE_TEST_SUITE_P(Table, NameTagStance, testing::ValuesIn(kTagStances),
                         [](const testing::TestParamInfo<TagStance>& i) { return std::string(i.param.name); });

// ---- the respawn panel ----

TEST_F(Respawning, thePanelCountsDownASecondAtATimeAndUnlocksTheButtonAtTheEnd) {
    Die();
    EXPECT_TRUE(On(ui->respawnMenu));
    EXPECT_FALSE(ui->anim->GetBool("ShowFps"));
    // Seconds since the death, the text then, and whether the button takes a press.
    struct Mark {
        float at;
        const char* text;
        bool live;
    };
    const Mark marks[] = {{0.f, "Respawn in 3", false},  {0.94f, "Respawn in 3", false}, {1.06f, "Respawn in 2", false},
                          {1.94f, "Respawn in 2", false}, {2.06f, "Respawn in 1", false}, {2.94f, "Respawn in 1", false},
                          {3.06f, "Respawn Now", true},   {6.f, "Respawn Now", true}};
    float t = 0.f;
    for (const Mark& m : marks) {
        Seconds(m.at - t);
        t = m.at;
        EXPECT_EQ(Countdown(), m.text) << m.at << " s";
        EXPECT_EQ(ButtonLive(), m.live) << m.at << " s";
        if (!m.live) {
            ui->RespawnButton()->Press();  // locked: nothing happens
            EXPECT_FALSE(me->IsAlive) << m.at << " s";
        }
    }
    EXPECT_FALSE(ui->IsInvoking("RespawnCountdown"));
    ui->RespawnButton()->Press();
    EXPECT_TRUE(me->IsAlive);
    EXPECT_FALSE(On(ui->respawnMenu));
}

TEST_F(Respawning, theNextDeathLocksTheButtonAgainUntilItsOwnCountdownEnds) {
    Die();
    Seconds(3.2f);
    ui->RespawnButton()->Press();
    ASSERT_TRUE(me->IsAlive);
    Seconds(2.f);
    Die();
    EXPECT_FALSE(ButtonLive());
    ui->RespawnButton()->Press();
    EXPECT_FALSE(me->IsAlive);
    Seconds(3.2f);
    EXPECT_TRUE(ButtonLive());
}

TEST_F(Respawning, dyingWithTheEditorOpenShowsNoPanelAndClosingItOpensAFreshCountdown) {
    ui->EnableControlCustomisation(true);
    Die();
    EXPECT_FALSE(On(ui->respawnMenu));
    EXPECT_FALSE(ui->IsInvoking("RespawnCountdown"));
    Seconds(5.f);
    ui->EnableControlCustomisation(false);
    EXPECT_TRUE(On(ui->respawnMenu));
    EXPECT_EQ(Countdown(), "Respawn in 3");
    EXPECT_FALSE(ButtonLive());
    Seconds(1.06f);
    EXPECT_EQ(Countdown(), "Respawn in 2");
}

TEST_F(Respawning, closingTheEditorWhileAliveOpensNothing) {
    ui->EnableControlCustomisation(true);
    ui->EnableControlCustomisation(false);
    EXPECT_FALSE(On(ui->respawnMenu));
    EXPECT_FALSE(ui->IsInvoking("RespawnCountdown"));
}

TEST_F(Respawning, openingThePanelAgainMidCountdownRunsOneCountdownFromThree) {
    Die();
    Seconds(1.5f);
    EXPECT_EQ(Countdown(), "Respawn in 2");
    ui->EnableControlCustomisation(true);
    ui->EnableControlCustomisation(false);  // closed while dead: the panel opens again
    EXPECT_EQ(Countdown(), "Respawn in 3");
    Seconds(0.6f);  // where the first chain would have ticked
    EXPECT_EQ(Countdown(), "Respawn in 3");
    Seconds(0.5f);
    EXPECT_EQ(Countdown(), "Respawn in 2");
    Seconds(1.f);
    EXPECT_EQ(Countdown(), "Respawn in 1");
    Seconds(1.f);
    EXPECT_EQ(Countdown(), "Respawn Now");
    EXPECT_EQ(ui->respawnTimer, 0);  // not run past by a second chain
}

TEST_F(Respawning, theViewButtonStepsTheDeathCameraThroughItsThreeViews) {
    Die();
    Button* view = ui->respawnMenu->transform()->Find("Change View")->gameObject()->GetComponent<Button>();
    ASSERT_NE(view, nullptr);
    const int start = gm->deathCamId;
    for (int i = 1; i <= 3; ++i) {
        view->Press();
        EXPECT_EQ(gm->deathCamId, (start + i) % 3);
    }
}

}  // namespace
