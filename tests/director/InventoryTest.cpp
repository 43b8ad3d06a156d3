/*
 * Tests the shop from the purchase to the save file and back. A test builds a small shop, changes
 * it through the Inventory calls or the HUD's buttons, saves, and then either decodes the files
 * directly or reloads the world and compares. Guns, balance and properties go to three separate
 * NRBF files and the grenade counts to PlayerPrefs, so a full round trip needs SaveGameAll. Guns
 * and properties are matched by index, and BuyAmmo acts on the weapon in hand, which is why tests
 * switch weapons and step before calling it.
 */
#include "director/ShopFixture.h"

#include <algorithm>

#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "director/MyPlayerPrefs.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/ParticleSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "shared/GunSave.h"
#include "shared/Money.h"
#include "shared/Property.h"

namespace {

class InventoryTest : public ShopFixture {
protected:
    // A file that does not decode fails the test with the reader's message and yields an empty
    // record instead of dereferencing a missing object.
    NrbfObject Decoded(std::string_view file) {
        const auto bytes = Bytes(File(file));
        auto r = NrbfReader::Decode(bytes);
        EXPECT_TRUE(r.object) << r.error;
        return r.object ? *r.object : NrbfObject();
    }
    // Reserve and magazine are summed because drawing a weapon can move rounds from one to the
    // other without changing the total.
    int Rounds(int id) const { return Gun(id)->ammo + Gun(id)->loadedBullets; }
    // The errors besides the small world's own mixer, which lacks the vehicles' pitch.
    std::vector<std::string> ShopErrors() const {
        std::vector<std::string> out;
        for (const auto& e : errors) {
            if (e.find("MasterPitch") == std::string::npos) out.push_back(e);
        }
        return out;
    }
};

// ---- the files --------------------------------------------------------------------------------

TEST_F(InventoryTest, aSaveWithTwentyGunsWritesTwentyAndALoadWithFifteenRestoresTheFirstFifteen) {
    BuildShop({.shopGuns = 20});
    // Every third gun, 0, 3, 6 up to 18, so that a load that shifted the indices would show. The
    // last five of the twenty have no gun in the smaller shop.
    for (int i = 0; i < 20; i += 3) ShopGun(i)->bought = true;
    shop->SaveData();
    const NrbfObject saved = Decoded(Inventory::kGunFile);
    ASSERT_NE(saved.GetBoolArray("boughtGuns"), nullptr);
    EXPECT_EQ(saved.GetBoolArray("boughtGuns")->size(), 20u);
    EXPECT_EQ(saved.GetIntArray("ammo")->size(), 20u);

    Reload({.shopGuns = 15});
    for (int i = 0; i < 15; ++i) EXPECT_EQ(ShopGun(i)->bought, i % 3 == 0) << "gun " << i;
}

TEST_F(InventoryTest, aSmallShopStillWritesArraysOfFifteenAndTen) {
    BuildShop({.shopGuns = 4, .properties = 3});
    shop->SaveGameAll();
    // Arrays are padded to at least fifteen guns and ten properties, but grow with a larger shop,
    // as the twenty above show.
    EXPECT_EQ(Decoded(Inventory::kGunFile).GetIntArray("ammo")->size(), 15u);
    EXPECT_EQ(Decoded(Inventory::kPropertyFile).GetBoolArray("RealEstate")->size(), 10u);
    EXPECT_EQ(NrbfReader::Decode(Bytes(File(Inventory::kBankFile))).libraryName, NrbfWriter::LibraryName());
}

TEST_F(InventoryTest, aNegativeBalanceRoundTrips) {
    BuildShop();
    bank->MyMoney = -250;
    shop->SaveGameAll();
    Reload();
    EXPECT_EQ(bank->MyMoney, -250);
}

TEST_F(InventoryTest, twoSavesOfAnUnchangedWorldWriteIdenticalFiles) {
    BuildShop();
    ShopGun(1)->bought = true;
    Lock(2)->bought = true;
    bank->MyMoney = 1234;
    shop->SaveGameAll();
    std::vector<std::vector<std::uint8_t>> first;
    for (auto f : {Inventory::kGunFile, Inventory::kBankFile, Inventory::kPropertyFile}) first.push_back(Bytes(File(f)));
    // Frames pass between the two saves, so state that changes with time would show up as
    // differing bytes.
    Step(3);
    shop->SaveGameAll();
    int k = 0;
    for (auto f : {Inventory::kGunFile, Inventory::kBankFile, Inventory::kPropertyFile}) {
        EXPECT_EQ(Bytes(File(f)), first[static_cast<std::size_t>(k++)]) << f;
    }
}

TEST_F(InventoryTest, aLongerFileWrittenOverIsCutToTheNewRecord) {
    BuildShop();
    // Filler longer than the record itself: bytes left over from it would make the file differ
    // from the fresh Money record it is compared with.
    Put(File(Inventory::kBankFile), std::vector<std::uint8_t>(400, 0xAB));
    shop->SaveMoney();
    EXPECT_EQ(Bytes(File(Inventory::kBankFile)), NrbfWriter::Write(Money{bank->MyMoney}.ToObject()));
}

// Damaged files keep the scene's values and are set aside, with one log line each.
struct DamagedCase {
    const char* name;
    std::string_view file;
    // A function instead of ready bytes, so that the writer runs inside the test and not while the
    // table is being initialised at program start.
    std::vector<std::uint8_t> (*bytes)();
};

std::vector<std::uint8_t> CutGunSave() {
    GunSave s;
    // Gun 0 is unsold in the scene the test builds, so a loader that applied the half it could
    // read would show up there.
    s.boughtGuns[0] = true;
    auto b = NrbfWriter::Write(s.ToObject());
    b.resize(b.size() / 2);
    return b;
}
// A complete, well-formed record, refused because it is of another class.
std::vector<std::uint8_t> MoneyInGunFile() { return NrbfWriter::Write(Money{5000}.ToObject()); }
std::vector<std::uint8_t> WrongMemberGunSave() {
    NrbfObject o(GunSave::kClass);
    // The first array is correct and marks all fifteen guns bought. It must not be applied when
    // the second member has the wrong name, so the record is accepted as a whole or not at all.
    o.SetBoolArray("boughtGuns", std::vector<bool>(15, true));
    o.SetIntArray("ammos", std::vector<std::int32_t>(15, 99));
    return NrbfWriter::Write(o);
}
std::vector<std::uint8_t> CutMoney() {
    auto b = NrbfWriter::Write(Money{-9}.ToObject());
    // A single missing byte at the end is enough to refuse the file; a loaded balance of -9
    // instead of 100 would give it away.
    b.pop_back();
    return b;
}
std::vector<std::uint8_t> PropertyInBankFile() {
    return NrbfWriter::Write(Property{std::vector<bool>(10, true)}.ToObject());
}
std::vector<std::uint8_t> WrongTypeMoney() {
    NrbfObject o(Money::kClass);
    o.SetBool("TotalMoney", true);
    return NrbfWriter::Write(o);
}
std::vector<std::uint8_t> GarbageProperty() { return std::vector<std::uint8_t>(64, 0x7F); }
// An empty file counts as damaged, unlike an absent one, which leaves nothing to set aside.
std::vector<std::uint8_t> EmptyProperty() { return {}; }
std::vector<std::uint8_t> IntArrayProperty() {
    NrbfObject o(Property::kClass);
    // Ones could pass for true, so this checks that integers are not converted to booleans.
    o.SetIntArray("RealEstate", std::vector<std::int32_t>(10, 1));
    return NrbfWriter::Write(o);
}

const DamagedCase kDamaged[] = {
    {"gunSaveCutShort", Inventory::kGunFile, &CutGunSave},
    {"gunFileHoldsMoney", Inventory::kGunFile, &MoneyInGunFile},
    {"gunSaveWrongMember", Inventory::kGunFile, &WrongMemberGunSave},
    {"moneyCutShort", Inventory::kBankFile, &CutMoney},
    {"bankFileHoldsProperty", Inventory::kBankFile, &PropertyInBankFile},
    {"moneyOfWrongType", Inventory::kBankFile, &WrongTypeMoney},
    {"propertyGarbage", Inventory::kPropertyFile, &GarbageProperty},
    {"propertyEmpty", Inventory::kPropertyFile, &EmptyProperty},
    {"propertyOfIntArray", Inventory::kPropertyFile, &IntArrayProperty},
};

class DamagedFileTest : public InventoryTest, public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFileTest, keepsTheScenesValuesAndSetsTheFileAside) {
    // One gun unsold and one sold, so a value leaking in from the file shows either way. Nothing
    // is saved before the damaged file is written, so the other values also come from the scene.
    BuildShop({.sceneBought = {false, true}});
    Put(File(GetParam().file), GetParam().bytes());
    const auto original = Bytes(File(GetParam().file));
    errors.clear();
    Reload();
    EXPECT_EQ(ShopErrors().size(), 1u);
    EXPECT_EQ(bank->MyMoney, 100);
    EXPECT_FALSE(ShopGun(0)->bought);
    EXPECT_TRUE(ShopGun(1)->bought);
    for (int i = 0; i < layout.properties; ++i) EXPECT_FALSE(Lock(i)->bought);
    EXPECT_FALSE(std::filesystem::exists(File(GetParam().file)));
    ASSERT_EQ(AsideCount(), 1);
    // The file set aside is found by the ".damaged-" part of its name and must hold the same
    // bytes, so its contents are kept for a later look.
    for (const auto& e : std::filesystem::directory_iterator(dataDir)) {
        if (e.path().filename().string().find(".damaged-") != std::string::npos) {
            EXPECT_EQ(Bytes(e.path()), original);
        }
    }
    // The next save writes a good file again.
    shop->SaveGameAll();
    EXPECT_TRUE(NrbfReader::Decode(Bytes(File(GetParam().file))).object);
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedFileTest, testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a fresh game and the round trip -------------------------------------------------------------

TEST_F(InventoryTest, aFreshGameHasAHundredNoParkedCarsAndLockedProperties) {
    BuildShop({.garageIds = {0, 3}});
    Step(2);
    errors.clear();
    Step(2);
    EXPECT_EQ(bank->MyMoney, 100);
    for (Garage* g : garageList) EXPECT_EQ(g->parkedCar, Garage::kNoCar);
    for (int i = 0; i < layout.properties; ++i) {
        EXPECT_FALSE(Lock(i)->bought);
        EXPECT_TRUE(Lock(i)->gameObject()->activeSelf());
        EXPECT_TRUE(Lock(i)->lockObject->activeSelf());
    }
    // Weapons 1 and 2 are the heroes' own guns, which the body unlocks for its hero.
    for (int i = 3; i < layout.shopGuns; ++i) EXPECT_TRUE(Gun(i)->IsLocked) << "gun " << i;
    EXPECT_TRUE(ShopErrors().empty()) << (ShopErrors().empty() ? "" : ShopErrors().front());
}

TEST_F(InventoryTest, saveThenLoadLeavesRoundsGrenadesAndBoogieBombsUnchanged) {
    BuildShop();
    bank->MyMoney = 5000;
    shop->BuyGun(ShopGun(4));
    Step(2);
    shooter->SwitchWeaponDirectly(4);
    Step(1);
    Gun(4)->loadedBullets = 4;  // two shots fired from a full magazine
    Gun(4)->ammo = 23;
    shooter->SwitchWeaponDirectly(GrenadeId());
    Step(1);
    shooter->totalGrenades = 3;
    shooter->totalBoogieNades = 8;
    shop->SaveGameAll();
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::grenades, 0), 3);
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::boogieNade, 0), 8);

    Reload();
    Step(2);
    EXPECT_TRUE(ShopGun(4)->bought);
    EXPECT_FALSE(Gun(4)->IsLocked);
    shooter->SwitchWeaponDirectly(4);
    Step(1);
    // The file keeps one number per gun: 4 + 23 = 27. After the load the first draw fills the
    // magazine out of those 27, so a loader that added a full magazine on top would show 27 +
    // kMag.
    EXPECT_EQ(Rounds(4), 27) << "reserve and magazine together, no extra magazine";
    EXPECT_EQ(Gun(4)->loadedBullets, kMag);
    EXPECT_EQ(shooter->totalGrenades, 3);
    EXPECT_EQ(shooter->totalBoogieNades, 8);
    // Saving again straight away writes the same numbers.
    shop->SaveGameAll();
    EXPECT_EQ(Decoded(Inventory::kGunFile).GetIntArray("ammo")->at(4), 27);
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::grenades, 0), 3);
}

