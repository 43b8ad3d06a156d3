// The zombie survival mode from the lever to the jingle with the world's own zombies, gun,
// HUD and sound bank, then a night's sleep: the player shoots the lever, zombies come from
// the spawn points and chase for 100 s (never more than 20 alive), the player guns some down
// and banks 3 to 9 for each, the mode ends with the lever back at rest, and sleeping moves the
// day on by six hours.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "content/director/WorldDirector.h"
#include "content/director/WorldProps.h"
#include "content/fx/WorldEffects.h"
#include "content/hud/Hud.h"
#include "content/population/Hostiles.h"
#include "content/population/Pedestrians.h"
#include "content/weapons/WeaponRigs.h"
#include "director/AudioManager.h"
#include "director/Bank.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "director/Interactable.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "interface/TouchControls.h"
#include "interface/UIManager.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "player/Shooter.h"
#include "population/AIManager.h"
#include "population/ManAI.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 1.f / 50.f;
constexpr float kChest = 1.2f;
// The points lie 60 to 64 units from the hero's start, so a zombie seen within 6 units must have
// crossed most of the way.
const Vector3 kZombiePoints[] = {{0.f, 0.5f, 60.f}, {-50.f, 0.5f, 40.f}, {50.f, 0.5f, 40.f}};

// Holds one whole run of the mode. The test drives it through Frame, which steps the world and
// records the peak number alive, the nearest approach and the moment the mode ends, so the checks
// after the loop can judge the entire run.
class ZombieScenario : public EngineFixture {
protected:
    void SetUp() override {
        // The data directory is emptied and set before anything is built, so nothing saved by an
        // earlier run can reach this one.
        dataDir = TempPath("korvath-zombie-scenario");
        std::filesystem::remove_all(dataDir);
        Application::SetPersistentDataPath(dataDir);
        AudioSystem::Get().UseSilent();
        // A fixed seed makes the random choices repeat from run to run.
        Random::InitState(37);
        GameObject* ground = GameObject::Create("Ground");
        // The box is one unit high and centred at -0.5, which puts its top at height 0.
        ground->transform()->SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({240.f, 1.f, 240.f}); });
        GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();
        fire = GameObject::Create("Fire Button")->AddComponent<TouchControls>();

        WorldDirector::Setup setup;
        setup.heroPoints[0] = {0.f, 1.f, 0.f};
        setup.heroPoints[1] = {100.f, 1.f, -100.f};
        gm = WorldDirector::Build(setup);
        ui = Hud::Build();
        const WorldEffects::Built fxBuilt = WorldEffects::Build();
        fx = fxBuilt.fx;
        sounds = fxBuilt.bank;
        shooter = WeaponRigs::Build();
        ASSERT_NE(shooter, nullptr);
        lever = WorldProps::ZombieLever({0.f, 1.3f, 5.f}, 180.f);
        for (Vector3 p : kZombiePoints) {
            Transform* t = GameObject::Create("Zombie Point")->transform();
            t->SetPosition(p);
            gm->zombiePoints.push_back(t);
        }
        gm->sleepScene = WorldProps::SleepScenery();
        crowd = GameObject::Create("AIManager")->AddComponent<AIManager>([&](AIManager& m) {
            m.man = Pedestrians::Template();
            // With no pedestrians at the start and no gangs, the crowd leaves the field to the
            // zombies.
            m.manCountAtStart = 0;
            m.gangCount = 0;
            m.zombie = Hostiles::Zombie();
            m.popo = Hostiles::Officer();
            m.angryEyes = Pedestrians::AngryEyes();
        });
        // The player and the bank are fetched only after a few frames, once the built objects have
        // had time to start and find each other.
        Step(5, kDt);
        player = gm->player.get();
        ASSERT_NE(player, nullptr);
        player->health = 1000000;  // the test is about the mode, not the hero's wounds
        bank = Bank::Instance();
        ASSERT_NE(bank, nullptr);
    }
    void TearDown() override {
        // The world comes down first, so anything it still writes on the way out is gone with the
        // directory.
        EngineFixture::TearDown();
        std::filesystem::remove_all(dataDir);
    }

    Vector3 Eye() const { return shooter->look->transform()->position(); }
    // Turns the look straight at a point, in degrees. Yaw 0 faces +z and grows towards +x, and a
    // negative pitch looks up: an offset of (3, 0, 3) gives yaw 45 and pitch 0, while (0, 1, 1)
    // gives yaw 0 and pitch -45.
    void AimAt(Vector3 target) {
        const Vector3 d = target - Eye();
        const float yaw = std::atan2(d.x, d.z) * 57.29578f;
        const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.29578f;
        shooter->look->SetPitchYaw(pitch, yaw);
    }
    int OneShots() const { return static_cast<int>(sounds->aud->voices().oneShots.size()); }
    // Gathers the living zombies of this mode afresh on each call. The pointers are plain, so a
    // caller that keeps one across frames must wrap it in a Ref, as the hunt below does.
    std::vector<ManAI*> AliveZombies() const {
        std::vector<ManAI*> out;
        for (ManAI* m : ManAI::FindObjectsOfType<ManAI>()) {
            if (m->IsAlive && m->gangID == ManAI::kZombieMode) out.push_back(m);
        }
        return out;
    }
    float DistanceToPlayer(const ManAI* m) const {
        return Vector3::Distance(m->transform()->position(), player->transform()->position());
    }
    // One frame; watches the spawn cap and the mode's end.
    void Frame() {
        // The mode flag and the one-shot count are taken before the step, so the end of the mode
        // and a sound started in that same frame both show up as a change.
        const bool wasOn = gm->zombieMode;
        const int shots = OneShots();
        Step(1, kDt);
        t += kDt;
        mostAlive = std::max(mostAlive, static_cast<int>(AliveZombies().size()));
        if (wasOn && !gm->zombieMode) {
            endedAt = t;
            jingled = OneShots() > shots;
        }
        for (ManAI* z : AliveZombies()) closest = std::min(closest, DistanceToPlayer(z));
    }

    std::filesystem::path dataDir;
    TouchControls* fire = nullptr;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    FxManager* fx = nullptr;
    AudioManager* sounds = nullptr;
    Shooter* shooter = nullptr;
    Interactable* lever = nullptr;
    AIManager* crowd = nullptr;
    PlayerController* player = nullptr;
    Bank* bank = nullptr;
    // The clock t advances only in Frame, not in bare Step calls. An endedAt of -1 means the end
    // has not been seen, and closest starts huge so that the first zombie measured replaces it.
    float t = 0.f, endedAt = -1.f, closest = 1e9f;
    int mostAlive = 0;
    bool jingled = false;
};

