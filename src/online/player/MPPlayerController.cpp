/*
 * Builds a player object into either the owner's working copy or a display-only remote copy, and
 * takes it down again. Awake collects the parts first, because both creation paths read them, then
 * branches on ownership and records the result for Start and OnDestroy. Work that needs the HUD,
 * the spawn point or a team waits for Start. What creation registers or detaches outside this
 * object, such as the list of other players, the minimap marker and the ragdoll, is undone in
 * OnDestroy. The gun hand-off runs later, through a queue and timed calls.
 */
#include "online/player/MPPlayerController.h"

// Sections: creation (every copy, the owner's, a remote copy's); the first
// frame; destroy; the gun hand-off; lookups.

#include <algorithm>
#include <any>

#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "interface/Blinker.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/AvatarIk.h"
#include "online/player/DanceCam.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "player/FirstPersonController.h"
#include "player/Grabber.h"
#include "player/Look.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetRoom.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkView.h"

namespace {
constexpr float kGunHandOffSeconds = 2.f;
constexpr int kMarkerFullSizeMap = 1;        // JackStreet's minimap shows markers at full size
constexpr float kMarkerSmallScale = 0.5f;
constexpr int kOffsetMap = 0;                // NoobTown's minimap is drawn 1000 m to the side
constexpr int kNoobTownMapOffset = 1000;

// The name tag is canvas → holder → background → text; the text's ancestors by count.
Transform* Up(Transform* t, int levels) {
    // Stops at null, so a missing text or a shorter hierarchy gives null, which Show then ignores.
    for (int i = 0; i < levels && t; ++i) t = t->parent();
    return t;
}
Transform* TransformOf(const Component* c) { return c ? c->transform() : nullptr; }
void Show(Transform* t, bool shown) {
    if (t) t->gameObject()->SetActive(shown);
}
}  // namespace

// ---- creation ----------------------------------------------------------------------------------

void MPPlayerController::Awake() {
    NetworkView* view = networkView();
    NetPlayer* owner = view ? view->Owner() : nullptr;
    // Runs before the owner check, so even a copy without an owner has its part references filled.
    TakeParts();
    if (!owner) {
        Debug::LogError("MP player: created without a networked owner");
        return;
    }
    gameObject()->SetName(owner->NickName());
    ownCopy_ = IsMine();
    if (ownCopy_) {
        CreateOwnCopy(*owner);
    } else {
        CreateRemoteCopy(*owner);
    }
    if (Transform* body = avatar.get()) avatarAnim = body->gameObject()->GetComponent<Animator>();
    // Every client points the owner's record at its own copy of him: the rig's object, whose
    // root carries this component.
    GameObject* attached = avik ? avik->gameObject() : gameObject();
    // The record must hold exactly a Ref<GameObject>: Of() casts to that type and would find
    // nobody if a plain pointer were stored. Without a rig the root object itself is attached, and
    // Of() still reaches this component from there.
    owner->TagObject = Ref<GameObject>(attached);
}

void MPPlayerController::TakeParts() {
    GameObject* root = gameObject();
    anim = root->GetComponent<Animator>();
    // The look object is the way to the camera, the probe and the shooter; without it those three
    // stay null and the weapon list stays empty.
    look = root->GetComponentInChildren<Look>(true);
    GameObject* lookObject = look ? look->gameObject() : nullptr;
    if (lookObject) {
        fpsCam = lookObject->GetComponent<Camera>();
        gb = lookObject->GetComponent<Grabber>();
        myShooter = lookObject->GetComponent<MPShooter>();
    }
    // Copied now because CreateRemoteCopy destroys the shooter afterwards, while WeaponAt goes on
    // reading this list.
    if (const MPShooter* shooter = myShooter.get()) weaponList = shooter->Guns;
    controller = root->GetComponent<FirstPersonController>();
    charCtrl = root->GetComponent<CharacterController>();
    gunsIniRots.clear();
    gunsIniRots.reserve(avatarGuns.size());
    for (const Ref<Transform>& gun : avatarGuns) {
        // An empty slot still takes an entry, so the index stays the gun id in both lists.
        gunsIniRots.push_back(gun ? gun->localRotation() : Quaternion::identity);
    }
}

