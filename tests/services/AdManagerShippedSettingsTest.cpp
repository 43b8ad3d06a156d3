#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "platform/ServicesFixture.h"
#include "platform/ads/AdProvider.h"
#include "services/AdManager.h"

// The game ships its advert account (app key, test mode) built into it; a services.json
// in the player's data folder overrides it key by key. A player who never wrote one still
// gets adverts, so the revive, the free coins and the phone's orders work.

namespace {

nlohmann::json ShippedAds() {
    const std::string_view text = ServiceSettings::ShippedText();
    const auto doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.contains("ads")) return nlohmann::json::object();
    return doc["ads"];
}

bool IsHexKey(const std::string& key) {
    if (key.size() != 48) return false;
    for (unsigned char c : key) {
        if (!std::isxdigit(c)) return false;
    }
    return true;
}

class ShippedAdSettings : public ServicesFixture {
protected:
    AdProvider& ads = AdProvider::Instance();
    std::string shippedKey = ShippedAds().value("appKey", "");

    // Starts the adverts the way the menu does, from whatever settings are on disk.
    AdManager* StartAdverts() {
        auto* manager = GameObject::Create("Ads")->AddComponent<AdManager>();
        manager->Initiallize(true);
        Step(90);  // past the provider's load
        return manager;
    }
};

TEST_F(ShippedAdSettings, theGameShipsAHexAppKeyWithTheTestModeOff) {
    const auto shipped = ShippedAds();
    EXPECT_TRUE(IsHexKey(shipped.value("appKey", ""))) << shipped.dump();
    ASSERT_TRUE(shipped.contains("testing"));
    EXPECT_EQ(shipped["testing"], false);
}

TEST_F(ShippedAdSettings, aFreshDataFolderStartsTheAdvertsWithTheShippedKey) {
    ASSERT_FALSE(std::filesystem::exists(ServiceSettings::Path()));
    ServiceSettings::Reload();
    StartAdverts();
    EXPECT_TRUE(ads.isInitialised());
    EXPECT_EQ(ads.settings().appKey, shippedKey);
    EXPECT_FALSE(ads.isTestMode());
    EXPECT_TRUE(ads.CanShowRewardedVideo("RV_Revive"));
    EXPECT_TRUE(ads.IsBannerLoaded(BannerPosition::Bottom));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// What a data file does to the shipped settings: each row's file, then the key, the test
// mode and the load time the provider ends up with, and whether one error was logged.
struct DataFileRow {
    const char* name;
    const char* file;
    const char* key;  // nullptr: the shipped key
    bool testing;
    float loadSeconds;
    bool logged;
};

const DataFileRow kDataFiles[] = {
    {"otherServicesOnly", R"({"analytics": {"dependencyStatus": 0}})", nullptr, false, 1.0f, false},
    {"oneKeyKeepsTheRest", R"({"ads": {"testing": true}})", nullptr, true, 1.0f, false},
    {"aProviderTimingKeepsTheKey", R"({"ads": {"loadSeconds": 0.5}})", nullptr, false, 0.5f, false},
    {"anOwnKey", R"({"ads": {"appKey": "abcdefabcdefabcdefabcdefabcdefabcdefabcdefabcdef"}})",
     "abcdefabcdefabcdefabcdefabcdefabcdefabcdefabcdef", false, 1.0f, false},
    {"brokenText", R"({"ads": {"testing": tru)", nullptr, false, 1.0f, true},
    {"aListAtTheTop", R"([{"ads": {"appKey": ""}}])", nullptr, false, 1.0f, true},
    {"adsNotAnObject", R"({"ads": "off"})", nullptr, false, 1.0f, true},
    {"aKeyOfTheWrongType", R"({"ads": {"appKey": 42}})", "", false, 1.0f, true},
};

class ShippedAdSettingsTable : public ShippedAdSettings,
                               public testing::WithParamInterface<DataFileRow> {};

TEST_P(ShippedAdSettingsTable, theDataFolderOverridesKeyByKey) {
    const DataFileRow& row = GetParam();
    WriteSettings(row.file);
    const AdSettings got = AdSettings::FromServiceSettings();
    EXPECT_EQ(got.appKey, row.key ? std::string(row.key) : shippedKey);
    EXPECT_EQ(got.testing, row.testing);
    EXPECT_FLOAT_EQ(got.loadSeconds, row.loadSeconds);
    EXPECT_EQ(errors.size(), row.logged ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, ShippedAdSettingsTable, testing::ValuesIn(kDataFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShippedAdSettings, aBrokenDataFileStillStartsTheAdverts) {
    WriteSettings("{ \"ads\": ");
    StartAdverts();
    EXPECT_TRUE(ads.isInitialised());
    EXPECT_TRUE(ads.CanShowRewardedVideo("RV_Cash"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("services.json"), std::string::npos) << errors[0];
}

// The same overlay for settings handed over as text.
TEST_F(ShippedAdSettings, settingsGivenAsTextLieOverTheShippedOnesToo) {
    ServiceSettings::LoadText(R"({"ads": {"fill": false}})");
    EXPECT_EQ(AdSettings::FromServiceSettings().appKey, shippedKey);
    EXPECT_FALSE(AdSettings::FromServiceSettings().fill);
    ServiceSettings::LoadText("{\"ads\": ");
    EXPECT_EQ(AdSettings::FromServiceSettings().appKey, shippedKey);
    EXPECT_TRUE(AdSettings::FromServiceSettings().fill);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ShippedAdSettings, anEmptyKeyInTheDataFileSwitchesTheAdvertsOff) {
    WriteSettings(R"({"ads": {"appKey": ""}})");
    StartAdverts();
    EXPECT_FALSE(ads.isInitialised());
    EXPECT_EQ(errors.size(), 1u);  // "no app key", once
}

}  // namespace
