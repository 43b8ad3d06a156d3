#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "engine/anim/BonePose.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

// A layer at full weight sets each bone it keys with SlerpWhole instead of the full blend;
// whatever the two rotations, the result must be the blend's to the bit (the bones' versions,
// the physics of ragdoll bones and the crowd's recorded runs all hang on those bits).

namespace {

bool SameBits(const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct WholeCase {
    const char* name;
    Quaternion from, to;
};

void PrintTo(const WholeCase& c, std::ostream* os) { *os << c.name; }

const WholeCase kWhole[] = {
    {"identityToIdentity", Quaternion::identity, Quaternion::identity},
    {"restToAQuarterTurn", Quaternion::identity, Quaternion::Euler(0, 90, 0)},
    {"nearlyTheSame", Quaternion::Euler(10, 20, 30), Quaternion::Euler(10.5f, 20, 30)},
    {"bitForBitTheSame", Quaternion::Euler(3, -40, 7), Quaternion::Euler(3, -40, 7)},
    {"acrossTheSphere", Quaternion::Euler(0, 10, 0), Quaternion(0, -0.0871557f, 0, -0.9961947f)},
    {"oppositeSides", Quaternion(0.5f, 0.5f, 0.5f, 0.5f), Quaternion(-0.5f, -0.5f, -0.5f, -0.5f)},
    {"halfTurnApart", Quaternion::identity, Quaternion(0, 1, 0, 0)},
    {"negativeZeroParts", Quaternion(-0.f, 0.f, -0.f, 1.f), Quaternion(0.f, -0.f, 0.f, 1.f)},
    {"negativeZerosAcross", Quaternion(-0.f, -0.f, -0.f, -1.f), Quaternion(0.f, -0.f, 0.f, 1.f)},
    {"unnormalisedEnd", Quaternion::Euler(5, 5, 5), Quaternion(0.2f, 0.1f, 0.f, 1.3f)},
};

class SlerpWholeTest : public testing::TestWithParam<WholeCase> {};

TEST_P(SlerpWholeTest, isTheFullBlendToTheBit) {
    const WholeCase& c = GetParam();
    EXPECT_TRUE(SameBits(BonePoseBinder::SlerpWhole(c.from, c.to), Quaternion::Slerp(c.from, c.to, 1.f)));
}

INSTANTIATE_TEST_SUITE_P(Table, SlerpWholeTest, testing::ValuesIn(kWhole),
                         [](const auto& info) { return std::string(info.param.name); });

// Seeded pairs over the whole sphere, near and far apart, both sides.
TEST(SlerpWhole, matchesTheFullBlendForManySeededPairs) {
    Random::InitState(11);
    int differ = 0;
    for (int i = 0; i < 20000; ++i) {
        const Quaternion a = Quaternion::Euler(Random::Range(-180.f, 180.f), Random::Range(-180.f, 180.f),
                                               Random::Range(-180.f, 180.f));
        const float spread = i % 2 ? 2.f : 180.f;
        Quaternion b = Quaternion::Euler(Random::Range(-spread, spread), Random::Range(-spread, spread),
                                         Random::Range(-spread, spread)) * a;
        if (i % 3 == 0) b = Quaternion(-b.x, -b.y, -b.z, -b.w);
        differ += !SameBits(BonePoseBinder::SlerpWhole(a, b), Quaternion::Slerp(a, b, 1.f));
    }
    EXPECT_EQ(differ, 0);
}

}  // namespace
