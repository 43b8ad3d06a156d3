// What the other clients see of a player's weapons, on one player object without a network:
// the remote copy's body for each shot by the gun model it shows (trigger, effects with or
// without sound, the minimap, the log), a hit's bullet mark sized by the gun's damage with
// the hit particles at the point, a switch setting the body's gun, left-hand hold and
// "HasRifle"; and on the owner's copy the weapon bar's slots, the double tap and the reload
// relay of a throwable.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPFxManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/AvatarIk.h"
#include "online/player/AvatarWeaponFx.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "player/Look.h"
#include "support/EngineFixture.h"

namespace {

constexpr int kGuns = MPPlayerController::kGunCount;

// Gun kinds as the match's list has them: 0 the slap, 2 and 14 thrown, 6 and 9 pistols.
WeaponType TypeOf(int id) {
    if (id == 0) return WeaponType::Hand;
    if (id == 2 || id == 14) return WeaponType::Grenade;
    if (id == 6 || id == 9) return WeaponType::Pistol;
    if (id == 10) return WeaponType::launcher;
    return WeaponType::Rifle;
}
// Damage by id: 5 × id, except 1 (50, twice the mark) and 3 (0, the base size).
int DamageOf(int id) { return id == 1 ? 50 : id == 3 ? 0 : 5 * id; }

std::shared_ptr<AnimatorController> Arms() {
    auto c = std::make_shared<AnimatorController>("arms");
    for (const char* b : {"hasPistol", "hasSniper", "Aim"}) c->AddBool(b);
    c->AddLayer("Arms").AddState("Idle");
    return c;
}
std::shared_ptr<AnimatorController> Body() {
    auto c = std::make_shared<AnimatorController>("body");
    for (const char* t : {"Slap", "TossG", "ShootR", "Reload"}) c->AddTrigger(t);
    c->AddBool("HasRifle");
    c->AddLayer("Base").AddState("Idle");
    return c;
}
const Prefab* Decal() {
    static const Prefab* decal = Prefab::Register("Relay Test Decal", [] { return GameObject::Create("Decal"); });
    return decal;
}

// One player object shaped as the template shapes it: the arms' animator on the root, the
// look camera with the shooter and a rig per gun id, the body with its animator, rig and a
// model per gun id in the hand (each with a left-hand hold first, a flash and a shot sound),
// and a minimap marker. The director holds the decal ring, the effect bank the hit sparks.
class WeaponRelay : public EngineFixture {
protected:
    void SetUp() override {
        director = GameObject::Create("Game Manager")->AddComponent<MPGameManager>(
            [](MPGameManager& g) { g.bulletMark = Decal(); });
        sparks = GameObject::Create("Hit Sparks")->AddComponent<ParticleSystem>([](ParticleSystem& p) {
            p.loop = false;
            p.playOnAwake = false;
            p.rateOverTime = 0.f;
            p.startColor = Color(0.2f, 0.9f, 0.3f, 1.f);
        });
        GameObject::Create("MP Fx Manager")->AddComponent<MPFxManager>([this](MPFxManager& f) { f.hitPs = sparks; });
        GameObject* hud = GameObject::Create("HUD");
        ui = hud->AddComponent<MPUIManager>();

        GameObject* root = GameObject::Create("Ann");
        root->AddComponent<Animator>([](Animator& a) { a.SetRuntimeAnimatorController(Arms()); });
        GameObject* lookObject = GameObject::Create("look");
        lookObject->transform()->SetParent(root->transform(), false);
        lookObject->AddComponent<Camera>();
        lookObject->AddComponent<Look>();
        GameObject* arms = GameObject::Create("Arm Rig");
        arms->transform()->SetParent(lookObject->transform(), false);
        shooter = lookObject->AddComponent<MPShooter>([&](MPShooter& s) {
            for (int id = 0; id < kGuns; ++id) {
                GameObject* g = GameObject::Create("Rig " + std::to_string(id), false);
                g->transform()->SetParent(arms->transform(), false);
                s.Guns.emplace_back(g->AddComponent<MPWeapon>([id](MPWeapon& w) {
                    w.type = TypeOf(id);
                    w.gunDamage = DamageOf(id);
                }));
            }
        });

        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(root->transform(), false);
        body->AddComponent<Animator>([](Animator& a) { a.SetRuntimeAnimatorController(Body()); });
        AvatarIk* rig = body->AddComponent<AvatarIk>();
        GameObject* hand = GameObject::Create("Gun Grip");
        hand->transform()->SetParent(body->transform(), false);
        auto clip = AudioClip::Create("shot", std::vector<float>(4410, 0.1f), 1, 44100);
        for (int id = 0; id < kGuns; ++id) {
            GameObject* model = GameObject::Create("Gun " + std::to_string(id));
            model->transform()->SetParent(hand->transform(), false);
            model->transform()->SetLocalRotation(Quaternion::Euler(0.f, 10.f * static_cast<float>(id), 0.f));
            GameObject* hold = GameObject::Create("Left Hand Target");
            hold->transform()->SetParent(model->transform(), false);
            model->AddComponent<AudioSource>([&](AudioSource& a) {
                a.playOnAwake = false;
                a.clip = clip;
            });
            ParticleSystem* flash = model->AddComponent<ParticleSystem>([](ParticleSystem& p) {
                p.loop = false;
                p.playOnAwake = false;
                p.rateOverTime = 0.f;
                p.bursts = {{0.f, 3}};
            });
            model->AddComponent<AvatarWeaponFx>([flash](AvatarWeaponFx& fx) { fx.muzzle = flash; });
            model->SetActive(false);
            guns.emplace_back(model->transform());
        }
        marker = GameObject::Create("Ann's marker");
        marker->SetActive(false);

        player = root->AddComponent<MPPlayerController>([&](MPPlayerController& p) {
            p.armRig = arms->transform();
            p.avatar = body->transform();
            p.avik = rig;
            p.avatarGuns = guns;
        });
        player->avatarAnim = body->GetComponent<Animator>();
        player->lumoEnemyMarker = marker->transform();
        director->playerAvatar = player;
        Step();
        errors.clear();  // a player object without a network says so at creation
        logToken = Debug::messageReceived().Add([this](const std::string& text, LogType) { log.push_back(text); });
    }
    void TearDown() override {
        Debug::messageReceived().Remove(logToken);
        EngineFixture::TearDown();
    }

