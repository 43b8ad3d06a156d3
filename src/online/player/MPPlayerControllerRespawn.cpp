// The networked player's way back from a death: the owner's copy watching his killer through
// the death camera, respawning at a spawn point whole, standing and armed; the other copies
// showing his body again a moment later, outlined and immune for a few seconds. Also each
// remote copy's minimap marker (enemies only for a while after they shoot) and its name tag
// turned to whoever is watching.
//
// Sections: spectating; respawn (owner's copy); the body back (remote copies); the minimap;
// after every frame. (The team colours are with the teams, MPPlayerControllerTeams.cpp.)

#include <string>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/AvatarIk.h"
#include "online/player/BodyStance.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "platform/multiplayer/NetworkView.h"
#include "platform/multiplayer/RemoteCalls.h"
#include "player/Look.h"

namespace {
constexpr float kFullHealth = 100.f;
constexpr int kSpectatingLine = 1;  // the respawn panel's child that names the watched player

bool ActiveInScene(const Transform* t) { return t && t->gameObject()->activeInHierarchy(); }
}  // namespace

// ---- spectating ----------------------------------------------------------------------------------

void MPPlayerController::SetUpSpectating(MPPlayerController* attacker, const std::string& nickname) {
    MPGameManager* gm = MPGameManager::Instance();
    if (gm) {
        // With the killer gone there is nobody to follow: the camera stays where the view was.
        gm->deathCamTarget = attacker ? Ref<Transform>(attacker->transform()) : Ref<Transform>();
        gm->deathcamAvatarNeck = attacker ? attacker->AvatarNeck : Ref<Transform>();
    }
    if (MPUIManager* ui = MPUIManager::Instance(); ui && attacker) {
        GameObject* panel = ui->respawnMenu.get();
        Transform* line = panel && panel->transform()->childCount() > kSpectatingLine
                              ? panel->transform()->GetChild(kSpectatingLine)
                              : nullptr;
        if (Text* t = line ? line->gameObject()->GetComponent<Text>() : nullptr) t->SetText("Spectating: " + nickname);
    }
    if (Image* bg = attacker ? attacker->nameTagBG.get() : nullptr) bg->gameObject()->SetActive(true);
    // The camera starts where the view was, then the director swings it round the killer.
    Transform* cam = gm ? gm->deathCam.get() : nullptr;
    const Look* l = look.get();
    if (!cam) return;
    if (l) cam->SetPositionAndRotation(l->transform()->position(), l->transform()->rotation());
    cam->gameObject()->SetActive(true);
}

// ---- respawn (owner's copy) ------------------------------------------------------------------

void MPPlayerController::Respawn() {
    IsAlive = true;
    if (NetworkView* v = networkView()) {
        v->RPC("RespawnOnOthers", RpcTarget::Others);
    } else {
        Debug::LogError("player: respawn not told to the others, the player is not networked");
    }
    MPGameManager* gm = MPGameManager::Instance();
    if (Transform* spawn = gm ? gm->GetSpawnPoint() : nullptr) {
        transform()->SetPositionAndRotation(spawn->position(), spawn->rotation());
        // The view turns the body, so it starts facing the way the point does.
        if (Look* l = look.get()) l->SetPitchYaw(0.f, spawn->eulerAngles().y);
    }
    if (gm) {
        gm->deathCamTarget = Ref<Transform>();
        if (Transform* cam = gm->deathCam.get()) cam->gameObject()->SetActive(false);
    }
    if (Look* l = look.get()) l->gameObject()->SetActive(true);

    MPUIManager* ui = MPUIManager::Instance();
    if (ui) {
        ui->ShowFpsUI(true);
        if (GameObject* panel = ui->respawnMenu.get()) panel->SetActive(false);
    }
    health = kFullHealth;
    if (ui) ui->UpdateHealthBar(health, 0);

    if (MPShooter* shooter = GetShooter()) {
        for (int id : {0, myPrimaryWeapon, mySecondaryWeapon, myGrenade}) {
            if (MPWeapon* gun = shooter->GunAt(id)) gun->ResetAmmo();
        }
        if (MPWeapon* gun = shooter->CurrentGun.get()) gun->IsReloading = false;
    }
    if (ui) {
        ui->SelectWeapon(MPUIManager::kPrimarySlot);
        ui->UpdateSitProneButtons(false, false);
    }
    // The aim ends first (the others are told): ending it last would hand the mover the
    // gun's walking speed, and a respawn always leaves him at the plain 7.5 m/s.
    if (IsAiming) Aim();
    // Each toggle stands him up and tells the others (StandAvatar).
    if (IsCrouching) Crouch();
    if (IsProne) Prone();
    // Back on his feet at the plain walking speed, whatever the gun or the stance gave.
    GiveSpeed(walkSpeed, kHeadBob, true);
    Debug::Log("Start match recieved aND RESPAWNED");
    if (ui && gm && gm->gameStarted) {
        if (GameObject* b = ui->switchBtn.get()) b->SetActive(false);
    }
}

