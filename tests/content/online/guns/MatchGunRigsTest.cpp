// The match's fifteen gun rigs as content: one table over the gun ids (name, kind, magazine,
// slot, sounds, the animator's states and the hooks its clips call, pictures, rental time,
// effects and the body's matching model); the clips played on a spy (a reload ends in one
// LoadMagazine, a throw lets go before it loads, the last round's shot still reloads); the
// rigs hooked into the match player's shooter and the HUD's pictures by id.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/online/MPPlayerTemplate.h"
#include "content/online/MatchHud.h"
#include "content/online/guns/MatchGunRigs.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "online/interface/MPUIManager.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "shared/MatchCatalogue.h"
#include "support/EngineFixture.h"

namespace {

// Every Step in the clip tests passes this frame length and the spy's clock adds the same amount,
// so spy times can be compared with clip lengths in seconds.
constexpr float kFrame = 1.f / 60.f;

// Records the hooks a rig's clips call, with the clip time they came at.
class HookSpy final : public Behaviour {
public:
    // Kept in the order the calls came. Tests clear it just before they set a trigger, so that
    // calls from the graph's first frames are not counted.
    std::vector<std::pair<std::string, float>> calls;
    // Seconds since the last reset, counted by the spy itself. A test that checks times sets it
    // back to zero together with the list.
    float clock = 0.f;

    void LoadMagazine() { Note("LoadMagazine"); }
    void SpawnGrenade() { Note("SpawnGrenade"); }
    void PlayReload() { Note("PlayReload"); }
    void DropShell() { Note("DropShell"); }
    void PlayShellSound() { Note("PlayShellSound"); }
    void PlayBulletPump() { Note("PlayBulletPump"); }
    int Count(const std::string& hook) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const auto& c) { return c.first == hook; }));
    }
    // Gives the time of the first call only, or -1 if the hook never came. As -1 sorts before
    // every real time, an order check between two hooks means something only once Count has shown
    // that both arrived.
    float At(const std::string& hook) const {
        for (const auto& c : calls) {
            if (c.first == hook) return c.second;
        }
        return -1.f;
    }

    // The clips find their hooks by these strings, so each must match the event's function name
    // exactly. A hook added to a clip needs a method and a line here before the spy can record it.
    static void Declare(Declarations<HookSpy>& d) {
        d.Method("LoadMagazine", &HookSpy::LoadMagazine);
        d.Method("SpawnGrenade", &HookSpy::SpawnGrenade);
        d.Method("PlayReload", &HookSpy::PlayReload);
        d.Method("DropShell", &HookSpy::DropShell);
        d.Method("PlayShellSound", &HookSpy::PlayShellSound);
        d.Method("PlayBulletPump", &HookSpy::PlayBulletPump);
    }

protected:
    // Depending on whether events fire before or after Update within a frame, a noted time can be
    // one frame off. The tests' tolerances are wider than that.
    void Update() override { clock += kFrame; }

private:
    void Note(const char* hook) { calls.emplace_back(hook, clock); }
};

// One row of expected values for one rig. The name becomes the test's suffix, so it must be unique
// and hold only characters that are valid in a test name.
struct RigCase {
    const char* name;
    int id;
    const char* rig;
    WeaponType type;
    int magSize;
    LoadoutClass slot;
    int rays;
    bool locked;
};

using T = WeaponType;
using L = LoadoutClass;
// Rows stand in id order without gaps, so the row's index is its gun id. The throw tests pick rows
// 2 and 14 by index and would run on the wrong guns if a row were moved.
const RigCase kRigs[] = {
    {"slap", 0, "Slap_Rig", T::Hand, 6, L::melee, 1, false},
    {"assaultRifle", 1, "Assault Rifle_Rig", T::Rifle, 30, L::primary, 1, false},
    {"grenade", 2, "Grenade_Rig", T::Grenade, 1, L::grenade, 1, false},
    {"battleRifle", 3, "Battle Rifle_Rig", T::Rifle, 20, L::primary, 1, true},
    {"boltSniper", 4, "Sniper_Rig", T::Rifle, 5, L::primary, 1, true},
    {"doubleBarrel", 5, "Double Barrel_Rig", T::ShotGun, 2, L::primary, 8, true},
    {"pistol", 6, "Pistol_Rig", T::Pistol, 12, L::secondary, 1, false},
    {"smg", 7, "SMG_Rig", T::Rifle, 32, L::primary, 1, true},
    {"minigun", 8, "Minigun_Rig", T::Rifle, 150, L::primary, 1, true},
    {"revolver", 9, "Revolver_Rig", T::Pistol, 6, L::secondary, 1, true},
    {"rocketLauncher", 10, "Rocket Launcher_Rig", T::launcher, 1, L::primary, 1, true},
    {"heavySniper", 11, "Heavy Sniper_Rig", T::Rifle, 5, L::primary, 1, true},
    {"pumpShotgun", 12, "Pump Shotgun_Rig", T::ShotGun, 6, L::primary, 9, true},
    {"marksmanRifle", 13, "Marksman Rifle_Rig", T::Rifle, 10, L::primary, 1, true},
    {"boogieBomb", 14, "Boogie Bomb_Rig", T::Grenade, 1, L::grenade, 1, true},
};

