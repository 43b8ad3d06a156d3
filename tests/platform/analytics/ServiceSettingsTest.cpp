/*
 * Writes settings text, reads numbers back and checks that each is either the number given or the
 * caller's default, with an error logged for a refusal. The table goes through
 * RemoteConfigSettings, which applies the fetch delay's range, while ServiceNumbers mostly calls
 * GetNumber directly without one. Both rely on the fixture's errors list to count refusals.
 */
#include "platform/analytics/ServiceSettings.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/ServicesFixture.h"
#include "platform/analytics/RemoteConfigService.h"

namespace {

// Values services.json may hold for the remote config's fetch delay (0 to 3600 s) and a
// float setting of the default range: wrong ones read the default with one line naming the
// setting as "section.key".
struct WrongValue {
    const char* name;
    const char* json;      // the value of remoteConfig.fetchSeconds
    double expected;       // what the game gets (the default is 0)
    bool logged;
};

// The range includes its upper end: 3600 is taken, while 3601 reads 0 and is not clamped to 3600.
const WrongValue kWrongValues[] = {
    {"inRangeIsTaken", "2.5", 2.5, false},
    {"upperEndIsTaken", "3600", 3600, false},
    {"hugeForAFloat", "1e300", 0, true},
    {"negativeHuge", "-1e30", 0, true},
    {"negative", "-1", 0, true},
    {"overTheRange", "3601", 0, true},
    {"text", "\"soon\"", 0, true},
    {"switch", "true", 0, true},
    {"list", "[1]", 0, true},
    {"nothing", "null", 0, true},
};

// Kept apart from the table's fixture because googletest does not let plain and parameterised
// tests share one suite.
class ServiceNumbers : public ServicesFixture {};

class ServiceSettingsTable : public ServicesFixture, public testing::WithParamInterface<WrongValue> {};

TEST_P(ServiceSettingsTable, readsTheDefaultForAWrongValueAndNamesTheSetting) {
    // The value is spliced in as raw JSON, so a text row has to bring its own quotes.
    WriteSettings(std::string(R"({"remoteConfig": {"fetchSeconds": )") + GetParam().json + "}}");
    const float got = RemoteConfigSettings::FromServiceSettings().fetchSeconds;
    EXPECT_FLOAT_EQ(got, static_cast<float>(GetParam().expected));
    if (GetParam().logged) {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("remoteConfig.fetchSeconds"), std::string::npos) << errors[0];
    } else {
        EXPECT_TRUE(errors.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ServiceSettingsTable, testing::ValuesIn(kWrongValues),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServiceNumbers, aNumberBeyondAFloatIsRefusedEvenWithoutARange) {
    // A float ends near 3.4e38, so -3.5e38 is just outside it although a double holds it easily.
    // Both refused keys return the fallback of 7.
    WriteSettings(R"({"ads": {"rewardAmount": 5, "anything": 1e300, "small": -3.5e38}})");
    const auto& ads = ServiceSettings::Section("ads");
    EXPECT_EQ(ServiceSettings::GetNumber(ads, "anything", 7), 7);
    EXPECT_EQ(ServiceSettings::GetNumber(ads, "small", 7), 7);
    EXPECT_EQ(ServiceSettings::GetNumber(ads, "rewardAmount", 1), 5);
    ASSERT_EQ(errors.size(), 2u);
    // Errors arrive in the order of the reads above, so swapping those reads breaks these indexes.
    EXPECT_NE(errors[0].find("ads.anything"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("ads.small"), std::string::npos) << errors[1];
}

TEST_F(ServiceNumbers, aNumberTooLargeForTheParserLeavesEveryDefault) {
    // 1e400 overflows even a double, so the parser rejects the whole document. That gives one
    // error for the text, not one per setting.
    WriteSettings(R"({"remoteConfig": {"fetchSeconds": 1e400}})");
    EXPECT_EQ(RemoteConfigSettings::FromServiceSettings().fetchSeconds, 0);
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
