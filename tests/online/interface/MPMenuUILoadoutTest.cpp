// The loadout panel of the online menu: viewing a weapon for a slot, the details table and
// its button, the reload time of an animator, equipping in each slot, the active slot's ring
// and button, the rental after the video (straight and through the advert wrapper's finish),
// and the slots restored at the menu's first frame.

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>

#include "director/ProgressManager.h"
#include "online/interface/LoadoutBed.h"
#include "services/AdManagerFixture.h"
#include "support/EngineFixture.h"

namespace {

using namespace loadout;

// Base for the tests that drive the loadout panel without adverts. A test calls Open, acts on the
// menu through bed, then compares three places that must agree: the weapon numbers in pm, the
// values in PlayerPrefs and the widgets in bed.parts.
class LoadoutPanelTest : public EngineFixture {
protected:
    // The menu with a progress state, weapons 4 and 5 rented for an hour, 2, 3 and 7 locked;
    // stored loadout 1, 6 and `grenade`; after its first frame.
    void Open(int grenade = 2) {
        pm = GameObject::Create("Boot")->AddComponent<ProgressManager>();
        // The rentals and the loadout have to be stored before the stage's first frame, because
        // that is when the menu reads them to fill its slots. Stored later, they would leave the
        // default weapons equipped.
        StoreRental(4, 1, TreeOptimizer::FormatExpiry(Noon() + 1h));
        StoreRental(5, 1, TreeOptimizer::FormatExpiry(Noon() + 1h));
        StoreLoadout(1, 6, grenade);
        bed = Build();
        Step();
    }
    // Reads the live numbers only; the tests check the stored copies separately.
    std::array<int, 3> Equipped() const { return {pm->primaryWeapon, pm->secondaryWeapon, pm->grenadeWeapon}; }

    // Declared before bed, so it is constructed first and destroyed last: the time stays held for
    // as long as the menu lives, and expiries can be compared exactly.
    HeldClock clock;
    Bed bed;
    // Null until Open, or a test that builds its own stage, creates the component.
    ProgressManager* pm = nullptr;
};

// ---- viewing a weapon and its details ---------------------------------------------------------

struct DetailCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    int slot;  // the select operation: 0 primary, 1 secondary, 2 grenade
    int id;
    std::array<const char*, 6> texts;  // name, type, damage, interval, magazine, reload
    const char* button;
};
// Read against Open(4), which equips 1, 6 and 4. Weapons 1 and 6 name their slot on the button,
// while 4 is equipped as well but still reads "Select". 5 is rented and not equipped, and 3 and 2
// have no rental, so they read "Unlock".
const DetailCase kDetails[] = {
    {"equippedPrimary", 0, 1, {"Assault Rifle_Rig", "Rifle", "22", "0.1", "30", "1.8 s"}, "Selected primary"},
    {"equippedSecondary", 1, 6, {"Pistol_Rig", "Pistol", "18", "0.2", "12", "1.4 s"}, "Selected secondary"},
    {"rentedShotgunCountsEveryPellet", 0, 5, {"Double Barrel_Rig", "ShotGun", "128", "0.35", "2", "0.75 s"}, "Select"},
    {"lockedReadsUnlock", 0, 3, {"Battle Rifle_Rig", "Rifle", "30", "0.13", "20", "1.9 s"}, "Unlock"},
    {"equippedGrenadeIsNotToldApart", 2, 4, {"Boogie Bomb_Rig", "Grenade", "5", "1.2", "1", "clip not found"}, "Select"},
    // Only 1 and 6 are always available: the default grenade is rented like the rest.
    {"defaultGrenadeWithoutAReloadClip", 2, 2, {"Grenade_Rig", "Grenade", "10", "1.2", "1", "clip not found"}, "Unlock"},
};

class GunDetailsTest : public LoadoutPanelTest, public testing::WithParamInterface<DetailCase> {};

