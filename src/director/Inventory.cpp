#include "director/Inventory.h"

// Sections: creation and loading; the shop; saving; reading and writing the files.

#include <algorithm>
#include <string>

#include "activities/MissionControl.h"
#include "director/AudioManager.h"
#include "director/Bank.h"
#include "director/Garage.h"
#include "director/GameManager.h"
#include "director/GunId.h"
#include "director/MyPlayerPrefs.h"
#include "director/ProgressManager.h"
#include "director/PropertyDealer.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/DataFile.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"
#include "player/Grabber.h"
#include "player/PlayerController.h"
#include "player/Shooter.h"
#include "player/Weapon.h"
#include "shared/GunSave.h"
#include "shared/Money.h"
#include "shared/Property.h"

namespace {

template <class T>
T* At(const std::vector<Ref<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].get() : nullptr;
}

int Balance() {
    const Bank* bank = Bank::Instance();
    return bank ? bank->MyMoney : 0;
}

void Deduct(int amount) {
    if (Bank* bank = Bank::Instance()) bank->DeductMoney(amount);
}

Shooter* PlayerShooter() {
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->shooter.get() : nullptr;
}

// A bought display gun can no longer be looked at for the buy buttons.
void RemoveBox(GunId& gun) {
    if (BoxCollider* box = gun.gameObject()->GetComponent<BoxCollider>()) Object::Destroy(box);
}

}  // namespace

void Inventory::Declare(Declarations<Inventory>& d) {
    d.Method("SaveGameAll", &Inventory::SaveByName);
    d.Method("TryGun", &Inventory::TryGun);
    d.Method("BuyAmmo", &Inventory::BuyAmmo);
    d.Method("BuyProperty", &Inventory::BuyProperty);
}

// ---- creation and loading --------------------------------------------------------------------

void Inventory::Awake() {
    LoadData();
    LoadMoney();
    LoadProperty();
    InitializaRealGuns();
}

void Inventory::LoadData() {
    bool missing = false;
    const auto object = ReadRecord(kGunFile, GunSave::Shape(), missing);
    const auto save = object ? GunSave::FromObject(*object) : std::nullopt;
    if (!save) return;
    const std::size_t n = std::min({save->boughtGuns.size(), save->ammo.size(), guns.size()});
    for (std::size_t i = 0; i < n; ++i) {
        GunId* gun = guns[i].get();
        if (!gun) continue;
        gun->bought = save->boughtGuns[i];
        Weapon* real = At(RealGuns, static_cast<int>(i));
        if (!gun->bought || !real) continue;
        // The file holds reserve and magazine together: all of it goes to the reserve and the
        // gun fills its magazine from there (at its start, or now when it has started).
        real->ammo = std::max(0, save->ammo[i]);
        if (real->hasStarted()) real->LoadMagazine();
    }
}

void Inventory::LoadMoney() {
    Bank* bank = Bank::Instance();
    if (!bank) {
        Debug::LogError("Inventory: no bank to load the balance into");
        return;
    }
    bool missing = false;
    const auto object = ReadRecord(kBankFile, Money::Shape(), missing);
    if (const auto money = object ? Money::FromObject(*object) : std::nullopt) bank->MyMoney = money->TotalMoney;
}

void Inventory::LoadProperty() {
    bool missing = false;
    const auto object = ReadRecord(kPropertyFile, Property::Shape(), missing);
    if (missing) Debug::Log("No save game for Property found");
    const auto save = object ? Property::FromObject(*object) : std::nullopt;
    if (!save) return;
    const std::size_t n = std::min(save->RealEstate.size(), Dealers.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (PropertyDealer* p = Dealers[i].get()) p->bought = save->RealEstate[i];
    }
}

void Inventory::InitializaRealGuns() {
    for (int i = 0; i < static_cast<int>(guns.size()); ++i) {
        GunId* gun = guns[static_cast<std::size_t>(i)].get();
        if (!gun) continue;
        if (Weapon* real = At(RealGuns, i)) real->IsLocked = !gun->bought;
        if (gun->bought) {
            RemoveBox(*gun);
            MarkSold(i);
        }
    }
}

void Inventory::MarkSold(int index) {
    if (Text* label = At(gunText, index)) {
        label->SetText("SOLD");
        label->SetColor(soldColor);
    }
}

// ---- the shop ------------------------------------------------------------------------------

int Inventory::GetGunID(const GunId* gun) const {
    for (int i = 0; i < static_cast<int>(guns.size()); ++i) {
        if (gun && guns[static_cast<std::size_t>(i)].get() == gun) return i;
    }
    return kNotInShop;
}

void Inventory::BuyGun(GunId* gun) {
    if (!gun) return;
    const int index = GetGunID(gun);
    if (index == kNotInShop) {
        Debug::LogErrorF("Inventory: ", gun->gameObject()->name(), " is not one of the shop's guns");
        return;
    }
    if (Balance() < gun->price) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowOtherMessage("Not Enough Vrel Bucks");
        return;
    }
    Debug::Log("Buying Gun: " + gun->gameObject()->name());
    gun->bought = true;
    RemoveBox(*gun);
    if (Weapon* real = At(RealGuns, index)) real->IsLocked = false;
    MarkSold(index);
    Deduct(gun->price);
    if (ProgressManager* pm = ProgressManager::Instance()) pm->ReportGunPurchase(gun->gameObject()->name());
    if (AudioManager* sound = AudioManager::Instance()) sound->PlayGlobalAudio(sound->cash);
}

void Inventory::TryGun() {
    GunId* gun = gunToTry.get();
    if (!gun) return;
    // The trial goes by the gun's weapon slot; the shop keeps it equal to the shop index.
    Weapon* real = At(RealGuns, gun->id);
    if (!real) {
        Debug::LogErrorF("Inventory: no weapon ", gun->id, " to try");
        return;
    }
    real->IsLocked = false;
    if (Shooter* s = PlayerShooter()) s->SwitchWeaponDirectly(gun->id);
    gun->tempUnlock = true;
}

