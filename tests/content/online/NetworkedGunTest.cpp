// The local player's weapon rigs and the shooter's switching on the match HUD, headless and
// without a network: magazines and reloads through the rigs' own clips, the damage falloff,
// the map's range factor, throwables and the paid snowball throw, the weapon-bar counters,
// stepping and jumping between rigs with their crosshairs, sounds and arm flags.
//
// The rigs are small fixtures of this file: a box on a child object, an animator whose
// "Reload" clip calls LoadMagazine at its end, and the values each test needs.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/online/MatchHud.h"
#include "director/Bank.h"
#include "director/ProgressManager.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPFxManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "player/Look.h"
#include "support/EngineFixture.h"
#include "content/online/FixtureRigs.h"

namespace {

using namespace fixture_rigs;

// One frame at 60 Hz. Seconds() divides by it, so every timed wait in these tests runs as a whole
// number of equal steps, and clip events fall on repeatable frames.
constexpr float kDt = 1.f / 60.f;
// The scene the tests of this file share, directly or through a derived fixture. The raw pointers
// refer to objects that SetUp builds and are null before it has run. A rig's index in the
// shooter's Guns is also the id that the tests pass to it.
class GunBed : public EngineFixture {
protected:
    void SetUp() override {
        AudioSystem::Get().UseSilent();
        // The one map is the selected one, and its range factor is read from mapFactor here, once.
        // A fixture that wants another factor has to set the field before this runs, as MapFactor
        // does.
        lumo = GameObject::Create("Boot")->AddComponent<LumoManager>([this](LumoManager& l) {
            MPMapInfo map;
            map.gunDistanceX = mapFactor;
            l.mapInfos = {map};
            l.selectedMapId = 0;
        });
        progress = GameObject::Create("Progress")->AddComponent<ProgressManager>();
        bank = GameObject::Create("Bank")->AddComponent<Bank>();
        GameObject* audio = GameObject::Create("Match Audio");
        source = audio->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
        sounds = audio->AddComponent<MPAudioManager>();
        GameObject* fx = GameObject::Create("Match Effects");
        GameObject* clap = GameObject::Create("Clap");
        clap->transform()->SetParent(fx->transform(), false);
        // With playOnAwake off, isPlaying() on this system tells a test whether a clap was
        // triggered.
        clapPs = clap->AddComponent<ParticleSystem>([](ParticleSystem& p) { p.playOnAwake = false; });
        fx->AddComponent<MPFxManager>([this](MPFxManager& m) { m.clapPs = clapPs; });
        gm = GameObject::Create("Game Manager")->AddComponent<MPGameManager>();
        GameObject* player = GameObject::Create("Player");
        me = player->AddComponent<MPPlayerController>();
        auto graph = std::make_shared<AnimatorController>("Arms");
        for (const char* b : {"ShowFx", "hasSniper", "hasPistol"}) graph->AddBool(b);
        arms = player->AddComponent<Animator>();
        arms->SetRuntimeAnimatorController(graph);
        me->anim = arms;
        // The shooter sits on a child of the player, and Rig() parents the rigs under the shooter,
        // so they all move with the player's transform.
        GameObject* eye = GameObject::Create("look");
        eye->transform()->SetParent(player->transform(), false);
        me->look = eye->AddComponent<Look>();
        shooter = eye->AddComponent<MPShooter>();
        // The rigs are added in ascending id, which is what makes list index and id agree. Adding
        // one out of order would shift what Gun(id) returns.
        for (int id = 0; id < kGuns; ++id) Rig(DefaultValues(id));
        // The loadout names rig ids, and the classes set below have to match them: the counters
        // are written by a rig's loadoutClass, while the weapon-bar slots pick the rig by these
        // ids.
        me->myPrimaryWeapon = 1;
        me->mySecondaryWeapon = 6;
        me->myGrenade = 2;
        Gun(1)->loadoutClass = LoadoutClass::primary;
        Gun(6)->loadoutClass = LoadoutClass::secondary;
        Gun(2)->loadoutClass = LoadoutClass::grenade;
        gm->playerAvatar = me;
        ui = MatchHud::Build();
        // Each log text is kept whole, so Logged() can count how often a relay line was written.
        // Messages from before this point in the set-up are not recorded.
        Debug::messageReceived().Add([this](const std::string& text, LogType) { log.push_back(text); });
        Step();
    }

