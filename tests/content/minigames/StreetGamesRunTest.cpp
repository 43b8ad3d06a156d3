// An afternoon of the street mini-games in the world scene, through real taps and swipes: the
// hero walks onto the park's court (the wanted notice with a star, the play button without),
// plays the clock out with swipes until real baskets drop and is paid 15 a basket; then he
// walks into the bowling alley, bowls with two timed taps and is paid 5 for each pin that
// really fell.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "activities/BasketBaller.h"
#include "activities/BowlingMGR.h"
#include "content/boot/BootScene.h"
#include "content/world/WorldScene.h"
#include "director/Bank.h"
#include "director/GameManager.h"
#include "director/MyPlayerPrefs.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 0.02f;

class StreetGames : public EngineFixture {
protected:
    void SetUp() override {
        dataDir = TempPath("korvath-street-games");
        std::filesystem::remove_all(dataDir);
        Application::SetPersistentDataPath(dataDir);
        Time::SetFixedDeltaTime(kDt);
        Random::InitState(48);
        BootScene::Register();
        WorldScene::Register();
        WorldScene::SetCameraPose(std::nullopt);
        PlayerPrefs::SetInt(MyPlayerPrefs::SessionCount, 1);  // no first-launch tutorial
        PlayerPrefs::SetInt(MyPlayerPrefs::Story, 1);  // past the intro, which holds the body on a new game
        SceneManager::LoadScene(BootScene::kBuildIndex);
        Run(1);
        SceneManager::LoadScene(WorldScene::kName);
        Run(1);
        if (GameObject* streamer = GameObject::Find("Scene Manager")) streamer->SetActive(false);
        Run(5);
        gm = GameManager::Instance();
        ui = UIManager::Instance();
        bank = Bank::Instance();
        ASSERT_TRUE(gm && ui && bank && gm->player);
        ASSERT_GE(ui->MiniGames.size(), 2u);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        std::filesystem::remove_all(dataDir);
    }
    void Run(int frames) { Step(frames, kDt); }
    // A mini-game of the HUD's list by name (other games come before and after ours).
    GameObject* Game(const std::string& name) const {
        for (const Ref<GameObject>& g : ui->MiniGames) {
            if (g && g->name() == name) return g.get();
        }
        ADD_FAILURE() << "no mini-game " << name;
        return nullptr;
    }
    void RunSeconds(float s) { Run(static_cast<int>(std::lround(s / kDt))); }
    void StandAt(Vector3 feet) {
        feet.y = 1.2f;
        gm->player->transform()->SetPosition(feet);
    }
    // Waits (at most `seconds`) for `go` to show.
    bool WaitShown(GameObject* go, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt) && !go->activeInHierarchy(); ++i) Run(1);
        return go->activeInHierarchy();
    }
    static Vector2 Centre(GameObject* go) {
        const auto c = go->GetComponent<RectTransform>()->GetWorldCorners();
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    void Tap(Vector2 p, int finger = 0) {
        InputFeed::PointerDown(finger, p);
        Run(1);
        InputFeed::PointerUp(finger, p);
        Run(1);
    }
    void Swipe(Vector2 from, Vector2 to, float seconds) {
        InputFeed::PointerDown(0, from);
        Run(1);
        const int frames = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 1; i < frames; ++i) {
            InputFeed::PointerMove(0, Vector2::Lerp(from, to, static_cast<float>(i) / frames));
            Run(1);
        }
        InputFeed::PointerUp(0, to);
        Run(1);
    }
    // Walks up to a game: with a star the notice shows instead of the button; without, the
    // button, which opens the game.
    void OpenAt(Vector3 spot, GameObject* game) {
        StandAt(spot);
        gm->wantedLevel = 1;
        ASSERT_TRUE(WaitShown(ui->wanted_msg.get(), 4.f)) << "the wanted notice";
        EXPECT_FALSE(ui->PlayMG_Btn->activeSelf());
        gm->wantedLevel = 0;
        ASSERT_TRUE(WaitShown(ui->PlayMG_Btn.get(), 2.f)) << "the play button";
        EXPECT_FALSE(ui->wanted_msg->activeSelf());
        EXPECT_EQ(ui->currentMiniGame.get(), game);
        Tap(Centre(ui->PlayMG_Btn.get()));
        ASSERT_TRUE(game->activeSelf()) << "the play button opened it";
        EXPECT_FALSE(gm->player->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(ui->GetComponent<CanvasGroup>()->alpha, 0.f);
    }

    std::filesystem::path dataDir;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    Bank* bank = nullptr;
};

