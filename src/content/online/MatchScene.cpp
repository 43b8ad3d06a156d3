#include "content/online/MatchScene.h"

#include "content/common/ShadedLabel.h"
#include "content/online/MatchHud.h"
#include "content/online/MatchSounds.h"
#include "content/online/OnlineTemplates.h"
#include "content/online/PlainMatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Text.h"
#include "online/match/MPGameManager.h"

namespace MatchScene {
namespace {

using DC = DefaultControls;
constexpr Vector2 kBottomLeft{0.f, 0.f}, kBottomRight{1.f, 0.f};

void Build() {
    GameObject::Create("Match Camera")->AddComponent<Camera>([](Camera& c) {
        c.clearFlags = CameraClearFlags::SolidColor;
        c.backgroundColor = Color(0.1f, 0.12f, 0.16f, 1.f);
    });
    GameObject* canvas = DC::CreateCanvas("Match", {1280.f, 720.f});
    // The room's line and the way out sit low, clear of the scoreboard and the standing.
    Text* room = ShadedLabel::Create(canvas, "Room", "", 22, TextAnchor::LowerLeft, kBottomLeft, kBottomLeft,
                                     {24.f, 24.f}, {900.f, 34.f}, true);
    Button* leave = DC::CreateButton(canvas, "Leave", "LEAVE");
    DC::Place(leave->gameObject(), kBottomRight, kBottomRight, {-24.f, 24.f}, {180.f, 60.f});
    PlainMatch* match = GameObject::Create("Match")->AddComponent<PlainMatch>([room](PlainMatch& m) { m.roomTxt = room; });
    leave->onClick.AddPersistentListener(match, "Leave");
    MatchSounds::Build();
    BuildDirectorAndHud();
}

}  // namespace

void BuildDirectorAndHud() {
    GameObject::Create("Game Manager")->AddComponent<MPGameManager>();
    MatchHud::Build();
}

void Register() {
    OnlineTemplates::Register();
    SceneManager::RegisterScene(kBuildIndex, kName, &Build);
}

}  // namespace MatchScene