bool Thrown(const RigCase& c) { return c.type == T::Grenade; }
// True for whatever is neither thrown nor the slap, and so for the rocket launcher too, which the
// trail and shell checks then leave out by type.
bool Fires(const RigCase& c) { return c.type != T::Grenade && c.type != T::Hand; }
// The three rigs with a scope point. They are listed by id because their type is Rifle, the same
// as the assault rifle's or the minigun's.
bool Sniper(int id) { return id == 4 || id == 11 || id == 13; }

// Looks through the first layer only. Null means no controller, no layer or no state of that name,
// so a caller that is not sure of the state must check before it reads the motion.
const AnimatorState* StateOf(const Animator& a, const char* name) {
    const auto& c = a.runtimeAnimatorController();
    if (!c || c->layers.empty()) return nullptr;
    for (const AnimatorState& s : c->layers[0].states) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// Builds a fresh set of rigs for every test, so a test may destroy or switch on a rig without
// touching the next one.
class MatchGunRigsTest : public EngineFixture {
protected:
    // The base set-up has to come first, since the objects made here need the engine running.
    void SetUp() override {
        EngineFixture::SetUp();
        arms = GameObject::Create("Sway Root")->transform();
        rigs = MatchGunRigs::Build(arms);
    }
    // at() throws on an id outside the list, so a short list ends in a failed test and not in a
    // read past its end.
    MPWeapon* Rig(int id) const { return rigs.at(static_cast<std::size_t>(id)); }

    // The rig's graph on its own object with a spy in place of the gun, switched on.
    HookSpy* Spy(int id) {
        // The object is fetched before its weapon is destroyed, and the weapon goes before the
        // object is switched on, so the gun's own code never runs and the clips' events find only
        // the spy. The list still holds the old pointer afterwards: Rig(id) must not be used again
        // for this id in the same test.
        MPWeapon* w = Rig(id);
        GameObject* go = w->gameObject();
        Object::DestroyImmediate(w);
        HookSpy* spy = go->AddComponent<HookSpy>();
        go->SetActive(true);
        return spy;
    }

    Transform* arms = nullptr;
    std::vector<MPWeapon*> rigs;
};

class RigTable : public MatchGunRigsTest, public testing::WithParamInterface<RigCase> {};

TEST_P(RigTable, isTheGunItsIdNamesWithItsNumbersAndSounds) {
    const RigCase& c = GetParam();
    ASSERT_EQ(rigs.size(), 15u);
    MPWeapon* w = Rig(c.id);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->gameObject()->name(), c.rig);
    EXPECT_EQ(std::string(MatchGunRigs::RigName(c.id)), c.rig);
    EXPECT_FALSE(w->gameObject()->activeSelf()) << "rigs wait switched off for the shooter";
    EXPECT_EQ(w->transform()->parent(), arms);
    EXPECT_EQ(w->type, c.type);
    EXPECT_EQ(w->magSize, c.magSize);
    EXPECT_EQ(w->loadoutClass, c.slot);
    EXPECT_EQ(w->raysPerBullet, c.rays);
    EXPECT_EQ(w->IsLocked, c.locked);
    EXPECT_LE(w->throwPow, 10) << "no shipped rig throws paid snowballs";
    EXPECT_GT(w->unlockTime, 0.f);
    EXPECT_GT(w->range, 0);
    EXPECT_GE(w->gunDamage, w->minDamage);
    EXPECT_LE(2 * w->gunDamage, MatchCatalogue::kLargestHit) << "a head shot must stay within what the server allows";
    EXPECT_EQ(w->ammo_at_start, w->ammo);
    EXPECT_EQ(w->shopAmmo, c.type == T::Hand ? 0 : 1);
    // Sounds: no draw for the slap; a shot for all but thrown items; handling for guns.
    EXPECT_EQ(w->drawSound != nullptr, c.id != 0);
    EXPECT_EQ(w->bang != nullptr, !Thrown(c));
    EXPECT_EQ(w->reload != nullptr, Fires(c));
    EXPECT_EQ(w->eventSound != nullptr, Fires(c));
    // The bolt sniper, the heavy sniper and the pump shotgun. The marksman rifle has a scope like
    // the two snipers but no pump sound.
    EXPECT_EQ(w->bulletPump != nullptr, c.id == 4 || c.id == 11 || c.id == 12);
    // Effects and moving parts.
    EXPECT_EQ(w->muzzle && w->smoke, Fires(c));
    // The rocket launcher counts as firing but leaves no bullet trail and drops no shell; it
    // carries a fake rocket instead.
    EXPECT_EQ(static_cast<bool>(w->bulletTrail), Fires(c) && c.type != T::launcher);
    EXPECT_EQ(static_cast<bool>(w->shell), Fires(c) && c.type != T::launcher);
    EXPECT_EQ(static_cast<bool>(w->fakeRocket), c.type == T::launcher);
    EXPECT_EQ(static_cast<bool>(w->rotator), c.id == 8);
    EXPECT_EQ(static_cast<bool>(w->scopePoint), Sniper(c.id));
    // The slap has this object as well, although it throws nothing.
    EXPECT_EQ(static_cast<bool>(w->fakeGrenade), Thrown(c) || c.type == T::Hand);
    EXPECT_FALSE(w->GunArms.empty());
    EXPECT_FALSE(w->objectsToReset.empty());
}

