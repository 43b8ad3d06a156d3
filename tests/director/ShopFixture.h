#pragma once

// The gun shop, the property locks and the garages on top of the weapons' small world: shop
// guns with price labels, the player's real guns in the same order (then the thrown rigs),
// property locks with barriers, a HUD that shows short messages, and the shop itself, built
// after the bank. Reload() builds the same world again over the same data folder, as loading
// the world scene anew does.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "director/Garage.h"
#include "director/GunId.h"
#include "director/Inventory.h"
#include "director/PropertyDealer.h"
#include "engine/serial/DataFile.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"
#include "player/Grabber.h"
#include "player/WeaponsFixture.h"

struct ShopLayout {
    int shopGuns = 6;  // weapon ids 0..5; 1 and 2 are the heroes' own guns
    int properties = 3;
    std::vector<int> garageIds = {};
    std::vector<bool> sceneBought = {};  // default: none bought
    int gunPrice = 300;
};

class ShopFixture : public WeaponsFixture {
protected:
    static constexpr int kMag = 6;

    // Shop guns are pistols 0..n-1, then the hand grenade, the boogie bomb and the money thrower.
    std::vector<RigRow> Rows(int shopGuns) const {
        std::vector<RigRow> rows;
        for (int i = 0; i < shopGuns; ++i) rows.push_back({"Pistol", WeaponType::Pistol, false, 0.1f, 0.f, kMag, 30, 24});
        rows.push_back({Weapon::kGrenadeRig, WeaponType::Grenade, false, 0.1f, 0.f, 1, 5, 3, 2.5f});
        rows.push_back({Weapon::kBoogieRig, WeaponType::Grenade, false, 0.1f, 0.f, 1, 5, 3, 1.5f});
        rows.push_back({Weapon::kMoneyRig, WeaponType::Grenade, false, 0.1f, 0.f, 1, 5, 3, 2.f, 20});
        return rows;
    }
    int GrenadeId() const { return layout.shopGuns; }
    int BoogieId() const { return layout.shopGuns + 1; }
    int MoneyId() const { return layout.shopGuns + 2; }

    void BuildShop(const ShopLayout& s = {}) {
        layout = s;
        BuildGuns(Rows(s.shopGuns));
        Populate();
    }

    // The world scene loaded anew: every object goes, the files and preferences stay.
    void Reload(const ShopLayout& s) {
        const auto kept = TempPath("korvath-shop-kept");
        std::filesystem::remove_all(kept);
        std::filesystem::copy(dataDir, kept);
        engine().DestroyAllObjects();
        Step(1);
        layout = s;
        BuildGuns(Rows(s.shopGuns));  // empties the data folder
        std::filesystem::remove_all(dataDir);
        std::filesystem::copy(kept, dataDir);
        Populate();
    }
    void Reload() { Reload(layout); }

    GunId* ShopGun(int i) const { return shop->guns[static_cast<std::size_t>(i)].get(); }
    Text* Label(int i) const { return shop->gunText[static_cast<std::size_t>(i)].get(); }
    PropertyDealer* Lock(int i) const { return shop->Dealers[static_cast<std::size_t>(i)].get(); }
    std::filesystem::path File(std::string_view name) const { return DataFile::Path(name); }

    static std::vector<std::uint8_t> Bytes(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void Put(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Files set aside in the data folder.
    int AsideCount() const {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dataDir)) {
            if (e.path().filename().string().find(".damaged-") != std::string::npos) ++n;
        }
        return n;
    }

    ShopLayout layout;
    Inventory* shop = nullptr;
    UIManager* ui = nullptr;
    Text* actionText = nullptr;
    std::vector<Garage*> garageList;

private:
    void Populate() {
        GameObject* hud = GameObject::Create("HUD");
        GameObject* msg = GameObject::Create("Action");
        msg->transform()->SetParent(hud->transform(), false);
        actionText = msg->AddComponent<Text>();
        ui = hud->AddComponent<UIManager>([&](UIManager& u) { u.actionText = actionText; });

        std::vector<Ref<GunId>> shopGuns;
        std::vector<Ref<Text>> labels;
        for (int i = 0; i < layout.shopGuns; ++i) {
            GameObject* g = GameObject::Create("Shop Gun " + std::to_string(i));
            g->SetTag("WPN");
            g->transform()->SetPosition({static_cast<float>(i), 1.f, 40.f});
            g->AddComponent<BoxCollider>();
            const bool bought = i < static_cast<int>(layout.sceneBought.size()) && layout.sceneBought[static_cast<std::size_t>(i)];
            shopGuns.push_back(g->AddComponent<GunId>([&](GunId& id) {
                id.id = i;
                id.price = layout.gunPrice;
                id.bought = bought;
            }));
            GameObject* l = GameObject::Create("Price " + std::to_string(i));
            labels.push_back(l->AddComponent<Text>(
                [&](Text& t) { t.SetText(std::to_string(layout.gunPrice) + " $"); }));
        }
        std::vector<Ref<PropertyDealer>> locks;
        for (int i = 0; i < layout.properties; ++i) {
            GameObject* barrier = GameObject::Create("Barrier " + std::to_string(i));
            GameObject* d = GameObject::Create("Property " + std::to_string(i));
            d->SetTag("Propt");
            d->transform()->SetPosition({-20.f - 5.f * static_cast<float>(i), 1.f, 0.f});
            d->AddComponent<BoxCollider>();
            locks.push_back(d->AddComponent<PropertyDealer>([&](PropertyDealer& p) {
                p.propertyId = i;
                p.lockObject = barrier;
                p.particlePos = d->transform();
            }));
        }
        garageList.clear();
        std::vector<Ref<Garage>> garages;
        for (int id : layout.garageIds) {
            GameObject* g = GameObject::Create("Garage " + std::to_string(id));
            g->transform()->SetPosition({100.f + 20.f * static_cast<float>(garages.size()), 0.f, 0.f});
            garageList.push_back(g->AddComponent<Garage>([&](Garage& x) { x.garageId = id; }));
            garages.push_back(garageList.back());
        }
        // After the bank (BuildGuns made it): the shop reads the bank file as it is created.
        shop = GameObject::Create("Inventory")->AddComponent<Inventory>([&](Inventory& inv) {
            inv.guns = shopGuns;
            inv.gunText = labels;
            for (int i = 0; i < layout.shopGuns; ++i) inv.RealGuns.push_back(shooter->Guns[static_cast<std::size_t>(i)]);
            inv.Dealers = locks;
            inv.garages = garages;
        });
    }
};
