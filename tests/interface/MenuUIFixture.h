#pragma once

// The main menu in small: a boot object (cross-scene state, loading screen, advert wrapper,
// connection client) kept across loads, and a menu scene (build index 1) whose MenuUI has
// every widget it drives, its switches bound by name as the menu's content binds them. The
// world (2) and the online menu (10) are empty scenes that leave a marker. Remote
// configuration reads a file of the test's own; the advert provider runs on short timings
// with a made-up key; quality levels 5 to 9 have LOD biases of their own and shadows only on
// the top three, so a re-applied shadow setting shows.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "director/Loader.h"
#include "director/MyPlayerPrefs.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/app/Application.h"
#include "engine/app/SystemInfo.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "interface/MenuUI.h"
#include "online/match/LumoManager.h"
#include "platform/ads/AdProvider.h"
#include "platform/analytics/RemoteConfigService.h"
#include "services/AdManager.h"
#include "support/EngineFixture.h"

namespace menu_test {

inline constexpr int kMenuScene = 1;
inline constexpr int kWorldScene = 2;
inline constexpr int kOnlineMenuScene = 10;
inline constexpr float kDt = 1.f / 60.f;

// The shipped values' shape: this build is the current one.
inline constexpr const char* kMatchingRemote = R"({"values": {
  "current_version": "version_3", "previous_version": "version_2", "force_update": false,
  "url_discord": "https://korvath.example/community"}})";

class MenuFixture : public EngineFixture {
protected:
    void SetUp() override {
        Application::SetHeadless(true);
        data = Application::persistentDataPath();
        std::filesystem::create_directories(data);
        listener = Debug::messageReceived().Add([this](const std::string& text, LogType) { logs.push_back(text); });
        SystemInfo::OverrideSystemMemorySize(3072);
        SetRemote(kMatchingRemote);

        AdSettings cfg;
        cfg.appKey = "0123456789abcdef0123456789abcdef0123456789abcdef";
        cfg.loadSeconds = 0.2f;
        ads.Configure(cfg);
        ads.SetPresenter(nullptr);

        std::vector<QualityLevel> levels(10);
        for (int i = 0; i < 10; ++i) {
            levels[i].name = "Level " + std::to_string(i);
            levels[i].lodBias = 0.25f * static_cast<float>(i + 1);
            levels[i].shadows = i >= 7 ? ShadowQuality::HardOnly : ShadowQuality::Disable;
        }
        QualitySettings::SetLevels(levels);

        SceneManager::RegisterScene(kMenuScene, "Menu", [this] { BuildMenu(); });
        SceneManager::RegisterScene(kWorldScene, "World", [] { GameObject::Create("World Marker"); });
        SceneManager::RegisterScene(kOnlineMenuScene, "Online Menu", [] { GameObject::Create("Online Marker"); });
    }

    // The engine still logs as it ends, after this fixture's members are gone.
    void TearDown() override {
        EngineFixture::TearDown();
        Debug::messageReceived().Remove(listener);
    }

    // Makes `json` the active remote configuration.
    void SetRemote(const std::string& json) {
        const std::filesystem::path file = data / "remote.json";
        std::ofstream(file, std::ios::binary) << json;
        remote.Configure({file, false, 0});
        remote.FetchAsync(std::chrono::seconds(0));
        Step();
        remote.ActivateAsync();
        Step();
    }

    // The boot object, started, with the screen it found at start-up set to `screen`.
    void Boot(Vector2 screen = {2400.f, 1080.f}) {
        GameObject* boot = GameObject::Create("Boot");
        Object::DontDestroyOnLoad(boot);
        loader = boot->AddComponent<Loader>();
        pm = boot->AddComponent<ProgressManager>();
        manager = boot->AddComponent<AdManager>();
        lumo = boot->AddComponent<LumoManager>();
        Step();
        pm->maxRes = screen;
    }

    // Boots (unless booted) and loads the menu; returns it once it has started.
    MenuUI* OpenMenu() {
        if (!pm) Boot();
        SceneManager::LoadScene(kMenuScene);
        for (int i = 0; i < 10; ++i) {
            Step();
            if (menu && menu->hasStarted()) return menu;
        }
        return nullptr;
    }

