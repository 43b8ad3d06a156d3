// One visit to the gun shop and the garages, saved at the shop's save spot, then the world
// loaded anew: the bought gun keeps its rounds, the balance, the bought lock-up and the parked
// car are back. Then the parked car is driven into the showroom and sold for the offer.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "content/world/GunShop.h"
#include "content/world/WorldScene.h"
#include "director/Bank.h"
#include "director/MyPlayerPrefs.h"
#include "engine/prefs/PlayerPrefs.h"
#include "director/CarDealer.h"
#include "director/Garage.h"
#include "director/GameManager.h"
#include "director/GunId.h"
#include "director/Inventory.h"
#include "director/PropertyDealer.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "player/Grabber.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "player/Shooter.h"
#include "player/Weapon.h"
#include "support/EngineFixture.h"
#include "vehicles/VehicleParent.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kSmg = GunShop::kFirstForSale;  // the rack's first gun
constexpr int kCarId = 3;                     // a garage car of the fleet

class SaveScenario : public EngineFixture {
protected:
    void SetUp() override {
        dataDir = TempPath("korvath-save-scenario");
        std::filesystem::remove_all(dataDir);
        Application::SetPersistentDataPath(dataDir);
        Time::SetFixedDeltaTime(kDt);
        Random::InitState(36);
        WorldScene::Register();
        WorldScene::SetCameraPose(std::nullopt);
        // A returning player: the first launch's tutorial would hold the game paused.
        PlayerPrefs::SetInt(MyPlayerPrefs::SessionCount, 1);
        // Past the story's intro, which holds the body on a new game.
        PlayerPrefs::SetInt(MyPlayerPrefs::Story, 1);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        std::filesystem::remove_all(dataDir);
    }

    // The world scene, without its streamed districts (the shop stands in the base scene).
    void LoadWorld() {
        SceneManager::LoadScene(WorldScene::kName);
        Step(1, kDt);
        if (GameObject* streamer = GameObject::Find("Scene Manager")) streamer->SetActive(false);
        Step(5, kDt);
        gm = GameManager::Instance();
        shop = Inventory::Instance();
        ui = UIManager::Instance();
        bank = Bank::Instance();
        ASSERT_TRUE(gm && shop && ui && bank);
        player = gm->player.get();
        shooter = gm->shooter.get();
        ASSERT_TRUE(player && shooter);
        player->health = 1000000;
    }

    // Stands the player at `feet` and turns the view onto `at`.
    void LookAt(Vector3 feet, Vector3 at) {
        player->transform()->SetPosition(feet + Vector3(0.f, 1.f, 0.f));
        Step(2, kDt);
        const Vector3 eye = shooter->transform()->position();
        const Vector3 d = at - eye;
        const float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
        const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg;
        if (Look* l = shooter->look.get()) l->SetPitchYaw(pitch, yaw);
        Step(2, kDt);
    }
    GameObject* InView() const { return ui->grabber ? ui->grabber->GetObjectInView() : nullptr; }
    Garage* FirstGarage() const {
        for (const Ref<Garage>& g : shop->garages) {
            if (g && g->garageId == 0) return g.get();
        }
        return nullptr;
    }
    VehicleParent* CarIn(const Garage& g) const {
        for (VehicleParent* v : Object::FindObjectsOfType<VehicleParent>(true)) {
            if (v->id == kCarId && Vector3::Distance(v->transform()->position(), g.transform()->position()) < 3.f) return v;
        }
        return nullptr;
    }

    std::filesystem::path dataDir;
    GameManager* gm = nullptr;
    Inventory* shop = nullptr;
    UIManager* ui = nullptr;
    Bank* bank = nullptr;
    PlayerController* player = nullptr;
    Shooter* shooter = nullptr;
};