TEST_F(InventoryTest, aTrialIsNeverSaved) {
    BuildShop();
    Step(2);
    // TryGun works on gunToTry and unlocks the weapon through tempUnlock while bought stays false,
    // and bought is what the gun file records.
    shop->gunToTry = ShopGun(3);
    shop->TryGun();
    EXPECT_FALSE(Gun(3)->IsLocked);
    EXPECT_EQ(shooter->currGunId, 3);
    EXPECT_TRUE(ShopGun(3)->tempUnlock);
    shop->SaveGameAll();
    Reload();
    Step(1);
    EXPECT_FALSE(ShopGun(3)->bought);
    EXPECT_FALSE(ShopGun(3)->tempUnlock);
    EXPECT_TRUE(Gun(3)->IsLocked);
}

// ---- buying --------------------------------------------------------------------------------------

TEST_F(InventoryTest, buyingAGunUnlocksItMarksItSoldAndTakesThePrice) {
    BuildShop({.gunPrice = 300});
    bank->MyMoney = 350;
    shop->soldColor = Color(0.9f, 0.1f, 0.2f, 1.f);
    shop->BuyGun(ShopGun(4));
    Step(1);
    EXPECT_TRUE(ShopGun(4)->bought);
    EXPECT_FALSE(Gun(4)->IsLocked);
    EXPECT_TRUE(Gun(3)->IsLocked);
    EXPECT_EQ(Label(4)->text(), "SOLD");
    EXPECT_EQ(Label(4)->color(), shop->soldColor);
    EXPECT_NE(Label(3)->text(), "SOLD");
    EXPECT_EQ(ShopGun(4)->GetComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(bank->MyMoney, 50);
}

TEST_F(InventoryTest, boughtGunsFromTheSaveAreSoldAtStart) {
    BuildShop();
    bank->MyMoney = 1000;
    shop->BuyGun(ShopGun(0));
    shop->SaveGameAll();
    Reload();
    Step(1);
    EXPECT_EQ(Label(0)->text(), "SOLD");
    EXPECT_NE(Label(1)->text(), "SOLD");
    EXPECT_EQ(ShopGun(0)->GetComponent<BoxCollider>(), nullptr);
    EXPECT_NE(ShopGun(1)->GetComponent<BoxCollider>(), nullptr);
}

TEST_F(InventoryTest, tooLittleMoneyRefusesAGunWithAMessageAndAmmoAndPropertySilently) {
    BuildShop({.gunPrice = 300});
    Step(2);
    errors.clear();
    // 40 is below each price used here: 300 for the gun, 100 for ammunition, 50 for grenades and
    // 2000 for the property.
    bank->MyMoney = 40;
    shop->BuyGun(ShopGun(0));
    EXPECT_EQ(actionText->text(), "Not Enough Vrel Bucks");
    EXPECT_FALSE(ShopGun(0)->bought);
    EXPECT_TRUE(Gun(0)->IsLocked);
    // Cleared so that the empty text at the end shows that the later refusals left no message.
    actionText->SetText("");

    const int before = Rounds(0);
    shop->BuyAmmo();  // 100 needed
    EXPECT_EQ(Rounds(0), before);
    shooter->SwitchWeaponDirectly(GrenadeId());
    Step(1);
    const int nades = Gun(GrenadeId())->Carried();
    shop->BuyAmmo();  // 50 needed
    EXPECT_EQ(Gun(GrenadeId())->Carried(), nades);

    player->gb = playerCam->gameObject()->AddComponent<Grabber>();
    Lock(0)->transform()->SetPosition(playerCam->position() + playerCam->forward() * 3.f);
    Step(2);
    // Makes sure the lock is in view first; otherwise BuyProperty could leave it unsold for lack
    // of a target rather than lack of money.
    EXPECT_EQ(player->gb->GetObjectInView(), Lock(0)->gameObject());
    shop->BuyProperty();  // 2000 needed
    EXPECT_FALSE(Lock(0)->bought);
    EXPECT_EQ(bank->MyMoney, 40);
    EXPECT_EQ(actionText->text(), "");
    EXPECT_TRUE(ShopErrors().empty()) << (ShopErrors().empty() ? "" : ShopErrors().front());
}

TEST_F(InventoryTest, aGunMissingFromTheShopLogsOnceAndChangesNothing) {
    BuildShop();
    bank->MyMoney = 5000;
    GameObject* stray = GameObject::Create("Stray Gun");
    GunId* gun = stray->AddComponent<GunId>([](GunId& g) { g.bought = false; });
    // The stray gun has no shop slot. With 5000 in the bank the price is no obstacle, so the
    // unchanged balance shows that the purchase stops at the failed lookup, before money is taken.
    EXPECT_EQ(shop->GetGunID(gun), Inventory::kNotInShop);
    errors.clear();
    shop->BuyGun(gun);
    EXPECT_EQ(ShopErrors().size(), 1u);
    EXPECT_FALSE(gun->bought);
    EXPECT_EQ(bank->MyMoney, 5000);
}

TEST_F(InventoryTest, ammunitionForAGunAddsItsShopAmount) {
    BuildShop();
    bank->MyMoney = 500;
    shop->BuyGun(ShopGun(0));
    Step(2);
    const int before = Rounds(0);
    shop->BuyAmmo();
    EXPECT_EQ(Rounds(0), before + 24);
    EXPECT_EQ(bank->MyMoney, 500 - 300 - 100);
}

TEST_F(InventoryTest, aGrenadeRefillWithAnEmptyHandPutsOneInTheHand) {
    BuildShop();
    bank->MyMoney = 500;
    Step(1);
    shooter->SwitchWeaponDirectly(GrenadeId());
    Step(1);
    Weapon* nade = Gun(GrenadeId());
    // The rounds and the visible grenade are taken away to imitate a hand that has just thrown its
    // last one. The refill grants three: one goes to the hand, and the carried total including it
    // is 3, not 4.
    nade->ammo = 0;
    nade->loadedBullets = 0;
    nade->fakeGrenade->gameObject()->SetActive(false);
    shooter->totalGrenades = 0;
    shop->BuyAmmo();
    EXPECT_EQ(nade->loadedBullets, 1);
    EXPECT_TRUE(nade->fakeGrenade->gameObject()->activeSelf());
    EXPECT_EQ(nade->Carried(), 3);
    EXPECT_EQ(shooter->totalGrenades, 3);
    EXPECT_EQ(bank->MyMoney, 450);
}

// Each thrown rig's refill lands in its own count; the money thrower (a 2 s fuse) in neither.
struct RefillCase {
    const char* name;
    int rigOffset;  // after the shop guns: 0 grenade, 1 boogie bomb, 2 money thrower
    int grenadesAfter, boogiesAfter;
};

// Each row starts from 4 grenades and 6 boogie bombs, and a refill adds three; the money thrower
// leaves both alone though it is charged the same 50.
const RefillCase kRefills[] = {
    {"handGrenade", 0, 4 + 3, 6},
    {"boogieBomb", 1, 4, 6 + 3},
    {"moneyThrower", 2, 4, 6},
};

class RefillTest : public InventoryTest, public testing::WithParamInterface<RefillCase> {};

TEST_P(RefillTest, landsInTheRigsOwnCount) {
    // The counts are written before BuildShop, because the shooter takes them up as the world
    // starts.
    PlayerPrefs::SetInt(MyPlayerPrefs::grenades, 4);
    PlayerPrefs::SetInt(MyPlayerPrefs::boogieNade, 6);
    BuildShop();
    bank->MyMoney = 500;
    Step(1);
    const int id = layout.shopGuns + GetParam().rigOffset;
    shooter->SwitchWeaponDirectly(id);
    Step(1);
    shop->BuyAmmo();
    EXPECT_EQ(shooter->totalGrenades, GetParam().grenadesAfter);
    EXPECT_EQ(shooter->totalBoogieNades, GetParam().boogiesAfter);
    EXPECT_EQ(bank->MyMoney, 450);
}

INSTANTIATE_TEST_SUITE_P(Table, RefillTest, testing::ValuesIn(kRefills),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InventoryTest, aBoughtPropertyStaysOpenAfterASaveAndReload) {
    BuildShop();
    bank->MyMoney = 2500;
    Step(2);
    player->gb = playerCam->gameObject()->AddComponent<Grabber>();
    // BuyProperty takes no argument: it sells the lock the player's grabber has in view, so the
    // lock is moved in front of the camera and two steps give the grabber time to find it.
    Lock(1)->transform()->SetPosition(playerCam->position() + playerCam->forward() * 3.f);
    Step(2);
    shop->BuyProperty();
    EXPECT_TRUE(Lock(1)->bought);
    EXPECT_FALSE(Lock(1)->gameObject()->activeSelf());
    EXPECT_FALSE(Lock(1)->lockObject->activeSelf());
    EXPECT_EQ(bank->MyMoney, 500);
    shop->SaveGameAll();
    Reload();
    Step(1);
    EXPECT_TRUE(Lock(1)->bought);
    EXPECT_FALSE(Lock(1)->lockObject->activeSelf());
    EXPECT_FALSE(Lock(1)->gameObject()->activeSelf());
    EXPECT_TRUE(Lock(0)->lockObject->activeSelf());
    EXPECT_EQ(bank->MyMoney, 500);
}

}  // namespace