TEST_P(GunDetailsTest, fillTheTableAndTheButtonAndPutTheViewRingOnTheTile) {
    const DetailCase& row = GetParam();
    Open(4);
    // Proves that the panel starts hidden, so the check after the selection shows that the
    // selection opened it.
    ASSERT_FALSE(bed.parts.details->activeSelf());
    // Indexed by the row's slot, so the order of these pointers must stay primary, secondary,
    // grenade.
    const std::array<void (MPMenuUI::*)(int), 3> select = {&MPMenuUI::SelectPrimaryWeapon,
                                                           &MPMenuUI::SelectSecondaryWeapon,
                                                           &MPMenuUI::SelectGrenadeWeapon};
    (bed.menu->*select[static_cast<std::size_t>(row.slot)])(row.id);

    EXPECT_TRUE(bed.parts.details->activeSelf());
    EXPECT_EQ(bed.menu->gunToSelect, row.id);
    EXPECT_EQ(bed.menu->gunClass, row.slot);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(bed.parts.detailTexts[i]->text(), row.texts[i]) << "text " << i;
    EXPECT_EQ(bed.parts.button->text(), row.button);
    // The parent and the local position are checked separately: a ring moved to the right tile
    // could still keep an offset from its previous place.
    EXPECT_EQ(bed.parts.viewRing->parent(), bed.Tile(row.id));
    EXPECT_EQ(bed.parts.viewRing->localPosition(), Vector3::zero);
    // Viewing equips nothing.
    EXPECT_EQ(Equipped(), (std::array<int, 3>{1, 6, 4}));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Table, GunDetailsTest, testing::ValuesIn(kDetails),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadoutPanelTest, theReloadTimeTakesTheLastReloadClipAndNamesTheAnimator) {
    std::vector<std::string> logs;
    // The listener writes into a local vector by reference. It has to be removed before the test
    // ends, or a later message would write into a destroyed object.
    const auto listener = Debug::messageReceived().Add([&logs](const std::string& t, LogType) { logs.push_back(t); });
    Open();
    GameObject* obj = GameObject::Create("Some Gun");
    Animator* anim = obj->AddComponent<Animator>();
    EXPECT_EQ(bed.menu->GetAnimationLength(anim), "clip not found") << "no controller";
    // The object's name is logged even though no clip was found.
    EXPECT_EQ(logs.back(), "Some Gun");
    // "Fire" is skipped and "Reload Fast" gives 1.25. The lower-case "reload" comes last with 9
    // seconds and must not replace that result.
    anim->SetRuntimeAnimatorController(GunController({"x", WeaponType::Rifle, LoadoutClass::primary, 1, 1, 1.f, 1, 1.f,
                                                      {{"Fire", 0.1f}, {"Reload Fast", 1.25f}, {"reload", 9.f}}}));
    EXPECT_EQ(bed.menu->GetAnimationLength(anim), "1.25 s") << "the name is matched as written";
    // Here the reload clip comes first, so a later clip of another kind must not overwrite it. A
    // whole number of seconds is written without decimals.
    anim->SetRuntimeAnimatorController(GunController({"x", WeaponType::Rifle, LoadoutClass::primary, 1, 1, 1.f, 1, 1.f,
                                                      {{"Reload", 2.f}, {"Fire", 0.1f}}}));
    EXPECT_EQ(bed.menu->GetAnimationLength(anim), "2 s");
    EXPECT_EQ(bed.menu->GetAnimationLength(nullptr), "clip not found");
    Debug::messageReceived().Remove(listener);
}

// ---- equipping ---------------------------------------------------------------------------------

struct EquipCase {
    const char* name;
    int slot;
    int id;
    std::array<int, 3> equipped;  // after
    int picture;                  // the slot picture that changes (-1 none)
};
// Each row starts from 1, 6 and 2. Weapon 7 has no rental in Open and is still equipped, so
// UpdateUI does not check availability; that decision belongs to its callers. Slot 3 matches no
// weapon slot and leaves the three numbers as they were.
const EquipCase kEquips[] = {
    {"primary", 0, 5, {5, 6, 2}, 0},
    {"secondary", 1, 7, {1, 7, 2}, 1},
    {"grenade", 2, 4, {1, 6, 4}, 2},
    {"anyOtherSlotChangesNone", 3, 5, {1, 6, 2}, -1},
};