TEST_F(ZombieScenario, theLeverBringsAHundredSecondsOfZombiesThenTheJingleAndANightsSleep) {
    // The pistol at the lever box: a shot at an "Act" collider pulls it.
    shooter->SwitchWeaponDirectly(1);
    Step(2, kDt);
    Transform* handle = lever->thingToSwitch->transform();
    // Gives the shot at most 50 frames, one second, to hit, aiming anew each frame while the
    // trigger is held.
    for (int i = 0; i < 50 && !gm->zombieMode; ++i) {
        AimAt(lever->transform()->position());
        fire->pressed = true;
        Frame();
    }
    fire->pressed = false;
    ASSERT_TRUE(gm->zombieMode);
    const float startedAt = t;
    EXPECT_EQ(handle->localPosition(), GameManager::kLeverPulled);
    EXPECT_TRUE(ui->zombieTimerTxt->gameObject()->activeSelf());

    // Zombies come and chase; every few seconds the player guns down the nearest.
    int kills = 0;
    shooter->SwitchWeaponDirectly(3);
    // The extra ten seconds stop the loop if the mode never ends; the checks below then fail
    // instead of the test hanging.
    while (gm->zombieMode && t < startedAt + 110.f) {
        const std::vector<ManAI*> alive = AliveZombies();
        // Kills are spread out: the first hunt may begin after 12 s, the second after 24 s and the
        // sixth after 72 s, which leaves the horde time to grow between them.
        if (kills < 6 && !alive.empty() && t > startedAt + 12.f * static_cast<float>(kills + 1)) {
            ManAI* target = *std::min_element(alive.begin(), alive.end(), [&](ManAI* a, ManAI* b) {
                return DistanceToPlayer(a) < DistanceToPlayer(b);
            });
            // The zombie may be destroyed while frames run, so the loop tests the Ref before each
            // use.
            const Ref<ManAI> ref(target);
            const int money = bank->MyMoney;
            // A hunt lasts at most six seconds, and the aim follows the moving chest every frame.
            for (float s = 0.f; s < 6.f && ref && ref->IsAlive; s += kDt) {
                AimAt(ref->transform()->position() + Vector3(0.f, kChest, 0.f));
                fire->pressed = true;
                Frame();
            }
            fire->pressed = false;
            // A target that vanished or survived is not counted. The kill total stays as it was,
            // so the next pass picks a new nearest zombie straight away.
            if (!ref || ref->IsAlive) continue;
            ++kills;
            // The balance was read just before the hunt, so the difference is what this kill paid.
            const int paid = bank->MyMoney - money;
            EXPECT_GE(paid, 3) << "kill " << kills;
            EXPECT_LE(paid, 9) << "kill " << kills;
            continue;
        }
        Frame();
    }
    EXPECT_GE(kills, 3);
    // The tolerance is five frames, since both times are read at frame ends.
    EXPECT_NEAR(endedAt - startedAt, 100.f, 0.1f);
    EXPECT_LE(mostAlive, GameManager::kMaxZombies);
    EXPECT_GE(mostAlive, 8) << "a horde came";
    EXPECT_LT(closest, 6.f) << "they reach the player";
    EXPECT_TRUE(jingled);
    EXPECT_EQ(handle->localPosition(), GameManager::kLeverRest);
    EXPECT_FALSE(ui->zombieTimerTxt->gameObject()->activeSelf());

    // Then bed: the day moves on by six hours (a quarter) beside the 15.5 s spent.
    const float before = fx->anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
    gm->StartCoroutine("StartSleepScene");
    // About 780 steps, just past the 15.5 s the sleep takes, so the hero is back and the scenery
    // hidden when they are checked.
    for (int i = 0; i < static_cast<int>(15.6f / kDt); ++i) Step(1, kDt);
    const float after = fx->anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // Time also passes normally during the sleep, so the expected advance is the quarter day plus
    // the share of a day those seconds make up.
    EXPECT_NEAR(after - before, 0.25f + 15.6f / WorldEffects::kDayLength, 2e-3f);
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_FALSE(gm->sleepScene->activeSelf());
}

}  // namespace
