#pragma once

// The online game's connection road in small: a boot scene with the loading screen, the
// cross-scene state, the connection client and a stand-in main menu; an online menu scene
// with the lobby's widgets, MPMenuUI and (unless switched off) RegionManager; and a match
// scene that ends the loading screen when it arrives. Each client is a GameThread whose
// data folder names the test's own room server.

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "director/Loader.h"
#include "director/ProgressManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "online/interface/MPMenuUI.h"
#include "online/match/LumoManager.h"
#include "online/match/RegionManager.h"
#include "platform/multiplayer/NetworkClient.h"
#include "support/OnlineTestSupport.h"
#include "support/TempPath.h"

namespace lumo_test {

inline constexpr int kBootScene = 0;

// Stands in for the main menu: counts what the connection client asks of it.
class MenuProbe final : public Behaviour {
public:
    int progressShown = 0;
    int failuresShown = 0;
    void ShowConnectionProgress() { ++progressShown; }
    void FailedToConnect() { ++failuresShown; }
    static void Declare(Declarations<MenuProbe>& d) {
        d.Method("ShowConnectionProgress", &MenuProbe::ShowConnectionProgress);
        d.Method("FailedToConnect", &MenuProbe::FailedToConnect);
    }

protected:
    void Awake() override {
        if (LumoManager* l = LumoManager::Instance()) l->menuUi = this;
    }
};

// Ends the loading screen when the match scene starts, as the match director does.
class MatchStub final : public Behaviour {
protected:
    void Start() override {
        if (Loader* l = Loader::Instance()) l->IsLoading = false;
    }
};

struct Counts {
    int lobbyBuilds = 0;
    int matchBuilds = 0;
    bool lobbyHasRegions = true;
};
inline ContextLocal<Counts> gCounts;

inline std::vector<MPMapInfo> TestMaps() {
    return {
        {MapName::NoobTown, GameMode::FreeForAll, 0, 8, 480, 30, 1.f, 12.f, 2},
        {MapName::JackStreet, GameMode::FreeForAll, 1, 12, 480, 30, 1.2f, 15.f, 2},
        {MapName::ParkourPlayGround, GameMode::FreeForAll, 2, 6, 480, 30, 0.8f, 8.f, 2},
    };
}

inline void BuildBoot() {
    GameObject* boot = GameObject::Create("Boot");
    Object::DontDestroyOnLoad(boot);
    boot->AddComponent<Loader>();
    boot->AddComponent<ProgressManager>();
    boot->AddComponent<LumoManager>([](LumoManager& l) { l.mapInfos = TestMaps(); });
    boot->AddComponent<MenuProbe>();
}

inline GameObject* Window(GameObject* parent, const char* name, bool active) {
    GameObject* w = DefaultControls::CreateUIObject(name, parent);
    DefaultControls::CreateText(w, "Message", "");
    w->SetActive(active);
    return w;
}

inline void BuildLobby() {
    using DC = DefaultControls;
    ++gCounts.get().lobbyBuilds;
    GameObject* canvas = DC::CreateCanvas("Lobby", {1280.f, 720.f});
    GameObject* panel = DC::CreateUIObject("Ping Panel", canvas);
    DC::CreateImage(panel, "Ping Dot");
    Text* ping = DC::CreateText(panel, "Ping", "");
    DC::CreateText(panel, "Room Code", "");

    GameObject* region = DC::CreateUIObject("Region", canvas);
    DC::CreateText(region, "Region Text", "");
    GameObject* list = DC::CreateUIObject("Region List", region);
    for (int i = 0; i < 2; ++i) {
        Image* entry = DC::CreateImage(list, "Region " + std::to_string(i), Color(0.2f, 0.2f, 0.3f, 1.f));
        DC::CreateText(entry->gameObject(), "Entry Text", "");
    }
    list->SetActive(false);

    InputField* name = DC::CreateInputField(canvas, "Name", "");
    InputField* code = DC::CreateInputField(canvas, "Room Code", "");
    GameObject* joinProg = Window(canvas, "Join Progress", false);
    GameObject* disconnect = Window(canvas, "Disconnected", true);
    GameObject* error = Window(canvas, "Error", false);
    GameObject* bar = Window(canvas, "Server Loading", false);

    GameObject* menuObject = GameObject::Create("Online Menu");
    menuObject->AddComponent<MPMenuUI>([&](MPMenuUI& m) {
        m.namefield = name;
        m.privateRoomName = code;
        m.disconnectWIndow = disconnect;
        m.errorWindow = error;
        m.connectingTxt = disconnect->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
        m.pingTxt = ping;
        m.serverLoadingBar = bar;
        m.joinProg = joinProg;
    });
    if (gCounts.get().lobbyHasRegions) {
        menuObject->AddComponent<RegionManager>([&](RegionManager& r) {
            r.regions = {"USA", "Europe"};
            r.dropDown = region->transform();
        });
    }
}

inline void RegisterScenes() {
    SceneManager::RegisterScene(kBootScene, "LumoBoot", [] {});
    SceneManager::RegisterScene(LumoManager::kMatchScene, "OnlineMatch", [] {
        ++gCounts.get().matchBuilds;
        GameObject::Create("Match")->AddComponent<MatchStub>();
    });
    SceneManager::RegisterScene(LumoManager::kOnlineMenuScene, "OnlineMenu", &BuildLobby);
}

struct ClientOptions {
    std::string region = "eu";
    std::vector<std::pair<std::string, std::string>> regions = {{"eu", ""}, {"us", ""}};
    unsigned timeoutMs = 2000;
    bool lobbyHasRegions = true;
    GameThread::Stepping stepping = GameThread::Stepping::Free;
};

// A client booted and standing in the main menu, not yet connected.
inline std::unique_ptr<GameThread> StartClient(const LoopbackServer& server, const std::string& name,
                                               const ClientOptions& o = {}) {
    // The clients' data folders go when the test process ends.
    static TempPaths dataFolders;
    const std::filesystem::path dir = dataFolders.Make("korvath-lumo-" + name);
    std::filesystem::remove_all(dir);
    WriteConnectionSettings(dir, server.address(), o.region, o.regions, o.timeoutMs);
    const bool regions = o.lobbyHasRegions;
    return std::make_unique<GameThread>(
        name, dir,
        [regions] {
            Debug::SetEcho(false);
            gCounts.get().lobbyHasRegions = regions;
            SceneManager::LoadScene(kBootScene);
            BuildBoot();
        },
        o.stepping);
}

inline LumoManager& Lumo() { return *LumoManager::Instance(); }
inline MenuProbe& Probe() { return *GameObject::Find("Boot")->GetComponent<MenuProbe>(); }
inline MPMenuUI* Menu() { return LumoManager::Instance() ? LumoManager::Instance()->mpMenu.get() : nullptr; }
inline bool InLobby() {
    return SceneManager::GetActiveScene().buildIndex() == LumoManager::kOnlineMenuScene && Menu() &&
           Menu()->isAwake();
}

// Connects through the connection client and waits for the online menu's first frames.
inline bool ConnectToLobby(GameThread& g) {
    g.Run([] {
        Lumo().ConnectToLumo();
        return 0;
    });
    return g.WaitFor([] { return InLobby() && NetworkClient::Get().IsConnectedAndReady(); }) &&
           g.WaitFor([] { return Menu()->pingTxt && LumoManager::Instance()->ping.get() == Menu()->pingTxt.get(); });
}

}  // namespace lumo_test
