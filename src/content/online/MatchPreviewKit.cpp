/*
 * Stages a match without a network from the same builders the real match uses. A preview puts up
 * the scenery and a round director, drops players on the ground, aims a camera at them and fills
 * the HUD. Both kinds of player come from one template: remote copies get the body and lose the
 * first-person view, while the own copy keeps the template's state and is only turned. The
 * functions keep no state of their own; what they build lives in the scene and is handed back by
 * pointer or value.
 */
#include "content/online/MatchPreviewKit.h"

#include <string>

#include "content/online/MPPlayerTemplate.h"
#include "content/online/MatchHud.h"
#include "content/online/MatchScene.h"
#include "content/online/MatchSounds.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/AvatarIk.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "player/Look.h"

namespace MatchPreviewKit {

MatchWorld::Built Scenery(int mapId) {
    MatchScene::Sky();
    MatchSounds::Build();
    MatchWorld::Built world = MatchWorld::Build();
    // A map id out of range, or one with an empty prefab slot, leaves out only the map; sky,
    // sounds, world and HUD are still built.
    if (mapId >= 0 && mapId < static_cast<int>(world.mapPrefabs.size()) && world.mapPrefabs[static_cast<std::size_t>(mapId)]) {
        Object::Instantiate(*world.mapPrefabs[static_cast<std::size_t>(mapId)], Vector3::zero, Quaternion::identity);
    }
    MatchHud::Build();
    return world;
}

MPGameManager* RoundDirector(const std::function<void(MPGameManager&)>& setUp) {
    return GameObject::Create("Game Manager")->AddComponent<MPGameManager>([&setUp](MPGameManager& g) {
        // Set before `setUp` runs, so a caller can still overrule it; an empty function is
        // skipped.
        g.gameStarted = true;
        if (setUp) setUp(g);
    });
}

Vector3 Ground(Vector3 at, float above, float reach) {
    // By default the ray goes as far below `at` as it starts above it: with `at` at height 3 and
    // `above` 60 it runs from 63 down to -57. The first hit wins, so a roof in between is taken
    // for the ground.
    const float length = reach > 0.f ? reach : above * 2.f;
    if (auto hit = Physics::Raycast(at + Vector3(0.f, above, 0.f), Vector3::down, length)) return hit->point;
    return at;
}

Camera* Watcher(Vector3 from, Vector3 at, float fieldOfView) {
    GameObject* eye = GameObject::Create("Watcher Camera");
    eye->SetTag("MainCamera");
    // `from` and `at` must differ, since their difference is the view direction.
    eye->transform()->SetPositionAndRotation(from, Quaternion::LookRotation(at - from));
    return eye->AddComponent<Camera>([fieldOfView](Camera& c) {
        c.fieldOfView = fieldOfView;
        c.nearClipPlane = 0.05f;
        c.farClipPlane = 1500.f;
        c.depth = 5.f;  // over the match's own cameras
    });
}

MPPlayerController* RemotePlayer(const char* name, Vector3 at, float yaw, std::array<int, 8> costume) {
    MPPlayerController* p = RemotePlayer(name, at, yaw);
    Dress(*p, costume);
    return p;
}

void Dress(MPPlayerController& p, std::array<int, 8> costume) {
    // A player without a rig keeps the look he has.
    if (AvatarIk* rig = p.avik.get()) {
        rig->SetMyCostume(costume[0], costume[1], costume[2], costume[3], costume[4], costume[5], costume[6], costume[7]);
    }
}

MPPlayerController* RemotePlayer(const char* name, Vector3 at, float yaw) {
    GameObject* root = MPPlayerTemplate::Build();
    root->SetName(name);
    root->transform()->SetPositionAndRotation(at, Quaternion::Euler(0.f, yaw, 0.f));
    auto* p = root->GetComponent<MPPlayerController>();
    // The template must bring the controller, the avatar and the arm rig, which are used here
    // unchecked; only the name tag and the camera may be absent.
    p->avatarAnim = p->avatar->gameObject()->GetComponent<Animator>();
    p->armRig->gameObject()->SetActive(false);
    p->avatar->gameObject()->SetActive(true);
    if (Text* tag = p->NameTagText.get()) {
        tag->SetText(name);
        // The text sits on the plate's background, under the plate remote copies switch on.
        p->nameTagBG = tag->transform()->parent()->gameObject()->GetComponent<Image>();
        tag->transform()->parent()->parent()->gameObject()->SetActive(true);
    }
    if (Camera* cam = p->fpsCam.get()) {
        // Only the components are switched off, so the camera's object and whatever hangs under it
        // stay active.
        cam->SetEnabled(false);
        if (auto* ear = cam->gameObject()->GetComponent<AudioListener>()) ear->SetEnabled(false);
    }
    return p;
}

MPPlayerController* OwnCopy(const char* name, Vector3 at, float yaw, float pitch) {
    GameObject* root = MPPlayerTemplate::Build();
    root->SetName(name);
    root->transform()->SetPositionAndRotation(at, Quaternion::Euler(0.f, yaw, 0.f));
    auto* me = root->GetComponent<MPPlayerController>();
    // The look gets the same yaw as the body, so the two agree from the start.
    if (Look* l = me->look.get()) l->SetPitchYaw(pitch, yaw);
    return me;
}

void GunInHand(MPPlayerController& me, int gunId) {
    MPShooter* s = me.myShooter.get();
    if (!s) return;
    // Every gun is loaded, not just the chosen one, and empty slots are passed over.
    for (const Ref<MPWeapon>& w : s->Guns) {
        if (w) w->ResetAmmo();
    }
    s->SwitchWeaponDirectly(gunId);
}

void MidMatchHud(MPUIManager& ui, std::span<const BoardRow> rows, int ownRank, const char* clock) {
    const int n = static_cast<int>(rows.size());
    for (int i = 0; i < n; ++i) {
        const BoardRow& r = rows[static_cast<std::size_t>(i)];
        // Rows count from 0 here, while `ownRank` counts from 1.
        ui.UpdateScoreBoard(r.name, r.kills, i, 10 + i, r.streak);
    }
    // Twenty units a row and twenty more on top: 8 rows give a height of 180, none gives 20.
    if (RectTransform* panel = ui.scoreboard.get()) panel->SetSizeDelta({183.f, static_cast<float>(n) * 20.f + 20.f});
    if (Text* t = ui.rankTxt.get()) t->SetText(std::to_string(ownRank));
    // Rank 3 reads row 2. A rank outside the rows leaves the score text as it was, though the rank
    // itself is still shown.
    if (Text* t = ui.scoreTxt.get(); t && ownRank >= 1 && ownRank <= n) {
        t->SetText(std::to_string(rows[static_cast<std::size_t>(ownRank - 1)].kills));
    }
    if (Text* t = ui.timerTxt.get()) t->SetText(clock);
    if (GameObject* s = ui.stats.get()) s->SetActive(true);
    if (Text* t = ui.matchStatusTxt.get()) t->SetText("");
    if (Text* t = ui.pingtxt.get()) t->SetText("52ms - eu");
    if (GameObject* p = ui.privateMatchSettings.get()) p->SetActive(false);
    ui.InitMyInventory(1, 30, 60, 6, 12, 24, 2, 2);
}

}  // namespace MatchPreviewKit