    // Builds a rig under the shooter and appends it, so its id is the list's length before the
    // call. After SetUp the first extra rig therefore gets id kGuns.
    MPWeapon* Rig(const RigValues& s) {
        MPWeapon* w = MakeRig(shooter->transform(), s);
        shooter->Guns.push_back(w);
        return w;
    }
    // The lookup is unchecked: the id must lie between 0 and the list's last index. Ids meant to
    // be invalid go to the shooter directly, never through here.
    MPWeapon* Gun(int id) const { return shooter->Guns[static_cast<std::size_t>(id)].get(); }
    // Switched on in hand, its first activation done.
    MPWeapon* Equip(int id) {
        shooter->SwitchWeaponDirectly(id);
        Step();
        return Gun(id);
    }
    // Adding a half before the cast rounds to the nearest frame. Without it a quotient a hair
    // under 18, which 0.3 seconds can give in float, would be cut to 17 steps.
    void Seconds(float s) { Step(static_cast<int>(s / kDt + 0.5f), kDt); }
    // Counts the one-shots held by the match's shared source. Tests that equip a rig first call
    // source->Stop() where the count has to start again from zero.
    int Sounds() const { return static_cast<int>(source->voices().oneShots.size()); }
    // Compares the whole line, not a part of it, over everything logged since the end of SetUp.
    int Logged(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
    // Counts over the whole list, extra rigs included. The switching tests expect 1 after each
    // switch: a higher number means the old rig was left on, 0 that none was switched on.
    int ActiveRigs() const {
        int n = 0;
        for (const Ref<MPWeapon>& w : shooter->Guns) n += w->gameObject()->activeSelf();
        return n;
    }
    // An unset reference counts as hidden, so a HUD without that crosshair fails an expectation of
    // shown instead of crashing.
    bool Shown(const Ref<GameObject>& g) const { return g && g->activeSelf(); }
    bool HandItemShown(const MPWeapon& w) const { return w.fakeGrenade->gameObject()->activeSelf(); }
    // The second hand model is found by position, as child 1 of the parent of fakeGrenade.
    // Reordering the children of that parent would make this read another object.
    bool SecondItemShown(const MPWeapon& w) const {
        return w.fakeGrenade->parent()->GetChild(1)->gameObject()->activeSelf();
    }

    float mapFactor = 1.f;
    LumoManager* lumo = nullptr;
    ProgressManager* progress = nullptr;
    Bank* bank = nullptr;
    AudioSource* source = nullptr;
    MPAudioManager* sounds = nullptr;
    ParticleSystem* clapPs = nullptr;
    MPGameManager* gm = nullptr;
    MPPlayerController* me = nullptr;
    Animator* arms = nullptr;
    MPShooter* shooter = nullptr;
    MPUIManager* ui = nullptr;
    std::vector<std::string> log;
};

// ---- magazine and reserve ------------------------------------------------------------------

struct MagazineCase {
    const char* name;
    // The state before the reload: the magazine's capacity, the rounds in it and the reserve.
    int magSize, loaded, ammo;
    int loadedAfter, ammoAfter;
};

// The rounds in magazine and reserve are pooled, the magazine takes up to its size and the rest
// stays in reserve, so no round is lost or gained. With size 30, 5 loaded and 40 in reserve the
// pool is 45: 30 go in and 15 remain. With 5 and 10 the pool of 15 goes in whole.
const MagazineCase kMagazines[] = {
    {"aShortReserveToppedUpAsFarAsItGoes", 30, 5, 10, 15, 0},
    {"aLargeReserveFillsTheMagazine", 30, 5, 40, 30, 15},
    {"anEmptyMagazineTakesAWholeOne", 30, 0, 100, 30, 70},
    {"aReserveOfOneRoundAddsOne", 6, 2, 1, 3, 0},
};

class Magazine : public GunBed, public testing::WithParamInterface<MagazineCase> {};

// The reload runs on the rig's own clip: the "Reload" trigger, then LoadMagazine at its end.
TEST_P(Magazine, aReloadPoolsTheMagazineWithTheReserve) {
    const MagazineCase& c = GetParam();
    MPWeapon* gun = Equip(3);
    gun->magSize = c.magSize;
    gun->loadedBullets = c.loaded;
    gun->ammo = c.ammo;
    shooter->ReloadCurrentGun();
    // Both flags change in the call itself, before a frame has passed, so no shot can slip in
    // between the request and the clip.
    EXPECT_TRUE(gun->IsReloading);
    EXPECT_FALSE(gun->CanShoot);
    // Stops a tenth of a second short of the clip's end, to show that the rounds arrive with the
    // clip's event and not with the request. The next wait carries it a tenth past the end.
    Seconds(kReloadSeconds - 0.1f);
    EXPECT_EQ(gun->loadedBullets, c.loaded) << "loaded before the clip's end";
    Seconds(0.2f);
    EXPECT_EQ(gun->loadedBullets, c.loadedAfter);
    EXPECT_EQ(gun->ammo, c.ammoAfter);
    EXPECT_FALSE(gun->IsReloading);
    EXPECT_TRUE(gun->CanShoot);
}

// The lambda turns each row's name into the test's suffix. GoogleTest needs these to be unique and
// made of letters, digits and underscores, which holds for the other tables here too.
INSTANTIATE_TEST_SUITE_P(Table, Magazine, testing::ValuesIn(kMagazines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GunBed, aMeleeRespawnWithNoStartingReserveStillHoldsAThousandRounds) {
    MPWeapon* slap = Gun(0);
    // A melee rig with a starting reserve of zero is given 1000 rounds: 6 fill the magazine and
    // 994 are left. The flags below are set as a cut-off reload would leave them, to show that the
    // reset clears both.
    slap->ammo_at_start = 0;
    slap->magSize = 6;
    slap->loadedBullets = 2;
    slap->ammo = 0;
    slap->IsReloading = true;
    slap->CanShoot = false;
    slap->ResetAmmo();
    EXPECT_EQ(slap->loadedBullets, 6);
    EXPECT_EQ(slap->ammo, 994);
    EXPECT_TRUE(slap->CanShoot);
    EXPECT_FALSE(slap->IsReloading);
}

TEST_F(GunBed, aGunRespawnsWithItsStartingReserveAndAFreshMagazine) {
    MPWeapon* gun = Gun(1);
    gun->ammo_at_start = 120;
    gun->loadedBullets = 3;
    gun->ammo = 7;
    // The starting reserve of 120 pays for the new magazine: 30 go in and 90 remain. Pooling the 3
    // and 7 old rounds would give other numbers.
    gun->ResetAmmo();
    EXPECT_EQ(gun->loadedBullets, 30);  // the old rounds are dropped, not pooled
    EXPECT_EQ(gun->ammo, 90);
    EXPECT_EQ(ui->pGunAmmo->text(), "30/90");
}

TEST_F(GunBed, aRigWithoutShopAmmoNeverUsesARound) {
    MPWeapon* gun = Equip(3);
    gun->shopAmmo = 0;
    gun->loadedBullets = 1;
    // The class has to be set before the counter is refreshed, because it decides which of the
    // HUD's texts is written.
    gun->loadoutClass = LoadoutClass::primary;
    gun->UpdateBulletCounter();
    // A single used round would empty this magazine and start a reload on the first pass. Forty
    // shots, more than a full magazine, leave both the round and the flag untouched.
    for (int i = 0; i < 40; ++i) gun->ShootGunFx(Vector3(0.f, 0.f, 10.f));
    EXPECT_EQ(gun->loadedBullets, 1);
    EXPECT_EQ(ui->pGunAmmo->text(), "1/90");
    EXPECT_FALSE(gun->IsReloading);
}

TEST_F(GunBed, eachShotUsesARoundAndTheLastOneStartsTheReloadInTheSameShot) {
    MPWeapon* gun = Equip(1);
    gun->loadedBullets = 2;
    gun->ShootGunFx(Vector3(0.f, 0.f, 10.f));
    EXPECT_EQ(gun->loadedBullets, 1);
    EXPECT_EQ(ui->pGunAmmo->text(), "1/90");
    EXPECT_FALSE(gun->IsReloading);
    // The second shot takes the last round. The reload flags are checked with no step in between,
    // so the reload must begin inside the shot's own call.
    gun->ShootGunFx(Vector3(0.f, 0.f, 10.f));
    EXPECT_EQ(gun->loadedBullets, 0);
    EXPECT_TRUE(gun->IsReloading);
    EXPECT_FALSE(gun->CanShoot);
    EXPECT_TRUE(gun->anim->GetBool("Reload"));
    EXPECT_EQ(Logged("sending reload rpc"), 1);
}

TEST_F(GunBed, aMeleeSwingOnlyAnimates) {
    MPWeapon* slap = Equip(0);
    const int loaded = slap->loadedBullets;
    slap->ShootGunFx(Vector3::zero);
    // Read before the animator has stepped again, while the trigger set by the swing has not yet
    // been taken by a transition.
    EXPECT_TRUE(slap->anim->GetBool("Shoot"));
    EXPECT_EQ(slap->loadedBullets, loaded);
}

TEST_F(GunBed, reloadingWithAFullMagazineOnlyEndsTheAim) {
    MPWeapon* gun = Equip(1);
    me->IsAiming = true;
    gun->Reload();
    EXPECT_FALSE(me->IsAiming);
    // No relay line at all: a full magazine stops Reload() before it reaches the relay, though
    // after it has ended the aim.
    EXPECT_EQ(Logged("sending reload rpc"), 0);
    EXPECT_FALSE(gun->IsReloading);
    EXPECT_TRUE(gun->CanShoot);
    EXPECT_FALSE(gun->anim->GetBool("Reload"));
}

TEST_F(GunBed, reloadingWithAnEmptyReserveEndsTheAimAndRelaysNothingElse) {
    MPWeapon* gun = Equip(1);
    gun->loadedBullets = 4;
    gun->ammo = 0;
    me->IsAiming = true;
    gun->Reload();
    EXPECT_FALSE(me->IsAiming);
    // The line is logged although no reload follows, so the check for an empty reserve comes after
    // the relay, unlike the one for a full magazine. Swapping the two would change this count.
    EXPECT_EQ(Logged("sending reload rpc"), 1);
    EXPECT_FALSE(gun->IsReloading);
    EXPECT_TRUE(gun->CanShoot);
    EXPECT_FALSE(gun->anim->GetBool("Reload"));
    EXPECT_EQ(gun->loadedBullets, 4);
}

TEST_F(GunBed, theReloadButtonIsIgnoredWhileAReloadRuns) {
    MPWeapon* gun = Equip(1);
    gun->loadedBullets = 10;
    ui->ReloadGun();
    EXPECT_TRUE(gun->IsReloading);
    EXPECT_EQ(Logged("sending reload rpc"), 1);
    // The second press comes while IsReloading is set. Were it let through, it would log the line
    // again, as the magazine is still short of full.
    ui->ReloadGun();
    EXPECT_EQ(Logged("sending reload rpc"), 1);
}

TEST_F(GunBed, switchingAwayMidReloadAndBackRestartsTheReload) {
    MPWeapon* gun = Equip(1);
    gun->loadedBullets = 10;
    shooter->ReloadCurrentGun();
    Seconds(0.3f);
    shooter->SwitchWeaponDirectly(6);  // a slot jump switches even while reloading
    Seconds(1.f);
    EXPECT_TRUE(gun->IsReloading) << "a switched-off rig keeps its reload";
    EXPECT_EQ(gun->loadedBullets, 10);
    shooter->SwitchWeaponDirectly(1);
    EXPECT_TRUE(gun->CanShoot) << "the shooter readies the rig even while its reload restarts";
    // The reload had already run for 0.3 seconds before the switch. A resumed clip would have
    // ended by now, 0.15 seconds ago, whereas a restarted one still has 0.15 to go, so the
    // unchanged 10 rounds tell the two apart.
    Seconds(kReloadSeconds - 0.15f);
    EXPECT_EQ(gun->loadedBullets, 10) << "the clip started over, not where it was cut off";
    Seconds(0.3f);
    EXPECT_EQ(gun->loadedBullets, 30);
    EXPECT_FALSE(gun->IsReloading);
}

TEST_F(GunBed, theReloadClipsOtherHooksPlayTheirSoundAndShell) {
    MPWeapon* gun = Equip(1);
    gun->reload = Clip("reload");
    gun->shell = gun->gameObject()->AddComponent<ParticleSystem>([](ParticleSystem& p) { p.playOnAwake = false; });
    gun->loadedBullets = 10;
    gun->Reload();
    // Half of the clip lies between its two events at 0.4 and 0.6, so only the sound has been
    // reached. The next wait brings it to 0.8, past the shell but short of the end.
    Seconds(kReloadSeconds * 0.5f);
    EXPECT_EQ(Sounds(), 1);  // PlayReload at 0.4
    Seconds(kReloadSeconds * 0.3f);
    EXPECT_TRUE(gun->shell->isPlaying());  // DropShell at 0.6
}

// Every hook the rig's clips may name is in the rig's by-name table, which animation events
// reach the way SendMessage does.
struct HookCase {
    const char* name;
    // The method name as a clip's event would carry it. It has to match the rig's table letter for
    // letter, since nothing checks it at compile time.
    const char* hook;
    int sounds;  // one-shots after the call, with every rig clip set
};

// PlayShot is expected to stay silent even though the test sets bang: called on its own, with no
// blow queued, it has nothing to play.
const HookCase kHooks[] = {
    {"shellSound", "PlayShellSound", 1}, {"pump", "PlayBulletPump", 1}, {"reloadSound", "PlayReload", 1},
    {"shellOnly", "DropShell", 0},       {"wakeDoesNothing", "EnableAnimator", 0},
    {"noQueuedBlow", "PlayShot", 0},
};

class Hook : public GunBed, public testing::WithParamInterface<HookCase> {};

TEST_P(Hook, isReachedByNameFromTheRigsClips) {
    MPWeapon* gun = Equip(3);
    gun->shellSound = Clip("shell");
    gun->bulletPump = Clip("pump");
    gun->reload = Clip("reload");
    gun->bang = Clip("bang");
    // Clears whatever equipping the rig has played, so that the count below belongs to the hook
    // alone.
    source->Stop();
    // Asserted before the message is sent because some rows expect zero sounds. A name missing
    // from the table would also give zero, and those rows would pass without reaching the hook.
    ASSERT_TRUE(gun->methods() && gun->methods()->Find(GetParam().hook)) << "in the rig's table";
    gun->gameObject()->SendMessage(GetParam().hook);
    EXPECT_EQ(Sounds(), GetParam().sounds);
}

INSTANTIATE_TEST_SUITE_P(Table, Hook, testing::ValuesIn(kHooks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GunBed, aMissingHookClipPlaysNothing) {
    MPWeapon* gun = Equip(3);
    source->Stop();
    // No clip is assigned in this test, so each hook has to cope with what the fixture rig lacks,
    // and the count stays at zero over all four calls.
    for (const char* hook : {"PlayShellSound", "PlayBulletPump", "PlayReload", "DropShell"}) {
        gun->gameObject()->SendMessage(hook);
    }
    EXPECT_EQ(Sounds(), 0);
}

// ---- damage over distance and range ------------------------------------------------------

struct FalloffCase {
    const char* name;
    // Distance between the player and the hit point, laid out along one axis by the test.
    float metres;
    int damage;
};

// Full damage holds up to 30 percent of the range of 100, so to 30 metres. The remaining 70 take
// it from 20 to 10, a seventh per metre. At 31 metres that is 19.86, cut to 19; at 65 it is 15.
// The line goes on past the range: at 120 metres it gives 20 - 90/7, about 7.14, so 7.
const FalloffCase kFalloff[] = {
    {"pointBlank", 0.f, 20},    {"fullDamageUpToThirtyMetres", 30.f, 20}, {"justBeyondStartsFalling", 31.f, 19},
    {"halfWayDownAt65", 65.f, 15}, {"minimumAtTheFullRange", 100.f, 10},      {"beyondTheRangeFallsOn", 120.f, 7},
};

class Falloff : public GunBed, public testing::WithParamInterface<FalloffCase> {};

TEST_P(Falloff, damageFallsLinearlyFromTheFullDamageDistanceAndIsNotClamped) {
    MPWeapon* gun = Gun(3);
    gun->gunDamage = 20;
    gun->minDamage = 10;
    gun->range = 100;
    gun->fullDamageRangePercentage = 0.3f;
    // The player stands off the origin, so a distance wrongly measured from the world's centre
    // would not match the table.
    me->transform()->SetPosition({5.f, 0.f, 5.f});
    EXPECT_EQ(gun->GetDamageOverDistance(Vector3(5.f, 0.f, 5.f + GetParam().metres)), GetParam().damage);
}

INSTANTIATE_TEST_SUITE_P(Table, Falloff, testing::ValuesIn(kFalloff),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GunBed, theDistanceIsTakenFromTheLocalPlayerNotTheRig) {
    MPWeapon* gun = Gun(3);
    // The point is 65 metres from the player and 165 from the origin. The result of 15 is the
    // table's halfway row, so this test leans on the rig's default values giving the same falloff
    // as the ones set there.
    me->transform()->SetPosition({100.f, 0.f, 0.f});
    EXPECT_EQ(gun->GetDamageOverDistance(Vector3(165.f, 0.f, 0.f)), 15);
}

class MapFactor : public GunBed {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, which copies the factor into the map entry. Set
        // afterwards, it would leave the map at 1.
        mapFactor = 0.75f;
        GunBed::SetUp();
    }
};

TEST_F(MapFactor, theRangeTakesTheMapsFactorOnceAtFirstActivation) {
    MPWeapon* gun = Gun(3);
    // Set before the rig is first switched on, because the scaling happens at that moment: 100
    // times 0.75 is 75. Scaling again on the second visit would bring it down to about 56, which
    // the last check would catch.
    gun->range = 100;
    Equip(3);
    EXPECT_EQ(gun->range, 75);
    shooter->SwitchWeaponDirectly(1);
    Step();
    Equip(3);
    EXPECT_EQ(gun->range, 75) << "only the first activation scales";
}

// ---- throwables ----------------------------------------------------------------------------

TEST_F(GunBed, anEmptyThrowableSwitchedOffLoadsItsNextRoundAtOnce) {
    MPWeapon* nade = Equip(2);
    nade->loadedBullets = 0;
    nade->ammo = 2;
    // Hidden first, as after a throw, so that the item being visible at the end can only come from
    // the switch-off.
    nade->HideHandGrenade(true);
    // No step follows before the checks: one round moves from the reserve of 2 into the empty
    // magazine within the switch itself, without a reload clip.
    shooter->SwitchWeaponDirectly(1);
    EXPECT_EQ(nade->loadedBullets, 1);
    EXPECT_EQ(nade->ammo, 1);
    EXPECT_TRUE(HandItemShown(*nade));
}

TEST_F(GunBed, theThrowClipHidesTheItemThrowsAndReadiesTheNext) {
    MPWeapon* nade = Equip(2);
    sounds->woosh = Clip("woosh");
    // Starts the state directly from its beginning. The waits are chosen around the clip's events,
    // given as fractions of its length: the first passes the hiding only, the second also the
    // throw, and the third the end.
    nade->anim->Play("Throw", -1, 0.f);
    Seconds(0.15f);
    EXPECT_FALSE(HandItemShown(*nade));  // HideHandGrenade(true) at 0.25
    EXPECT_EQ(Sounds(), 0);
    Seconds(0.1f);
    EXPECT_EQ(Sounds(), 1);  // SpawnGrenade at 0.5: the woosh
    // The throw uses its round through the shot's ShootGunFx; the clip's end loads the next.
    nade->ShootGunFx(Vector3::zero);
    // The shot has to be spent before the clip ends, or the event there would find a full magazine
    // and load nothing. Afterwards one round is loaded and one is in reserve, and the grenade
    // counter shows their sum, 2.
    EXPECT_EQ(nade->loadedBullets, 0);
    Seconds(0.3f);
    EXPECT_EQ(nade->loadedBullets, 1);
    EXPECT_EQ(nade->ammo, 1);
    EXPECT_TRUE(HandItemShown(*nade));
    EXPECT_EQ(ui->gGunAmmo->text(), "2");
}

TEST_F(GunBed, aThrowableWithAnEmptyBankKeepsItsItemHidden) {
    // Set before equipping, because switching on decides whether the item is shown. The bank
    // matters here even for an ordinary grenade rig.
    bank->MyMoney = 0;
    MPWeapon* nade = Equip(2);
    EXPECT_FALSE(HandItemShown(*nade));
}

// Adds the rig whose throws are paid from the bank. It is not part of the base scene, so the tests
// of the plain fixture keep a list of exactly kGuns rigs.
class PaidThrow : public GunBed {
protected:
    // Call it once, and before any switch to id kGuns: the rig is appended to the list and gets
    // that id only if nothing else was added first.
    MPWeapon* MoneyRig() {
        RigValues s{MPWeapon::kMoneyRig, WeaponType::Grenade, 1, 1, 0, 1};
        s.throwPow = 20;
        MPWeapon* w = Rig(s);
        // Puts its rounds on the grenade counter, which is the text the throw is expected to
        // refresh.
        w->loadoutClass = LoadoutClass::grenade;
        return w;
    }
};

TEST_F(PaidThrow, withNoMoneyNothingIsThrownTheHandSlapsAndClaps) {
    MPWeapon* money = MoneyRig();
    // The rig is taken in hand with money and the balance is emptied only afterwards, so the
    // refusal has to come from a check at the moment of the throw, not from the switch-on.
    bank->MyMoney = 50;
    shooter->SwitchWeaponDirectly(kGuns);
    Step();
    sounds->slap = Clip("slap");
    // With no woosh set, the one sound counted below has to be the slap. The test with money does
    // the reverse.
    sounds->woosh = nullptr;
    bank->MyMoney = 0;
    money->HideHandGrenade(false);
    money->SpawnGrenade();
    EXPECT_EQ(Sounds(), 1);
    EXPECT_TRUE(clapPs->isPlaying());
    EXPECT_TRUE(HandItemShown(*money)) << "nothing left the hand";
}

TEST_F(PaidThrow, withMoneyItThrowsAndRefreshesTheCounter) {
    MPWeapon* money = MoneyRig();
    bank->MyMoney = 50;
    shooter->SwitchWeaponDirectly(kGuns);
    Step();
    sounds->slap = nullptr;
    sounds->woosh = Clip("woosh");
    money->ammo = 4;
    // Blanks the grenade text, slot 3, so that the 5 read later, 1 loaded plus 4 in reserve, must
    // have been written by the throw.
    ui->UpdateBulletCounterText(3, "");
    money->SpawnGrenade();
    EXPECT_EQ(Sounds(), 1);
    EXPECT_FALSE(clapPs->isPlaying());
    EXPECT_FALSE(HandItemShown(*money));
    EXPECT_EQ(ui->gGunAmmo->text(), "5");
}

TEST_F(PaidThrow, theSecondHandModelFollowsTheFirstAndHidesWithoutMoney) {
    MPWeapon* money = MoneyRig();
    bank->MyMoney = 0;
    shooter->SwitchWeaponDirectly(kGuns);
    Step();
    EXPECT_FALSE(HandItemShown(*money));
    EXPECT_FALSE(SecondItemShown(*money));
    shooter->SwitchWeaponDirectly(1);
    bank->MyMoney = 10;
    shooter->SwitchWeaponDirectly(kGuns);
    // Read without a step after the switch, so both hand models have to be set during the
    // switch-on itself, also on a rig that was activated before.
    EXPECT_TRUE(HandItemShown(*money));
    EXPECT_TRUE(SecondItemShown(*money));
}

// ShowHandGrenade, as the switch-off of an emptied throwable calls it: a grenade shows its item
// only with a reserve left; the paid rig shows its item with money and hides the second without.
struct HandItemCase {
    const char* name;
    bool paid;
    int ammo, money;
    // Visibility forced just before the call. Some rows start from the opposite of what they
    // expect, to show a change; others start from the same, to show that the model is left alone.
    bool itemBefore, secondBefore;
    bool item, second;
};

// The paid rows ignore the reserve: the item shows with 0 rounds and 5 in the bank. Money does not
// bring the second model back, it only keeps it from being hidden, and a negative balance counts
// as no money. On a grenade rig the second model is not touched.
const HandItemCase kHandItems[] = {
    {"aGrenadeWithAReserveShowsItsItem", false, 1, 50, false, true, true, true},
    {"aGrenadeWithNoReserveKeepsItHidden", false, 0, 50, false, true, false, true},
    {"thePaidRigWithMoneyShowsItsItem", true, 0, 5, false, false, true, false},
    {"thePaidRigWithoutMoneyHidesTheSecond", true, 3, 0, true, true, true, false},
    {"thePaidRigInDebtHidesTheSecond", true, 3, -4, true, true, true, false},
};

class HandItem : public PaidThrow, public testing::WithParamInterface<HandItemCase> {};

TEST_P(HandItem, followsTheReserveOrTheBank) {
    const HandItemCase& c = GetParam();
    MPWeapon* w = c.paid ? MoneyRig() : Equip(2);
    if (c.paid) {
        shooter->SwitchWeaponDirectly(kGuns);
        Step();
    }
    // The balance, reserve and models are set after the rig has been switched on, since the
    // switch-on adjusts the hand models itself and would overwrite them.
    bank->MyMoney = c.money;
    w->ammo = c.ammo;
    w->fakeGrenade->gameObject()->SetActive(c.itemBefore);
    w->fakeGrenade->parent()->GetChild(1)->gameObject()->SetActive(c.secondBefore);
    w->ShowHandGrenade();
    EXPECT_EQ(HandItemShown(*w), c.item);
    EXPECT_EQ(SecondItemShown(*w), c.second);
}

INSTANTIATE_TEST_SUITE_P(Table, HandItem, testing::ValuesIn(kHandItems),
                         [](const testing::TestParamInfo<HandItemCase>& i) { return std::string(i.param.name); });

// ---- counters ------------------------------------------------------------------------------

struct CounterCase {
    const char* name;
    LoadoutClass slot;
    int loaded, ammo;
    const char* text;
};

// The grenade row adds 1 loaded and 2 in reserve to show 3. The melee row has an empty text,
// whatever its rounds.
const CounterCase kCounters[] = {
    {"aSecondaryShowsLoadedOverReserve", LoadoutClass::secondary, 7, 21, "7/21"},
    {"aPrimaryShowsLoadedOverReserve", LoadoutClass::primary, 12, 90, "12/90"},
    {"theGrenadeSlotShowsTheSum", LoadoutClass::grenade, 1, 2, "3"},
    {"theSlapHasNoText", LoadoutClass::melee, 6, 994, ""},
};

class Counter : public GunBed, public testing::WithParamInterface<CounterCase> {};

TEST_P(Counter, readsBySlot) {
    const CounterCase& c = GetParam();
    MPWeapon* gun = Gun(3);
    gun->loadoutClass = c.slot;
    gun->loadedBullets = c.loaded;
    gun->ammo = c.ammo;
    EXPECT_EQ(gun->CounterText(), c.text);
    // A marker in all three texts reveals a write to the wrong slot. For the melee row none of
    // them may change, as that class has no text of its own.
    for (const Ref<Text>& t : {ui->pGunAmmo, ui->sGunAmmo, ui->gGunAmmo}) t->SetText("before");
    gun->UpdateBulletCounter();
    EXPECT_EQ(ui->pGunAmmo->text(), c.slot == LoadoutClass::primary ? c.text : "before");
    EXPECT_EQ(ui->sGunAmmo->text(), c.slot == LoadoutClass::secondary ? c.text : "before");
    EXPECT_EQ(ui->gGunAmmo->text(), c.slot == LoadoutClass::grenade ? c.text : "before");
}

INSTANTIATE_TEST_SUITE_P(Table, Counter, testing::ValuesIn(kCounters),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GunBed, theWeaponBarStartsWithMagazineSizeOverReserveOfTheLoadout) {
    // The magazine sizes are changed without touching the loaded rounds, so 25/75 shows that the
    // bar starts from magSize and not from loadedBullets. The grenade text starts from the reserve
    // alone, while CounterText() adds the loaded rounds.
    Gun(1)->magSize = 25;
    Gun(1)->ammo = 75;
    Gun(6)->magSize = 8;
    Gun(6)->ammo = 16;
    Gun(2)->ammo = 3;
    GameObject* eye = GameObject::Create("second look");
    // The first shooter already filled the bar during SetUp. A second one sharing the same rigs
    // runs the start-up again, this time with the changed numbers.
    MPShooter* other = eye->AddComponent<MPShooter>([this](MPShooter& s) { s.Guns = shooter->Guns; });
    ASSERT_TRUE(other);
    Step();
    EXPECT_EQ(ui->pGunAmmo->text(), "25/75");
    EXPECT_EQ(ui->sGunAmmo->text(), "8/16");
    EXPECT_EQ(ui->gGunAmmo->text(), "3");
    // The logos are indexed by rig id, so that list has to keep the order of the rigs.
    EXPECT_EQ(ui->pGun->sprite(), ui->gunLogos[1]);
    EXPECT_EQ(ui->sGun->sprite(), ui->gunLogos[6]);
}

// ---- switch-on work -------------------------------------------------------------------------

TEST_F(GunBed, switchingOnDrawsRestoresPosesAndWakesTheAnimatorLater) {
    MPWeapon* gun = Gun(3);
    GameObject* part = GameObject::Create("Bolt");
    part->transform()->SetParent(gun->transform(), false);
    part->transform()->SetLocalPosition({0.f, 0.1f, 0.2f});
    part->transform()->SetLocalEulerAngles({0.f, 30.f, 0.f});
    // Listed, and posed, before the rig is first switched on: the pose it has then is the one that
    // later switch-ons restore.
    gun->objectsToReset = {part->transform()};
    Equip(3);
    part->transform()->SetLocalPosition({1.f, 1.f, 1.f});
    part->transform()->SetLocalEulerAngles({10.f, 0.f, 0.f});
    // Leaves and returns with no step between, so the pose must be put back by the switch-on and
    // not by time spent away.
    shooter->SwitchWeaponDirectly(1);
    shooter->SwitchWeaponDirectly(3);
    Step();
    EXPECT_LT(Vector3::Distance(part->transform()->localPosition(), {0.f, 0.1f, 0.2f}), 1e-5f);
    EXPECT_NEAR(part->transform()->localEulerAngles().y, 30.f, 1e-3f);
    EXPECT_TRUE(gun->anim->GetCurrentAnimatorStateInfo(0).IsName("Weapon In"));
    // The wake-up is a delayed call, still pending one step after the switch. The 0.35 seconds
    // that follow outlast the delay.
    EXPECT_TRUE(gun->IsInvoking("EnableAnimator"));
    Seconds(0.35f);
    EXPECT_FALSE(gun->IsInvoking("EnableAnimator"));
}

TEST_F(GunBed, aSpinUpRigPlaysItsSpinDownWhenItsWaitIsRestored) {
    MPWeapon* gun = Gun(8);
    // Set before the first switch-on, so that this value is the one remembered as the rig's full
    // wait. After the field is zeroed below, the reset brings back 20.5.
    gun->extraLoadTime = 20.5f;
    sounds->machineGunEnd = Clip("spin down");
    // With the shared switch sound removed, the spin-down is the clip whose plays the test
    // follows.
    sounds->switchGunSound = nullptr;
    Equip(8);  // the switch itself restores the wait
    EXPECT_EQ(Sounds(), 1);
    gun->extraLoadTime = 0.f;
    gun->ResetExtraTimer();
    EXPECT_FLOAT_EQ(gun->extraLoadTime, 20.5f);
    EXPECT_EQ(Sounds(), 2);
    Gun(3)->ResetExtraTimer();  // a plain rig: no spin-down
    EXPECT_EQ(Sounds(), 2);
}

// ---- stepping and jumping ------------------------------------------------------------------

struct StepCase {
    const char* name;
    int from;
    bool next;
    // Ids locked after the starting rig is in hand. Stepping passes over them in the direction of
    // travel.
    std::set<int> locked;
    int to;
};

// The last id is 14, so stepping on from there gives 0, and back from 0 gives 14. From 13 with 14,
// 0 and 1 locked, the search crosses the end of the list and stops at 2.
const StepCase kSteps[] = {
    {"forwardToTheNextRig", 3, true, {}, 4},
    {"backwardToThePreviousRig", 3, false, {}, 2},
    {"forwardFromTheLastWrapsToZero", 14, true, {}, 0},
    {"backwardFromZeroWrapsToTheLast", 0, false, {}, 14},
    {"forwardSkipsLockedRigs", 3, true, {4, 5, 6}, 7},
    {"backwardSkipsLockedRigs", 3, false, {2, 1}, 0},
    {"forwardWrapsPastLockedRigs", 13, true, {14, 0, 1}, 2},
    {"backwardWrapsPastLockedRigs", 1, false, {0, 14, 13}, 12},
};

class Stepping : public GunBed, public testing::WithParamInterface<StepCase> {};

TEST_P(Stepping, takesTheNearestUnlockedRigInThatDirection) {
    const StepCase& c = GetParam();
    Equip(c.from);
    for (int id : c.locked) Gun(id)->IsLocked = true;
    shooter->SwitchWeapon(c.next);
    EXPECT_EQ(shooter->currGunId, c.to);
    EXPECT_EQ(shooter->CurrentGun.get(), Gun(c.to));
    EXPECT_TRUE(Gun(c.to)->gameObject()->activeSelf());
    EXPECT_EQ(ActiveRigs(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, Stepping, testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GunBed, withEveryOtherRigLockedSteppingComesBackAfterOneTurnAndStops) {
    Equip(5);
    // Locks all but the rig in hand. The search then has to count its steps and give up after one
    // turn, in both directions, leaving that rig switched on.
    for (int id = 0; id < kGuns; ++id) Gun(id)->IsLocked = id != 5;
    for (bool next : {true, false}) {
        shooter->SwitchWeapon(next);  // would never return if it looped
        EXPECT_EQ(shooter->currGunId, 5);
        EXPECT_TRUE(Gun(5)->gameObject()->activeSelf());
        EXPECT_EQ(ActiveRigs(), 1);
    }
    Gun(5)->IsLocked = true;  // every rig locked: it stays on the one in hand
    shooter->SwitchWeapon(true);
    EXPECT_EQ(shooter->currGunId, 5);
    EXPECT_EQ(ActiveRigs(), 1);
}

TEST_F(GunBed, steppingThroughEveryRigVisitsEachUnlockedOneOnce) {
    Equip(0);
    Gun(7)->IsLocked = Gun(9)->IsLocked = true;
    std::vector<int> seen;
    // Fifteen rigs less two locked ones make 13 steps for a full turn. The last lands on 0, where
    // it began, so the order also proves the wrap.
    for (int i = 0; i < 13; ++i) {
        shooter->SwitchWeapon(true);
        seen.push_back(shooter->currGunId);
        EXPECT_EQ(ActiveRigs(), 1);
    }
    const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 13, 14, 0};
    EXPECT_EQ(seen, expected);
}

TEST_F(GunBed, theCycleButtonDoesNothingWhileReloadingButASlotJumpSwitches) {
    MPWeapon* gun = Equip(1);
    gun->loadedBullets = 3;
    shooter->ReloadCurrentGun();
    // The button's path checks for a running reload and keeps the rig, whereas the slot jump below
    // has no such check. The rig left behind keeps its reload flag and takes the reload up again
    // when it returns.
    ui->ChangeWeapon(true);
    EXPECT_EQ(shooter->currGunId, 1);
    EXPECT_TRUE(gun->gameObject()->activeSelf());
    ui->SelectWeapon(2);  // the secondary slot
    EXPECT_EQ(shooter->currGunId, 6);
    EXPECT_FALSE(gun->gameObject()->activeSelf());
    EXPECT_TRUE(gun->IsReloading);
    EXPECT_EQ(ActiveRigs(), 1);
}

TEST_F(GunBed, theWeaponBarSlotsTakeTheLoadoutGuns) {
    struct Row {
        int slot, gun;
        bool pistolGrip;
    };
    // Slots 0 to 3 stand for melee, primary, secondary and grenade, and the gun column holds the
    // ids set in SetUp. The primary comes between two rows with the pistol grip, so the flag has
    // to be cleared and then set again.
    for (const Row& r : {Row{3, 2, true}, Row{1, 1, false}, Row{0, 0, true}, Row{2, 6, true}}) {
        ui->SelectWeapon(r.slot);
        EXPECT_EQ(shooter->currGunId, r.gun) << "slot " << r.slot;
        EXPECT_EQ(shooter->CurrentGun.get(), Gun(r.gun));
        EXPECT_EQ(arms->GetBool("hasPistol"), r.pistolGrip) << "slot " << r.slot;
        EXPECT_EQ(ActiveRigs(), 1);
    }
}

TEST_F(GunBed, aJumpIgnoresTheLockAndAnUnknownIdKeepsTheGunInHand) {
    Equip(3);
    Gun(9)->IsLocked = true;
    shooter->SwitchWeaponDirectly(9);
    EXPECT_EQ(shooter->currGunId, 9);
    // One past the last rig and one before the first. Both are refused before the rig in hand is
    // switched off, so 9 stays active.
    shooter->SwitchWeaponDirectly(15);
    shooter->SwitchWeaponDirectly(-1);
    EXPECT_EQ(shooter->currGunId, 9);
    EXPECT_TRUE(Gun(9)->gameObject()->activeSelf());
}

struct SniperCase {
    const char* name;
    int id;
    bool sniper;
};

// The rows with false sit right beside sniper ids, so a rule built on a range instead of single
// ids would fail.
const SniperCase kSnipers[] = {
    {"four", 4, true},   {"eleven", 11, true}, {"thirteen", 13, true},
    {"three", 3, false}, {"twelve", 12, false}, {"fourteen", 14, false},
};

class SniperFlag : public GunBed, public testing::WithParamInterface<SniperCase> {};

TEST_P(SniperFlag, isSetOnTheArmsForSniperIdsAndClearedWhenLeaving) {
    const int id = GetParam().id;
    shooter->SwitchWeaponDirectly(id);
    EXPECT_EQ(arms->GetBool("hasSniper"), GetParam().sniper);
    shooter->SwitchWeaponDirectly(1);
    EXPECT_FALSE(arms->GetBool("hasSniper"));
    // By stepping: onto the id from its left, then off it to the right.
    shooter->SwitchWeaponDirectly(id - 1);
    shooter->SwitchWeapon(true);
    EXPECT_EQ(arms->GetBool("hasSniper"), GetParam().sniper);
    shooter->SwitchWeapon(true);
    // The step lands on the next id, so the flag must follow the rig arrived at and not just be
    // cleared: from 12 the step reaches 13, a sniper, and from 14 it wraps to 0. The table above
    // checks IsSniperId's answers independently.
    EXPECT_EQ(arms->GetBool("hasSniper"), MPShooter::IsSniperId((id + 1) % kGuns));
}

INSTANTIATE_TEST_SUITE_P(Table, SniperFlag, testing::ValuesIn(kSnipers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GunBed, switchingWhileAimingEndsTheAimBothWays) {
    Equip(1);
    me->IsAiming = true;
    shooter->SwitchWeapon(true);
    EXPECT_FALSE(me->IsAiming);
    // Aims again, because the step has just ended the aim and the jump needs its own proof.
    me->IsAiming = true;
    shooter->SwitchWeaponDirectly(6);
    EXPECT_FALSE(me->IsAiming);
    shooter->SwitchWeaponDirectly(1);
    EXPECT_FALSE(me->IsAiming) << "not aiming stays not aiming";
}

struct SoundCase {
    const char* name;
    bool stepped;
    int to;
    // Which clips exist for the case: the one shared by all rigs, held by the audio manager, and
    // the target rig's own.
    bool switchSound, drawSound;
    int played;
};

// Only the clips named are set, so the count tells which one played.
const SoundCase kSounds[] = {
    {"steppingPlaysTheSharedSwitchSound", true, 4, true, false, 1},
    {"steppingNeverPlaysTheDrawSound", true, 4, false, true, 0},
    {"jumpingPlaysTheRigsDrawSound", false, 4, false, true, 1},
    {"jumpingNeverPlaysTheSharedSound", false, 4, true, false, 0},
    {"steppingToTheSlapIsSilent", true, 0, true, true, 0},
    {"jumpingToTheSlapIsSilent", false, 0, true, true, 0},
    {"aMissingDrawSoundPlaysNothing", false, 4, false, false, 0},
};

class SwitchSound : public GunBed, public testing::WithParamInterface<SoundCase> {};

TEST_P(SwitchSound, playsTheClipOfTheWayTheRigWasTaken) {
    const SoundCase& c = GetParam();
    // From the neighbour: one step forward onto the rig, or back onto the slap from 1.
    Equip(c.to == 0 ? 1 : c.to - 1);
    // Drops the sounds made by equipping the neighbour. The clips are set only after this, so the
    // count covers the one switch under test.
    source->Stop();
    ASSERT_EQ(Sounds(), 0);
    sounds->switchGunSound = c.switchSound ? Clip("switch") : nullptr;
    Gun(c.to)->drawSound = c.drawSound ? Clip("draw") : nullptr;
    // A target of 0 is reached by stepping back from 1, the others by stepping forward from the id
    // below.
    if (c.stepped) shooter->SwitchWeapon(c.to != 0);
    else shooter->SwitchWeaponDirectly(c.to);
    ASSERT_EQ(shooter->currGunId, c.to);
    EXPECT_EQ(Sounds(), c.played);
}

INSTANTIATE_TEST_SUITE_P(Table, SwitchSound, testing::ValuesIn(kSounds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaidThrow, leavingTheMoneyRigByStepsSetsItsReserveToTheBalanceByJumpingDoesNot) {
    MPWeapon* money = MoneyRig();
    const int id = kGuns;  // the rig after the boogie bomb
    bank->MyMoney = 250;
    shooter->SwitchWeaponDirectly(id);
    // A number that differs from the balance of 250, so that it shows whether leaving the rig has
    // overwritten the reserve.
    money->ammo = 3;
    shooter->SwitchWeaponDirectly(1);
    EXPECT_EQ(money->ammo, 3);
    shooter->SwitchWeaponDirectly(id);
    // The paid rig is the last in the list, so a step forward wraps to 0. Only this way of leaving
    // copies the balance into the reserve, and the step back further down does the same with 40.
    shooter->SwitchWeapon(true);
    EXPECT_EQ(shooter->currGunId, 0);
    EXPECT_EQ(money->ammo, 250);
    bank->MyMoney = 40;
    shooter->SwitchWeaponDirectly(id);
    shooter->SwitchWeapon(false);
    EXPECT_EQ(money->ammo, 40);
}

TEST_F(GunBed, aRigOfSeveralRaysShowsTheSpreadCrosshairAndTheRocketCrosshairOnlyOnALauncher) {
    struct Row {
        int id;
        bool spread, rocket;
    };
    // The dot and the spread exclude each other, while the rocket crosshair is separate: the
    // launcher, id 10, shows it together with the dot. The last row checks that it goes away
    // again.
    for (const Row& r : {Row{5, true, false}, Row{1, false, false}, Row{10, false, true}, Row{0, false, false}}) {
        shooter->SwitchWeaponDirectly(r.id);
        EXPECT_EQ(Shown(ui->ch_spread), r.spread) << r.id;
        EXPECT_EQ(Shown(ui->ch_dot), !r.spread) << r.id;
        EXPECT_EQ(Shown(ui->ch_rocket), r.rocket) << r.id;
    }
}

TEST_F(GunBed, eachSwitchReadiesTheRigAndRefreshesItsCounter) {
    MPWeapon* gun = Gun(6);
    gun->loadedBullets = 7;
    gun->ammo = 21;
    gun->CanShoot = false;
    // Empties the secondary text, slot 2, so the 7/21 read below must come from the switch.
    ui->UpdateBulletCounterText(2, "");
    shooter->SwitchWeaponDirectly(6);
    EXPECT_TRUE(gun->CanShoot);
    EXPECT_EQ(ui->sGunAmmo->text(), "7/21");
}

TEST_F(GunBed, theRespawnRefillsTheFourLoadoutRigsAndEndsTheReload) {
    struct Row {
        int id, atStart;
    };
    // The starting reserves, from which the first magazine is taken: 60 gives 30 and 30, 24 gives
    // 12 and 12, and 2 stays 2 in total. The melee rig's zero stands for 1000 rounds.
    const Row rows[] = {{0, 0}, {1, 60}, {6, 24}, {2, 2}};
    for (const Row& r : rows) {
        Gun(r.id)->ammo_at_start = r.atStart;
        Gun(r.id)->loadedBullets = 0;
        Gun(r.id)->ammo = 0;
    }
    MPWeapon* rifle = Equip(1);
    // Set by hand after equipping, so the flag is certain to be up when the respawn has to clear
    // it.
    rifle->IsReloading = true;
    me->Respawn();
    EXPECT_FALSE(rifle->IsReloading);
    EXPECT_EQ(Gun(0)->loadedBullets + Gun(0)->ammo, 1000);
    EXPECT_EQ(Gun(1)->loadedBullets, 30);
    EXPECT_EQ(Gun(1)->ammo, 30);
    EXPECT_EQ(Gun(6)->loadedBullets, 12);
    EXPECT_EQ(Gun(6)->ammo, 12);
    EXPECT_EQ(Gun(2)->loadedBullets + Gun(2)->ammo, 2);
    EXPECT_EQ(ui->gGunAmmo->text(), "2");
}

}  // namespace