namespace {

// ---- the HUD's buttons and the probe -------------------------------------------------------------

class ShopButtonsTest : public InventoryTest {
protected:
    void SetUp() override {
        BuildShop({.gunPrice = 300});
        Step(2);
        probe = playerCam->gameObject()->AddComponent<Grabber>();
        // The weapon buttons ask the HUD's own grabber, not player->gb, which the property tests
        // set.
        ui->grabber = probe;
        bank->MyMoney = 1000;
    }
    // The ASSERT leaves this helper but not the test that called it, so a gun that is not in view
    // is reported and the test still goes on.
    void LookAtGun(int i) {
        ShopGun(i)->transform()->SetPosition(playerCam->position() + playerCam->forward() * 4.f);
        Step(2);
        ASSERT_EQ(probe->GetObjectInView(), ShopGun(i)->gameObject());
    }
    Grabber* probe = nullptr;
};

TEST_F(ShopButtonsTest, buyBuysTheGunInView) {
    LookAtGun(4);
    ui->BuyTryWeapon(true);
    EXPECT_TRUE(ShopGun(4)->bought);
    EXPECT_EQ(bank->MyMoney, 700);
}

TEST_F(ShopButtonsTest, buyOnABoughtGunDoesNothingAndShowsNothing) {
    // Setting the flag directly skips the sale, so the gun keeps its collider and can still be
    // looked at; the button has to check bought itself.
    ShopGun(4)->bought = true;
    LookAtGun(4);
    ui->BuyTryWeapon(true);
    EXPECT_EQ(bank->MyMoney, 1000);
    EXPECT_EQ(actionText->text(), "");
}

TEST_F(ShopButtonsTest, tryChoosesTheGunAndGrantsNothingBeforeTheVideo) {
    LookAtGun(5);
    // False asks for a trial. The button stores the choice in gunToTry and stops there; TryGun is
    // the step that unlocks the weapon.
    ui->BuyTryWeapon(false);
    EXPECT_EQ(shop->gunToTry.get(), ShopGun(5));
    EXPECT_TRUE(Gun(5)->IsLocked);
    EXPECT_FALSE(ShopGun(5)->tempUnlock);
    EXPECT_EQ(bank->MyMoney, 1000);
}

TEST_F(ShopButtonsTest, aGunOnTrialOffersOnlyThePurchase) {
    const Collider& box = *ShopGun(3)->GetComponent<BoxCollider>();
    EXPECT_TRUE(Grabber::ButtonsFor(box, Gun(0)).tryGun);
    shop->gunToTry = ShopGun(3);
    shop->TryGun();
    const Grabber::Buttons b = Grabber::ButtonsFor(box, Gun(3));
    EXPECT_TRUE(b.weaponBuy);
    EXPECT_FALSE(b.tryGun);
}

TEST_F(ShopButtonsTest, theHudsSaveWritesEverythingAndSaysSo) {
    GameObject* banner = GameObject::Create("Banner");
    ui->taskCompleteTxt = banner->AddComponent<Text>();
    ui->SaveGame();
    EXPECT_EQ(ui->taskCompleteTxt->text(), "Game Saved!");
    for (auto f : {Inventory::kGunFile, Inventory::kBankFile, Inventory::kPropertyFile}) {
        EXPECT_TRUE(std::filesystem::exists(File(f))) << f;
    }
}

TEST_F(ShopButtonsTest, theHudLoadsTheSavedBalanceAtItsStart) {
    bank->MyMoney = 777;
    shop->SaveMoney();
    // A different balance in memory, so 777 can come from the file alone, loaded by the second HUD
    // as it starts.
    bank->MyMoney = 5;
    GameObject* hud = GameObject::Create("Second HUD");
    GameObject* money = GameObject::Create("Money");
    Text* moneyText = money->AddComponent<Text>();
    hud->AddComponent<UIManager>([&](UIManager& u) { u.moneyText = moneyText; });
    Step(2);
    EXPECT_EQ(bank->MyMoney, 777);
    EXPECT_EQ(moneyText->text(), "777$");
}

// ---- audit: prices met exactly, sounds, the HUD, the scene's own bought guns ------------------

TEST_F(InventoryTest, theExactPriceIsEnoughForAGunAmmunitionAndAProperty) {
    BuildShop({.gunPrice = 300});
    Step(2);
    // With the balance equal to the price, a strict comparison would refuse; each of the three
    // purchases must go through and leave exactly zero.
    bank->MyMoney = 300;
    shop->BuyGun(ShopGun(0));
    EXPECT_TRUE(ShopGun(0)->bought);
    EXPECT_EQ(bank->MyMoney, 0);

    Step(1);
    bank->MyMoney = shop->ammoPrice;
    const int before = Rounds(0);
    shop->BuyAmmo();
    EXPECT_EQ(Rounds(0), before + 24);
    EXPECT_EQ(bank->MyMoney, 0);

    player->gb = playerCam->gameObject()->AddComponent<Grabber>();
    Lock(0)->transform()->SetPosition(playerCam->position() + playerCam->forward() * 3.f);
    Step(2);
    bank->MyMoney = Lock(0)->price;
    shop->BuyProperty();
    EXPECT_TRUE(Lock(0)->bought);
    EXPECT_EQ(bank->MyMoney, 0);
}

TEST_F(InventoryTest, aPurchaseRingsTheTillAndAnUnlockPlaysItsSparklesAtTheDoor) {
    BuildShop();
    AudioSystem::Get().UseSilent();
    GameObject* bankObj = GameObject::Create("AudioManager");
    bankObj->AddComponent<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
    // The clip is one second long at 44100 samples per second, so it is still playing when
    // isPlaying is asked right after the purchase.
    AudioManager* sounds = bankObj->AddComponent<AudioManager>(
        [](AudioManager& a) { a.cash = AudioClip::Create("cash", 44100, 1, 44100); });
    GameObject* sparkle = GameObject::Create("Car Spawn Sparkle");
    ParticleSystem* ps = sparkle->AddComponent<ParticleSystem>([](ParticleSystem& p) { p.playOnAwake = false; });
    GameObject::Create("FxManager")->AddComponent<FxManager>([&](FxManager& f) { f.carSpawnPs = ps; });
    Step(2);
    bank->MyMoney = 5000;
    shop->BuyGun(ShopGun(0));
    EXPECT_TRUE(sounds->aud->isPlaying());
    // Silences the till, so the next isPlaying answers for the unlock alone.
    sounds->aud->Stop();

    GameObject* door = GameObject::Create("Door");
    door->transform()->SetPosition({7.f, 1.f, -3.f});
    Lock(1)->particlePos = door->transform();
    Lock(1)->UnlockProperty();
    EXPECT_TRUE(sounds->aud->isPlaying());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_LT(Vector3::Distance(ps->transform()->position(), door->transform()->position()), 1e-4f);
}

TEST_F(InventoryTest, aRefillRewritesTheHudsRoundCounter) {
    BuildShop();
    ui->bulletCountText = GameObject::Create("Rounds")->AddComponent<Text>();
    bank->MyMoney = 500;
    shop->BuyGun(ShopGun(0));
    Step(2);
    ui->bulletCountText->SetText("");
    shop->BuyAmmo();
    EXPECT_EQ(ui->bulletCountText->text(), std::to_string(Gun(0)->loadedBullets) + "/" + std::to_string(Gun(0)->ammo));
}

// The save decides both ways: a gun the scene sells as bought is locked again when the save
// says it is not.
TEST_F(InventoryTest, theSaveAlsoUnbuysAGunTheSceneMarksBought) {
    BuildShop({.sceneBought = {false, false, false, true, true}});
    // The scene sells guns 3 and 4 as bought; clearing one flag before the save gives a file that
    // disagrees with the scene on gun 4 and agrees on gun 3.
    ShopGun(4)->bought = false;
    shop->SaveGameAll();
    Reload();
    Step(1);
    EXPECT_TRUE(ShopGun(3)->bought);
    EXPECT_FALSE(ShopGun(4)->bought);
    EXPECT_TRUE(Gun(4)->IsLocked);
    EXPECT_NE(Label(4)->text(), "SOLD");
}

TEST_F(InventoryTest, aWorldWithoutAPropertyFileSaysSoOnce) {
    std::vector<std::string> lines;
    // Listens before the shop is built, since the line is logged while the world loads.
    const auto token = Debug::messageReceived().Add([&](const std::string& text, LogType) { lines.push_back(text); });
    BuildShop();
    // The listener holds a reference to the local vector, so it has to go before the test returns.
    Debug::messageReceived().Remove(token);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("No save game for Property found")), 1);
}

}  // namespace
