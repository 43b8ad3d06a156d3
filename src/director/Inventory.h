#pragma once

// The world's shop and save keeper: the gun shop's display guns (buy, or try for this visit
// after an advert), ammunition and grenade refills for the weapon in hand, the property locks,
// and the three save files with the bought guns and their rounds, the bank balance and the
// bought properties. The files are read when the world is created and written only by
// SaveGameAll, together with the grenade counts, the garages' cars and the story progress.
//
// The world must create the bank before the shop: LoadMoney runs in Awake.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/math/Color.h"

class Garage;
class GunId;
class NrbfObject;
class PropertyDealer;
class Text;
class Weapon;

class Inventory final : public Singleton<Inventory> {
public:
    static constexpr std::string_view kGunFile = "/GunSave.vurto";
    static constexpr std::string_view kBankFile = "/BankSave.vurto";
    static constexpr std::string_view kPropertyFile = "/PDealer.vurto";
    static constexpr int kNotInShop = 999;

    std::vector<Ref<Garage>> garages;
    int ammoPrice = 100;
    int grenadePrice = 50;
    Ref<GunId> gunToTry;
    std::vector<Ref<GunId>> guns;        // by shop index
    std::vector<Ref<Text>> gunText;      // price labels, by shop index
    Color soldColor = Color(0.85f, 0.1f, 0.1f, 1.f);
    std::vector<Ref<Weapon>> RealGuns;   // the player's weapons, by shop index
    std::vector<Ref<PropertyDealer>> Dealers;

    void LoadData();
    void LoadMoney();
    void LoadProperty();
    void InitializaRealGuns();

    void BuyGun(GunId* gun);
    int GetGunID(const GunId* gun) const;
    void TryGun();
    void BuyAmmo();
    void BuyProperty();

    // True only when all three save files were written; a failed write keeps the file that
    // was there before and is logged.
    bool SaveGameAll();
    bool SaveData();
    bool SaveMoney();
    bool SaveProperty();
    void SaveExtra();
    void SaveStory();

    static void Declare(Declarations<Inventory>& d);  // "SaveGameAll", "TryGun", "BuyAmmo", "BuyProperty"

protected:
    void Awake() override;

private:
    // The record in `file`: nullopt when the file is missing (`missing` is then true) or does
    // not hold the record; such a file gets one log line and is set aside.
    static std::optional<NrbfObject> ReadRecord(std::string_view file, const NrbfObject& shape, bool& missing);
    static bool WriteRecord(std::string_view file, const NrbfObject& record);
    void SaveByName() { SaveGameAll(); }  // "SaveGameAll" called by name reports to nobody
    void MarkSold(int index);
};