TEST_F(SaveScenario, aSavedVisitComesBackAndTheParkedCarSellsAtTheDealer) {
    LoadWorld();
    EXPECT_EQ(bank->MyMoney, 100) << "a fresh game";
    bank->CollectMoney(6000);

    // Buy the SMG off the rack through the HUD's buy button.
    GunId* smg = shop->guns[kSmg].get();
    ASSERT_NE(smg, nullptr);
    EXPECT_FALSE(smg->bought);
    const Vector3 gunAt = smg->transform()->position();
    LookAt({gunAt.x + 6.5f, 0.15f, gunAt.z}, gunAt);
    ASSERT_EQ(InView(), smg->gameObject());
    ui->BuyTryWeapon(true);
    EXPECT_TRUE(smg->bought);
    EXPECT_EQ(shop->gunText[kSmg]->text(), "SOLD");
    EXPECT_EQ(bank->MyMoney, 6100 - smg->price);

    // Fire part of a magazine, then buy a refill.
    shooter->SwitchWeaponDirectly(kSmg);
    Step(3, kDt);
    Weapon* gun = shooter->Guns[kSmg].get();
    const int full = gun->ammo + gun->loadedBullets;
    for (int shot = 0; shot < 5; ++shot) {
        shooter->Shoot();
        Step(3, kDt);
    }
    EXPECT_EQ(gun->ammo + gun->loadedBullets, full - 5);
    EXPECT_LT(gun->loadedBullets, gun->magSize);
    ui->BuyAmmo();
    const int rounds = gun->ammo + gun->loadedBullets;
    EXPECT_EQ(rounds, full - 5 + gun->shopAmmo);

    // Buy the second lock-up by looking at its board.
    PropertyDealer* lockUp = shop->Dealers[1].get();
    ASSERT_NE(lockUp, nullptr);
    const Vector3 boardAt = lockUp->transform()->position() + Vector3(0.f, 1.4f, 0.f);
    LookAt({boardAt.x, 0.15f, boardAt.z - 4.f}, boardAt);
    ASSERT_EQ(InView(), lockUp->gameObject());
    ui->BuyProperty();
    EXPECT_TRUE(lockUp->bought);
    EXPECT_FALSE(lockUp->lockObject->activeSelf());

    // Park a car in the first garage.
    Garage* garage = FirstGarage();
    ASSERT_NE(garage, nullptr);
    ASSERT_NE(gm->garageCars[kCarId], nullptr);
    // Set down at the door with the player beside it, then parked. A headless run sees no
    // view, so the car's culling proxy (which shows a car only once seen) is left out.
    const Transform* door = garage->transform();
    player->transform()->SetPosition(door->position() + door->forward() * 6.f + door->right() * 4.f + Vector3(0.f, 0.5f, 0.f));
    GameObject* car = Object::Instantiate(*gm->garageCars[kCarId], door->position() + door->forward() * 7.f, door->rotation());
    ASSERT_NE(car, nullptr);
    car->GetComponent<VehicleParent>()->Cull = false;
    car->SetActive(true);
    Step(30, kDt);
    EXPECT_EQ(garage->parkedCar, Garage::kNoCar);
    // Without the streamed street in front the garage floor is a step up: set it inside.
    car->transform()->SetPositionAndRotation(door->position() + Vector3(0.f, 0.2f, 0.f), door->rotation());
    Step(100, kDt);
    EXPECT_EQ(garage->parkedCar, kCarId);
    EXPECT_LT(Vector3::Distance(car->transform()->position(), door->position()), 3.f);

    // Walk onto the save spot.
    const int money = bank->MyMoney;
    GameObject* spot = nullptr;
    for (Collider* c : Object::FindObjectsOfType<Collider>()) {
        if (c->CompareTag("Save")) spot = c->gameObject();
    }
    ASSERT_NE(spot, nullptr);
    player->transform()->SetPosition(spot->transform()->position() + Vector3(2.5f, 0.f, 0.f));
    Step(3, kDt);
    player->transform()->SetPosition(spot->transform()->position());
    Step(5, kDt);
    ASSERT_TRUE(std::filesystem::exists(dataDir / "GunSave.vurto"));
    EXPECT_TRUE(std::filesystem::exists(dataDir / "BankSave.vurto"));
    EXPECT_TRUE(std::filesystem::exists(dataDir / "PDealer.vurto"));
    EXPECT_EQ(ui->taskCompleteTxt ? ui->taskCompleteTxt->text() : std::string("Game Saved!"), "Game Saved!");

    // The world anew.
    LoadWorld();
    smg = shop->guns[kSmg].get();
    EXPECT_TRUE(smg->bought);
    EXPECT_EQ(shop->gunText[kSmg]->text(), "SOLD");
    EXPECT_EQ(bank->MyMoney, money);
    EXPECT_TRUE(shop->Dealers[1]->bought);
    EXPECT_FALSE(shop->Dealers[1]->lockObject->activeSelf());
    EXPECT_FALSE(shop->Dealers[0]->bought);
    shooter->SwitchWeaponDirectly(kSmg);
    Step(3, kDt);
    gun = shooter->Guns[kSmg].get();
    EXPECT_FALSE(gun->IsLocked);
    EXPECT_EQ(gun->ammo + gun->loadedBullets, rounds) << "the same rounds, no extra magazine";
    garage = FirstGarage();
    ASSERT_NE(garage, nullptr);
    player->transform()->SetPosition(garage->transform()->position() + garage->transform()->forward() * 8.f + Vector3(0.f, 0.5f, 0.f));
    Step(30, kDt);
    VehicleParent* parked = CarIn(*garage);
    ASSERT_NE(parked, nullptr) << "the car is back in its garage";
    EXPECT_EQ(garage->parkedCar, kCarId);

    // The garage built it switched off behind its culling proxy, waiting to be seen.
    if (GameObject* proxy = parked->myCullerCube.get()) Object::DestroyImmediate(proxy);
    parked->gameObject()->SetActive(true);
    Step(2, kDt);

    // Drive it into the showroom and take the offer.
    CarDealer* dealer = Object::FindObjectOfType<CarDealer>();
    ASSERT_NE(dealer, nullptr);
    gm->carToDrive = parked->GetComponent<MobileInputGet>();
    gm->EnterOrExitCar();
    Step(2, kDt);
    ASSERT_TRUE(gm->InTheCar);
    const int before = bank->MyMoney;
    parked->transform()->SetPositionAndRotation(dealer->transform()->position() + Vector3(0.f, -0.6f, 0.f),
                                                dealer->transform()->rotation());
    Step(5, kDt);
    ASSERT_EQ(dealer->carToSell.get(), parked->gameObject());
    const int offer = dealer->currentOffer;
    EXPECT_GE(offer, parked->minValue);
    EXPECT_LT(offer, parked->maxValue);
    Step(static_cast<int>(CarDealer::kShowUiDelay / kDt) + 5, kDt);
    ASSERT_TRUE(dealer->sellUi->activeSelf());
    EXPECT_EQ(dealer->offerText->text(), "SELL FOR: " + std::to_string(offer) + " $");
    dealer->CompleteDeal(true);
    Step(2, kDt);
    EXPECT_EQ(bank->MyMoney, before + offer);
    EXPECT_FALSE(dealer->sellUi->activeSelf());
    EXPECT_TRUE(player->gameObject()->activeSelf());
}

}  // namespace
