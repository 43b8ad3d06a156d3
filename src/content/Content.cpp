#include "content/Content.h"

#include "content/DemoScene.h"
#include "content/GraphicsQuality.h"
#include "content/UiTestCanvas.h"
#include "engine/core/SceneManager.h"

namespace Content {

const std::vector<GameFlag>& Flags() {
    static const std::vector<GameFlag> flags;
    return flags;
}

void Boot(const AppOptions&) {
    GraphicsQuality::Register();
    SceneManager::RegisterScene(0, "Boot", [] {});
    DemoScene::Register();
    UiTestCanvas::Register();
    // Until the menu scenes exist the game opens on the demo scene.
    SceneManager::LoadScene(DemoScene::kName);
}

}  // namespace Content