class EquipTest : public LoadoutPanelTest, public testing::WithParamInterface<EquipCase> {};

TEST_P(EquipTest, storesTheWeaponTakesItsPictureAndMovesTheRing) {
    const EquipCase& row = GetParam();
    Open();
    // Keeps the sprites from before the call, so that the slots the row does not name can be shown
    // to hold the very same objects.
    const std::array<std::shared_ptr<Sprite>, 3> before = {bed.parts.slots[0]->sprite(), bed.parts.slots[1]->sprite(),
                                                           bed.parts.slots[2]->sprite()};
    // Both fields are set directly instead of through a select operation, which is how a slot
    // number outside 0 to 2 can be reached.
    bed.menu->gunClass = row.slot;
    bed.menu->gunToSelect = row.id;
    bed.menu->UpdateUI();

    EXPECT_EQ(Equipped(), row.equipped);
    // All three keys are compared, so writing a weapon under the wrong slot's key would fail even
    // if the live numbers were right.
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::primaryGun), row.equipped[0]);
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::secondaryGun), row.equipped[1]);
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::grenadesMP), row.equipped[2]);
    for (int s = 0; s < 3; ++s) {
        const auto i = static_cast<std::size_t>(s);
        EXPECT_EQ(bed.parts.slots[i]->sprite(), s == row.picture ? bed.parts.pictures[static_cast<std::size_t>(row.id)] : before[i])
            << "slot " << s;
    }
    // The ring and the button text are expected for every row, including slot 3, where no weapon
    // is stored and no picture changes.
    EXPECT_EQ(bed.parts.gunRing->parent(), bed.Tile(row.id));
    EXPECT_EQ(bed.parts.gunRing->localPosition(), Vector3::zero);
    EXPECT_EQ(bed.parts.button->text(), "Selected");
}

