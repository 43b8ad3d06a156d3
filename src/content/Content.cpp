#include "content/Content.h"

#include "content/DemoScene.h"
#include "content/GraphicsQuality.h"
#include "content/UiTestCanvas.h"
#include "content/boot/BootScene.h"
#include "content/director/WorldDirector.h"
#include "content/menu/MenuScene.h"
#include "content/menu/PlainMenu.h"
#include "content/previews/PreviewScenes.h"
#include "director/FirstLoad.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace Content {
namespace {

constexpr const char* kStartWorld = "--start-world";

// The world until its own content lands: the show field with the director and one streamed
// marker, so the loading screen ends and the game reaches a playable scene.
void BuildWorldStandIn() {
    DemoScene::Build();
    WorldDirector::Setup setup;
    setup.heroPoints[0] = Vector3(0.f, 0.f, -8.f);
    setup.heroPoints[1] = Vector3(6.f, 0.f, -8.f);
    WorldDirector::Build(setup);
    GameObject::Create("First Sub-scene")->AddComponent<FirstLoad>();
}

void RegisterScenes() {
    BootScene::Register();
    MenuScene::Register();
    SceneManager::RegisterScene(2, "World", &BuildWorldStandIn);
    // The online match and the online menu come with the online game.
    SceneManager::RegisterScene(9, "OnlineMatch", [] {});
    SceneManager::RegisterScene(10, "OnlineMenu", [] {});
    DemoScene::Register();
    UiTestCanvas::Register();
}

}  // namespace

const std::vector<GameFlag>& Flags() {
    static const std::vector<GameFlag> flags = {
        {kStartWorld, "", "press the menu's play button at once and go to the world"},
    };
    return flags;
}

void Boot(const AppOptions& options) {
    GraphicsQuality::Register();
    RegisterScenes();
    PreviewScenes::Register(options);
    PlainMenu::autoStart = options.HasFlag(kStartWorld);
    // --scene opens one scene on its own (the engine loads it after boot), for checks and
    // screenshots; otherwise the game starts at the boot scene, which opens the menu.
    if (options.scene.empty()) SceneManager::LoadScene(BootScene::kBuildIndex);
}

}  // namespace Content
