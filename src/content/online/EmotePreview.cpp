#include "content/online/EmotePreview.h"

#include "content/common/GradientSky.h"
#include "content/online/MPPlayerTemplate.h"
#include "content/online/MatchHud.h"
#include "content/online/MatchPreviewKit.h"
#include "content/online/MatchScene.h"
#include "content/online/MatchSounds.h"
#include "content/online/MatchWorld.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/player/AvatarIk.h"
#include "online/player/MPPlayerController.h"

namespace EmotePreview {
namespace {

constexpr int kYardMap = 2;

// A player copy made outside a room: it logs that it has no owner and keeps its template
// parts, which is all a look needs.
MPPlayerController* Player(const char* name, Vector3 at, float yaw) {
    GameObject* root = MPPlayerTemplate::Build();
    root->SetName(name);
    root->transform()->SetPositionAndRotation(at, Quaternion::Euler(0.f, yaw, 0.f));
    auto* p = root->GetComponent<MPPlayerController>();
    p->avatarAnim = p->avatar->gameObject()->GetComponent<Animator>();
    return p;
}

void Scenery() { MatchPreviewKit::Scenery(kYardMap); }

// The players come on the scene's first frame, once the yard stands, as a room's copies do.
void Stage(bool danceCam) {
    // A public room: no private-match panel.
    if (MPUIManager* ui = MPUIManager::Instance()) {
        if (GameObject* panel = ui->privateMatchSettings.get()) panel->SetActive(false);
    }
    const Vector3 yard = MatchWorld::MapCentre(kYardMap);
    // On whatever the yard has there, feet on its top.
    Vector3 spot = yard + Vector3(-3.f, 0.f, 8.f);
    if (auto hit = Physics::Raycast(spot + Vector3(0.f, 60.f, 0.f), Vector3::down, 120.f)) spot = hit->point;
    MPPlayerController* dancer = Player("Vrel554", spot, 200.f);
    // Dressed as every copy is when it arrives: hat, glasses, moustache, skin and clothes.
    if (AvatarIk* rig = dancer->avik.get()) rig->SetMyCostume(5, 1, 2, 0, 2, 2, 4, 6);
    if (danceCam) {
        // His own copy: the first-person view gives way to the dance camera, and another
        // player a few metres ahead keeps his name tag in it.
        const Vector3 ahead = spot + Quaternion::Euler(0.f, 200.f, 0.f) * Vector3(1.2f, 0.f, 5.f);
        MPPlayerController* other = Player("Mira_K", ahead, 20.f);
        if (AvatarIk* rig = other->avik.get()) rig->SetMyCostume(3, 2, 0, 0, 4, 8, 7, 1);
        other->armRig->gameObject()->SetActive(false);
        other->avatar->gameObject()->SetActive(true);
        if (Text* tag = other->NameTagText.get()) tag->SetText("Mira_K");
        if (Transform* plate = other->transform()->Find("Name Tag/Tag")) plate->gameObject()->SetActive(true);
        if (Camera* cam = other->fpsCam.get()) {
            cam->SetEnabled(false);
            if (auto* ear = cam->gameObject()->GetComponent<AudioListener>()) ear->SetEnabled(false);
        }
        dancer->Dance(1);
        return;
    }
    // Seen by another player: the body, the name tag and the emoji, as a remote copy shows them.
    dancer->armRig->gameObject()->SetActive(false);
    dancer->avatar->gameObject()->SetActive(true);
    if (Text* tag = dancer->NameTagText.get()) tag->SetText("Vrel554");
    if (Transform* plate = dancer->transform()->Find("Name Tag/Tag")) plate->gameObject()->SetActive(true);
    if (Camera* cam = dancer->fpsCam.get()) {
        cam->SetEnabled(false);
        if (auto* ear = cam->gameObject()->GetComponent<AudioListener>()) ear->SetEnabled(false);
    }
    dancer->DanceOnOthers(1);
    // The watcher's eye, a few metres off at a standing player's height, turned to him.
    MatchPreviewKit::Watcher(spot + Vector3(-1.6f, 1.8f, -4.6f), spot + Vector3(0.f, 1.6f, 0.f));
}


class Stager final : public Behaviour {
public:
    bool danceCam = false;

protected:
    void Start() override { Stage(danceCam); }
};

void Build(bool danceCam) {
    Scenery();
    GameObject::Create("Emote Stager")->AddComponent<Stager>([danceCam](Stager& s) { s.danceCam = danceCam; });
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kBuildIndex, kName, [] { Build(false); });
    SceneManager::RegisterScene(kDanceCamIndex, kDanceCamName, [] { Build(true); });
}

}  // namespace EmotePreview