void MPPlayerController::CreateOwnCopy(const NetPlayer& /*owner*/) {
    ProgressManager* pm = ProgressManager::Instance();
    NetworkView* view = networkView();
    if (AvatarIk* rig = avik.get(); rig && pm) {
        rig->myCostume = pm->myCostume;
        const Costume& c = *pm->myCostume;
        if (view) {
            // Buffered, so players who join later receive the costume too.
            view->RPC("ShowMyCostume", RpcTarget::OthersBuffered,
                      {c.hatId, c.eyewearId, c.facialHair, c.beardId, c.skinId, c.shirtId, c.pantId, c.shoesId});
        }
    }
    if (pm) {
        myPrimaryWeapon = pm->primaryWeapon;
        mySecondaryWeapon = pm->secondaryWeapon;
        myGrenade = pm->grenadeWeapon;
    }
    if (MPShooter* shooter = myShooter.get()) {
        const std::pair<int, LoadoutClass> marks[] = {{myPrimaryWeapon, LoadoutClass::primary},
                                                      {mySecondaryWeapon, LoadoutClass::secondary},
                                                      {myGrenade, LoadoutClass::grenade}};
        // An id without a gun is skipped. The marks are written in order, so if one gun id stood
        // in two slots the later class would win: primary and secondary alike would end as
        // secondary.
        for (const auto& [id, slot] : marks) {
            if (MPWeapon* gun = shooter->GunAt(id)) gun->loadoutClass = slot;
        }
    }
    if (Transform* arms = armRig.get(); arms && arms->childCount() > 0) swayRoot = arms->GetChild(0);
    SendMyQuote();
    // The local body as the world's blasts and zones know it.
    gameObject()->SetTag(kLocalBodyTag);
    if (AvatarIk* rig = avik.get()) rig->SetEnabled(false);  // the owner never sees his own body
    if (GameObject* cam = danceCam.get()) cam->AddComponent<DanceCam>();
    // Three levels up from the text is the canvas, so the owner's whole tag goes; a remote copy
    // switches on the holder, two levels up.
    Show(Up(TransformOf(NameTagText.get()), 3), false);
}

void MPPlayerController::CreateRemoteCopy(const NetPlayer& owner) {
    // OnDestroy takes this entry out again; the list also serves to recolour players once the
    // local team is known.
    if (MPGameManager* gm = MPGameManager::Instance()) gm->otherPlayers.push_back(Ref<Transform>(transform()));
    // Only the owner walks, looks, probes and shoots; this copy only shows him.
    if (controller) Object::Destroy(controller.get());
    if (charCtrl) Object::Destroy(charCtrl.get());
    if (gb) Object::Destroy(gb.get());
    if (Camera* cam = fpsCam.get()) cam->SetEnabled(false);
    const ProgressManager* pm = ProgressManager::Instance();
    if (MPShooter* shooter = myShooter.get()) {
        // The event sounds have to be set while the shooter still exists, just before it is
        // destroyed.
        if (pm && pm->event_april_fools) shooter->SetEventSounds();
        Object::Destroy(shooter);
    }
    if (Look* l = look.get()) {
        // Only the local player's own ear may stay on, or the scene would have several listeners
        // at once.
        if (AudioListener* ear = l->gameObject()->GetComponent<AudioListener>()) ear->SetEnabled(false);
        Object::Destroy(l);
    }
    Show(armRig.get(), false);
    Show(avatar.get(), true);
    // This is the root's audio source; the body's voice uses the one on the rig's object.
    if (AudioSource* source = gameObject()->GetComponent<AudioSource>()) Object::Destroy(source);

    Transform* tagText = TransformOf(NameTagText.get());
    Show(Up(tagText, 2), true);
    if (Text* t = NameTagText.get()) t->SetText(owner.NickName());
    if (Transform* bg = Up(tagText, 1)) nameTagBG = bg->gameObject()->GetComponent<Image>();
    AddMinimapMarker(owner);
}

