/*
 * Checks that the box a set of glows keeps for itself never goes stale. Each case asks for the
 * box, edits the glow list directly, then asks again and compares the answer with one computed
 * from scratch. The edits cover moves, sizes, additions, removals and changes that should leave
 * the box alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "content/fx/NightLights.h"
#include "engine/core/GameObject.h"
#include "engine/math/Bounds.h"
#include "support/EngineFixture.h"

namespace {

// A stretch of halos keeps its box between frames: after every kind of edit to its glows the
// box must be the one worked out afresh from them, to the bit.
Bounds FreshBox(const std::vector<GlowSprites::Glow>& glows) {
    // Starts from the first glow, so the list must not be empty. The three starting glows span (0,
    // 0, -3) to (12, 6, 9), then expand by the largest size, 2.
    Vector3 lo = glows[0].position, hi = lo;
    float size = 0;
    for (const GlowSprites::Glow& g : glows) {
        lo = Vector3::Min(lo, g.position);
        hi = Vector3::Max(hi, g.position);
        size = std::max(size, g.size);
    }
    Bounds b;
    b.SetMinMax(lo, hi);
    b.Expand(size);
    return b;
}

// The name becomes part of the test's name, so it may hold only letters and digits.
struct GlowEdit {
    const char* name;
    std::function<void(std::vector<GlowSprites::Glow>&)> apply;
};

const GlowEdit kGlowEdits[] = {
    {"nothing", [](auto&) {}},
    {"oneMovedOutward", [](auto& g) { g[1].position.x = 80.f; }},
    {"oneMovedInward", [](auto& g) { g[2].position = {0.5f, 3, 0.5f}; }},
    {"oneGrown", [](auto& g) { g[0].size = 9.f; }},
    {"onlyTheColourChanged", [](auto& g) { g[1].color = Color(0.2f, 0.3f, 1.f, 0.5f); }},
    {"oneAdded", [](auto& g) { g.push_back({{-30, 1, 4}, Color::white, 1.f}); }},
    {"lastRemoved", [](auto& g) {
         // Three rounds take the list from 3 to 2 to 1, and the guard keeps that last glow for
         // FreshBox.
         if (g.size() > 1) g.pop_back();
     }},
    {"swapped", [](auto& g) { std::swap(g[0], g[2]); }},
    {"theSameValuesWrittenBack", [](auto& g) { g = std::vector<GlowSprites::Glow>(g); }},
    {"negativeZero", [](auto& g) { g[0].position.y = -0.f; }},
};

class GlowBox : public EngineFixture, public testing::WithParamInterface<GlowEdit> {};

TEST_P(GlowBox, followsEveryEditOfTheGlows) {
    GlowSprites* halos = GameObject::Create("halos")->AddComponent<GlowSprites>([](GlowSprites& g) {
        g.glows = {{{0, 6, 0}, Color::white, 1.6f}, {{12, 6, -3}, Color::white, 2.f}, {{4, 0, 9}, Color::white, 1.f}};
    });
    for (int round = 0; round < 3; ++round) {
        (void)halos->bounds();  // kept from here on
        GetParam().apply(halos->glows);
        const Bounds got = halos->bounds(), want = FreshBox(halos->glows);
        // Comparing bytes tells -0 from 0, which == would treat as equal.
        EXPECT_TRUE(std::memcmp(&got, &want, sizeof(Bounds)) == 0) << "round " << round;
    }
    halos->glows.clear();
    const Bounds none = halos->bounds();
    EXPECT_EQ(none.extents, Vector3::zero) << "no glows, nothing to draw";
}

INSTANTIATE_TEST_SUITE_P(Table, GlowBox, testing::ValuesIn(kGlowEdits),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
