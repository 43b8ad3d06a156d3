// The match's own fifteen rigs read by the online menu's rental list: copied once, hidden and
// never woken, every weapon's details filled from them (reload times from their "Reload"
// clips, none for the slap and the thrown items), and each one rentable for its own length.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/online/guns/MatchGunRigs.h"
#include "online/interface/LoadoutBed.h"
#include "support/EngineFixture.h"

namespace {

using namespace loadout;

// The test needs only a clock on top of the engine fixture, as each rental's length is worked out
// from the clock's starting moment.
class LoadoutRigTest : public EngineFixture {
protected:
    HeldClock clock;
};

TEST_F(LoadoutRigTest, theMatchRigsFillEveryWeaponsDetailsAndRentForTheirOwnLength) {
    std::vector<Transform*> tiles;
    for (int id = 0; id < MatchGunRigs::kGunCount; ++id) {
        GameObject* tile = Child("Tile " + std::to_string(id), nullptr);
        Child("Picture", tile->transform())->AddComponent<Image>();
        tiles.push_back(tile->transform());
    }
    // The holder is created switched off, so the arms, look and rigs put under it are inactive in
    // the hierarchy whatever their own flags say.
    GameObject* holder = GameObject::Create("Rig Holder", false);
    GameObject* arms = GameObject::Create("Arms");
    arms->transform()->SetParent(holder->transform(), false);
    GameObject* look = GameObject::Create("Look");
    look->transform()->SetParent(arms->transform(), false);
    const std::vector<MPWeapon*> rigs = MatchGunRigs::Build(look->transform());
    // Guns keeps the order of Build, where the index is the gun id. The loop below relies on that
    // when it compares WeaponAt(id) with RigName(id).
    look->AddComponent<MPShooter>([&rigs](MPShooter& s) {
        for (MPWeapon* w : rigs) s.Guns.emplace_back(w);
    });
    GameObject* label = Child("Countdown Label", nullptr, false);
    Child("Countdown Text", label->transform())->AddComponent<Text>();
    std::vector<Text*> texts;
    for (int i = 0; i < 6; ++i) texts.push_back(Child("Detail " + std::to_string(i), nullptr)->AddComponent<Text>());

    GameObject* obj = GameObject::Create("Online Menu");
    MPMenuUI* menu = obj->AddComponent<MPMenuUI>([&texts](MPMenuUI& m) {
        for (Text* t : texts) m.gunTexts.emplace_back(t);
    });
    TreeOptimizer* rentals = obj->AddComponent<TreeOptimizer>([&](TreeOptimizer& t) {
        for (Transform* tile : tiles) t.trees.emplace_back(tile);
        t.temp = holder;
        t.Laalpatti = label;
    });
    // These frames give the rental list time to make its copy, which must exist before trunk and
    // WeaponAt are read.
    Step(90);

    ASSERT_NE(rentals->trunk.get(), nullptr);
    EXPECT_FALSE(rentals->temp->activeInHierarchy());
    for (int id = 0; id < MatchGunRigs::kGunCount; ++id) {
        const MPWeapon* w = rentals->WeaponAt(id);
        ASSERT_NE(w, nullptr) << id;
        EXPECT_EQ(w->gameObject()->name(), MatchGunRigs::RigName(id));
        EXPECT_FALSE(w->gameObject()->activeInHierarchy()) << id;
        menu->ShowGunDetails(id);
        EXPECT_EQ(texts[0]->text(), MatchGunRigs::RigName(id));
        const bool reloads = w->type != WeaponType::Hand && w->type != WeaponType::Grenade;
        const std::string reload = texts[5]->text();
        if (reloads) {
            // A bare " s" is two characters long, so a size above 2 demands a number before the
            // unit, and a zero time is refused by its text.
            EXPECT_TRUE(reload.size() > 2 && reload.ends_with(" s") && reload != "0 s") << id << ": " << reload;
        }
        // The slap is always in hand and no slot's; 1 and 6 are never rented.
        if (id == 0 || id == 1 || id == 6) continue;
        // Class 0 is primary, 1 secondary and 2 takes the rest. The revolver gives 1, the grenade
        // gives 2.
        menu->gunClass = w->loadoutClass == LoadoutClass::primary ? 0 : w->loadoutClass == LoadoutClass::secondary ? 1 : 2;
        menu->gunToSelect = id;
        menu->GetNewHat();
        const auto expiry = TreeOptimizer::ReadExpiry(id);
        ASSERT_TRUE(expiry.has_value()) << id;
        // The cast drops part minutes, so the equality below also demands a whole unlockTime: 45.5
        // would be compared with 45 and fail.
        const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(*expiry - Noon()).count();
        EXPECT_EQ(static_cast<float>(minutes), w->unlockTime) << id;
        EXPECT_GE(minutes, 30) << id;
        EXPECT_LE(minutes, 120) << id;
    }
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
