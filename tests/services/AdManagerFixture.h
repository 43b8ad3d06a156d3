#pragma once

// A small world for the advert wrapper: the director's world with the HUD and the bank, a
// shop with one display gun on a locked weapon, a pending phone order that counts its runs,
// the online menu as a registration, the wrapper, and the provider on short timings with a
// made-up key (a finished video closes itself; nothing is drawn unless a test asks).

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "director/GunId.h"
#include "director/Inventory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "interface/HudFixture.h"
#include "online/interface/MPMenuUI.h"
#include "platform/ads/AdProvider.h"
#include "player/Weapon.h"
#include "services/AdManager.h"

namespace adtest {

inline constexpr float kDt = 1.f / 60.f;
inline constexpr const char* kKey = "00112233445566778899aabbccddeeff0011223344556677";

inline const Prefab* OrderedCar() {
    static const Prefab* p = Prefab::Register("Advert Test Car", [] { return GameObject::Create("Advert Car"); });
    return p;
}

inline int OrderedCars() {
    int n = 0;
    const std::string name = OrderedCar()->name() + "(Clone)";
    for (Transform* t : Object::FindObjectsOfType<Transform>()) n += t->gameObject()->name() == name;
    return n;
}

// What the world has been paid so far.
struct Paid {
    int money = 0;
    int orders = 0;    // the pending order ran
    int cars = 0;      // copies dropped in front of the player
    bool trial = false;
    bool revived = false;
    int rentals = 0;
    int prizes = 0;
    bool operator==(const Paid&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Paid& p) {
    return os << "{money " << p.money << ", orders " << p.orders << ", cars " << p.cars << ", trial " << p.trial
              << ", revived " << p.revived << ", rentals " << p.rentals << ", prizes " << p.prizes << "}";
}

class AdWorld : public HudFixture {
protected:
    void SetUp() override {
        listener = Debug::messageReceived().Add([this](const std::string& text, LogType) { logs.push_back(text); });
        cfg.appKey = kKey;
        cfg.loadSeconds = 0.2f;
        cfg.rewardedSeconds = 1.f;
        cfg.interstitialSeconds = 1.f;
        cfg.autoClose = true;  // a finished video closes itself
        BuildHud();
        ads.SetPresenter(nullptr);  // nothing drawn; the world test uses the real screens

        // The shop with one display gun whose weapon is locked.
        GameObject* gunObj = GameObject::Create("Shop Gun");
        gun = gunObj->AddComponent<GunId>();
        weapon = GameObject::Create("Pistol")->AddComponent<Weapon>();
        shop = GameObject::Create("Inventory")->AddComponent<Inventory>([&](Inventory& inv) {
            inv.guns = {gun};
            inv.RealGuns = {weapon};
        });
        weapon->IsLocked = true;  // locked until bought or tried
        shop->gunToTry = gun;

        gm->currentOrder = [this] {
            ++orders;
            gm->CarToSpawn = OrderedCar();
        };
        // The online menu as a registration only: never woken, so none of its own start runs.
        GameObject* menuObj = GameObject::Create("MP Menu");
        menuObj->SetActive(false);
        menu = menuObj->AddComponent<MPMenuUI>();

        manager = GameObject::Create("Ads")->AddComponent<AdManager>();
        manager->SetMpM(menu);
        Step();
        startMoney = bank->MyMoney;
    }

    // The engine still logs as it ends, after this fixture's members are gone.
    void TearDown() override {
        HudFixture::TearDown();
        Debug::messageReceived().Remove(listener);
    }

    void StartAds(bool consent = true) {
        ads.Configure(cfg);
        manager->Initiallize(consent);
        Step(30);  // past the load
    }
    void Kill() {
        player->TakeDamage(1000);
        Step();
    }
    // Long enough for a one-second video to end, close and pay, and for a drop 0.1 s later.
    void WatchToTheEnd() { Step(90); }

    int Logged(const std::string& text) const {
        return static_cast<int>(std::count(logs.begin(), logs.end(), text));
    }

    // Errors from the adverts (the small world logs its own about its sound mixer).
    int AdErrors() const {
        return static_cast<int>(std::count_if(errors.begin(), errors.end(), [](const std::string& e) {
            return e.rfind("ads:", 0) == 0 || e.rfind("AdManager", 0) == 0;
        }));
    }

    Paid Observe() const {
        Paid p;
        p.money = bank->MyMoney - startMoney;
        p.orders = orders;
        p.cars = OrderedCars();
        p.trial = gun->tempUnlock && !weapon->IsLocked;
        p.revived = player->IsAlive && player->health == 100 && !animator->GetBool("GameOver") &&
                    ui->healthBarImg->fillAmount() == 1.f;
        p.rentals = Logged("AdManager: rental video paid to the online menu");
        // The menu's own line: the chest's prize reached it.
        p.prizes = Logged("giving item");
        return p;
    }

    AdProvider& ads = AdProvider::Instance();
    AdSettings cfg;
    AdManager* manager = nullptr;
    GunId* gun = nullptr;
    Weapon* weapon = nullptr;
    Inventory* shop = nullptr;
    MPMenuUI* menu = nullptr;
    int orders = 0;
    int startMoney = 0;
    std::vector<std::string> logs;
    std::uint64_t listener = 0;
};

}  // namespace adtest
