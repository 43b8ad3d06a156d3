/*
 * Stages a visit to the gun shop, the car dealer, a garage or a lock-up in the loaded world. Each
 * registered scene creates a stager with its mode, keeps it across the load and switches to the
 * world. The stager's Update counts down the settling time and calls Stage once, which gives the
 * player money, then places player, view and car for that mode.
 */
#include "content/previews/ShopPreview.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/world/GunShop.h"
#include "content/world/WorldScene.h"
#include "director/Bank.h"
#include "director/CarDealer.h"
#include "director/Garage.h"
#include "director/GameManager.h"
#include "director/GunId.h"
#include "director/Inventory.h"
#include "director/PropertyDealer.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "player/Shooter.h"
#include "vehicles/VehicleParent.h"

namespace {

// Turns the player's view onto `at`.
void Face(GameManager& gm, Vector3 at) {
    Shooter* s = gm.shooter.get();
    Look* look = s ? s->look.get() : nullptr;
    if (!look) return;
    // Measured from the shooter's transform rather than the player's, so the angles fit the place
    // the view belongs to.
    const Vector3 d = at - s->transform()->position();
    // Pitch is negated because looking up is negative here: a target 1 up and 1 ahead along z
    // gives pitch -45 and yaw 0.
    look->SetPitchYaw(-std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg,
                      std::atan2(d.x, d.z) * Mathf::Rad2Deg);
}

}  // namespace

void ShopStager::Update() {
    if (staged) return;
    waited_ += Time::deltaTime();
    if (waited_ < settle) return;
    // Set before staging, so an early return inside Stage is final and is not retried on the next
    // frame.
    staged = true;
    Stage();
}

void ShopStager::Stage() {
    GameManager* gm = GameManager::Instance();
    PlayerController* p = gm ? gm->player.get() : nullptr;
    Inventory* shop = Inventory::Instance();
    if (!p || !shop) {
        Debug::LogWarning("shop preview: no player or shop to stage");
        return;
    }
    if (UIManager* ui = UIManager::Instance()) ui->ShowTutorial(false);
    // Paid in before the mode is chosen, so the gun purchases below have money to draw on.
    if (Bank* bank = Bank::Instance()) bank->CollectMoney(4000);
    if (mode == Mode::GunShop) {
        // Buys the first and the sixth gun for sale; the list must reach at least index
        // kFirstForSale + 5, as nothing checks its size.
        for (int id : {GunShop::kFirstForSale, GunShop::kFirstForSale + 5}) shop->BuyGun(shop->guns[static_cast<std::size_t>(id)].get());
        const GunId* rackMiddle = shop->guns[static_cast<std::size_t>(GunShop::kFirstForSale + 1)].get();
        const Vector3 at = rackMiddle->transform()->position() + Vector3(0.f, -0.5f, 1.8f);
        // Ten units along x from the aim point, with a fixed height in place of the rack's.
        p->transform()->SetPosition({at.x + 10.f, 1.15f, at.z});
        Face(*gm, at + Vector3(0.f, 0.1f, 0.f));
        Debug::LogF("gun shop preview staged at frame ", Time::frameCount());
        return;
    }
    if (mode == Mode::LockUp) {
        // Takes the third dealer in the list; with fewer than three the visit ends without moving
        // the player.
        const PropertyDealer* board = shop->Dealers.size() > 2 ? shop->Dealers[2].get() : nullptr;
        if (!board) return;
        const Transform* b = board->transform();
        const Vector3 out = b->forward();  // from the door towards the street
        p->transform()->SetPosition(b->position() + out * 4.5f + b->right() * 1.5f + Vector3(0.f, 1.15f, 0.f));
        // The aim point lies 2.5 behind the board and 1.5 to its other side, so from 4.5 in front
        // the view crosses the front at a slant.
        Face(*gm, b->position() + Vector3(0.f, 1.6f, 0.f) - out * 2.5f - b->right() * 1.5f);
        Debug::LogF("lock-up preview staged at frame ", Time::frameCount());
        return;
    }
    if (mode == Mode::Garage) {
        // What the garage builds at start for a stored car, in the middle garage.
        std::vector<Garage*> garages = Object::FindObjectsOfType<Garage>();
        // The search promises no useful order, so sorting by id is what makes index 1 the middle
        // garage of three.
        std::sort(garages.begin(), garages.end(), [](const Garage* a, const Garage* b) { return a->garageId < b->garageId; });
        const Prefab* tpl = gm->garageCars.size() > 1 ? gm->garageCars[1] : nullptr;
        if (garages.size() < 2 || !tpl) return;
        const Transform* g = garages[1]->transform();
        GameObject* car = Object::Instantiate(*tpl, g->position(), g->rotation());
        // Culling is switched off before the car is activated, so it is not hidden for being far
        // from the player.
        if (VehicleParent* vp = car->GetComponent<VehicleParent>()) vp->Cull = false;
        car->SetActive(true);
        const Vector3 door = g->parent() ? g->parent()->position() : g->position();
        // Points from the parking spot out through the door; the player is set 7 along it and
        // looks back to a point 2 inside.
        const Vector3 out = (door - g->position()).normalized();
        p->transform()->SetPosition(door + out * 7.f + Vector3(2.5f, 1.15f, 0.f));
        Face(*gm, door + Vector3(0.f, 1.2f, 0.f) - out * 2.f);
        Debug::LogF("garage preview staged at frame ", Time::frameCount());
        return;
    }
    // A sports car at the showroom's door, the player at the wheel, rolled into the zone.
    CarDealer* dealer = Object::FindObjectOfType<CarDealer>();
    const Prefab* tpl = gm->garageCars.size() > 1 ? gm->garageCars[1] : nullptr;
    if (!dealer || !tpl) return;
    const Transform* zone = dealer->transform();
    // Starts 9 in front of the zone, turned half round to face it, so the player gets in outside.
    GameObject* car = Object::Instantiate(*tpl, zone->position() + zone->forward() * 9.f + Vector3(0.f, -0.4f, 0.f),
                                          zone->rotation() * Quaternion::Euler(0.f, 180.f, 0.f));
    if (VehicleParent* vp = car->GetComponent<VehicleParent>()) vp->Cull = false;
    car->SetActive(true);
    // EnterOrExitCar takes no argument, so the car to enter has to be set first.
    gm->carToDrive = car->GetComponent<MobileInputGet>();
    gm->EnterOrExitCar();
    // Moved only after the player has got in, so the car reaches the zone with its driver.
    car->transform()->SetPosition(zone->position() + Vector3(0.f, -0.6f, 0.f));
    Debug::LogF("car dealer preview staged at frame ", Time::frameCount());
}

namespace ShopPreview {
namespace {

void Build(ShopStager::Mode mode) {
    GameObject* go = GameObject::Create("Shop Stager");
    go->AddComponent<ShopStager>([mode](ShopStager& s) { s.mode = mode; });
    // Must be marked before the load below, or the stager would go with the scene that created it.
    Object::DontDestroyOnLoad(go);
    SceneManager::LoadScene(WorldScene::kName);
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kGunShopIndex, kGunShopName, [] { Build(ShopStager::Mode::GunShop); });
    SceneManager::RegisterScene(kCarDealerIndex, kCarDealerName, [] { Build(ShopStager::Mode::CarDealer); });
    SceneManager::RegisterScene(kGarageIndex, kGarageName, [] { Build(ShopStager::Mode::Garage); });
    SceneManager::RegisterScene(kLockUpIndex, kLockUpName, [] { Build(ShopStager::Mode::LockUp); });
}

}  // namespace ShopPreview
