#pragma once

// Runs on the real world for the story: the world's base scene without its streamed
// districts (the story lives in the base), with its own data folder, a fixed step and seed and
// a returning player (no first-launch help).

#include <filesystem>
#include <optional>
#include <string>

#include "activities/Mission.h"
#include "activities/MissionControl.h"
#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "director/MyPlayerPrefs.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "support/EngineFixture.h"

class StoryWorldRun : public EngineFixture {
protected:
    static constexpr float kRunStep = 0.02f;

    void StartRun(const std::string& folder, unsigned seed) {
        dataDir = TempPath(folder);
        std::filesystem::remove_all(dataDir);
        Application::SetPersistentDataPath(dataDir);
        Time::SetFixedDeltaTime(kRunStep);
        Random::InitState(seed);
        WorldScene::Register();
        WorldScene::SetCameraPose(std::nullopt);
        PlayerPrefs::SetInt(MyPlayerPrefs::SessionCount, 1);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        std::filesystem::remove_all(dataDir);
    }

    // Loads the base scene and finds the director, the HUD, the giver (if the story still has
    // him) and the body (made all but unkillable).
    void LoadBaseWorld() {
        SceneManager::LoadScene(WorldScene::kName);
        Step(1, kRunStep);
        if (GameObject* streamer = GameObject::Find("Scene Manager")) streamer->SetActive(false);
        Step(3, kRunStep);
        story = MissionControl::Control();
        gm = GameManager::Instance();
        ui = UIManager::Instance();
        ASSERT_TRUE(story && gm && ui);
        giver = story->missions.empty() ? nullptr : story->missions[0].get();  // none once the story is over
        player = gm->player.get();
        ASSERT_NE(player, nullptr);
        player->health = 1000000;
    }

    // Puts the body's centre at `at`. A controller's capsule follows its transform only on its
    // next move or when switched on, so it goes off and on round the jump, as a respawn does.
    void Teleport(Vector3 at) {
        player->gameObject()->SetActive(false);
        player->transform()->SetPosition(at);
        player->gameObject()->SetActive(true);
        Step(1, kRunStep);
    }

    std::filesystem::path dataDir;
    MissionControl* story = nullptr;
    Mission* giver = nullptr;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    PlayerController* player = nullptr;
};
