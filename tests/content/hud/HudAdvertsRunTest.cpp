// A scripted run on the real world with the adverts on, worked with real taps: the player
// dies, taps the game-over screen's revive, the placeholder video runs to its end and is
// closed, and he stands up with full health; he takes the phone out, watches the free-coins
// video for 200 and orders a tank whose video drops it in front of him.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "content/hud/HudAnimator.h"
#include "content/hud/HudScreens.h"
#include "director/Bank.h"
#include "director/MyPlayerPrefs.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "content/story/StoryWorldRun.h"
#include "platform/ads/AdProvider.h"
#include "services/AdManager.h"

namespace {

constexpr float kDt = 0.02f;  // the run's fixed step
constexpr float kVideoSeconds = 4.f;

class AdvertsInWorld : public StoryWorldRun {
protected:
    void SetUp() override {
        StartRun("korvath-adverts-run", 46);
        PlayerPrefs::SetInt(MyPlayerPrefs::Story, 1);  // past the intro
        Screen::ReportSize(1280, 720);
        AdSettings cfg;
        cfg.appKey = "0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a6978";
        cfg.rewardedSeconds = kVideoSeconds;
        cfg.loadSeconds = 0.5f;
        ads.Configure(cfg);
        // The wrapper lives on the boot object in the game; here on one of its own.
        GameObject* boot = GameObject::Create("Boot");
        Object::DontDestroyOnLoad(boot);
        manager = boot->AddComponent<AdManager>();
        manager->Initiallize(false);
        LoadBaseWorld();
        Step(30, kDt);  // the adverts load
    }

    Transform* Part(const std::string& path) const {
        Transform* t = ui->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
    static Vector2 Centre(const RectTransform* r) {
        const auto c = r->GetWorldCorners();
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    void Tap(const RectTransform* r) {
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->gameObject()->activeInHierarchy()) << r->gameObject()->name();
        const Vector2 p = Centre(r);
        InputFeed::PointerDown(0, p);
        Step(1, kDt);
        InputFeed::PointerUp(0, p);
        Step(1, kDt);
    }
    void Tap(const std::string& path) {
        Transform* t = Part(path);
        ASSERT_NE(t, nullptr);
        Tap(t->GetComponent<RectTransform>());
    }
    void Wait(float seconds) { Step(static_cast<int>(seconds / kDt) + 1, kDt); }

    // The placeholder runs on real time whatever the world's time scale: step to its end,
    // then close it with its cross.
    void WatchTheVideo(const char* placement) {
        AdPlaceholderView& view = ads.placeholder();
        ASSERT_TRUE(view.isFullScreenShown());
        ASSERT_EQ(ads.showingAd()->placement, placement);
        EXPECT_EQ(Time::timeScale(), 0.f);  // the world holds still under it
        EXPECT_EQ(view.rewardText(), "Reward in " + std::to_string(static_cast<int>(kVideoSeconds)) + " s");
        Wait(kVideoSeconds + 0.2f);
        EXPECT_EQ(view.rewardText(), "Reward earned");
        EXPECT_TRUE(view.isFullScreenShown());
        Tap(view.closeButton());
        Step(2, kDt);
        EXPECT_FALSE(view.isFullScreenShown());
    }

    // Copies of a template, switched on or not.
    static int Copies(const std::string& name) {
        int n = 0;
        for (Transform* t : Object::FindObjectsOfType<Transform>(true)) n += t->gameObject()->name() == name;
        return n;
    }

    static std::string Path(const char* a, const char* b) {
        std::string s(a);
        s.append(b);
        return s;
    }
    static std::string OnPhone(const char* rest) { return Path("Phone/Body/Screen", rest); }
    AdProvider& ads = AdProvider::Instance();
    AdManager* manager = nullptr;
};

TEST_F(AdvertsInWorld, diesWatchesTheReviveStandsUpThenEarnsCoinsAndOrdersATank) {
    // Death: the game-over screen with its revive.
    player->health = 30;
    player->TakeDamage(50);
    ASSERT_FALSE(player->IsAlive);
    Wait(1.5f);
    ASSERT_TRUE(ui->anim->GetBool("GameOver"));
    Tap(Path(HudPaths::kGameOver, "/Revive"));
    WatchTheVideo("RV_Revive");
    Wait(0.5f);
    EXPECT_TRUE(player->IsAlive);
    EXPECT_EQ(player->health, 100);
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_FALSE(player->PlayerRagdoll->gameObject()->activeSelf());
    EXPECT_FALSE(ui->anim->GetBool("GameOver"));
    EXPECT_FLOAT_EQ(ui->healthBarImg->fillAmount(), 1.f);
    Wait(1.5f);  // the game-over screen fades away
    EXPECT_FALSE(Part(HudPaths::kGameOver)->gameObject()->activeInHierarchy());

    // Free coins from the phone's coin app.
    Bank* bank = Bank::Instance();
    ASSERT_NE(bank, nullptr);
    const int before = bank->MyMoney;
    Tap(HudScreens::kPhoneButton);
    Wait(0.5f);
    Tap(OnPhone("/Coins"));
    Tap(OnPhone("/Coin App/Free Coins/Buy"));
    WatchTheVideo("RV_Cash");
    EXPECT_EQ(bank->MyMoney, before + 200);
    Tap(OnPhone("/Coin App/Title Bar/Back"));
    Wait(1.f);  // the next video loads

    // A tank from the vehicle app, dropped in front of the player a moment after its video.
    Tap(OnPhone("/Garage"));
    const Prefab* tank = gm->garageCars.size() > 54 ? gm->garageCars[54] : nullptr;
    ASSERT_NE(tank, nullptr);
    const std::string copy = tank->name() + "(Clone)";
    const int tanks = Copies(copy);
    Tap(OnPhone("/Car App/Tank"));
    const Vector3 at = player->transform()->position();
    const Vector3 facing = player->transform()->forward();
    WatchTheVideo("RV_Fenlo");
    EXPECT_EQ(Copies(copy), tanks);  // it drops a tenth of a second after the finish
    Wait(0.3f);
    // Nothing is drawn in a headless run, so the car's culler keeps the copy switched off
    // until a camera sees it: look for it among the inactive objects too.
    ASSERT_EQ(Copies(copy), tanks + 1);
    const Vector3 expected = at + facing * 7.f + Vector3(0.f, 8.f, 0.f);
    Vector3 drop = Vector3::one * 1e6f;
    for (Transform* t : Object::FindObjectsOfType<Transform>(true)) {
        if (t->gameObject()->name() != copy) continue;
        if (Vector3::Distance(t->position(), expected) < Vector3::Distance(at + drop, expected)) drop = t->position() - at;
    }
    EXPECT_NEAR(Vector3::Dot(drop, facing), 7.f, 0.5f);
    EXPECT_NEAR(drop.y, 8.f, 0.5f);
    EXPECT_EQ(gm->CarToSpawn, tank);
}

}  // namespace
