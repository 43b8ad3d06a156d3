#include <gtest/gtest.h>

#include <string>

#include "content/fx/DayNightLook.h"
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
    void Build(float hour = -1.f) {
        Random::InitState(3);
        AudioSystem::Get().UseSilent();
        GameObject* sunObj = GameObject::Create("Sun");
        sun = sunObj->AddComponent<Light>([](Light& l) { l.type = LightType::Directional; });
        RenderSettings::current().sun = sun;
        RenderSettings::current().fogDensity = 0.02f;
        WorldEffects::startHour = hour;
        built = WorldEffects::Build();
        WorldEffects::startHour = -1.f;
        fx = built.fx;
        look = fx->GetComponent<DayNightLook>();
        Step(3);
    }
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
    EXPECT_NEAR(fx->MyTime, c.hour, 0.05f);
    EXPECT_EQ(fx->IsDay, c.isDay);
    const RenderSettings& rs = RenderSettings::current();
    EXPECT_GE(Brightness(rs.ambientLight), c.minAmbient);
    EXPECT_LE(Brightness(rs.ambientLight), c.maxAmbient);
    EXPECT_EQ(look->starAlpha > 0.5f, c.stars);
    EXPECT_EQ(rs.fogColor.r > rs.fogColor.b, c.warmHorizon);
    EXPECT_NEAR(fx->skyMat->GetColor("_Tint").r, fx->skyTint.r, 1e-3f);  // applied every 0.1 s
    if (c.isDay) EXPECT_GT(sun->intensity, 0.5f);
    else EXPECT_LT(sun->intensity, 0.4f);
}

const HourCase kHours[] = {
    {"noon", 12.f, true, 0.55f, 1.f, false, false},
    {"dusk", 18.4f, true, 0.3f, 0.5f, false, true},
    {"lateNight", 23.f, false, 0.f, 0.2f, true, false},
    {"beforeDawn", 4.f, false, 0.f, 0.2f, true, false},
};
INSTANTIATE_TEST_SUITE_P(Table, WorldEffectsHours, testing::ValuesIn(kHours),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldEffectsTest, lightningFlashesTheSkyAndDiesDown) {
    Build(23.f);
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
    EXPECT_NEAR(Vector3::Distance(from, heli->position()), 25.f, 0.5f);
    EXPECT_NEAR(heli->eulerAngles().x, 0.f, 1e-3f);
    Step(60 * 60);
    EXPECT_FALSE(heli->gameObject()->activeSelf());
    EXPECT_TRUE(fx->IsInvoking("StartHelicopter"));
}

}  // namespace