// ---- the body back (remote copies) -----------------------------------------------------------

void MPPlayerController::RespawnOnOthers() {
    Debug::LogF("respawn of ", gameObject()->name());
    Invoke(&MPPlayerController::ShowAvatar, kShowBodyDelay);
}

void MPPlayerController::ShowAvatar() {
    health = kFullHealth;  // until the stream says otherwise
    if (Transform* body = avatar.get()) body->gameObject()->SetActive(true);
    if (AvatarIk* rig = avik.get()) rig->EnableSpawnProtection();
    IsInvincible = true;
    // A second respawn inside the four seconds (his own grenade) starts the time afresh
    // rather than letting the first one's end cut it short.
    CancelInvoke(&MPPlayerController::DisableInvincibilty);
    Invoke(&MPPlayerController::DisableInvincibilty, kSpawnProtection);
}

void MPPlayerController::DisableInvincibilty() {
    IsInvincible = false;
    if (AvatarIk* rig = avik.get()) rig->DisableSpawnProtection();
}

// ---- the minimap -----------------------------------------------------------------------------

void MPPlayerController::ShowOnMap() {
    Transform* marker = lumoEnemyMarker.get();
    if (!marker) return;
    const LumoManager* lumo = LumoManager::Instance();
    const MPGameManager* gm = MPGameManager::Instance();
    const bool teams = lumo && lumo->selected_game_mode == LumoManager::kTeamDeathMatch;
    if (teams && gm && myteamId == gm->localTeam_Id) return;  // team-mates never leave the map
    InvisibleOnMap = false;
    marker->gameObject()->SetActive(true);
    CancelInvoke(&MPPlayerController::HideOnMap);
    Invoke(&MPPlayerController::HideOnMap, kMarkerAfterShot);
}

void MPPlayerController::HideOnMap() {
    InvisibleOnMap = true;
    if (Transform* marker = lumoEnemyMarker.get()) marker->gameObject()->SetActive(false);
}

Vector3 MPPlayerController::MarkerPosition(Vector3 pos) const {
    return Vector3(pos.x - static_cast<float>(mapOffset), pos.z, 0.f) * kMinimapScale;
}

// ---- after every frame (remote copies) -------------------------------------------------------

namespace {
// What the local player looks through: the death camera while it runs, else his view; with
// neither on (he watches his own dance) the camera that draws the scene.
const Transform* Viewer() {
    const MPGameManager* gm = MPGameManager::Instance();
    if (const Transform* cam = gm ? gm->deathCam.get() : nullptr; ActiveInScene(cam)) return cam;
    const MPPlayerController* me = gm ? gm->playerAvatar.get() : nullptr;
    const Look* l = me ? me->look.get() : nullptr;
    const Camera* eye = me ? me->fpsCam.get() : nullptr;
    if (l && ActiveInScene(l->transform()) && (!eye || eye->enabled())) return l->transform();
    if (const Camera* main = Camera::main()) return main->transform();
    return l ? l->transform() : nullptr;
}
}  // namespace

void MPPlayerController::FollowViewAndMap() {
    // The whole tag turns (its canvas: plate, name and health bar together), parallel to the
    // viewer's screen: turned square to the eye instead, a tag off to the side draws with
    // sloping edges. The canvas is the name's parent's parent's parent.
    Transform* tag = NameTagText ? NameTagText->transform() : nullptr;
    for (int up = 0; up < 3 && tag; ++up) tag = tag->parent();
    if (const Transform* viewer = tag ? Viewer() : nullptr) tag->SetRotation(viewer->rotation());
    if (tag) {
        // The tag follows the body down into a crouch or onto the ground and back up.
        if (!tagHeightTaken_) {
            tagStandingY_ = tag->localPosition().y;
            tagHeightTaken_ = true;
        }
        Vector3 at = tag->localPosition();
        const float goal = tagStandingY_ - kNameTagDrop[static_cast<std::size_t>(bodyStance_)];
        at.y = Mathf::MoveTowards(at.y, goal, kNameTagSinkSpeed * Time::deltaTime());
        tag->SetLocalPosition(at);
    }
    if (Transform* marker = lumoEnemyMarker.get(); marker && !InvisibleOnMap) {
        marker->SetLocalPosition(MarkerPosition(transform()->position()));
    }
}