TEST_P(RigTable, hasTheStatesAndItsClipsCallOnlyHooksTheRigDeclares) {
    const RigCase& c = GetParam();
    MPWeapon* w = Rig(c.id);
    const Animator* a = w->gameObject()->GetComponent<Animator>();
    ASSERT_TRUE(a);
    for (const char* state : {"Idle", "Weapon In", "Shoot", "Reload"}) {
        const AnimatorState* s = StateOf(*a, state);
        ASSERT_TRUE(s && s->motion) << state;
        for (const AnimationEvent& e : s->motion->events()) {
            // Looked up on the real weapon and not on a spy, so this catches a hook renamed on one
            // side only.
            EXPECT_TRUE(w->methods() && w->methods()->Find(e.functionName))
                << state << " calls " << e.functionName << ", which the rig does not declare";
        }
    }
    // The reload's clip loads the magazine at its very end, once.
    const auto& reload = StateOf(*a, "Reload")->motion->events();
    // Needed before back(), which is undefined on an empty list. Event times are fractions of the
    // clip, so 1 is its end however many seconds it lasts.
    ASSERT_FALSE(reload.empty());
    EXPECT_EQ(reload.back().functionName, "LoadMagazine");
    EXPECT_FLOAT_EQ(reload.back().time, 1.f);
    const auto& shoot = StateOf(*a, "Shoot")->motion->events();
    auto spawn = std::find_if(shoot.begin(), shoot.end(), [](const AnimationEvent& e) { return e.functionName == "SpawnGrenade"; });
    if (Thrown(c)) {
        // The throw lets go in the middle and loads the next one at its end.
        ASSERT_NE(spawn, shoot.end());
        EXPECT_GT(spawn->time, 0.2f);
        EXPECT_LT(spawn->time, 0.8f);
        EXPECT_EQ(shoot.back().functionName, "LoadMagazine");
        EXPECT_FLOAT_EQ(shoot.back().time, 1.f);
    } else {
        // A gun or the slap must not let go of anything when it shoots.
        EXPECT_EQ(spawn, shoot.end());
    }
}

