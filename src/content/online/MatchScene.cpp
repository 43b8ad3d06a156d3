#include "content/online/MatchScene.h"

#include "content/common/ShadedLabel.h"
#include "content/online/MatchSounds.h"
#include "content/online/OnlineTemplates.h"
#include "content/online/PlainMatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Text.h"

namespace MatchScene {
namespace {

using DC = DefaultControls;
constexpr Vector2 kTopLeft{0.f, 1.f}, kTopRight{1.f, 1.f};

void Build() {
    GameObject::Create("Match Camera")->AddComponent<Camera>([](Camera& c) {
        c.clearFlags = CameraClearFlags::SolidColor;
        c.backgroundColor = Color(0.1f, 0.12f, 0.16f, 1.f);
    });
    GameObject* canvas = DC::CreateCanvas("Match", {1280.f, 720.f});
    Text* room = ShadedLabel::Create(canvas, "Room", "", 28, TextAnchor::UpperLeft, kTopLeft, kTopLeft,
                                     {40.f, -40.f}, {900.f, 40.f}, true);
    Button* leave = DC::CreateButton(canvas, "Leave", "LEAVE");
    DC::Place(leave->gameObject(), kTopRight, kTopRight, {-40.f, -40.f}, {200.f, 70.f});
    PlainMatch* match = GameObject::Create("Match")->AddComponent<PlainMatch>([room](PlainMatch& m) { m.roomTxt = room; });
    leave->onClick.AddPersistentListener(match, "Leave");
    MatchSounds::Build();
}

}  // namespace

void Register() {
    OnlineTemplates::Register();
    SceneManager::RegisterScene(kBuildIndex, kName, &Build);
}

}  // namespace MatchScene
