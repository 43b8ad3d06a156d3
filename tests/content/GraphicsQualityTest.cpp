// The quality levels the settings menu picks (5 to 9): each one up the table must show more
// than the one below it, and the player's shadow switch must work at every one of them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GraphicsQuality.h"
#include "engine/core/GameObject.h"
#include "engine/math/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "support/EngineFixture.h"

namespace {

constexpr int kMenuLevels[] = {5, 6, 7, 8, 9};

class GraphicsLevels : public EngineFixture {
protected:
    void SetUp() override { GraphicsQuality::Register(); }
};

TEST_F(GraphicsLevels, startAtTheDefaultAndNameEveryMenuLevel) {
    EXPECT_EQ(QualitySettings::GetQualityLevel(), GraphicsQuality::kDefaultLevel);
    ASSERT_EQ(QualitySettings::levels().size(), 10u);
    for (int id : kMenuLevels) EXPECT_FALSE(QualitySettings::levels()[id].name.empty()) << id;
}

TEST_F(GraphicsLevels, eachMenuLevelShowsMoreThanTheOneBelow) {
    const auto& l = QualitySettings::levels();
    for (int id = 6; id <= 9; ++id) {
        const QualityLevel &lo = l[id - 1], &hi = l[id];
        SCOPED_TRACE(lo.name + " -> " + hi.name);
        EXPECT_GT(hi.lodBias, lo.lodBias) << "keeps smaller things on screen";
        EXPECT_GT(hi.shadowDistance, lo.shadowDistance) << "shadows reach farther";
        EXPECT_GE(hi.pixelLightCount, lo.pixelLightCount);
        EXPECT_GE(hi.antiAliasing, lo.antiAliasing);
        EXPECT_GE(hi.particleRate, lo.particleRate);
        const int richer = (hi.pixelLightCount > lo.pixelLightCount) + (hi.antiAliasing > lo.antiAliasing) +
                           (hi.particleRate > lo.particleRate) + (hi.shadows > lo.shadows);
        EXPECT_GE(richer, 1) << "and something else besides reach and detail";
    }
}

TEST_F(GraphicsLevels, theShadowSwitchShowsShadowsAtEveryMenuLevel) {
    // The menu's switch turns shadows hard-only over whatever the level says; with no reach
    // the switch would do nothing.
    for (int id : kMenuLevels) {
        QualitySettings::SetQualityLevel(id);
        QualitySettings::SetShadows(ShadowQuality::HardOnly);
        EXPECT_GT(QualitySettings::shadowDistance(), 0.f) << QualitySettings::current().name;
    }
}

TEST_F(GraphicsLevels, theWorldCameraDropsSmallFarThingsSoonerOnLowLevels) {
    Camera* cam = GameObject::Create("cam")->AddComponent<Camera>();
    // A street sign's worth (half a metre) 300 m down the road.
    const Bounds sign({0.f, 0.f, 300.f}, {0.5f, 0.5f, 0.5f});
    std::vector<bool> seen;
    for (int id : kMenuLevels) {
        QualitySettings::SetQualityLevel(id);
        seen.push_back(cam->cullingVolume().Sees(sign, 0));
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true, true}));
}

}  // namespace