// Makes the marker hidden and at its map's size: full on map 1, half on the others and when the
// match settings are absent. Without a template no marker is made, so lumoEnemyMarker stays empty
// and its users must allow for that.
void MPPlayerController::AddMinimapMarker(const NetPlayer& owner) {
    MPUIManager* ui = MPUIManager::Instance();
    const GameObject* markerTemplate = ui ? ui->enemyLocater.get() : nullptr;
    if (!markerTemplate) {
        Debug::LogError("MP player: the match HUD has no marker template for other players");
        return;
    }
    RectTransform* map = ui->miniMap.get();
    GameObject* marker = Object::Instantiate(markerTemplate, map ? map->transform() : nullptr);
    // The template's blinking is not wanted on a player's marker.
    if (Blinker* blink = marker->GetComponent<Blinker>()) Object::Destroy(blink);
    const LumoManager* lumo = LumoManager::Instance();
    const bool fullSize = lumo && lumo->selectedMapId == kMarkerFullSizeMap;
    const float s = fullSize ? 1.f : kMarkerSmallScale;
    marker->transform()->SetLocalScale({s, s, s});
    marker->SetName(owner.NickName() + "'s marker");
    lumoEnemyMarker = marker->transform();
    marker->SetActive(false);
}

// ---- the first frame ---------------------------------------------------------------------------

void MPPlayerController::Start() {
    if (ownCopy_) FirstFrameOwnCopy();
    // Detached so that the ragdoll can show and lie still while the player object moves or hides.
    // It no longer goes with its parent, so OnDestroy destroys it separately.
    if (GameObject* rag = myRagdoll.get()) rag->transform()->SetParent(nullptr);
    const LumoManager* lumo = LumoManager::Instance();
    if (lumo && lumo->selectedMapId == kOffsetMap) mapOffset = kNoobTownMapOffset;
}

void MPPlayerController::FirstFrameOwnCopy() {
    MPUIManager* ui = MPUIManager::Instance();
    if (ui) ui->SelectWeapon(1);
    NetworkClient& net = NetworkClient::Get();
    if (const NetRoom* room = net.CurrentRoom(); room && ui) {
        // A visible room has no use for the private-match panel; a hidden one shows its name as
        // the code to pass on to friends.
        if (room->IsVisible()) {
            if (GameObject* panel = ui->privateMatchSettings.get()) Object::Destroy(panel);
        } else if (Text* code = ui->roomName.get()) {
            code->SetText("Room Code: " + room->Name());
        }
    }
    if (AvatarIk* rig = avik.get()) {
        if (const ProgressManager* pm = ProgressManager::Instance()) {
            const Costume c = *pm->myCostume;
            // Dresses the local rig itself, since the call sent at creation went to the others
            // only.
            rig->SetMyCostume(c.hatId, c.eyewearId, c.facialHair, c.beardId, c.skinId, c.shirtId, c.pantId,
                              c.shoesId);
        }
    }
    MPGameManager* gm = MPGameManager::Instance();
    // Without a director or a free point the player stays where he was created.
    if (Transform* spawn = gm ? gm->GetSpawnPoint() : nullptr) {
        transform()->SetPositionAndRotation(spawn->position(), spawn->rotation());
        // The view turns the body, so it starts facing the way the point does.
        if (Look* l = look.get()) l->SetPitchYaw(0.f, spawn->eulerAngles().y);
    }
    TakeTeamAtFirstFrame();
}

// ---- destroy -----------------------------------------------------------------------------------

