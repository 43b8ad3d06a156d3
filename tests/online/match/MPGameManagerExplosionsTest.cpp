// A player's blast damage by his distance from the centre: the rim and centre values at a
// radius of 10, cover halving toward zero, nothing (never a heal) beyond the rim's reach, and
// nothing at all from a blast without a size.

#include <gtest/gtest.h>

#include <string>

#include "online/match/MPGameManager.h"

namespace {

constexpr int kLocal = MPGameManager::kLocalBlastDamage;
constexpr int kOther = MPGameManager::kOtherBlastDamage;

struct DamageCase {
    const char* name;
    float distance;
    float radius;
    int atCentre;
    bool blocked;
    int damage;
};

const DamageCase kDamage[] = {
    {"otherAtTheCentre", 0.f, 10.f, kOther, false, 110},
    {"otherHalfWay", 5.f, 10.f, kOther, false, 60},
    {"otherAtTheRim", 10.f, 10.f, kOther, false, 10},
    {"localHalfWay", 5.f, 10.f, kLocal, false, 70},
    {"otherBehindCover", 5.f, 10.f, kOther, true, 30},
    {"localBehindCover", 5.f, 10.f, kLocal, true, 35},
    {"aBlockedFifteenBecomesSeven", 9.5f, 10.f, kOther, true, 7},
    {"aFractionIsCutOffNotRounded", 4.99f, 10.f, kOther, false, 60},
    {"otherAtATenthPastTheRim", 11.f, 10.f, kOther, false, 0},
    {"localAtATenthPastTheRimIsNotHealed", 11.f, 10.f, kLocal, false, 0},
    {"farOutsideIsNeverBelowNothing", 25.f, 10.f, kLocal, true, 0},
    {"aRocketsHalfRadiusHalfWay", 2.5f, 5.f, kOther, false, 60},
    {"aFireworkAtItsOwnPoint", 0.f, 0.f, kOther, false, 0},
    {"aFireworkBesideIt", 0.5f, 0.f, kLocal, false, 0},
};

class BlastDamageTest : public testing::TestWithParam<DamageCase> {};

TEST_P(BlastDamageTest, fallsFromTheCentreToTheRimAndStopsAtNothing) {
    const DamageCase& c = GetParam();
    EXPECT_EQ(MPGameManager::BlastDamage(c.distance, c.radius, c.atCentre, c.blocked), c.damage);
}

INSTANTIATE_TEST_SUITE_P(Table, BlastDamageTest, testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