INSTANTIATE_TEST_SUITE_P(Table, EquipTest, testing::ValuesIn(kEquips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadoutPanelTest, theActiveSlotsButtonGrowsAndTheRingMarksItsWeapon) {
    Open();
    // Equips 5 as primary first, so the ring for class 0 has to follow the weapon now equipped and
    // not the 1 that was loaded.
    bed.menu->gunClass = 0;
    bed.menu->gunToSelect = 5;
    bed.menu->EquipHat();
    struct Row {
        int class_;
        int slot;  // the slot shown as active
        int ring;  // the tile the ring goes on
    };
    // Class 7 is treated like the grenade slot. The last row repeats the first to show that a slot
    // that had grown shrinks back when another becomes active.
    for (const Row& r : {Row{0, 0, 5}, Row{1, 1, 6}, Row{2, 2, 2}, Row{7, 2, 2}, Row{0, 0, 5}}) {
        bed.menu->UpdateRIng(r.class_);
        for (int s = 0; s < 3; ++s) {
            // The scale sits on the parent of the slot's picture, not on the picture itself.
            const Vector3 scale = bed.parts.slots[static_cast<std::size_t>(s)]->transform()->parent()->localScale();
            EXPECT_EQ(scale, s == r.slot ? Vector3(1.2f, 1.2f, 1.f) : Vector3::one) << "class " << r.class_ << " slot " << s;
        }
        EXPECT_EQ(bed.parts.gunRing->parent(), bed.Tile(r.ring)) << r.class_;
        EXPECT_EQ(bed.parts.gunRing->localPosition(), Vector3::zero);
    }
}

// ---- renting -----------------------------------------------------------------------------------

TEST_F(LoadoutPanelTest, theRentalGrantsEquipsAndStartsACountdown) {
    Open();
    // Viewing sets the slot and the weapon that GetNewHat then works on, so it has to come first.
    bed.menu->SelectSecondaryWeapon(7);
    ASSERT_EQ(bed.parts.button->text(), "Unlock");
    bed.menu->GetNewHat();

    EXPECT_EQ(PlayerPrefs::GetInt(TreeOptimizer::StateKey(7)), 1);
    const std::string stored = PlayerPrefs::GetString(TreeOptimizer::ExpiryKey(7));
    // The whole string must match, so fractions of a second or a trailing Z would fail: the stored
    // time carries a numeric offset.
    EXPECT_TRUE(std::regex_match(stored, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)"))) << stored;
    EXPECT_EQ(TreeOptimizer::ReadExpiry(7), Noon() + 45min);
    EXPECT_TRUE(bed.rentals->IsAvailable(7));
    EXPECT_EQ(bed.rentals->timeStamps[7], Noon() + 45min);
    EXPECT_EQ(pm->secondaryWeapon, 7);
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::secondaryGun), 7);
    EXPECT_EQ(bed.parts.slots[1]->sprite(), bed.parts.pictures[7]);
    EXPECT_EQ(bed.parts.button->text(), "Selected");
    ASSERT_NE(bed.LabelText(7), nullptr);
    EXPECT_EQ(bed.LabelText(7)->text(), "00:45:00");
    // The countdown must hold the same text object that sits on the tile; with another one the
    // visible label would stand still.
    EXPECT_EQ(bed.rentals->texts[7].get(), bed.LabelText(7));

    // The held clock and the frames are independent. The clock jumps one minute, then just over a
    // second of frames gives the countdown time to refresh, so 45:00 becomes exactly 44:00.
    TreeOptimizer::SetClock(Noon() + 1min);
    Step(61);
    EXPECT_EQ(bed.LabelText(7)->text(), "00:44:00");
    bed.menu->SelectSecondaryWeapon(7);
    EXPECT_EQ(bed.parts.button->text(), "Selected secondary");

    // A second rental starts afresh with one label on the tile.
    bed.menu->GetNewHat();
    // A frame passes before the count, so only labels that outlast it are counted.
    Step();
    EXPECT_EQ(bed.Labels(7), 1);
    // The new period counts from the present and is not added to the time left: the expiry is 46
    // minutes after Noon(), not 90.
    EXPECT_EQ(TreeOptimizer::ReadExpiry(7), Noon() + 1min + 45min);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(LoadoutPanelTest, aRentalWithoutWeaponDataRentsNothingAndSaysSo) {
    Open();
    // The fields are set directly to a number that has no weapon data.
    bed.menu->gunClass = 0;
    bed.menu->gunToSelect = 42;
    bed.menu->GetNewHat();
    // No rental key may be left behind, so the missing data has to be noticed before anything is
    // stored.
    EXPECT_FALSE(PlayerPrefs::HasKey(TreeOptimizer::StateKey(42)));
    EXPECT_EQ(Equipped(), (std::array<int, 3>{1, 6, 2}));
    EXPECT_FALSE(errors.empty());
}

// Weapon 5 is rented in Open and 3 is not, so the same button takes both of its paths.
TEST_F(LoadoutPanelTest, theDetailsButtonEquipsAnAvailableWeapon) {
    Open();
    bed.menu->SelectPrimaryWeapon(5);
    bed.menu->OnGunSelectButton();
    EXPECT_EQ(pm->primaryWeapon, 5);
    bed.menu->SelectPrimaryWeapon(3);
    bed.menu->OnGunSelectButton();  // locked, and no adverts here: nothing equipped
    EXPECT_EQ(pm->primaryWeapon, 5);
}

// The rental through the advert wrapper: the details button of a locked weapon asks for the
// rental video, and its finish rents, equips and starts the countdown.
class RentalVideoTest : public adtest::AdWorld {
protected:
    void SetUp() override {
        AdWorld::SetUp();
        bed = Build();
        Step();
    }
    HeldClock clock;
    Bed bed;
};

TEST_F(RentalVideoTest, theFinishedVideoRentsEquipsAndCountsDown) {
    // The end of the video reaches the menu through this reference, so the rest of the test
    // depends on it.
    ASSERT_EQ(manager->mpMenu.get(), bed.menu);
    StartAds();
    bed.menu->SelectPrimaryWeapon(3);
    ASSERT_EQ(bed.parts.button->text(), "Unlock");
    bed.menu->OnGunSelectButton();
    EXPECT_TRUE(manager->giveMPGun);
    ASSERT_TRUE(ads.isShowing());
    EXPECT_EQ(ads.showingAd()->placement, "RV_MPGun");
    EXPECT_FALSE(bed.rentals->IsAvailable(3)) << "nothing before the end of the video";
    WatchToTheEnd();

    EXPECT_TRUE(bed.rentals->IsAvailable(3));
    EXPECT_EQ(TreeOptimizer::ReadExpiry(3), Noon() + 45min);
    EXPECT_EQ(pm->primaryWeapon, 3);
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::primaryGun), 3);
    EXPECT_EQ(bed.parts.slots[0]->sprite(), bed.parts.pictures[3]);
    ASSERT_NE(bed.LabelText(3), nullptr);
    EXPECT_EQ(bed.LabelText(3)->text(), "00:45:00");
    // One video must count as one rental.
    EXPECT_EQ(Observe().rentals, 1);
}