TEST_P(RigTable, hasItsPictureAndTheBodyHoldsTheSameGun) {
    const RigCase& c = GetParam();
    const auto icons = MatchGunRigs::Icons();
    ASSERT_EQ(icons.size(), 15u);
    ASSERT_TRUE(icons[static_cast<std::size_t>(c.id)]);
    ASSERT_TRUE(icons[static_cast<std::size_t>(c.id)]->texture());
    GameObject* hand = GameObject::Create("Hand");
    Transform* model = MatchGunRigs::BodyModel(hand->transform(), c.id);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->gameObject()->name(), "Gun " + std::to_string(c.id));
    EXPECT_FALSE(model->gameObject()->activeSelf());
    // Long guns give the body's left hand its hold as the model's first child.
    const bool longGun = Fires(c) && c.type != T::Pistol;
    ASSERT_GT(model->childCount(), 0);
    // Checked in both directions: a long gun must have the hold as its first child, and a pistol,
    // a thrown item or the slap must have something else there.
    EXPECT_EQ(model->GetChild(0)->gameObject()->name() == "Left Hand Target", longGun);
    // The slap's rig does have a bang of its own, yet the body's shot sound for id 0 is null, so
    // the two checks differ on purpose for that id.
    EXPECT_EQ(MatchGunRigs::ShotSound(c.id) != nullptr, !Thrown(c) && c.id != 0);
}

// Three tests over fifteen rows make 45 cases, each with its own freshly built rigs.
INSTANTIATE_TEST_SUITE_P(Table, RigTable, testing::ValuesIn(kRigs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchGunRigsTest, fixedIdsKeepTheirMeanings) {
    EXPECT_FLOAT_EQ(Rig(4)->timeGap, 1.f) << "the 4x sniper is the bolt action";
    for (int id = 0; id < 15; ++id) {
        // The comparison is exact, so giving another gun a gap of exactly 1 breaks the rule, while
        // 0.99 or 1.01 would pass.
        if (id != 4) {
            EXPECT_NE(Rig(id)->timeGap, 1.f) << "only the bolt action drops the aim, id " << id;
        }
    }
    // Put the other way round, extraLoadTime and timeGap together must exceed 20. With a gap of
    // 0.1, the extra time has to be above 19.9.
    EXPECT_GT(Rig(8)->extraLoadTime, 20.f - Rig(8)->timeGap) << "the minigun spins up before its first shot";
    EXPECT_GE(Rig(2)->explosionDelay, 2.f);
    EXPECT_LT(Rig(14)->explosionDelay, 2.f);
    EXPECT_EQ(Rig(0)->loadedBullets, Rig(0)->magSize);
    // The in-hand items are their own objects, so the thrown copy takes an unscaled size.
    for (int id : {2, 14}) {
        Transform* item = Rig(id)->fakeGrenade.get();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->gameObject()->name(), "Item");
        // lossyScale multiplies the scales of all parents, so a scaled object anywhere above the
        // item fails this as surely as a scale on the item itself.
        EXPECT_LT(Vector3::Distance(item->lossyScale(), Vector3::one), 1e-4f);
    }
}

TEST_F(MatchGunRigsTest, everyRigDressesItsOwnArmsSoOnePlayersSkinNeverReachesAnother) {
    std::set<const Material*> seen;
    for (MPWeapon* w : rigs) {
        // Materials are gathered per rig first, because several renderers of one rig may share a
        // material. Only then do they go into the common set, where a failed insert means that
        // another rig already uses it.
        std::set<const Material*> own;
        for (const Ref<Renderer>& r : w->GunArms) {
            ASSERT_TRUE(r);
            for (const auto& m : r->sharedMaterials()) own.insert(m.get());
        }
        for (const Material* m : own) EXPECT_TRUE(seen.insert(m).second) << w->gameObject()->name();
    }
}