void MPPlayerController::OnDestroy() {
    // The director goes with the scene; a scene unload may take it first.
    MPGameManager* gm = MPGameManager::Instance();
    MoveTeamCount(myteamId, 0);  // a player without a team was never counted
    if (ownCopy_) {
        // The camera goes with this object, so it reads as gone already; its place is still
        // there to read.
        if (gm) gm->HandleDisconnection(TransformOf(look.Raw()));
    } else {
        if (gm) {
            // Clears entries whose player is already gone as well as this one, so the list holds
            // no dead references afterwards.
            std::erase_if(gm->otherPlayers, [this](const Ref<Transform>& t) { return !t || t.get() == transform(); });
        }
        if (Transform* marker = lumoEnemyMarker.get()) Object::Destroy(marker->gameObject());
    }
    if (GameObject* rag = myRagdoll.get()) Object::Destroy(rag);
    // The vehicle ragdoll leaves the player object when he is thrown out.
    if (Transform* rag = PlayerRagdoll.get(); rag && rag->root() != transform()) Object::Destroy(rag->gameObject());
}

// ---- the gun hand-off --------------------------------------------------------------------------

MPShooter* MPPlayerController::GetShooter() const {
    // Looks the shooter up through the look component, which remote copies destroy, so it gives
    // null there.
    const Look* l = look.get();
    return l ? l->gameObject()->GetComponent<MPShooter>() : nullptr;
}

void MPPlayerController::InitializeGunToPlayer(const NetPlayer& player) {
    // One queue entry and one timed call are added together, with the same delay, so calls and
    // entries pair up in order: actors 4 and 7 arriving at 0 s and 1 s are served at 2 s and 3 s.
    pendingGunActors.push_back(player.ActorNumber());
    Invoke(&MPPlayerController::InitGunNow, kGunHandOffSeconds);
}

void MPPlayerController::InitGunNow() {
    if (pendingGunActors.empty()) return;
    p = pendingGunActors.front();
    // Taken off before the checks below, so a newcomer who has left uses up his own call and can't
    // hold up the next one.
    pendingGunActors.pop_front();
    const NetPlayer* to = NetworkClient::Get().FindPlayer(p);
    NetworkView* view = networkView();
    if (!to || !view) return;  // he left within the 2 s
    const MPShooter* shooter = myShooter.get();
    const std::int32_t gun = shooter ? shooter->currGunId : 0;
    // Sent to this one player, not to the room: the others already follow the gun through the
    // ordinary switch calls.
    view->RPC("SwitchWeaponRPC", *to, {gun});
    Debug::LogF("Gun in hand goes to actor ", p);
}

// ---- lookups -----------------------------------------------------------------------------------

MPWeapon* MPPlayerController::WeaponAt(int gunId) const {
    // Checked as a signed number first; a negative id cast to size_t would become a huge index.
    if (gunId < 0 || gunId >= static_cast<int>(weaponList.size())) return nullptr;
    return weaponList[static_cast<std::size_t>(gunId)].get();
}

int MPPlayerController::ActiveBodyGun() const {
    for (std::size_t i = 0; i < avatarGuns.size(); ++i) {
        const Transform* gun = avatarGuns[i].get();
        // Tests the model's own switch, so the gun is still found while the whole body is hidden.
        if (gun && gun->gameObject()->activeSelf()) return static_cast<int>(i);
    }
    return -1;
}

MPPlayerController* MPPlayerController::Of(const NetPlayer& player) {
    // The pointer form of any_cast gives null for an empty record or another type instead of
    // throwing.
    const auto* ref = std::any_cast<Ref<GameObject>>(&player.TagObject);
    GameObject* attached = ref ? ref->get() : nullptr;
    if (!attached) return nullptr;  // no copy yet, or destroyed
    // The record holds the rig's object, below the player, so the controller is looked for on the
    // root.
    Transform* root = attached->transform()->root();
    return root ? root->gameObject()->GetComponent<MPPlayerController>() : nullptr;
}