    // A remote copy: its shooter goes at creation, the weapon list stays with the player.
    void DropShooter() {
        Object::Destroy(shooter);
        Step();
        ASSERT_EQ(player->GetShooter(), nullptr);
        errors.clear();
    }
    // The body's model of `id` on and every other off, as a switch left it.
    void Show(int id) {
        for (int i = 0; i < kGuns; ++i) guns[static_cast<std::size_t>(i)]->gameObject()->SetActive(i == id);
    }
    AvatarWeaponFx* Fx(int id) const { return guns[static_cast<std::size_t>(id)]->gameObject()->GetComponent<AvatarWeaponFx>(); }
    Animator& BodyAnim() const { return *player->avatarAnim; }
    bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    void Hold(int id) {
        shooter->currGunId = id;
        shooter->CurrentGun = shooter->GunAt(id);
    }

    MPGameManager* director = nullptr;
    ParticleSystem* sparks = nullptr;
    MPUIManager* ui = nullptr;
    MPShooter* shooter = nullptr;
    MPPlayerController* player = nullptr;
    GameObject* marker = nullptr;
    std::vector<Ref<Transform>> guns;
    std::vector<std::string> log;
    std::uint64_t logToken = 0;
};

// ---- a shot, by the gun the body shows ----

struct ShotCase {
    const char* name;
    int shown;  // -1: no model on
    const char* trigger;  // null: none
    bool flash, sound, onMap, nadeLog;
};

const ShotCase kShots[] = {
    {"theSlapSlapsAndFlashesWithoutSound", 0, "Slap", true, false, false, false},
    {"theRifleShootsWithSoundAndShowsOnTheMap", 1, "ShootR", true, true, true, false},
    {"theFirstFiredGunAfterTheGrenadeDoesTheSame", 3, "ShootR", true, true, true, false},
    {"aPistolShootsWithSound", 6, "ShootR", true, true, true, false},
    {"theLastFiredGunShootsWithSound", 13, "ShootR", true, true, true, false},
    {"theGrenadeTossesWithoutEffectsOrMap", 2, "TossG", false, false, false, false},
    {"theBoogieBombTossesShowsOnTheMapAndLogs", 14, "TossG", false, false, true, true},
    {"noGunShownDoesNothingButTheLog", -1, nullptr, false, false, false, false},
};

class ShotTable : public WeaponRelay, public testing::WithParamInterface<ShotCase> {};

TEST_P(ShotTable, playsTheBodyTriggerEffectsMapAndLogOfTheGunShown) {
    const ShotCase& c = GetParam();
    DropShooter();
    Show(c.shown);
    player->ShootRPC();
    for (const char* t : {"Slap", "TossG", "ShootR", "Reload"}) {
        EXPECT_EQ(BodyAnim().GetBool(t), c.trigger && std::string(c.trigger) == t) << t;
    }
    if (c.shown >= 0) {
        EXPECT_EQ(Fx(c.shown)->muzzle->isPlaying(), c.flash);
        EXPECT_EQ(Fx(c.shown)->aud->isPlaying(), c.sound);
    }
    EXPECT_EQ(marker->activeSelf(), c.onMap);
    EXPECT_EQ(player->InvisibleOnMap, !c.onMap);
    EXPECT_EQ(Logged("nade rpc"), c.nadeLog);
    EXPECT_TRUE(Logged("shoot rpc for Ann"));
    EXPECT_TRUE(player->avik->IsShooting);  // the hand goes to the gun for every shot
}

INSTANTIATE_TEST_SUITE_P(Guns, ShotTable, testing::ValuesIn(kShots),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a shot that struck the world ----

struct MarkCase {
    const char* name;
    int gunId;
    float scale;
};

const MarkCase kMarks[] = {
    {"damageFiftyDrawsTheMarkTwiceItsSize", 1, 2.f},
    {"damageZeroDrawsTheBaseSize", 3, 1.f},
    {"damageTwentyFiveDrawsItOneAndAHalfTimes", 5, 1.5f},
    {"anIdWithoutARigDrawsTheBaseSize", 20, 1.f},
};

class MarkTable : public WeaponRelay, public testing::WithParamInterface<MarkCase> {};

TEST_P(MarkTable, putsTheNextMarkAtThePointTurnedAndSizedByTheGunsDamage) {
    DropShooter();  // the damage is still read on a copy that has no shooter
    Show(1);
    const Vector3 point(3.f, 1.2f, -4.f), rot(0.f, 90.f, 0.f);
    player->ShootHitRPC(point, rot, GetParam().gunId);
    ASSERT_EQ(director->bulletDecals.size(), 1u);
    const Transform* mark = director->bulletDecals[0]->transform();
    EXPECT_LT(Vector3::Distance(mark->position(), point), 1e-4f);
    EXPECT_LT(Quaternion::Angle(mark->rotation(), Quaternion::Euler(rot)), 0.01f);
    const float s = GetParam().scale;
    EXPECT_LT(Vector3::Distance(mark->localScale(), Vector3(s, s, s)), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Damage, MarkTable, testing::ValuesIn(kMarks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponRelay, aHitReplaysTheShotOfAFiredGunAndPutsOneDefaultColouredSparkAtThePoint) {
    DropShooter();
    Show(4);
    const Color taken = MPFxManager::Instance()->defaultHitColor;
    sparks->startColor = Color(0.1f, 0.1f, 0.9f, 0.75f);  // a texel's colour from the last own shot
    const Vector3 point(-2.f, 0.5f, 7.f);
    player->ShootHitRPC(point, Vector3::zero, 4);
    EXPECT_TRUE(BodyAnim().GetBool("ShootR"));
    EXPECT_TRUE(Fx(4)->muzzle->isPlaying());
    EXPECT_TRUE(Fx(4)->aud->isPlaying());
    EXPECT_TRUE(player->avik->IsShooting);
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_EQ(sparks->startColor, taken);
    EXPECT_EQ(sparks->particleCount(), 1);
    EXPECT_EQ(sparks->transform()->position(), point);
}

TEST_F(WeaponRelay, aHitWhileTheBodyShowsTheGrenadeMarksTheWallWithoutTheRifleShot) {
    DropShooter();
    Show(2);
    player->ShootHitRPC({1.f, 1.f, 1.f}, Vector3::zero, 2);
    EXPECT_FALSE(BodyAnim().GetBool("ShootR"));
    EXPECT_FALSE(BodyAnim().GetBool("TossG"));
    EXPECT_EQ(director->bulletDecals.size(), 1u);
    EXPECT_EQ(sparks->particleCount(), 1);
    EXPECT_TRUE(marker->activeSelf());  // the hit still shows him
    EXPECT_TRUE(player->avik->IsShooting);
}

TEST_F(WeaponRelay, aReloadOnACopyPlaysTheBodysReload) {
    DropShooter();
    player->ReloadRPC();
    EXPECT_TRUE(BodyAnim().GetBool("Reload"));
}

// ---- a switch ----

struct SwitchCase {
    const char* name;
    int gunId;
    bool leftHand, rifle;
};

const SwitchCase kSwitches[] = {
    {"aRifleHoldsTheLeftHandAndTheRiflePose", 1, true, true},
    {"aPistolHoldsTheLeftHandOnItsFirstChild", 6, true, true},
    {"theLauncherIsHeldLikeAGun", 10, true, true},
    {"theSlapHoldsNothing", 0, false, false},
    {"theGrenadeHoldsNothing", 2, false, false},
    {"theBoogieBombHoldsNothing", 14, false, false},
};

class SwitchTable : public WeaponRelay, public testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTable, showsOnlyThatModelAndGivesTheRigItsGunHoldAndRestingTurn) {
    const SwitchCase& c = GetParam();
    DropShooter();
    Show(7);  // the gun in hand before
    player->SwitchWeaponRPC(c.gunId);
    for (int i = 0; i < kGuns; ++i) EXPECT_EQ(guns[static_cast<std::size_t>(i)]->gameObject()->activeSelf(), i == c.gunId) << i;
    const AvatarIk& rig = *player->avik;
    Transform* model = guns[static_cast<std::size_t>(c.gunId)].get();
    EXPECT_EQ(rig.myGun.get(), model);
    EXPECT_EQ(rig.leftHandPos.get(), c.leftHand ? model->GetChild(0) : nullptr);
    EXPECT_LT(Quaternion::Angle(rig.gunDefaultRot, Quaternion::Euler(0.f, 10.f * static_cast<float>(c.gunId), 0.f)), 0.01f);
    EXPECT_EQ(BodyAnim().GetBool("HasRifle"), c.rifle);
    EXPECT_EQ(player->shownGunId, c.gunId);
}

INSTANTIATE_TEST_SUITE_P(Guns, SwitchTable, testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponRelay, theRestingTurnIsTheOneAtCreationNotTheModelsTurnNow) {
    DropShooter();
    guns[5]->SetLocalRotation(Quaternion::Euler(30.f, 0.f, 0.f));  // the rig aimed it since
    player->SwitchWeaponRPC(5);
    EXPECT_LT(Quaternion::Angle(player->avik->gunDefaultRot, Quaternion::Euler(0.f, 50.f, 0.f)), 0.01f);
}

TEST_F(WeaponRelay, aSwitchToAGunTheBodyLacksChangesNothing) {
    DropShooter();
    Show(1);
    player->SwitchWeaponRPC(kGuns);
    EXPECT_TRUE(guns[1]->gameObject()->activeSelf());
    EXPECT_EQ(player->shownGunId, -1);
    EXPECT_EQ(errors.size(), 1u);
}

// ---- the owner's weapon bar ----

struct SlotCase {
    const char* name;
    int slot;
    int gunId;  // in hand after; -1: the gun before stays
    bool primaryEquiped, hasPistol;
};

// The loadout: primary 3, secondary 9, throwable 14; before each case gun 1 is in hand,
// primaryEquiped false and "hasPistol" true except where the case expects it true.
const SlotCase kSlots[] = {
    {"slotZeroTakesTheSlapWithThePistolGrip", 0, 0, false, true},
    {"slotOneTakesThePrimaryAndMarksIt", 1, 3, true, false},
    {"slotTwoTakesTheSecondaryAndUnmarksThePrimary", 2, 9, false, true},
    {"slotThreeTakesTheThrowable", 3, 14, false, true},
    {"anyOtherSlotDoesNothing", 4, -1, false, false},
    {"aNegativeSlotDoesNothing", -1, -1, false, false},
};

class SlotTable : public WeaponRelay, public testing::WithParamInterface<SlotCase> {};

TEST_P(SlotTable, takesTheSlotsGunThroughTheShooterAndSetsTheArmsGrip) {
    const SlotCase& c = GetParam();
    player->myPrimaryWeapon = 3;
    player->mySecondaryWeapon = 9;
    player->myGrenade = 14;
    Hold(1);
    player->primaryEquiped = false;
    player->anim->SetBool("hasPistol", false);
    player->SwitchWeapon(c.slot);
    EXPECT_EQ(shooter->currGunId, c.gunId < 0 ? 1 : c.gunId);
    EXPECT_EQ(player->primaryEquiped, c.primaryEquiped);
    EXPECT_EQ(player->anim->GetBool("hasPistol"), c.hasPistol);
}

INSTANTIATE_TEST_SUITE_P(Slots, SlotTable, testing::ValuesIn(kSlots),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponRelay, aDoubleTapWithAThrowableInHandGoesBackToTheLastGunSlot) {
    player->myPrimaryWeapon = 3;
    player->mySecondaryWeapon = 9;
    player->myGrenade = 2;
    ui->SelectWeapon(MPUIManager::kSecondarySlot);
    ASSERT_EQ(shooter->currGunId, 9);
    player->SwitchWeaponDoubleTap();  // a gun in hand: the throwable
    EXPECT_EQ(shooter->currGunId, 2);
    EXPECT_EQ(ui->selectedWeapon, MPUIManager::kGrenadeSlot);
    player->SwitchWeaponDoubleTap();  // back to the secondary, the last gun
    EXPECT_EQ(shooter->currGunId, 9);
    EXPECT_EQ(ui->selectedWeapon, MPUIManager::kSecondarySlot);
    ui->SelectWeapon(MPUIManager::kPrimarySlot);
    ui->SelectWeapon(MPUIManager::kGrenadeSlot);
    player->SwitchWeaponDoubleTap();
    EXPECT_EQ(shooter->currGunId, 3);
    EXPECT_EQ(ui->selectedWeapon, MPUIManager::kPrimarySlot);
}

TEST_F(WeaponRelay, aDoubleTapGoesByTheRigsKindNotItsId) {
    // A loadout whose throwable sits at an id that is a gun elsewhere.
    player->myPrimaryWeapon = 3;
    player->myGrenade = 7;
    shooter->GunAt(7)->type = WeaponType::Grenade;
    ui->SelectWeapon(MPUIManager::kPrimarySlot);
    ui->SelectWeapon(MPUIManager::kGrenadeSlot);
    ASSERT_EQ(shooter->currGunId, 7);
    player->SwitchWeaponDoubleTap();
    EXPECT_EQ(shooter->currGunId, 3);
}

struct ReloadCase {
    const char* name;
    int gunId;
    bool sent;
};

const ReloadCase kReloads[] = {
    {"aRifleReloadIsSent", 1, true},
    {"aPistolReloadIsSent", 6, true},
    {"theGrenadesReloadSendsNothing", 2, false},
    {"theBoogieBombsReloadSendsNothing", 14, false},
};

class ReloadTable : public WeaponRelay, public testing::WithParamInterface<ReloadCase> {};

TEST_P(ReloadTable, sendsTheReloadOnlyForAGunThatIsNotThrown) {
    Hold(GetParam().gunId);
    player->SendReloadRPC();
    EXPECT_EQ(Logged("sending reload rpc"), GetParam().sent);
    // Not networked here: a sent reload says it could not go, a throwable's says nothing.
    EXPECT_EQ(errors.size(), GetParam().sent ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Guns, ReloadTable, testing::ValuesIn(kReloads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
