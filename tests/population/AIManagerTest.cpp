/*
 * Checks how the crowd manager picks places for pedestrians, hides and returns them by distance,
 * counts the shown ones, rescales them and sets off the traffic. The tests place people and cars
 * at known distances from the player at the origin, run the manager's timed passes, and read back
 * activity, position and counters. Timing matters: the pool fills in the first frame, PeopleZero
 * clears the counter at 0.5 s, and hidden people are brought back every 2 s. Waits are therefore
 * chosen to end just before or just after one of these moments.
 */
#include <algorithm>
#include <cmath>

#include "CrowdFixture.h"
#include "engine/physics/BoxCollider.h"

namespace {

// Targets on the +x axis at these distances from the player at the origin.
std::vector<Vector3> AlongX(std::initializer_list<float> distances) {
    std::vector<Vector3> out;
    for (float d : distances) out.push_back({d, 0.f, 0.f});
    return out;
}

// ---- the ring ----------------------------------------------------------------------------------

struct RingCase {
    const char* name;
    std::vector<float> targets;  // distances from the player, in array order
    int ring;                    // index of the ring point, -1 when none (a random target)
};

// The ring lies strictly between 112.5 and 150 m, so both edge values count as misses. In the row
// 5, 140, 120 the answer is index 1: the search stops at the first match and does not look for the
// nearest.
const RingCase kRing[] = {
    {"innerEdgeIsNotOnTheRing", {112.5f, 200.f}, -1},
    {"outerEdgeIsNotOnTheRing", {150.f, 10.f}, -1},
    {"justInsideTheInnerEdge", {112.6f}, 0},
    {"justInsideTheOuterEdge", {20.f, 149.9f}, 1},
    {"firstRingPointInArrayOrderWins", {5.f, 140.f, 120.f}, 1},
    {"nothingNearFallsBackToRandom", {1.f, 2.f, 300.f}, -1},
};

class RingTest : public CrowdFixture, public testing::WithParamInterface<RingCase> {};

TEST_P(RingTest, choosesTheFirstPointStrictlyInsideTheRing) {
    std::vector<Vector3> targets;
    for (float d : GetParam().targets) targets.push_back({0.f, 0.f, d});
    BuildCrowd(targets, [](AIManager& m) { m.manCountAtStart = 0; });
    Run(0.1f);
    const Transform* got = crowd->GetClosestAiPointTarget();
    ASSERT_NE(got, nullptr) << "a random target stands in when no point is on the ring";
    if (GetParam().ring >= 0) {
        EXPECT_EQ(got, crowd->manTargets[static_cast<std::size_t>(GetParam().ring)].get());
    } else {
        // The fallback pick is random, so the test cannot name it. It checks instead that the pick
        // is one of the manager's own targets and does not lie on the ring.
        const float d = got->position().magnitude();
        EXPECT_FALSE(d > 112.5f && d < 150.f) << "no ring point exists, so none may come back";
        EXPECT_NE(std::find_if(crowd->manTargets.begin(), crowd->manTargets.end(),
                               [&](const Ref<Transform>& t) { return t.get() == got; }),
                  crowd->manTargets.end());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RingTest, testing::ValuesIn(kRing),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- culling and the pool ----------------------------------------------------------------------

TEST_F(CrowdFixture, aPedestrianExactlyAtTheShowDistanceStaysShown) {
    BuildCrowd(AlongX({150.f}), [](AIManager& m) { m.manCountAtStart = 2; });
    Run(1.f);
    EXPECT_EQ(Shown(), 2);
    // Only the second person moves, by a centimetre, so the pair shows both sides of the limit in
    // the same pass: 150 m stays and 150.01 m goes.
    crowd->alivePeople[1]->SetPosition({150.01f, 0.f, 0.f});
    Run(0.1f);
    EXPECT_TRUE(crowd->alivePeople[0]->gameObject()->activeSelf());
    EXPECT_FALSE(crowd->alivePeople[1]->gameObject()->activeSelf());
}

TEST_F(CrowdFixture, withAFullPoolHiddenPeopleReturnOnlyOnTheRingOneEveryTwoSeconds) {
    // Everyone starts 20 m away; the one ring point is 130 m out.
    BuildCrowd(AlongX({20.f, 20.f, 20.f, 130.f}));
    Step(1, kFrame);  // the manager's start fills the pool
    ASSERT_EQ(crowd->alivePeople.size(), 25u);
    for (const Ref<Transform>& t : crowd->alivePeople) t->SetPosition({20.f, 0.f, 0.f});
    // PeopleZero clears the counter without hiding anyone, so 25 people are on show while it reads
    // 0. That gap below the wanted number is what later lets ManagePeopleCount bring people back.
    Run(0.52f);  // the manager started in the first frame; t = 0.54 s
    EXPECT_EQ(crowd->ActivePeopleCount, 0) << "PeopleZero";
    // Three walk off beyond the show distance and come back near: the 0.1 s pass leaves them off.
    for (int i = 0; i < 3; ++i) crowd->alivePeople[static_cast<std::size_t>(i)]->SetPosition({400.f, 0.f, 0.f});
    Run(0.2f);
    EXPECT_EQ(Shown(), 22);
    for (int i = 0; i < 3; ++i) crowd->alivePeople[static_cast<std::size_t>(i)]->SetPosition({20.f, 0.f, 0.f});
    Run(1.f);  // t = 1.74 s
    EXPECT_EQ(Shown(), 22) << "a full pool does not let them back where they are";
    Run(0.4f);  // t = 2.14 s: the first ManagePeopleCount came 2 s after the start
    EXPECT_EQ(Shown(), 23);
    EXPECT_TRUE(crowd->alivePeople[0]->gameObject()->activeSelf()) << "the first hidden one in pool order";
    EXPECT_NEAR(crowd->alivePeople[0]->position().x, 130.f, 1e-3f) << "placed on the ring";
    Run(1.8f);  // t = 3.94 s
    EXPECT_EQ(Shown(), 23);
    Run(0.2f);  // t = 4.14 s
    EXPECT_EQ(Shown(), 24);
    // With the counter at the wanted number nobody else comes.
    crowd->ActivePeopleCount = crowd->maxManCount;
    Run(2.f);
    EXPECT_EQ(Shown(), 24);
}

class CrowdCheat : public CrowdFixture, public testing::WithParamInterface<int> {};

TEST_P(CrowdCheat, aWantedCountAboveThePoolBringsHiddenPeopleBackOnTheNextPass) {
    // The wanted count becomes 50 while the pool still holds 25, so the pool counts as short of
    // people. That opens the quick way back, unlike the full pool in the test above.
    BuildCrowd(AlongX({20.f}), [](AIManager& m) { m.maxManCount = 100 / 2; });
    Run(1.f);
    const int n = GetParam();
    for (int i = 0; i < n; ++i) crowd->alivePeople[static_cast<std::size_t>(i)]->SetPosition({400.f, 0.f, 0.f});
    Run(0.2f);
    EXPECT_EQ(Shown(), 25 - n);
    // The spot at 30 m differs from the only target at 20 m, so a person moved to a target would
    // be told apart from one shown in place. With ten hidden, all must return within 0.1 s and not
    // one at a time.
    for (int i = 0; i < n; ++i) crowd->alivePeople[static_cast<std::size_t>(i)]->SetPosition({30.f, 0.f, 0.f});
    Run(0.1f);
    EXPECT_EQ(Shown(), 25);
    EXPECT_NEAR(crowd->alivePeople[0]->position().x, 30.f, 1e-3f) << "back where they stand, not on the ring";
}

INSTANTIATE_TEST_SUITE_P(Hidden, CrowdCheat, testing::Values(1, 10));

TEST_F(CrowdFixture, theShownCounterFollowsCreationTheResetAndActivationsAndNeverGoesNegative) {
    BuildCrowd(AlongX({20.f}));
    Step(1, kFrame);
    EXPECT_EQ(crowd->ActivePeopleCount, 25) << "each newcomer counts itself in";
    Run(0.52f);
    EXPECT_EQ(crowd->ActivePeopleCount, 0) << "PeopleZero at 0.5 s";
    GameObject* a = crowd->alivePeople[0]->gameObject();
    GameObject* b = crowd->alivePeople[1]->gameObject();
    // From the reset the counter tracks switches, not the number on show. It goes 0 and stays 0
    // for the first one off, then 1, 0 and 1 as the two change, and back to 0 at the end.
    a->SetActive(false);
    EXPECT_EQ(crowd->ActivePeopleCount, 0) << "never below 0";
    a->SetActive(true);
    b->SetActive(false);
    b->SetActive(true);
    EXPECT_EQ(crowd->ActivePeopleCount, 1);
    a->SetActive(false);
    EXPECT_EQ(crowd->ActivePeopleCount, 0);
    a->SetActive(false);
    EXPECT_EQ(crowd->ActivePeopleCount, 0) << "switching an off one off again changes nothing";
}

// ---- distances ---------------------------------------------------------------------------------

TEST_F(CrowdFixture, theLowestQualityShrinksTheDistancesButAnInteriorRestoresTheScenesValues) {
    BuildCrowd(AlongX({20.f}), [](AIManager& m) { m.manCountAtStart = 0; });
    // The quality has to be set before the first frame, because the manager's start reads it to
    // choose the distances.
    pm->qualityLevel = 1;
    Step(1, kFrame);
    EXPECT_EQ(crowd->aiCarDist, 120);
    EXPECT_EQ(crowd->aiPeopleDist, 50);
    crowd->MinimizeDist();
    EXPECT_EQ(crowd->drivablesDist, 30);
    EXPECT_EQ(crowd->aiCarDist, 5);
    EXPECT_EQ(crowd->aiPeopleDist, 10);
    // The reset returns the scene's values of 100, 100 and 150, not the 120 and 50 that the low
    // quality had set at the start.
    crowd->ResetDist();
    EXPECT_EQ(crowd->drivablesDist, 100);
    EXPECT_EQ(crowd->aiCarDist, 100);
    EXPECT_EQ(crowd->aiPeopleDist, 150);
}

TEST_F(CrowdFixture, indoorsTrafficBeyondFiveAndPeopleBeyondTenMetresGoQuickly) {
    BuildCrowd(AlongX({9.f}), [](AIManager& m) { m.manCountAtStart = 2; });
    StandInCar* near = Car({4.f, 0.f, 0.f}, true);
    StandInCar* far = Car({6.f, 0.f, 0.f}, true);
    Run(1.3f);  // the car pass has started
    crowd->alivePeople[1]->SetPosition({11.f, 0.f, 0.f});
    crowd->MinimizeDist();
    // People are checked after 0.1 s and cars only after 0.26 s in all, because the two passes run
    // at different intervals. Each kind has one member on either side of its limit: 9 and 11 m, 4
    // and 6 m.
    Run(0.1f);
    EXPECT_TRUE(crowd->alivePeople[0]->gameObject()->activeSelf());
    EXPECT_FALSE(crowd->alivePeople[1]->gameObject()->activeSelf()) << "within a tenth of a second";
    Run(0.16f);
    EXPECT_TRUE(near->gameObject()->activeSelf());
    EXPECT_FALSE(far->gameObject()->activeSelf()) << "within a quarter of a second";
}

// ---- scale and the traffic cheat ---------------------------------------------------------------

struct PitchCase {
    const char* name;
    float scale, pitch;
};
// Pitch depends only on which side of 1 the scale falls, not on how far: 1.01 gets the same 0.7 as
// 2.
const PitchCase kPitch[] = {{"normalSize", 1.f, 1.f}, {"small", 0.5f, 1.5f}, {"big", 2.f, 0.7f}, {"slightlyBig", 1.01f, 0.7f}};

class ScalePeopleTest : public CrowdFixture, public testing::WithParamInterface<PitchCase> {};

TEST_P(ScalePeopleTest, rescalesPoolAndIdlePeopleAndTunesTheirVoices) {
    BuildCrowd(AlongX({20.f}), [](AIManager& m) { m.manCountAtStart = 3; });
    GameObject* idle = GameObject::Create("Idle Person");
    AudioSource* idleVoice = idle->AddComponent<AudioSource>();
    crowd->idlePeople.push_back(idle->transform());
    // Pedestrians set a scale of their own when they start, so this short run has to come before
    // ScalePeople or their start would overwrite its value.
    Run(0.1f);
    crowd->ScalePeople(GetParam().scale);
    for (const Ref<Transform>& t : crowd->alivePeople) {
        EXPECT_EQ(t->localScale(), Vector3::one * GetParam().scale);
        EXPECT_FLOAT_EQ(t->gameObject()->GetComponent<AudioSource>()->pitch, GetParam().pitch);
    }
    EXPECT_EQ(idle->transform()->localScale(), Vector3::one * GetParam().scale);
    EXPECT_FLOAT_EQ(idleVoice->pitch, GetParam().pitch);
}

INSTANTIATE_TEST_SUITE_P(Table, ScalePeopleTest, testing::ValuesIn(kPitch),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrowdFixture, aLaterPedestrianTakesTheCrowdsScaleUntilItsOwnStartAndKeepsItsVoice) {
    BuildCrowd(AlongX({20.f}), [](AIManager& m) { m.manCountAtStart = 2; });
    Run(0.1f);
    crowd->ScalePeople(2.f);
    crowd->SpawnAIMan({5.f, 0.f, 0.f});
    Transform* late = crowd->alivePeople.back().get();
    EXPECT_EQ(late->localScale(), Vector3::one * 2.f) << "the first pool member's scale";
    // Two people are already in the pool, and the newcomer's name ends in that number.
    EXPECT_EQ(late->gameObject()->name(), "Test Man(Clone)2");
    EXPECT_FLOAT_EQ(late->gameObject()->GetComponent<AudioSource>()->pitch, 1.2f);
    Step(1, kFrame);
    const Vector3 s = late->localScale();
    EXPECT_GE(s.x, 0.9f);
    EXPECT_LE(s.x, 1.1f);
    EXPECT_GE(s.y, 0.9f);
    EXPECT_LE(s.y, 1.1f);
    EXPECT_EQ(s.x, s.z) << "width and depth share one value";
}

TEST_F(CrowdFixture, theExplosionCheatExplodesTheSwitchedOnTrafficOnce) {
    BuildCrowd(AlongX({20.f}), [](AIManager& m) { m.manCountAtStart = 0; });
    Run(0.1f);
    // The third car is switched off and far away. The others leave aiCars when they explode, so
    // the second call finds no car to explode again and only the third remains listed.
    StandInCar* cars[4] = {Car({10.f, 0.f, 0.f}, true), Car({20.f, 0.f, 0.f}, true), Car({400.f, 0.f, 0.f}, false),
                           Car({30.f, 0.f, 0.f}, true)};
    crowd->ExplodeAIandPOPOCars();
    crowd->ExplodeAIandPOPOCars();
    for (int i : {0, 1, 3}) EXPECT_EQ(cars[i]->explosions, 1) << i;
    EXPECT_EQ(cars[2]->explosions, 0);
    ASSERT_EQ(crowd->aiCars.size(), 1u);
    EXPECT_EQ(crowd->aiCars[0].get(), cars[2]->transform());
}

}  // namespace

namespace {

TEST_F(CrowdFixture, anInteriorZoneShrinksTheDistancesAndLeavingItRestoresThem) {
    BuildCrowd(AlongX({20.f}), [](AIManager& m) { m.manCountAtStart = 0; });
    Step(1, kFrame);
    GameObject* zone = GameObject::Create("Shop Inside");
    zone->SetTag("Inter");
    zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
    // The trigger events are raised directly on the player, so no physics step or real overlap is
    // needed; the tag on the zone is what marks it as an interior.
    ComponentEvents::TriggerEnter(*player, *zone->GetComponent<Collider>());
    EXPECT_EQ(crowd->aiPeopleDist, 10);
    EXPECT_EQ(crowd->aiCarDist, 5);
    ComponentEvents::TriggerExit(*player, *zone->GetComponent<Collider>());
    EXPECT_EQ(crowd->aiPeopleDist, 150);
    EXPECT_EQ(crowd->aiCarDist, 100);
    EXPECT_EQ(crowd->drivablesDist, 100);
}

}  // namespace

namespace {

TEST_F(CrowdFixture, switchingHeroesRestoresTheShowDistances) {
    BuildCrowd(AlongX({20.f}), [](AIManager& m) { m.manCountAtStart = 0; });
    Run(0.5f);
    // The distances are shrunk first so that the switch has something to undo, as when a hero is
    // changed while indoors.
    crowd->MinimizeDist();
    gm->SwitchVrel(1);
    EXPECT_EQ(crowd->aiPeopleDist, 150);
    EXPECT_EQ(crowd->aiCarDist, 100);
    EXPECT_EQ(crowd->drivablesDist, 100);
}

}  // namespace
