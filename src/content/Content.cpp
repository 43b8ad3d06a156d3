#include "content/Content.h"

#include "content/DemoScene.h"
#include "content/GraphicsQuality.h"
#include "content/UiTestCanvas.h"
#include "content/boot/BootScene.h"
#include "content/menu/MenuScene.h"
#include "content/menu/PlainMenu.h"
#include "content/previews/PreviewScenes.h"
#include "content/world/PosedCamera.h"
#include "content/world/WorldScene.h"
#include "engine/app/Debug.h"
#include "engine/core/SceneManager.h"

namespace Content {
namespace {

constexpr const char* kStartWorld = "--start-world";
constexpr const char* kCamera = "--camera";

void RegisterScenes() {
    BootScene::Register();
    MenuScene::Register();
    WorldScene::Register();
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
        {kCamera, "x,y,z,pitch,yaw", "hold the world's camera at this pose (metres, degrees)"},
    };
    return flags;
}

void Boot(const AppOptions& options) {
    GraphicsQuality::Register();
    RegisterScenes();
    PreviewScenes::Register(options);
    PlainMenu::autoStart = options.HasFlag(kStartWorld);
    if (options.HasFlag(kCamera)) {
        std::string error;
        const auto pose = PosedCamera::Parse(options.Flag(kCamera), error);
        if (!pose) Debug::LogErrorF("--camera ignored: ", error);
        WorldScene::SetCameraPose(pose);
    }
    // --scene opens one scene on its own (the engine loads it after boot), for checks and
    // screenshots; otherwise the game starts at the boot scene, which opens the menu.
    if (options.scene.empty()) SceneManager::LoadScene(BootScene::kBuildIndex);
}

}  // namespace Content