TEST_F(MatchGunRigsTest, everyPictureHasItsOwnOutline) {
    const auto icons = MatchGunRigs::Icons();
    std::vector<std::vector<bool>> masks;
    for (const auto& icon : icons) {
        const Texture2D& t = *icon->texture();
        std::vector<bool> m;
        int covered = 0;
        // Every second pixel in both directions is sampled, a quarter of the picture. A 128 by 128
        // icon gives 4096 samples, of which more than 102 must be covered.
        for (int y = 0; y < t.height(); y += 2) {
            for (int x = 0; x < t.width(); x += 2) {
                m.push_back(t.GetPixel(x, y).a > 0.5f);
                covered += m.back() ? 1 : 0;
            }
        }
        EXPECT_GT(covered, static_cast<int>(m.size()) / 40) << "a picture with next to nothing in it";
        masks.push_back(std::move(m));
    }
    for (std::size_t a = 0; a < masks.size(); ++a) {
        // Starting at a + 1 compares each pair once, 105 pairs for fifteen guns.
        for (std::size_t b = a + 1; b < masks.size(); ++b) {
            std::size_t differ = 0;
            // Both masks are indexed by the first one's size, so all pictures must have the same
            // dimensions. With 4096 samples, two outlines must differ in more than 81.
            for (std::size_t i = 0; i < masks[a].size(); ++i) differ += masks[a][i] != masks[b][i] ? 1 : 0;
            EXPECT_GT(differ, masks[a].size() / 50) << "guns " << a << " and " << b << " look alike";
        }
    }
}

// ---- the clips played --------------------------------------------------------------------------

class RigClips : public MatchGunRigsTest, public testing::WithParamInterface<RigCase> {};

TEST_P(RigClips, aReloadEndsInOneMagazineLoadWhenItsClipEnds) {
    const RigCase& c = GetParam();
    HookSpy* spy = Spy(c.id);
    Animator* a = spy->gameObject()->GetComponent<Animator>();
    // A few frames let the freshly switched-on graph start before the trigger is set. Whatever it
    // called in that time is then thrown away.
    Step(3, kFrame);
    spy->calls.clear();
    spy->clock = 0.f;
    a->SetTrigger("Reload");
    const float length = StateOf(*a, "Reload")->motion->length;
    // The clip's own frames plus a third of a second for the way into the reload and back to Idle.
    // A clip of 2 s runs for about 140 frames. The spare frames would also show a second, unwanted
    // LoadMagazine.
    Step(static_cast<int>(length / kFrame) + 20, kFrame);
    EXPECT_EQ(spy->Count("LoadMagazine"), 1);
    // A tenth of a second is six frames, room for the transition into the state and for the
    // rounding to whole frames.
    EXPECT_NEAR(spy->At("LoadMagazine"), length, 0.1f);
    if (Fires(c)) {
        EXPECT_EQ(spy->Count("PlayReload"), 1);
        EXPECT_LT(spy->At("PlayReload"), spy->At("LoadMagazine"));
    }
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "back at rest after the reload";
}

