// The networked player's trigger contacts: ammunition pick-ups (dropped by the master where a
// player died, collected by the first living player to touch them), the door zones that offer
// a vehicle, the maps' portals, the single-player character's zones where a map carries them,
// and grabbing the physics object in view.
//
// Only the owner's copy hears triggers in a match: a remote copy has neither the mover nor a
// body, so the rows open to any copy act for the local player alone.

#include <cstdint>
#include <string>

#include "activities/MissionControl.h"
#include "director/Inventory.h"
#include "director/JumpScare.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "interface/MobileInputGet.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MPMapInfo.h"
#include "online/player/MPPickUp.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "platform/multiplayer/NetView.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkObjectFactory.h"
#include "platform/multiplayer/NetworkView.h"
#include "platform/multiplayer/RemoteCalls.h"
#include "player/Grabber.h"
#include "population/AIManager.h"
#include "population/ManAI.h"
#include "vehicles/HeliController.h"

namespace {
constexpr const char* kAmmoTag = "Ammo";
constexpr const char* kDoorTag = "CDoor";
constexpr const char* kPlaneDoor = "PDoor";
constexpr const char* kPortal = "Portal";
constexpr float kScareSeconds = 3.f;  // the jump-scare guard holds this long
constexpr int kScareDelays = 3;       // the figure jumps a whole 0, 1 or 2 s later
const Vector3 kAmmoAbove{0.f, 1.f, 0.f};  // a dropped pick-up floats this far above the body

std::int32_t I(int v) { return static_cast<std::int32_t>(v); }

void Show(const Ref<GameObject>& o, bool show) {
    if (GameObject* g = o.get()) g->SetActive(show);
}
void Play(MPAudioManager::Clip MPAudioManager::*clip) {
    if (MPAudioManager* bank = MPAudioManager::Instance()) bank->PlayGlobalAudio(bank->*clip);
}

// Magazines of rounds per pick-up on the room's map (the map settings' default without the
// connection client).
int AmmoMultiplier() {
    if (const LumoManager* lumo = LumoManager::Instance()) return lumo->GetMapAmmoMultiplier();
    return MPMapInfo{}.ammoMultiplier;
}

// Collects the pick-up whose trigger `zone` is: the rounds, the master asked to remove it
// everywhere, and this client's copy off at once so a second contact cannot take it again.
void Collect(MPPlayerController& me, const Collider& zone) {
    NetworkView* pickUp = NetworkView::Of(zone);
    if (!pickUp || !pickUp->isBound()) {
        Debug::LogErrorF("player: the pick-up ", zone.gameObject()->name(), " is not networked; left where it is");
        return;
    }
    me.CollectAmmo();
    me.CallOnPickUp(pickUp->ViewID());
    pickUp->gameObject()->SetActive(false);
}

// Offers the vehicle whose door zone is `door`: a car by its input bridge, a helicopter by its
// controller, a plane by the door's name; the drive button shows in every case.
void OfferVehicle(GameObject& door) {
    MPGameManager* gm = MPGameManager::Instance();
    MPUIManager* ui = MPUIManager::Instance();
    Transform* parent = door.transform()->parent();
    GameObject* vehicle = parent ? parent->gameObject() : nullptr;
    if (MobileInputGet* car = vehicle ? vehicle->GetComponent<MobileInputGet>() : nullptr) {
        if (gm) gm->carToDrive = car;
        if (ui) ui->vType = VehicleType::Car;
    } else if (HeliController* heli = vehicle ? vehicle->GetComponent<HeliController>() : nullptr) {
        if (gm) gm->heliToDrive = heli;
        if (ui) ui->vType = VehicleType::Helicopter;
    } else if (parent && door.name() == kPlaneDoor) {
        if (gm) gm->planeToDrive = parent;
        if (ui) ui->vType = VehicleType::Plane;
    }
    if (ui) Show(ui->driveButton, true);
}

// Across to the other portal of the pair, at the player's own height; at most once a second,
// so arriving inside the other portal does not send him straight back.
void PortalJump(MPPlayerController& me, const Transform& portal) {
    const float now = Time::time();
    if (now - me.portalEnterTime <= MPPlayerController::kPortalGap) return;
    me.portalEnterTime = now;
    Play(&MPAudioManager::Dun);
    const MPGameManager* gm = MPGameManager::Instance();
    const Transform* to = nullptr;
    if (gm && gm->portal1.get() == &portal) to = gm->portal2.get();
    else if (gm && gm->portal2.get() == &portal) to = gm->portal1.get();
    if (!to) return;  // a portal the director does not know moves nobody
    Transform* t = me.transform();
    const Vector3 at = to->position();
    t->SetPosition({at.x, t->position().y, at.z});
}

// The single-player character's save point, when the single-player shop is there.
void SaveProgress() {
    Inventory* shop = Inventory::Instance();
    if (!shop) {
        Debug::LogWarning("player: a save point without the single-player shop saves nothing");
        return;
    }
    const bool saved = shop->SaveGameAll();
    if (MPUIManager* ui = MPUIManager::Instance()) ui->ShowMessage(saved ? "Game Saved!" : "Game Not Saved!");
}
}  // namespace

// ---- dropping and removing the pick-up ---------------------------------------------------------

