/*
 * Checks that light, sky and street lamps follow the hour, and that one-off effects such as
 * lightning, a helicopter flight and a blast start and end as they should. A shared fixture sets
 * up a sun and fog, has WorldEffects assemble the rest at a chosen hour, then steps the engine so
 * the components have run before a test reads them. Tests drive the effects manager and read the
 * outcome from the global render settings, the sun, materials and particle systems. The curve for
 * night lighting is also checked alone, without a scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/fx/DayNightLook.h"
#include "content/fx/NightLights.h"
#include "content/fx/WorldEffects.h"
#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "support/EngineFixture.h"

namespace {

float Brightness(const Color& c) { return (c.r + c.g + c.b) / 3.f; }

class WorldEffectsTest : public EngineFixture {
protected:
    // A test calls this itself because the hour differs from test to test. The default of -1 asks
    // for no particular hour, and the world then starts at nine.
    void Build(float hour = -1.f) {
        Random::InitState(3);
        AudioSystem::Get().UseSilent();
        GameObject* sunObj = GameObject::Create("Sun");
        sun = sunObj->AddComponent<Light>([](Light& l) { l.type = LightType::Directional; });
        RenderSettings::current().sun = sun;
        RenderSettings::current().fogDensity = 0.02f;
        WorldEffects::startHour = hour;
        built = WorldEffects::Build();
        // startHour is static and outlives the test, so it is put back at once; otherwise a later
        // build that doesn't set it would start at this hour.
        WorldEffects::startHour = -1.f;
        fx = built.fx;
        look = fx->GetComponent<DayNightLook>();
        Step(3);
    }
    // Null until a test calls Build.
    Light* sun = nullptr;
    WorldEffects::Built built;
    FxManager* fx = nullptr;
    DayNightLook* look = nullptr;
};

TEST_F(WorldEffectsTest, theWorldStartsAtNineInTheMorningWithEveryEffectInPlace) {
    Build();
    EXPECT_NEAR(fx->MyTime, 9.f, 0.05f);
    EXPECT_TRUE(fx->IsDay);
    for (const auto* ps : {&fx->hitPs, &fx->clapPs, &fx->bloodPs, &fx->explosionPs, &fx->carSpawnPs, &fx->musicPs,
                           &fx->fencePs, &fx->treePs, &fx->dustPs, &fx->starPs, &fx->smokeFirePs,
                           &fx->rainbowXplosion, &fx->sparksPs}) {
        EXPECT_NE(ps->get(), nullptr);
    }
    EXPECT_EQ(AudioManager::Instance(), built.bank);
    EXPECT_NE(fx->myMixer, nullptr);
    EXPECT_FALSE(fx->helicopter->gameObject()->activeSelf());
    EXPECT_TRUE(errors.empty());
}

struct HourCase {
    const char* name;
    float hour;
    bool isDay;
    float minAmbient, maxAmbient;  // mean of the ambient light's channels
    bool stars;
    bool warmHorizon;              // red above blue at the horizon
};

class WorldEffectsHours : public WorldEffectsTest, public testing::WithParamInterface<HourCase> {};

TEST_P(WorldEffectsHours, lightSkyAndStarsFollowTheHour) {
    const HourCase& c = GetParam();
    Build(c.hour);
    Step(10);  // the environment is applied ten times a second
    // The clock may move during the thirteen steps taken so far; 0.05 h allows three minutes.
    EXPECT_NEAR(fx->MyTime, c.hour, 0.05f);
    EXPECT_EQ(fx->IsDay, c.isDay);
    const RenderSettings& rs = RenderSettings::current();
    EXPECT_GE(Brightness(rs.ambientLight), c.minAmbient);
    EXPECT_LE(Brightness(rs.ambientLight), c.maxAmbient);
    // Comparing two booleans checks both ways: a row without stars fails if the alpha rises above
    // 0.5.
    EXPECT_EQ(look->starAlpha > 0.5f, c.stars);
    EXPECT_EQ(rs.fogColor.r > rs.fogColor.b, c.warmHorizon);
    EXPECT_NEAR(fx->skyMat->GetColor("_Tint").r, fx->skyTint.r, 1e-3f);  // applied every 0.1 s
    if (c.isDay) EXPECT_GT(sun->intensity, 0.5f);
    else EXPECT_LT(sun->intensity, 0.4f);
}

// The ambient bands don't overlap: night ends at 0.2, dusk spans 0.3 to 0.5 and noon starts at
// 0.55. Dusk at 18.4 still counts as day, so its sun must stay above 0.5.
const HourCase kHours[] = {
    {"noon", 12.f, true, 0.55f, 1.f, false, false},
    {"dusk", 18.4f, true, 0.3f, 0.5f, false, true},
    {"lateNight", 23.f, false, 0.f, 0.2f, true, false},
    {"beforeDawn", 4.f, false, 0.f, 0.2f, true, false},
};
// GoogleTest builds test names from these, so each must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Table, WorldEffectsHours, testing::ValuesIn(kHours),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldEffectsTest, lightningFlashesTheSkyAndDiesDown) {
    Build(23.f);
    // The sun light also serves at night, so its steady level at 23:00 is the baseline the flash
    // must rise above and return to.
    const float moon = sun->intensity;
    fx->anim->SetTrigger("t");
    Step(4);
    EXPECT_GT(look->flash, 0.3f);
    EXPECT_GT(sun->intensity, moon + 0.4f);
    Step(90);
    EXPECT_NEAR(look->flash, 0.f, 1e-3f);
    EXPECT_NEAR(sun->intensity, moon, 0.02f);
}

TEST_F(WorldEffectsTest, theAmbientHelicopterFliesItsRoundAndLeaves) {
    Build();
    fx->StartHelicopter();
    Transform* heli = fx->helicopter.get();
    EXPECT_TRUE(heli->gameObject()->activeSelf());
    EXPECT_GE(heli->position().y, 35.f);
    EXPECT_LT(heli->position().y, 60.f);
    const Vector3 from = heli->position();
    Step(60);
    // This is the straight-line distance from the start, so a curved path would come out shorter
    // than 25.
    EXPECT_NEAR(Vector3::Distance(from, heli->position()), 25.f, 0.5f);
    EXPECT_NEAR(heli->eulerAngles().x, 0.f, 1e-3f);
    Step(60 * 60);
    EXPECT_FALSE(heli->gameObject()->activeSelf());
    // Leaving must also book the next flight, so a call has to be pending.
    EXPECT_TRUE(fx->IsInvoking("StartHelicopter"));
}

// Lamps, lit windows and halos all follow the hour: off by day, on through the night.
TEST_F(WorldEffectsTest, streetLightsAreOffByDayAndOnAtNight) {
    Build(12.f);
    GameObject* street = GameObject::Create("Street");
    NightLights::Place(street->transform(), {NightLight{{0, 6, 0}, Color::white, 2.f, 15.f, 2.f}});
    auto window = Material::Create("Standard");
    NightLights::AddWindowMaterial(window);
    Step(2);
    Light* lamp = street->GetComponentInChildren<Light>(true);
    ASSERT_NE(lamp, nullptr);
    EXPECT_FALSE(lamp->isActiveAndEnabled()) << "no lamp burns at noon";
    EXPECT_EQ(Brightness(window->GetColor("_EmissionColor")), 0.f);
    EXPECT_EQ(NightLights::GlowMaterial()->color().a, 0.f) << "no halo either";

    // Takes a fraction of the day, not hours as Build does: 22 / 24 is about 0.917.
    fx->SetTimeOfDay(22.f / 24.f);
    Step(2);
    EXPECT_TRUE(lamp->isActiveAndEnabled());
    EXPECT_NEAR(lamp->intensity, 2.f, 1e-3f);
    EXPECT_GT(Brightness(window->GetColor("_EmissionColor")), 0.5f);
    EXPECT_GT(NightLights::GlowMaterial()->color().a, 0.9f);
}

TEST(NightLightLevel, fadesInThroughDuskAndOutAtDawn) {
    EXPECT_EQ(NightLights::LevelAt(12.f), 0.f);
    EXPECT_EQ(NightLights::LevelAt(23.f), 1.f);
    EXPECT_EQ(NightLights::LevelAt(3.f), 1.f);
    const float dusk = NightLights::LevelAt(18.9f);
    EXPECT_GT(dusk, 0.1f);
    EXPECT_LT(dusk, 0.9f) << "the windows come on over a while, not at once";
    // Only the direction is checked at dawn: the level at 6.3 must be lower than at 5.6.
    EXPECT_LT(NightLights::LevelAt(6.3f), NightLights::LevelAt(5.6f));
}

// The blast's parts go off with it wherever the effects manager plays the shared system.
TEST_F(WorldEffectsTest, aBlastThrowsSmokeSparksAndDebrisAndFlashes) {
    Build();
    ParticleSystem* blast = fx->explosionPs.get();
    fx->PlayExplposionPs({3, 1, 4});
    Step(2);
    for (const char* part : {"Smoke", "Sparks", "Debris"}) {
        Transform* t = blast->transform()->Find(part);
        ASSERT_NE(t, nullptr) << part;
        EXPECT_TRUE(t->GetComponent<ParticleSystem>()->isPlaying()) << part;
    }
    Light* flash = blast->transform()->Find("Flash")->GetComponent<Light>();
    EXPECT_TRUE(flash->isActiveAndEnabled());
    EXPECT_GT(flash->intensity, 1.f);
    // One wait separates the two lifetimes: the flash must be over while smoke particles are still
    // alive.
    Step(60);
    EXPECT_FALSE(flash->isActiveAndEnabled()) << "the flash lasts a moment";
    EXPECT_GT(blast->transform()->Find("Smoke")->GetComponent<ParticleSystem>()->particleCount(), 0)
        << "the smoke hangs on after the fireball";
}

}  // namespace
