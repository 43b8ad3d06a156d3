#pragma once

// Game clients with the game's own boot, main menu, online menu and match scenes, each an
// engine context on its own thread, against a room server in this process. Everything is
// done through the menus' buttons and fields.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/boot/BootScene.h"
#include "content/menu/MenuScene.h"
#include "content/online/LobbyScene.h"
#include "content/online/MatchScene.h"
#include "director/Loader.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "online/interface/MPMenuUI.h"
#include "platform/analytics/RemoteConfigService.h"
#include "online/match/LumoManager.h"
#include "platform/multiplayer/NetworkClient.h"
#include "support/OnlineTestSupport.h"

class GameClientsRoad : public testing::Test {
protected:
    // `folderTag` names this test's data folders in the temporary directory.
    explicit GameClientsRoad(std::string folderTag) : folderTag_(std::move(folderTag)) {}

    void SetUp() override {
        ASSERT_TRUE(server.started());
        BootScene::Register();
        MenuScene::Register();
        LobbyScene::Register();
        MatchScene::Register();
    }

    void TearDown() override {
        for (const auto& dir : dirs) std::filesystem::remove_all(dir);
    }

    static int ActiveScene() { return SceneManager::GetActiveScene().buildIndex(); }

    // A client booted into the main menu. Each client's data folder is this run's own:
    // another run of the test on the machine (another build, another checkout) writes its
    // own server's address into its settings, and a shared folder would send this client there.
    std::unique_ptr<GameThread> Boot(const std::string& name) {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("korvath-" + folderTag_ + "-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        dirs.push_back(dir);
        WriteConnectionSettings(dir, server.address(), "eu");
        return BootOn(name, dir);
    }

    // A client booted into the main menu on `dir` as it stands: a later start of the game on
    // the folder an earlier client used.
    static std::unique_ptr<GameThread> BootOn(const std::string& name, const std::filesystem::path& dir) {
        auto g = std::make_unique<GameThread>(name, dir, [] {
            Debug::SetEcho(false);
            SceneManager::LoadScene(BootScene::kBuildIndex);
        });
        EXPECT_TRUE(g->WaitForLog("Main menu ready"));
        // The online button's version gate reads the remote values: they must be active.
        EXPECT_TRUE(g->WaitFor([] { return !RemoteConfigService::Instance().GetString("current_version").empty(); }));
        return g;
    }

    static void Press(GameThread& g, const std::string& button) {
        g.Run([&] {
            GameObject* go = GameObject::Find(button);
            Button* b = go ? go->GetComponent<Button>() : nullptr;
            if (!b) {
                ADD_FAILURE() << g.name() << ": no button " << button;
                return 0;
            }
            b->Press();
            return 0;
        });
    }

    // Main menu → online button → the online menu, connected. A client that never gets
    // there shows its log.
    static bool GoOnline(GameThread& g) {
        Press(g, "Online");
        const bool online = g.WaitFor([] {
            return ActiveScene() == LobbyScene::kBuildIndex && LumoManager::Instance()->mpMenu &&
                   LumoManager::Instance()->mpMenu->isAwake() && NetworkClient::Get().IsConnectedAndReady();
        });
        if (!online) {
            std::string log;
            for (const std::string& line : g.LogLines()) log += g.name() + "| " + line + "\n";
            ADD_FAILURE() << g.name() << " did not get online:\n" << log;
        }
        return online;
    }

    // Taps the lobby's name field, types over it and presses Return, as a player does.
    static void TypeName(GameThread& g, const std::string& text) {
        g.Run([&] {
            InputField* f = GameObject::Find("Name")->GetComponent<InputField>();
            f->ActivateInputField();
            f->SetText(text);
            f->Submit();
            return 0;
        });
    }

    // Out of the match through the HUD's pause screen, back to a connected online menu.
    static bool BackInLobby(GameThread& g) {
        Press(g, "Pause Button");
        EXPECT_TRUE(g.WaitFor([] { return GameObject::Find("Leave") != nullptr; })) << g.name();
        Press(g, "Leave");
        return g.WaitFor([] {
            return ActiveScene() == LobbyScene::kBuildIndex && NetworkClient::Get().IsConnectedAndReady() &&
                   !NetworkClient::Get().InRoom() && LumoManager::Instance()->mpMenu &&
                   LumoManager::Instance()->mpMenu->isAwake();
        });
    }

    // Waits for the room and the match scene; `loadingOnJoin`, when given, says whether the
    // loading flag was up on arrival in the room.
    static bool EnterMatch(GameThread& g, bool* loadingOnJoin = nullptr) {
        bool first = true;
        return g.WaitFor([&] {
            if (NetworkClient::Get().InRoom() && first) {
                first = false;
                if (loadingOnJoin) *loadingOnJoin = Loader::Instance()->IsLoading;
            }
            return ActiveScene() == MatchScene::kBuildIndex && GameObject::Find("Match") &&
                   !Loader::Instance()->IsLoading;
        });
    }

    LoopbackServer server;
    std::vector<std::filesystem::path> dirs;

private:
    std::string folderTag_;
};