void MPPlayerController::SpawnAmmo(Vector3) {
    // The pick-up goes where this copy is, whatever position came with the call.
    NetworkClient& client = NetworkClient::Get();
    if (!client.IsMasterClient()) return;
    const Vector3 at = transform()->position() + kAmmoAbove;
    Debug::LogF("ammo for ", Nick(), " at ", at.x, " ", at.y, " ", at.z);
    if (!NetworkObjectFactory::InstantiateRoomObject(MPPickUp::kTemplate, at, Quaternion::identity, 0)) {
        Debug::LogErrorF("player: the ammunition pick-up for ", Nick(), " could not be made");
    }
}

void MPPlayerController::OnPickUp(std::int32_t pickUpViewId) {
    NetworkClient& client = NetworkClient::Get();
    std::shared_ptr<NetView> pickUp = client.FindView(pickUpViewId);
    if (!pickUp || !pickUp->IsRoomObject()) {
        Debug::LogWarningF("player: pick-up ", pickUpViewId, " is already gone");
        return;
    }
    if (client.IsMasterClient()) client.Destroy(*pickUp);
}

void MPPlayerController::CallOnPickUp(int viewId) {
    if (NetworkView* v = SendingView("pick-up")) v->RPC("OnPickUp", RpcTarget::MasterClient, {I(viewId)});
}

void MPPlayerController::CollectAmmo() {
    const MPShooter* shooter = myShooter.get();
    MPWeapon* gun = shooter ? shooter->CurrentGun.get() : nullptr;
    if (gun && gun->IsThrowable()) gun = shooter->GunAt(myPrimaryWeapon);
    if (!gun) {
        Debug::LogErrorF("player: ", Nick(), " has no gun to take the pick-up's rounds");
        return;
    }
    gun->ammo += gun->type == WeaponType::launcher ? 1 : gun->magSize * AmmoMultiplier();
    gun->LoadMagazine();
    gun->UpdateBulletCounter();
    Play(&MPAudioManager::pickup);
}

// ---- contacts ----------------------------------------------------------------------------------
// The first row whose test fits the trigger applies, even where its condition holds it back.

void MPPlayerController::OnTriggerEnter(Collider& other) {
    GameObject* zone = other.gameObject();
    const std::string& name = zone->name();
    MPUIManager* ui = MPUIManager::Instance();
    if (zone->CompareTag(kAmmoTag)) {
        // A dead player leaves it lying; a copy already switched off here is taken.
        if (IsMine() && IsAlive && health > 0.f && zone->activeInHierarchy()) Collect(*this, other);
    } else if (zone->CompareTag(kDoorTag)) {
        OfferVehicle(*zone);
    } else if (zone->CompareTag("Save")) {
        SaveProgress();
    } else if (zone->CompareTag("Inter")) {
        if (AIManager* crowd = AIManager::Instance()) crowd->MinimizeDist();
    } else if (zone->CompareTag("Finish")) {
        if (ui) {
            ui->RemoveMarker();
            ui->ShowMessage("Destination Reached");
        }
    } else if (zone->CompareTag("Spooky")) {
        if (!scared) {
            if (JumpScare* figure = zone->GetComponentInParent<JumpScare>()) {
                figure->Invoke("Scare", static_cast<float>(Random::Range(0, kScareDelays)));
            }
            scared = true;
            Invoke(&MPPlayerController::BeBrave, kScareSeconds);
            Debug::Log("scared");
        }
        Debug::Log("triggerred spooked");
    } else if (name == "CLT") {
        if (MissionControl* story = MissionControl::Control()) story->PickUP();
        zone->SetActive(false);
    } else if (name == "GANG") {
        // The zone's box goes off, so each gang turns once.
        for (ManAI* man : zone->GetComponentsInChildren<ManAI>()) man->BecomePolice();
        Play(&MPAudioManager::shockSound);
        if (BoxCollider* box = zone->GetComponent<BoxCollider>()) box->SetEnabled(false);
    } else if (name == kPortal) {
        if (IsMine()) PortalJump(*this, *zone->transform());
    }
}

void MPPlayerController::OnTriggerExit(Collider& other) {
    GameObject* zone = other.gameObject();
    if (zone->CompareTag(kDoorTag)) {
        // The helicopter stays offered once its door zone is left.
        if (MPGameManager* gm = MPGameManager::Instance()) {
            gm->carToDrive = {};
            if (zone->name() == kPlaneDoor) gm->planeToDrive = {};
        }
        if (MPUIManager* ui = MPUIManager::Instance()) Show(ui->driveButton, false);
    } else if (zone->CompareTag("Inter")) {
        if (AIManager* crowd = AIManager::Instance()) crowd->ResetDist();
    }
}

void MPPlayerController::BeBrave() { scared = false; }

// ---- grab ----------------------------------------------------------------------------------------

void MPPlayerController::Grab() {
    const Grabber* probe = gb.get();
    GameObject* target = probe ? probe->GetObjectInView() : nullptr;
    const Rigidbody* hold = grabBody.get();
    if (!target || !hold) return;
    target->transform()->SetPosition(hold->transform()->position());
    gb->IsGrabbing = true;
    Play(&MPAudioManager::woosh);
}

void MPPlayerController::Drop() {}
