// The zombie survival mode (lever, count-down, spawns, shooters, bounty) and the sleep scene
// (placements, the six hours, the body's return).

#include <string>
#include <vector>

#include "CheatsFixture.h"
#include "engine/ui/CanvasGroup.h"

namespace {

// Tests of the mode start in the world BuildCheats sets up and either pull the lever or set
// zombieMode themselves.
class ZombieModeTest : public CheatsFixture {
protected:
    void SetUp() override { BuildCheats(); }
};

TEST_F(ZombieModeTest, theLeverStartsOnceAndTheTextCountsDownFromAHundredToOne) {
    const int before = OneShots();
    gm->StartZombieMode(lever);
    EXPECT_TRUE(gm->zombieMode);
    EXPECT_EQ(gm->zTimer, 100);
    EXPECT_EQ(gm->zomBtn.get(), lever);
    EXPECT_TRUE(timer->gameObject()->activeSelf());
    EXPECT_EQ(OneShots(), before + 1) << "the start sting";

    // Pulled again while it runs: nothing changes, no second sting or schedule.
    gm->zTimer = 77;
    // 77 is a value a fresh start would overwrite with 100, and the null lever would show in
    // zomBtn, so both prove that the second call returns without touching anything.
    gm->StartZombieMode(nullptr);
    EXPECT_EQ(gm->zTimer, 77);
    EXPECT_EQ(gm->zomBtn.get(), lever);
    EXPECT_EQ(OneShots(), before + 1);
    gm->zTimer = 100;

    lever->SetLocalPosition(GameManager::kLeverPulled);
    std::vector<std::string> shown;
    float t = 0.f;
    // The text is sampled once a frame and kept when it changes. The empty check takes in the
    // first frame, where 100 already stands, so the first tick's 100 adds no second entry. The 110
    // s bound ends the loop if the mode does not stop.
    while (gm->zombieMode && t < 110.f) {
        const std::string last = timer->text();
        Step(1, kFrame);
        t += kFrame;
        if (timer->text() != last || shown.empty()) shown.push_back(timer->text());
    }
    EXPECT_NEAR(t, 100.f, 0.05f) << "the mode ends 100 s after the lever";
    // 100 at the first tick down to 2 at the 99th; the 100th writes 1 and ends the mode in
    // the same frame, which puts 100 back.
    ASSERT_EQ(shown.size(), 100u);
    for (int k = 0; k < 99; ++k) EXPECT_EQ(shown[static_cast<std::size_t>(k)], std::to_string(100 - k));
    EXPECT_EQ(shown[99], "100");
    EXPECT_EQ(timer->text(), "100") << "reset for the next time";
    EXPECT_FALSE(timer->gameObject()->activeSelf());
    EXPECT_EQ(lever->localPosition(), GameManager::kLeverRest);
    EXPECT_FALSE(gm->IsInvoking("UpdateZModeTimer"));
    EXPECT_GT(Zombies(), 0) << "the zombies left stay";
}

TEST_F(ZombieModeTest, theFirstTickShowsAHundred) {
    gm->StartZombieMode(lever);
    // Just past the first one-second tick: the tick writes the text before it lowers zTimer, so
    // the label shows 100 while the field already holds 99.
    Run(1.01f);
    EXPECT_EQ(timer->text(), "100");
    EXPECT_EQ(gm->zTimer, 99);
    Run(1.f);
    EXPECT_EQ(timer->text(), "99");
}

TEST_F(ZombieModeTest, spawnsEveryOneToThreeSecondsAndNeverWithTwentyAlive) {
    gm->StartZombieMode(lever);
    Run(0.99f);
    EXPECT_EQ(Zombies(), 0);
    Run(0.02f);
    EXPECT_EQ(Zombies(), 1) << "the first one a second after the lever";
    EXPECT_EQ(gm->aliveZombies, 1);
    Run(3.01f);
    EXPECT_GE(Zombies(), 2);
    // Even with three-second gaps, sixty seconds bring about twenty more spawns on top of the two,
    // enough to reach the cap, and the mode's hundred seconds are not yet over.
    Run(60.f);
    EXPECT_EQ(gm->aliveZombies, 20);
    EXPECT_EQ(Zombies(), 20) << "a spawn with twenty alive places nobody";
    EXPECT_TRUE(gm->IsInvoking("SpawnZombie")) << "but keeps trying";
}

TEST_F(ZombieModeTest, eachZombieChasesFromASpawnPointAsAZombieOfTheMode) {
    gm->StartZombieMode(lever);
    Run(1.01f);
    ManAI* z = ManAI::FindObjectsOfType<ManAI>().back();
    ASSERT_EQ(z->gangID, ManAI::kZombieMode);
    EXPECT_TRUE(z->IsPolice);
    bool atPoint = false;
    for (const Ref<Transform>& p : gm->zombiePoints) atPoint |= z->transform()->position() == p->position();
    EXPECT_TRUE(atPoint);
    EXPECT_EQ(z->transform()->rotation(), Quaternion::identity);
    Run(3.f);
    EXPECT_TRUE(z->IsChasingPlayer);
}

TEST_F(ZombieModeTest, aSpawnDueAtTheEndRunsOnceMoreAndSchedulesNone) {
    gm->StartZombieMode(lever);
    Run(1.01f);
    ASSERT_TRUE(gm->IsInvoking("SpawnZombie"));
    // The tick is cancelled and the mode stopped by hand while a spawn is still pending.
    // SpawnZombie looks at the mode when it reschedules, not before it places, so the count rises
    // by one and then stands still.
    gm->CancelInvoke("UpdateZModeTimer");
    gm->StopZombieMode();
    const int alive = gm->aliveZombies;
    Run(3.01f);
    EXPECT_EQ(gm->aliveZombies, alive + 1) << "the pending spawn still places one";
    EXPECT_FALSE(gm->IsInvoking("SpawnZombie"));
    Run(5.f);
    EXPECT_EQ(gm->aliveZombies, alive + 1);
}

TEST_F(ZombieModeTest, everySpawnPointGetsItsShare) {
    Random::InitState(99);
    gm->zombieMode = true;
    std::vector<int> at(gm->zombiePoints.size());
    for (int i = 0; i < 300; ++i) {
        // Resetting the count keeps the cap of twenty from blocking the 300 spawns. No frame is
        // stepped, so the repeats that SpawnZombie schedules do not run in between.
        gm->aliveZombies = 0;
        gm->SpawnZombie();
        ManAI* z = ManAI::FindObjectsOfType<ManAI>().back();
        for (std::size_t k = 0; k < at.size(); ++k) at[k] += z->transform()->position() == gm->zombiePoints[k]->position();
        z->gameObject()->SetActive(false);
        Object::DestroyImmediate(z->gameObject());
    }
    gm->zombieMode = false;
    // Uniform over the three: about a hundred each, the last point included.
    for (int n : at) EXPECT_GT(n, 60);
}

TEST_F(ZombieModeTest, elevenInAHundredAreShootersOnASeededGenerator) {
    // The roll is a whole 0..99 of at most 10: over many spawns close to 11 %.
    Random::InitState(1234);
    gm->zombieMode = true;
    int shooters = 0;
    constexpr int kSpawns = 20000;
    for (int i = 0; i < kSpawns; ++i) {
        gm->aliveZombies = 0;
        gm->SpawnZombie();
        ManAI* z = ManAI::FindObjectsOfType<ManAI>().back();
        shooters += z->IsShooter;
        z->gameObject()->SetActive(false);
        Object::DestroyImmediate(z->gameObject());
    }
    // The tolerance admits 2120 to 2280 shooters in 20000; a 10 % chance would give about 2000 and
    // fail. The fixed seed makes the result repeat.
    EXPECT_NEAR(static_cast<double>(shooters) / kSpawns, 0.11, 0.004) << "10 in 100 would be a strict roll";
}

TEST_F(ZombieModeTest, aShooterIsScaledBetweenPointNineAndOnePointThreeUntilItsOwnStart) {
    Random::InitState(3);
    gm->zombieMode = true;
    for (int i = 0; i < 300; ++i) {
        gm->aliveZombies = 0;
        gm->SpawnZombie();
        ManAI* z = ManAI::FindObjectsOfType<ManAI>().back();
        // Read before a frame is stepped, so this is the scale the spawn gave, not one set later
        // by the zombie's own Start.
        const Vector3 s = z->transform()->localScale();
        if (z->IsShooter) {
            EXPECT_GE(s.y, 0.9f);
            EXPECT_LE(s.y, 1.3f);
            EXPECT_EQ(s.x, s.y);
        } else {
            EXPECT_EQ(s, Vector3::one);
        }
        Object::DestroyImmediate(z->gameObject());
    }
}

TEST_F(ZombieModeTest, killsPayThreeToNineAndLowerTheCount) {
    gm->StartZombieMode(lever);
    Run(6.f);
    const int alive = gm->aliveZombies;
    ASSERT_GE(alive, 2);
    for (int k = 0; k < 2; ++k) {
        ManAI* z = nullptr;
        for (ManAI* m : ManAI::FindObjectsOfType<ManAI>()) {
            if (m->IsAlive && m->gangID == ManAI::kZombieMode) z = m;
        }
        ASSERT_NE(z, nullptr);
        const int money = bank->MyMoney;
        z->TakeDamage(500, Vector3::zero, false);
        EXPECT_FALSE(z->IsAlive);
        EXPECT_GE(bank->MyMoney - money, 3);
        EXPECT_LE(bank->MyMoney - money, 9);
        // No frame passes between the kills, so no new spawn can raise the count: with five alive,
        // it reads 4 and then 3.
        EXPECT_EQ(gm->aliveZombies, alive - 1 - k);
    }
}

TEST_F(ZombieModeTest, noSpawnPointsOrTemplatePlacesNobody) {
    gm->zombiePoints.clear();
    gm->zombieMode = true;
    // A spawn that finds no point does not count towards the cap, yet it still schedules the next
    // one.
    gm->SpawnZombie();
    EXPECT_EQ(gm->aliveZombies, 0);
    EXPECT_TRUE(gm->IsInvoking("SpawnZombie"));
}

// ---- the sleep scene ----------------------------------------------------------------------------

class SleepTest : public ZombieModeTest {
protected:
    // One unit is a whole day, so 0.25 stands for six hours.
    float DayTime() const { return fx->anim->GetCurrentAnimatorStateInfo(0).normalizedTime; }
    float HudAlpha() const { return ui->GetComponent<CanvasGroup>()->alpha; }
};

struct BedCase {
    const char* name;
    Vector3 player;
    Vector3 placed;
    float yaw;
};

const BedCase kBeds[] = {
    {"besideTheFirstBed", {226.f, 2.f, 170.f}, GameManager::kSleepSpotNear, 0.f},
    {"farFromTheFirstBedTheSecondTurned", {-241.f, 2.f, -524.f}, GameManager::kSleepSpotFar, 86.5f},
    {"justOutsideTenMetres", {238.1f, 2.f, 167.f}, GameManager::kSleepSpotFar, 86.5f},
};

class BedTable : public SleepTest, public testing::WithParamInterface<BedCase> {};

TEST_P(BedTable, placesTheSceneryByTheFirstBedsDistance) {
    const BedCase& c = GetParam();
    player->transform()->SetPosition(c.player);
    // The coroutine runs up to its first wait inside this call, so the placement can be checked
    // without stepping a frame.
    gm->StartCoroutine("StartSleepScene");
    EXPECT_TRUE(sleep->activeSelf());
    EXPECT_EQ(sleep->transform()->position(), c.placed);
    EXPECT_NEAR(sleep->transform()->eulerAngles().y, c.yaw, 1e-3f);
    EXPECT_EQ(player->transform()->position(), c.player) << "the player is not moved";
}

INSTANTIATE_TEST_SUITE_P(Table, BedTable, testing::ValuesIn(kBeds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SleepTest, sixHoursGoByAndTheBodyComesBackAfterFifteenAndAHalfSeconds) {
    fx->SetTimeOfDay(0.25f);
    Step(1, kFrame);
    const float before = DayTime();
    gm->StartCoroutine("StartSleepScene");
    EXPECT_FALSE(player->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(HudAlpha(), 0.f);
    // The runs add up from the start of the scene: at 5.9 s the clock has run on normally, at 6.1
    // s it is 0.25 ahead, at 15.4 s the body is still away and at 15.6 s it is back.
    Run(5.9f);
    EXPECT_NEAR(DayTime(), before + 5.9f / kDayLength, 1e-3f) << "not yet";
    Run(0.2f);
    EXPECT_NEAR(DayTime(), before + 6.1f / kDayLength + 0.25f, 1e-3f) << "six hours in one jump";
    Run(9.3f);
    EXPECT_FALSE(player->gameObject()->activeSelf());
    EXPECT_TRUE(sleep->activeSelf());
    Run(0.2f);
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_FALSE(sleep->activeSelf());
    EXPECT_FLOAT_EQ(HudAlpha(), 1.f);
}

}  // namespace