void Inventory::BuyAmmo() {
    Shooter* s = PlayerShooter();
    Weapon* w = s ? s->CurrentGun.get() : nullptr;
    if (!w) return;
    if (w->IsThrown()) {
        if (Balance() >= grenadePrice) {
            w->ammo += w->shopAmmo;
            // An empty hand takes the next item at once.
            if (w->loadedBullets <= 0) w->ShowHandGrenade();
            // The shooter keeps the counts carried, the one in the hand included; the money
            // thrower has no count of its own.
            const std::string& rig = w->gameObject()->name();
            if (rig == Weapon::kGrenadeRig) s->totalGrenades = w->Carried();
            else if (rig == Weapon::kBoogieRig) s->totalBoogieNades = w->Carried();
            Deduct(grenadePrice);
        }
    } else if (Balance() >= ammoPrice) {
        w->ammo += w->shopAmmo;
        Deduct(ammoPrice);
    }
    w->UpdateBulletCounter();
}

void Inventory::BuyProperty() {
    const GameManager* gm = GameManager::Instance();
    const PlayerController* p = gm ? gm->player.get() : nullptr;
    const Grabber* probe = p ? p->gb.get() : nullptr;
    if (!probe) {
        const UIManager* ui = UIManager::Instance();
        probe = ui ? ui->grabber.get() : nullptr;
    }
    GameObject* inView = probe ? probe->GetObjectInView() : nullptr;
    PropertyDealer* property = inView ? inView->GetComponent<PropertyDealer>() : nullptr;
    if (!property || Balance() < property->price) return;
    Deduct(property->price);
    property->UnlockProperty();
}

// ---- saving --------------------------------------------------------------------------------

bool Inventory::SaveGameAll() {
    // Every part is written even when an earlier one failed: a full disk may still take the
    // smaller files.
    bool written = SaveData();
    written = SaveMoney() && written;
    written = SaveProperty() && written;
    // The grenade counts and the parked cars go to the preferences, which write themselves
    // (and try again after a failure).
    SaveExtra();
    SaveStory();
    return written;
}

bool Inventory::SaveData() {
    GunSave save = GunSave::ForShop(static_cast<int>(guns.size()));
    for (std::size_t i = 0; i < guns.size(); ++i) {
        if (const GunId* gun = guns[i].get()) save.boughtGuns[i] = gun->bought;
        if (const Weapon* real = At(RealGuns, static_cast<int>(i))) save.ammo[i] = real->ammo + real->loadedBullets;
    }
    return WriteRecord(kGunFile, save.ToObject());
}

bool Inventory::SaveMoney() { return WriteRecord(kBankFile, Money{Balance()}.ToObject()); }

bool Inventory::SaveProperty() {
    Property save = Property::ForWorld(static_cast<int>(Dealers.size()));
    for (std::size_t i = 0; i < Dealers.size(); ++i) {
        if (const PropertyDealer* p = Dealers[i].get()) save.RealEstate[i] = p->bought;
    }
    return WriteRecord(kPropertyFile, save.ToObject());
}

void Inventory::SaveExtra() {
    // Stored as the shooter and the thrown weapons read them at start: the items carried,
    // the one in the hand included.
    if (const Shooter* s = PlayerShooter()) {
        PlayerPrefs::SetInt(MyPlayerPrefs::grenades, s->totalGrenades);
        PlayerPrefs::SetInt(MyPlayerPrefs::boogieNade, s->totalBoogieNades);
    }
    for (const Ref<Garage>& g : garages) {
        if (Garage* garage = g.get()) garage->SaveParkedCar();
    }
}

void Inventory::SaveStory() {
    // The story's step lives in the giver; a world without one leaves the stored step alone.
    const MissionControl* story = MissionControl::Control();
    const Mission* giver = story && !story->missions.empty() ? story->missions.front().get() : nullptr;
    if (giver) PlayerPrefs::SetInt(MyPlayerPrefs::Story, giver->currDlg);
}

// ---- the files -----------------------------------------------------------------------------

std::optional<NrbfObject> Inventory::ReadRecord(std::string_view file, const NrbfObject& shape, bool& missing) {
    missing = false;
    const auto path = DataFile::Path(file);
    if (path.empty()) return std::nullopt;
    DataFile::Loaded loaded = DataFile::Load(path);
    if (loaded.status == DataFile::Loaded::Status::Missing) {
        missing = true;
        return std::nullopt;
    }
    std::string why = loaded.why;
    std::optional<NrbfObject> object;
    if (loaded) {
        NrbfReader::Result r = NrbfReader::Decode(loaded.bytes);
        if (!r.object) why = r.error;
        else if (auto diff = shape.ShapeDifference(*r.object)) why = *diff;
        else object = std::move(r.object);
    }
    if (object) return object;
    // Kept aside, not written over: the next save writes a fresh file beside it.
    const auto aside = DataFile::SetAside(path);
    Debug::LogErrorF("Inventory: ", file.substr(1), " holds no ", shape.className(), " record (", why, "); ",
                     aside ? "kept as " + aside->filename().string() : std::string("left in place"),
                     ", the scene's values stay");
    return std::nullopt;
}

bool Inventory::WriteRecord(std::string_view file, const NrbfObject& record) {
    const auto path = DataFile::Path(file);
    if (path.empty()) return false;
    const std::vector<std::uint8_t> bytes = NrbfWriter::Write(record);
    if (bytes.empty()) return false;  // logged by the writer
    return DataFile::Write(path, bytes);
}
