/*
 * Plays a street game by itself, feeding pointer input where a player's finger would be. A
 * registered scene builds one stager, which outlives the load of the world scene and is then
 * driven by Update. Step 0 is common to both games and holds the hero in place; after it, Hoops or
 * Bowl carries step_ forward from 1. Hoops moves on by the clock in waited_, Bowl mostly by the
 * state of the game's manager.
 */
#include "content/minigames/BasketballPreview.h"

#include <cmath>
#include <string_view>

#include "activities/BasketBaller.h"
#include "activities/BowlingMGR.h"
#include "content/minigames/Basketball.h"
#include "content/minigames/Bowling.h"
#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"

namespace {

constexpr float kSettle = 2.f;  // seconds of real time for the world to stand

// The HUD's mini-game of that name, or null.
GameObject* Game(UIManager& ui, std::string_view name) {
    for (const Ref<GameObject>& g : ui.MiniGames) {
        if (g && g->name() == name) return g.get();
    }
    return nullptr;
}

// The game of that name, opened as its play button would.
GameObject* Open(UIManager& ui, std::string_view name) {
    GameObject* game = Game(ui, name);
    if (!game) return nullptr;
    ui.currentMiniGame = game;
    ui.StartMiniGame(true);
    return game;
}

}  // namespace

void StreetGamesStager::Update() {
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    // Time isn't counted until both managers and the player exist, so the settling time starts
    // from there.
    if (!gm || !gm->player || !ui) return;
    waited_ += Time::unscaledDeltaTime();
    if (step_ == 0) {
        const Vector3 stand = bowling ? Vector3(340.f, 1.2f, -287.f) : Vector3(78.f, 1.2f, -94.f);
        // Repeated on each frame of the wait, so whatever else moves the hero meanwhile doesn't
        // last.
        gm->player->transform()->SetPosition(stand);
        if (waited_ < kSettle) return;
        // From here waited_ counts from the end of settling, and the chosen game takes its step 1
        // in this same frame.
        waited_ = 0.f;
        step_ = 1;
        Debug::LogF("street games preview staged at frame ", Time::frameCount());
    }
    if (bowling) {
        Bowl();
    } else {
        Hoops();
    }
}

void StreetGamesStager::Hoops() {
    UIManager* ui = UIManager::Instance();
    const float h = static_cast<float>(Screen::height()), w = static_cast<float>(Screen::width());
    // Hoops never resets waited_, so the seconds are all measured from the end of settling: card
    // at 0, play at 1, finger down at 2.
    auto at = [&](int step, float seconds) { return step_ == step && waited_ >= seconds; };
    if (at(1, 0.f)) {
        Open(*ui, Basketball::kGameName);
        Debug::LogF("start card at frame ", Time::frameCount());
        step_ = 2;
    } else if (at(2, 1.f)) {
        GameObject* game = Game(*ui, Basketball::kGameName);
        // The path must match the object names in the game. If nothing is found, the press is
        // skipped but the steps still go on.
        if (Transform* play = game ? game->transform()->Find("Overlay/Basketball Controls/Start Card/Play") : nullptr) {
            if (Button* b = play->GetComponent<Button>()) b->onClick.Invoke();
        }
        step_ = 3;
    } else if (at(3, 2.f)) {
        InputFeed::PointerDown(0, {w * 0.5f, h * 0.15f});
        step_ = 4;
    } else if (step_ == 4) {
        // Runs from 0 to 1 over 0.3 s. At 2.15 s k is 0.5, which puts the finger at 0.515 of the
        // width and 0.4 of the height.
        const float k = Mathf::Clamp01((waited_ - 2.f) / 0.3f);
        InputFeed::PointerMove(0, {w * (0.5f + 0.03f * k), h * (0.15f + 0.5f * k)});
        if (k >= 1.f) {
            InputFeed::PointerUp(0, {w * 0.53f, h * 0.65f});
            Debug::LogF("swipe let go at frame ", Time::frameCount());
            step_ = 5;
        }
    }
}

void StreetGamesStager::Bowl() {
    UIManager* ui = UIManager::Instance();
    GameObject* lane = Game(*ui, Bowling::kGameName);
    BowlingMGR* mgr = lane ? lane->GetComponent<BowlingMGR>() : nullptr;
    const float w = static_cast<float>(Screen::width());
    if (step_ == 1) {
        Open(*ui, Bowling::kGameName);
        step_ = 2;
        return;
    }
    if (!mgr) return;
    if (step_ == 2 && mgr->gameState == BowlingMGR::kAiming) {
        Debug::LogF("aim marker up at frame ", Time::frameCount());
        // Restarted so that the 1.2 s wait below measures aiming time alone.
        waited_ = 0.f;
        step_ = 3;
    } else if (step_ == 3 && waited_ > 1.2f && std::abs(std::sin(mgr->t + Time::deltaTime() * mgr->difficulty)) < 0.04f) {
        // The sine is taken one frame ahead, at t plus this frame's advance. Below 0.04 it lies
        // within about 0.04 radians of a zero crossing; a frame that steps over that window leaves
        // the press to a later swing.
        InputFeed::PointerDown(1, {w * 0.3f, 300.f});  // straight
        step_ = 4;
    } else if (step_ == 4) {
        // Released a frame after the press, so the two never fall in the same frame.
        InputFeed::PointerUp(1, {w * 0.3f, 300.f});
        step_ = 5;
    } else if (step_ == 5 && mgr->gameState == BowlingMGR::kChoosingPower &&
               std::sin(mgr->t + Time::deltaTime() * mgr->difficulty) > 0.995f) {
        // A sine above 0.995 is within about 0.1 radians of its peak.
        InputFeed::PointerDown(1, {w * 0.3f, 300.f});  // full power
        step_ = 6;
    } else if (step_ == 6) {
        InputFeed::PointerUp(1, {w * 0.3f, 300.f});
        Debug::LogF("thrown at frame ", Time::frameCount());
        step_ = 7;
    } else if (step_ == 7 && mgr->scoreTxt && mgr->scoreTxt->text().rfind("Pins", 0) == 0) {
        // Reached once the score text starts with "Pins". No branch handles step 8, so the stager
        // then idles.
        Debug::LogF("result at frame ", Time::frameCount(), ": ", mgr->scoreTxt->text());
        step_ = 8;
    }
}

namespace BasketballPreview {
namespace {

void Build(bool bowling) {
    GameObject* go = GameObject::Create("Street Games Stager");
    go->AddComponent<StreetGamesStager>([bowling](StreetGamesStager& s) { s.bowling = bowling; });
    // Must come before LoadScene, or the stager could go with the scene being replaced.
    Object::DontDestroyOnLoad(go);
    SceneManager::LoadScene(WorldScene::kName);
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kHoopsIndex, kHoopsName, [] { Build(false); });
    SceneManager::RegisterScene(kBowlingIndex, kBowlingName, [] { Build(true); });
}

}  // namespace BasketballPreview