TEST_F(RentalVideoTest, aVideoClosedEarlyRentsNothing) {
    StartAds();
    bed.menu->SelectPrimaryWeapon(3);
    bed.menu->OnGunSelectButton();
    // Lets the video run for a while, so that it is closed partway through.
    Step(20);
    ads.CloseShowing();
    // Running on after the close gives a late reward the chance to show itself before the checks.
    WatchToTheEnd();
    EXPECT_FALSE(bed.rentals->IsAvailable(3));
    EXPECT_EQ(pm->primaryWeapon, 1);
    EXPECT_EQ(bed.Labels(3), 0);
}

// ---- the first frame ---------------------------------------------------------------------------

struct RestoreCase {
    const char* name;
    // A -1 in the first place means that nothing is stored at all; the other two are then ignored.
    std::array<int, 3> stored;
    std::array<int, 3> equipped;
    bool error;
};
// Each slot falls back on its own: 99 and -3 are replaced while the 6 between them stays. Grenade
// 2 has no rental here, yet the first row expects it without an error, so the default is accepted
// as it is.
const RestoreCase kRestores[] = {
    {"defaultsWhenNothingIsStored", {-1, -1, -1}, {1, 6, 2}, false},
    {"rentedWeaponsComeBack", {5, 7, 4}, {5, 7, 4}, false},
    {"anUnknownIdTakesTheDefault", {99, 6, -3}, {1, 6, 2}, true},
    {"aLockedIdTakesTheDefault", {3, 6, 2}, {1, 6, 2}, true},
};

class RestoreTest : public LoadoutPanelTest, public testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreTest, equipsTheThreeStoredWeaponsAndHidesTheDetails) {
    const RestoreCase& row = GetParam();
    pm = GameObject::Create("Boot")->AddComponent<ProgressManager>();
    for (int id : {5, 7, 4}) StoreRental(id, 1, TreeOptimizer::FormatExpiry(Noon() + 1h));
    if (row.stored[0] != -1) StoreLoadout(row.stored[0], row.stored[1], row.stored[2]);
    bed = Build();
    // Switched on between building and the first frame, so the check below proves that the menu
    // hides it.
    bed.parts.details->SetActive(true);
    Step();

    EXPECT_EQ(Equipped(), row.equipped);
    for (std::size_t s = 0; s < 3; ++s) {
        EXPECT_EQ(bed.parts.slots[s]->sprite(), bed.parts.pictures[static_cast<std::size_t>(row.equipped[s])]) << s;
    }
    EXPECT_EQ(bed.parts.gunRing->parent(), bed.Tile(row.equipped[2])) << "the ring ends on the grenade";
    // The slots are restored through the same fields that a selection uses, and the grenade is the
    // last to set them.
    EXPECT_EQ(bed.menu->gunClass, 2);
    EXPECT_FALSE(bed.parts.details->activeSelf());
    // Compares in both directions: a missing error fails just as an unexpected one does.
    EXPECT_EQ(!errors.empty(), row.error);
}

INSTANTIATE_TEST_SUITE_P(Table, RestoreTest, testing::ValuesIn(kRestores),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