TEST_F(StreetGames, basketsThenBowlingPayForWhatReallyHappened) {
    // --- The court ----------------------------------------------------------------------------
    GameObject* court = Game("Basketball");
    ASSERT_NE(court, nullptr);
    BasketBaller* hoops = court->GetComponent<BasketBaller>();
    ASSERT_NE(hoops, nullptr);
    OpenAt({78.f, 0.f, -94.f}, court);
    Transform* play = court->transform()->Find("Overlay/Basketball Controls/Start Card/Play");
    ASSERT_NE(play, nullptr);
    Run(2);
    Tap(Centre(play->gameObject()));
    ASSERT_TRUE(hoops->gameOn) << "the start control started the clock";
    const int before = bank->MyMoney;
    const float h = static_cast<float>(Screen::height()), w = static_cast<float>(Screen::width());
    int throws = 0;
    while (hoops->gameOn) {
        if (hoops->CanThrow && throws < 40) {
            Swipe({w * 0.5f, h * 0.15f}, {w * 0.5f, h * 0.65f}, 0.3f);
            ++throws;
        }
        Run(1);
    }
    const int baskets = hoops->score;
    EXPECT_GE(baskets, 1) << "a straight half-screen swipe drops in";
    EXPECT_GT(throws, 10);
    EXPECT_EQ(bank->MyMoney, before + 15 * baskets) << "paid when the clock ran out";
    RunSeconds(5.5f + 0.2f * baskets);
    EXPECT_FALSE(court->activeSelf()) << "left by itself";
    EXPECT_TRUE(gm->player->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(ui->GetComponent<CanvasGroup>()->alpha, 1.f);
    EXPECT_EQ(bank->MyMoney, before + 15 * baskets);

    // --- The bowling alley --------------------------------------------------------------------
    GameObject* lane = Game("Bowling");
    ASSERT_NE(lane, nullptr);
    BowlingMGR* bowling = lane->GetComponent<BowlingMGR>();
    ASSERT_NE(bowling, nullptr);
    OpenAt({340.f, 0.f, -287.f}, lane);
    for (int i = 0; i < 250 && bowling->gameState != BowlingMGR::kAiming; ++i) Run(1);
    ASSERT_EQ(bowling->gameState, BowlingMGR::kAiming);
    // The taps land when the marker passes the middle and when the bar tops out.
    auto next = [&] { return bowling->t + kDt * bowling->difficulty; };
    for (int i = 0; i < 400 && std::abs(std::sin(next())) > 0.03f; ++i) Run(1);
    Tap({w * 0.3f, h * 0.5f}, 1);
    ASSERT_EQ(bowling->gameState, BowlingMGR::kChoosingPower);
    EXPECT_LT(std::abs(bowling->angle), 0.5f);
    for (int i = 0; i < 400 && std::sin(next()) < 0.995f; ++i) Run(1);
    Tap({w * 0.3f, h * 0.5f}, 1);
    ASSERT_EQ(bowling->gameState, BowlingMGR::kThrown);
    EXPECT_GT(bowling->power, 38.f);
    const int money = bank->MyMoney;
    for (int i = 0; i < 500 && bowling->scoreTxt->text().rfind("Pins: ", 0) != 0; ++i) Run(1);
    const int fell = bowling->CountPins(BowlingMGR::kDownBelow);
    EXPECT_GT(fell, 0) << "a straight full-power ball knocks pins down";
    EXPECT_EQ(bowling->scoreTxt->text(),
              "Pins: " + std::to_string(fell) + "\nReward : " + std::to_string(5 * fell) + " $");
    EXPECT_EQ(bank->MyMoney, money + 5 * fell);

    // Out through the quit control: the hero is back where he stood.
    Transform* quit = lane->transform()->Find("Overlay/Bowling Controls/Quit");
    ASSERT_NE(quit, nullptr);
    Tap(Centre(quit->gameObject()));
    EXPECT_FALSE(lane->activeSelf());
    EXPECT_TRUE(gm->player->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(ui->GetComponent<CanvasGroup>()->alpha, 1.f);
}

}  // namespace