    void BuildMenu() {
        using DC = DefaultControls;
        GameObject* canvas = DC::CreateCanvas("Menu Canvas", {1280.f, 720.f});
        GameObject* root = DC::CreateUIObject("Main Menu", canvas);
        GameObject* title = DC::CreateUIObject("Title", root);  // first child: the title art
        titleArt = DC::CreateText(title, "Title Art", "KORVATH")->gameObject();
        zuder = DC::CreateUIObject("Event Decoration", root);
        zuder->SetActive(false);

        auto controller = std::make_shared<AnimatorController>("Menu");
        controller->AddBool("showConsent");
        controller->AddBool("ShowSettings");
        controller->AddLayer("Base").AddState("Idle");
        animator = root->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(controller);

        toggles.clear();
        for (const char* name : {"Shadows", "FPS", "Slow Motion Kills", "Sound", "Gyro", "Blood"}) {
            toggles.push_back(DC::CreateToggle(root, name, name));
        }
        resSlider = DC::CreateSlider(root, "Resolution");
        resSlider->minValue = 0.f;
        resSlider->maxValue = 3.f;
        resSlider->wholeNumbers = true;
        senSlider = DC::CreateSlider(root, "Sensitivity");
        senSlider->minValue = 100.f;
        senSlider->maxValue = 1000.f;
        highlight = DC::CreateUIObject("Quality Highlight", root)->GetComponent<RectTransform>();
        heroScreen = DC::CreateUIObject("Hero Screen", root);
        heroScreen->SetActive(false);
        locked = DC::CreateUIObject("Locked", heroScreen);
        unlocked = DC::CreateUIObject("Unlocked", heroScreen);
        unlocked->SetActive(false);
        mike = DC::CreateButton(heroScreen, "Hero 1", "PLAY");
        mike->interactable = false;
        binod = DC::CreateText(heroScreen, "Joke", "BINOD");
        updateWindow = DC::CreateUIObject("Update Window", root);
        GameObject* frame = DC::CreateUIObject("Frame", updateWindow);
        GameObject* body = DC::CreateUIObject("Body", frame);
        updateText = DC::CreateText(body, "Message", "");
        updateWindow->SetActive(false);
        connectionWindow = DC::CreateUIObject("Connection Window", root);
        connectingTxt = DC::CreateText(connectionWindow, "Connecting", MenuUI::kConnectingText);
        connectionWindow->SetActive(false);

        cam = GameObject::Create("Menu Camera")->transform();
        cam->SetLocalPosition({2.f, 1.5f, -6.f});
        cam->SetLocalEulerAngles({10.f, 200.f, 0.f});
        sky = std::make_shared<Material>();
        music = GameObject::Create("Menu Music")->AddComponent<AudioSource>();

        menu = root->AddComponent<MenuUI>([this](MenuUI& m) {
            m.shadowTGL = toggles[0];
            m.fpsToggle = toggles[1];
            m.SMKToggle = toggles[2];
            m.soundToggle = toggles[3];
            m.gyroToggle = toggles[4];
            m.bloodToggle = toggles[5];
            m.ResSlider = resSlider;
            m.senSlider = senSlider;
            m.qualitySelecter = highlight;
            m.CharacterScreen = heroScreen;
            m.lockedImg = locked;
            m.unLockedImg = unlocked;
            m.updateWindow = updateWindow;
            m.zuderGta = zuder;
            m.mikeButton = mike;
            m.menuCam = cam;
            m.skyMat_ = sky;
            m.skyClr = Color(0.9f, 0.55f, 0.4f, 1.f);
            m.menuMusic = music;
            m.binod = binod;
            m.connectionWindow = connectionWindow;
            m.connectingTxt = connectingTxt;
        });
        // The switches' change listeners, as the menu's content binds them.
        const char* setters[] = {"SetShadows", "SetFPS", "SetSlowMoKills", "SetSounds", "SetGyro", "SetBlood"};
        for (std::size_t i = 0; i < toggles.size(); ++i) toggles[i]->onValueChanged.AddPersistentListener(menu, setters[i]);
        if (buildHook) buildHook();
    }

    void PressKey(KeyCode key) {
        InputFeed::Key(key, true);
        Step();
        InputFeed::Key(key, false);
        Step();
    }

    std::string LogText() const {
        std::string all;
        for (const std::string& l : logs) all += l + "\n";
        return all;
    }
    int Logged(const std::string& text) const { return static_cast<int>(std::count(logs.begin(), logs.end(), text)); }
    bool ErrorContains(const std::string& part) const {
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(part) != std::string::npos; });
    }

    std::filesystem::path data;  // this test's own data folder
    RemoteConfigService& remote = RemoteConfigService::Instance();
    AdProvider& ads = AdProvider::Instance();
    ProgressManager* pm = nullptr;
    Loader* loader = nullptr;
    AdManager* manager = nullptr;
    LumoManager* lumo = nullptr;

    // Runs at the end of each menu build, before the menu starts (toggles preset and so on).
    std::function<void()> buildHook;

    // The latest menu scene's pieces.
    MenuUI* menu = nullptr;
    Animator* animator = nullptr;
    std::vector<Toggle*> toggles;  // shadows, FPS, slow motion on kills, sound, gyro, blood
    Slider* resSlider = nullptr;
    Slider* senSlider = nullptr;
    RectTransform* highlight = nullptr;
    GameObject* heroScreen = nullptr;
    GameObject* locked = nullptr;
    GameObject* unlocked = nullptr;
    Button* mike = nullptr;
    Text* binod = nullptr;
    GameObject* updateWindow = nullptr;
    Text* updateText = nullptr;
    GameObject* connectionWindow = nullptr;
    Text* connectingTxt = nullptr;
    GameObject* titleArt = nullptr;
    GameObject* zuder = nullptr;
    Transform* cam = nullptr;
    std::shared_ptr<Material> sky;
    AudioSource* music = nullptr;

    std::vector<std::string> logs;
    std::uint64_t listener = 0;
};

}  // namespace menu_test