TEST_P(RigClips, theLastRoundsShotAndItsReloadInOneFrameStillLoad) {
    const RigCase& c = GetParam();
    if (Thrown(c)) GTEST_SKIP() << "a thrown item's reload sets no trigger: its throw loads";
    HookSpy* spy = Spy(c.id);
    Animator* a = spy->gameObject()->GetComponent<Animator>();
    Step(3, kFrame);
    spy->calls.clear();
    // What the last round does: the shot's trigger, then the reload's, before the next step.
    a->SetTrigger("Shoot");
    // With both triggers set before a single step, the graph can follow only one at first. The
    // other must stay pending and still bring exactly one load.
    a->SetTrigger("Reload");
    // The worst case is both clips played in full, one after the other, so the wait covers their
    // sum.
    const float length = StateOf(*a, "Shoot")->motion->length + StateOf(*a, "Reload")->motion->length;
    Step(static_cast<int>(length / kFrame) + 20, kFrame);
    EXPECT_EQ(spy->Count("LoadMagazine"), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, RigClips, testing::ValuesIn(kRigs),
                         [](const auto& info) { return std::string(info.param.name); });

// A suite of its own, because parameters are given per suite and only the two thrown items belong
// here.
class ThrowClips : public MatchGunRigsTest, public testing::WithParamInterface<RigCase> {};

TEST_P(ThrowClips, aThrowLetsGoBeforeItLoadsTheNext) {
    const RigCase& c = GetParam();
    HookSpy* spy = Spy(c.id);
    Animator* a = spy->gameObject()->GetComponent<Animator>();
    Step(3, kFrame);
    spy->calls.clear();
    spy->clock = 0.f;
    a->SetTrigger("Shoot");
    const float length = StateOf(*a, "Shoot")->motion->length;
    Step(static_cast<int>(length / kFrame) + 20, kFrame);
    // Both counts are asserted before the times are read, since At would return -1 for a missing
    // call.
    ASSERT_EQ(spy->Count("SpawnGrenade"), 1);
    ASSERT_EQ(spy->Count("LoadMagazine"), 1);
    // For a clip of 1 s the item must leave the hand between 0.39 and 0.51 s, and the load must
    // come between 0.9 and 1.1 s, so the order in the test's name follows from the two ranges.
    EXPECT_NEAR(spy->At("SpawnGrenade"), length * 0.45f, 0.06f);
    EXPECT_NEAR(spy->At("LoadMagazine"), length, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Thrown, ThrowClips, testing::Values(kRigs[2], kRigs[14]),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the hooks into the player and the HUD -----------------------------------------------------

TEST_F(EngineFixture, theMatchPlayersShooterHoldsTheFifteenRigsByIdOnItsArms) {
    GameObject* root = MPPlayerTemplate::Build();
    // The argument makes the search include inactive objects, so the shooter is found even if its
    // branch is switched off.
    MPShooter* shooter = root->GetComponentInChildren<MPShooter>(true);
    ASSERT_TRUE(shooter);
    ASSERT_EQ(shooter->Guns.size(), 15u);
    EXPECT_NE(shooter->layers.value, 0) << "a shot ray that sees no layer hits nothing";
    EXPECT_NE(shooter->enemyLM.value, 0);
    EXPECT_NE(shooter->rocketLayers.value, 0);
    auto* player = root->GetComponent<MPPlayerController>();
    ASSERT_TRUE(player && player->armRig);
    // The rigs must hang directly on the arm rig's first child. A new child put in front of it
    // would make this test look in the wrong place.
    Transform* sway = player->armRig->GetChild(0);
    for (int id = 0; id < 15; ++id) {
        MPWeapon* w = shooter->Guns[static_cast<std::size_t>(id)].get();
        ASSERT_TRUE(w) << id;
        EXPECT_EQ(w->gameObject()->name(), MatchGunRigs::RigName(id));
        EXPECT_EQ(w->transform()->parent(), sway);
    }
    // The rigs bring their own hands: the template's bare fists are put away.
    for (const char* fist : {"Left Hand", "Right Hand"}) {
        // Find returns null when no child has that name, so a renamed fist fails here and is not
        // mistaken for a hidden one.
        Transform* t = sway->Find(fist);
        ASSERT_TRUE(t);
        EXPECT_FALSE(t->gameObject()->activeSelf());
    }
    // The body holds the same fifteen guns, each with its shot but the slap and thrown items.
    ASSERT_EQ(player->avatarGuns.size(), 15u);
    for (int id = 0; id < 15; ++id) {
        EXPECT_EQ(player->avatarGuns[static_cast<std::size_t>(id)]->gameObject()->name(), "Gun " + std::to_string(id));
    }
    // The arms' graph carries the flags the switching and the slot selection set.
    Animator* arms = root->GetComponent<Animator>();
    ASSERT_TRUE(arms);
    // Only the presence of the parameters is checked, not their type or the transitions that read
    // them.
    std::set<std::string> names;
    for (const auto& p : arms->runtimeAnimatorController()->parameters) names.insert(p.name);
    EXPECT_TRUE(names.count("hasSniper"));
    EXPECT_TRUE(names.count("hasPistol"));
}

TEST_F(EngineFixture, theMatchHudShowsEachGunsOwnPictureById) {
    MatchHud::Build();
    // One frame lets the newly built HUD start up before its instance is fetched and used.
    Step(1, kFrame);
    MPUIManager* ui = MPUIManager::Instance();
    ASSERT_TRUE(ui);
    const auto icons = MatchGunRigs::Icons();
    ASSERT_EQ(ui->gunLogos.size(), icons.size());
    for (std::size_t id = 0; id < icons.size(); ++id) EXPECT_EQ(ui->gunLogos[id], icons[id]) << id;
    // The gun ids are the first, fourth and seventh arguments: 13, 9 and 14. They belong to three
    // different slots and have different pictures, so swapped slots would show in the checks
    // below.
    ui->InitMyInventory(13, 10, 40, 9, 6, 30, 14, 1);
    EXPECT_EQ(ui->pGun->sprite(), icons[13]);
    EXPECT_EQ(ui->sGun->sprite(), icons[9]);
    EXPECT_EQ(ui->gGun->sprite(), icons[14]);
}

}  // namespace
