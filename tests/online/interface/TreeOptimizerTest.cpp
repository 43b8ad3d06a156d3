// The weapon rentals of the online menu: the rig copy that never runs, the menu and the list
// finding each other in any order, weapons 1 and 6 at every start, the rental states read at
// start (only an equipped weapon that ran out resets its slot; an expiry that cannot be read
// has run out), the countdown text, its refresh once a second, rentals running out while the
// menu is open (each slot falls back to its own default, the grenade's too), and the stored
// expiry: ISO 8601 written, the older culture forms still read, anything else refused.

#include "online/interface/TreeOptimizer.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <optional>
#include <regex>
#include <string>

#include "director/ProgressManager.h"
#include "online/interface/LoadoutBed.h"
#include "support/EngineFixture.h"

namespace {

using namespace loadout;

// The local time of `t` in one of the older culture forms.
enum class Form { UsTwelveHour, DaySlash, DayDot, YearSlash };
// Writes local time because these forms carry no offset; a reader can only take them as local.
// Tests pair this with ParseExpiry, so whatever is written here must read back as the same moment.
std::string CultureForm(TimePoint t, Form form) {
    const std::time_t tt = Clock::to_time_t(t);
    std::tm l{};
    localtime_r(&tt, &l);
    char buf[64];
    // std::tm counts years from 1900 and months from 0, so both are shifted before printing; the
    // day of the month needs no shift.
    const int y = l.tm_year + 1900, mo = l.tm_mon + 1, d = l.tm_mday;
    switch (form) {
        case Form::UsTwelveHour: {
            // A twelve-hour clock has no hour 0: hours 0 and 12 both print as 12, and 19 prints as
            // 7. The AM/PM mark, taken from the unreduced hour, tells the two halves of the day
            // apart.
            const int h12 = l.tm_hour % 12 == 0 ? 12 : l.tm_hour % 12;
            // Month first and unpadded, apart from minutes and seconds: 19:52:44 on 3 December
            // 2026 becomes "12/3/2026 7:52:44 PM".
            std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", mo, d, y, h12, l.tm_min, l.tm_sec,
                          l.tm_hour < 12 ? "AM" : "PM");
            break;
        }
        case Form::DaySlash:
            // Day first and zero-padded, so 3 December 2026 at 07:52:44 becomes "03/12/2026
            // 07:52:44". The digits alone would also pass for 12 March.
            std::snprintf(buf, sizeof buf, "%02d/%02d/%d %02d:%02d:%02d", d, mo, y, l.tm_hour, l.tm_min, l.tm_sec);
            break;
        case Form::DayDot:
            std::snprintf(buf, sizeof buf, "%02d.%02d.%d %02d:%02d:%02d", d, mo, y, l.tm_hour, l.tm_min, l.tm_sec);
            break;
        case Form::YearSlash:
            // Month and day are padded here but the hour is not, so the reader has to accept a
            // one-digit hour in this form.
            std::snprintf(buf, sizeof buf, "%d/%02d/%02d %d:%02d:%02d", y, mo, d, l.tm_hour, l.tm_min, l.tm_sec);
            break;
    }
    return buf;
}

// Shared ground for the menu tests. A test first fills the stored preferences, and calls
// WithProgress if it looks at the equipped slots, then Open builds the scene and runs the frame in
// which those values are read. Anything stored after Open misses that start.
class RentalsTest : public EngineFixture {
protected:
    void SetUp() override {
        // Keeps the text of each message whatever its type, since the lock notices are matched by
        // wording. The returned id is kept because the callback captures this fixture and has to
        // be removed before the fixture goes away.
        listener = Debug::messageReceived().Add([this](const std::string& text, LogType) { logs.push_back(text); });
    }
    void TearDown() override {
        // The base teardown runs first while the listener is still attached, so messages logged
        // during it still land in logs, which is alive until the fixture itself is destroyed.
        EngineFixture::TearDown();
        Debug::messageReceived().Remove(listener);
    }
    // pm stays null in tests that skip this call, so those tests must not read the equipped
    // weapons.
    void WithProgress() { pm = GameObject::Create("Boot")->AddComponent<ProgressManager>(); }
    // Builds the menu and runs its first frame.
    void Open(Order order = Order::MenuFirst) {
        // Replaces the whole bed, so pointers taken from an earlier one are stale after a second
        // Open. A test that opens twice destroys the old objects in between.
        bed = Build(order);
        Step();
    }
    // Compares whole messages, not parts of them: one differing space is enough for a miss.
    bool Logged(const std::string& text) const { return std::find(logs.begin(), logs.end(), text) != logs.end(); }

    HeldClock clock;
    Bed bed;
    ProgressManager* pm = nullptr;
    std::vector<std::string> logs;
    std::uint64_t listener = 0;
};

// ---- creation ---------------------------------------------------------------------------------

TEST_F(RentalsTest, theRigCopyIsHiddenNeverWakesAndIsReadInsteadOfTheOriginal) {
    Open();
    // Two seconds at sixty frames a second, long enough for an Awake, a Start or the once-a-second
    // refresh to have touched the copy if any of them could.
    Step(120);
    // After the start, temp refers to the copy and no longer to the scene's holder that was wired
    // in; the next checks rest on that.
    GameObject* copy = bed.rentals->temp.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, bed.parts.rigHolder);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_FALSE(copy->activeInHierarchy());
    ASSERT_NE(bed.rentals->trunk.get(), nullptr);
    EXPECT_NE(bed.rentals->trunk.get(), bed.parts.sourceRig);
    // The copy is made of the object carrying the rig component itself, which in the scene sits
    // two levels below the holder, and not of the holder.
    EXPECT_EQ(bed.rentals->trunk->gameObject(), copy);
    for (int id = 0; id < kGunCount; ++id) {
        MPWeapon* w = bed.Gun(id);
        ASSERT_NE(w, nullptr) << id;
        EXPECT_NE(w, bed.parts.sourceRig->Guns[static_cast<std::size_t>(id)].get()) << id;
        // The copied rig's weapon references must point at the copy's own children. A reference
        // left on the source would still give plausible values, so both identity and parent are
        // checked.
        EXPECT_EQ(w->transform()->parent(), copy->transform()) << id;
        // Zero here serves as the sign that the weapon's waking code has not run.
        EXPECT_FLOAT_EQ(w->iniExtraLoadTime, 0.f) << "weapon " << id << " woke";
    }
    // The scene's holder is left as it was.
    EXPECT_FALSE(bed.parts.rigHolder->activeSelf());
    // Child 0 of child 0 is where the source rig lives; finding the same component there shows
    // that it was copied, not moved out of the holder.
    EXPECT_EQ(bed.parts.rigHolder->transform()->GetChild(0)->GetChild(0)->gameObject()->GetComponent<MPShooter>(),
              bed.parts.sourceRig);
}

TEST_F(RentalsTest, withoutARigTheListStillStartsAndSaysWhy) {
    bed.parts = BuildParts();
    GameObject* obj = GameObject::Create("Online Menu");
    // Wired by hand instead of through Open, because temp has to be emptied after WireRentals has
    // filled it and before the component starts.
    bed.rentals = obj->AddComponent<TreeOptimizer>([this](TreeOptimizer& t) {
        WireRentals(t, bed.parts);
        t.temp = Ref<GameObject>();
    });
    // Seventy frames cover the start and also pass one second, so the periodic refresh runs
    // without a rig as well.
    Step(70);
    EXPECT_EQ(bed.rentals->trunk.get(), nullptr);
    // Availability does not depend on the rig, so weapon 1 is still available although there is no
    // weapon object to return for it.
    EXPECT_TRUE(bed.rentals->IsAvailable(1));
    EXPECT_EQ(bed.rentals->WeaponAt(1), nullptr);
    EXPECT_FALSE(errors.empty());
}

struct OrderCase {
    const char* name;
    Order order;
};
const OrderCase kOrders[] = {
    {"menuFirst", Order::MenuFirst},
    {"rentalsFirst", Order::RentalsFirst},
    {"asOnePrefab", Order::AsOnePrefab},
};

class RentalsOrderTest : public RentalsTest, public testing::WithParamInterface<OrderCase> {};

// Whatever order the scene adds them in, the two find each other and the rentals are read
// before the menu's first frame restores the slots: a primary that ran out is not put back.
TEST_P(RentalsOrderTest, theMenuAndTheListFindEachOtherAndTheRentalsComeFirst) {
    WithProgress();
    StoreRental(3, 1, TreeOptimizer::FormatExpiry(Noon() - 1min));
    // Weapon 3 is stored as the primary while its rental ended a minute ago. If the menu restored
    // its slots before the rentals were read, 3 would be equipped again and the checks below would
    // find it instead of 1.
    StoreLoadout(3, 6, 2);
    Open(GetParam().order);
    EXPECT_EQ(bed.menu->to.get(), bed.rentals);
    EXPECT_EQ(bed.rentals->mpm.get(), bed.menu);
    EXPECT_EQ(pm->primaryWeapon, 1);
    EXPECT_EQ(bed.parts.slots[0]->sprite(), bed.parts.pictures[1]);
    // Weapon 2 is the stored grenade and has not been replaced, so the ring ends on its tile, not
    // on that of the primary which was just reset.
    EXPECT_EQ(bed.parts.gunRing->parent(), bed.Tile(2));
    // The streamed part is evaluated only when the check fails, which is when there is a first
    // error to show; front() on an empty list would be undefined.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Table, RentalsOrderTest, testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- weapons 1 and 6 --------------------------------------------------------------------------

struct AlwaysCase {
    const char* name;
    // A function rather than stored values, so the preferences are written inside the running
    // test, after the fixture is set up, and not while the table is being initialised.
    std::function<void()> before;  // what the store holds before the menu opens
};
const AlwaysCase kAlways[] = {
    {"firstStart", [] {}},
    {"lockedAndLongGone", [] {
         StoreRental(1, 0, TreeOptimizer::FormatExpiry(Noon() - 24h * 400));
         StoreRental(6, 0, TreeOptimizer::FormatExpiry(Noon() - 24h * 400));
     }},
    {"rentedButRunOut", [] {
         StoreRental(1, 1, TreeOptimizer::FormatExpiry(Noon() - 1s));
         StoreRental(6, 1, TreeOptimizer::FormatExpiry(Noon() - 1s));
     }},
    {"unreadable", [] {
         StoreRental(1, 1, "not a date");
         StoreRental(6, 1, "");
     }},
};

class AlwaysAvailableTest : public RentalsTest, public testing::WithParamInterface<AlwaysCase> {};

// Covers both ids over two starts that share one set of stored preferences, so the second start
// reads what the first one wrote.
TEST_P(AlwaysAvailableTest, readAvailableAtEveryStartForThreeMoreDays) {
    GetParam().before();
    for (int round = 0; round < 2; ++round) {  // this start, and the next one five days on
        // The first start writes an expiry of noon plus 72 hours. The second runs at noon plus 120
        // hours, 48 hours past it, so it passes only if the start renews the rental instead of
        // trusting the stored date.
        const TimePoint at = Noon() + 24h * 5 * round;
        TreeOptimizer::SetClock(at);
        Open();
        for (int id : {1, 6}) {
            EXPECT_TRUE(bed.rentals->IsAvailable(id)) << id;
            ASSERT_NE(bed.LabelText(id), nullptr) << id;
            EXPECT_EQ(bed.LabelText(id)->text(), "Available");
            // The refresh works from the labels in texts, so an empty entry is what keeps
            // "Available" from being overwritten by a countdown.
            EXPECT_EQ(bed.rentals->texts[static_cast<std::size_t>(id)].get(), nullptr) << "never counted down";
            EXPECT_EQ(PlayerPrefs::GetInt(TreeOptimizer::StateKey(id)), 1);
            // The new expiry is counted from the time of this start, not from the old expiry,
            // which in the later round would give noon plus 144 hours instead of 192.
            EXPECT_EQ(TreeOptimizer::ReadExpiry(id), at + 72h);
        }
        Step(120);
        EXPECT_EQ(bed.LabelText(1)->text(), "Available") << "the refresh leaves it";
        // Removes the scene but leaves the preferences, which is what makes the next round a new
        // start and not a first run.
        engine().DestroyAllObjects();
    }
    // The logged text has no space between the name and "is". This check passes when nothing
    // matches, so if the message or the weapon's name changes, this string has to change with it
    // or the check no longer tests anything.
    EXPECT_FALSE(Logged("1 Assault Rifle_Rigis locked again"));
}

INSTANTIATE_TEST_SUITE_P(Table, AlwaysAvailableTest, testing::ValuesIn(kAlways),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the rental states at start ---------------------------------------------------------------

struct StartCase {
    const char* name;
    int id;
    int state;                                      // "g" + id
    // Evaluated inside the test, so the expiry is worked out from the test's own noon. No value
    // leaves the key out, which differs from storing an empty string.
    std::function<std::optional<std::string>()> expiry;  // "g" + id + "t"; none: no key
    std::array<int, 3> stored;                      // "PGUN", "SGUN", "MPNADE" before
    bool available;
    std::array<int, 3> equipped;                    // the three slots after
    const char* label;                              // the label on the tile; null: none
    bool lockedAgain;                               // logged "<id> <name>is locked again"
    bool error;                                     // logged an error
};

// Offsets are counted from the test's noon; a negative one gives a rental that has already ended.
std::optional<std::string> In(std::chrono::seconds s) { return TreeOptimizer::FormatExpiry(Noon() + s); }

// Slots are primary, secondary and grenade, with defaults 1, 6 and 2. Rows whose rental has ended
// come in two kinds: the weapon is equipped and just its own slot changes, as {3, 7, 4} becoming
// {1, 7, 4}, or another one is equipped and all three stay.
const StartCase kStarts[] = {
    {"rentedShowsItsCountdown", 3, 1, [] { return In(2h + 5min + 9s); }, {3, 6, 2}, true, {3, 6, 2}, "02:05:09", false, false},
    {"moreThanADayShowsOnlyHours", 3, 1, [] { return In(26h); }, {1, 6, 2}, true, {1, 6, 2}, "02:00:00", false, false},
    {"equippedPrimaryRunOutResets", 3, 1, [] { return In(-1s); }, {3, 7, 4}, false, {1, 7, 4}, nullptr, true, false},
    {"otherPrimaryEquippedStays", 3, 1, [] { return In(-1s); }, {5, 6, 2}, false, {5, 6, 2}, nullptr, true, false},
    {"equippedSecondaryRunOutResets", 7, 1, [] { return In(-1h); }, {3, 7, 4}, false, {3, 6, 4}, nullptr, true, false},
    {"equippedGrenadeRunOutResets", 4, 1, [] { return In(-1h); }, {1, 6, 4}, false, {1, 6, 2}, nullptr, true, false},
    {"otherGrenadeEquippedStays", 4, 1, [] { return In(-1h); }, {1, 6, 2}, false, {1, 6, 2}, nullptr, true, false},
    {"unreadableHasRunOut", 3, 1, [] { return std::optional<std::string>("31/02/2026 10:00:00"); }, {3, 6, 2}, false,
     {1, 6, 2}, nullptr, true, true},
    {"missingExpiryHasRunOut", 3, 1, [] { return std::optional<std::string>(); }, {3, 6, 2}, false, {1, 6, 2}, nullptr,
     true, true},
    {"lockedWithAFutureExpiryStaysLocked", 3, 0, [] { return In(1h); }, {1, 6, 2}, false, {1, 6, 2}, nullptr, false,
     false},
    {"oldCultureFormStillRuns", 5, 1, [] { return CultureForm(Noon() + 90min, Form::UsTwelveHour); }, {5, 6, 2}, true,
     {5, 6, 2}, "01:30:00", false, false},
};

class RentalStartTest : public RentalsTest, public testing::WithParamInterface<StartCase> {};

TEST_P(RentalStartTest, readsTheStoredRentalAndResetsOnlyTheSlotThatHoldsIt) {
    const StartCase& row = GetParam();
    WithProgress();
    // The other rentable weapons run for another hour, so any of them may stay equipped.
    for (int other : {3, 4, 5, 7}) {
        // Without this, a row such as {3, 7, 4} would lose its other two weapons as well, and a
        // reset of the wrong slot could not be told from a correct one.
        if (other != row.id) StoreRental(other, 1, TreeOptimizer::FormatExpiry(Noon() + 1h));
    }
    // State and expiry are stored separately here, so that a row can have a state of 1 and no
    // expiry key.
    PlayerPrefs::SetInt(TreeOptimizer::StateKey(row.id), row.state);
    if (const std::optional<std::string> e = row.expiry()) PlayerPrefs::SetString(TreeOptimizer::ExpiryKey(row.id), *e);
    StoreLoadout(row.stored[0], row.stored[1], row.stored[2]);
    Open();

    EXPECT_EQ(bed.rentals->IsAvailable(row.id), row.available);
    // The running state and the stored choice are both compared with the same expected slots: a
    // reset that reached just one of them would bring the old weapon back later.
    const std::array<int, 3> now = {pm->primaryWeapon, pm->secondaryWeapon, pm->grenadeWeapon};
    EXPECT_EQ(now, row.equipped);
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::primaryGun), row.equipped[0]);
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::secondaryGun), row.equipped[1]);
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::grenadesMP), row.equipped[2]);
    if (row.label) {
        ASSERT_NE(bed.LabelText(row.id), nullptr);
        EXPECT_EQ(bed.LabelText(row.id)->text(), row.label);
        // The entry in texts has to be the very label seen on the tile, or the refresh would
        // update an object the player does not look at.
        EXPECT_EQ(bed.rentals->texts[static_cast<std::size_t>(row.id)].get(), bed.LabelText(row.id));
    } else {
        EXPECT_EQ(bed.Labels(row.id), 0);
    }
    // A rental found ended at the start is written back as locked. One that ends while the menu is
    // open keeps its stored 1 until a later start, as the expiry tests check.
    if (row.state == 1 && !row.available) {
        EXPECT_EQ(PlayerPrefs::GetInt(TreeOptimizer::StateKey(row.id)), 0);
    }
    const std::string name = Guns()[static_cast<std::size_t>(row.id)].name;
    // The row stored as locked expects no message despite its future expiry: the notice marks the
    // change from rented to locked, not the locked state itself.
    EXPECT_EQ(Logged(std::to_string(row.id) + " " + name + "is locked again"), row.lockedAgain);
    EXPECT_EQ(!errors.empty(), row.error);
}

INSTANTIATE_TEST_SUITE_P(Table, RentalStartTest, testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.name); });

// Before the first menu of a run the state still holds the boot defaults; the stored choice
// is what the slots restore, so it is the one a run-out rental is checked against.
TEST_F(RentalsTest, aRunOutPrimaryStoredButNotYetInTheStateStillResets) {
    WithProgress();
    ASSERT_EQ(pm->primaryWeapon, 1);
    // Weapon 7 is in the stored secondary slot but not yet in the running state. A check against
    // the state alone would find no match, and the menu would then restore the locked 7.
    StoreRental(7, 1, TreeOptimizer::FormatExpiry(Noon() - 1min));
    StoreLoadout(1, 7, 2);
    Open();
    EXPECT_EQ(pm->secondaryWeapon, 6);
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::secondaryGun), 6);
    EXPECT_EQ(bed.parts.slots[1]->sprite(), bed.parts.pictures[6]);
}

// ---- the countdowns ---------------------------------------------------------------------------

struct CountdownCase {
    const char* name;
    // Kept in the clock's own duration and not in seconds, so that a row can hold a fraction.
    TreeOptimizer::Clock::duration left;
    const char* text;
};
// Hours are what remains after whole days are taken off: 26 hours leave 2. Seconds are cut, not
// rounded, so 59.9 seconds read 59, and a negative duration is held at zero.
const CountdownCase kCountdowns[] = {
    {"hoursMinutesSeconds", 2h + 5min + 9s, "02:05:09"},
    {"oneDayTwoHoursDropsTheDay", 24h + 2h, "02:00:00"},
    {"justUnderADay", 23h + 59min + 59s, "23:59:59"},
    {"fractionsDropped", 59s + 900ms, "00:00:59"},
    {"nothingLeft", 0s, "00:00:00"},
    {"pastReadsZero", -5s, "00:00:00"},
};

// Needs no engine fixture, since Countdown works from its argument alone.
class CountdownTest : public testing::TestWithParam<CountdownCase> {};

TEST_P(CountdownTest, readsTwoDigitHoursMinutesAndSeconds) {
    EXPECT_EQ(TreeOptimizer::Countdown(GetParam().left), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, CountdownTest, testing::ValuesIn(kCountdowns),
                         [](const auto& info) { return std::string(info.param.name); });

// Two times are at work: the held clock decides what is left of the rental, while the stepped
// frames decide when the label is rewritten. Moving the first without the second must leave the
// text alone.
TEST_F(RentalsTest, theCountdownIsRefreshedOnceASecondNotEveryFrame) {
    StoreRental(3, 1, TreeOptimizer::FormatExpiry(Noon() + 10min));
    Open();
    ASSERT_NE(bed.LabelText(3), nullptr);
    EXPECT_EQ(bed.LabelText(3)->text(), "00:10:00");
    TreeOptimizer::SetClock(Noon() + 65s);
    Step(30);  // half a second: not yet
    EXPECT_EQ(bed.LabelText(3)->text(), "00:10:00");
    // With the thirty frames before, this makes 62, just over one second, so one refresh has run.
    // Ten minutes less 65 seconds is 535 seconds, or 00:08:55.
    Step(32);
    EXPECT_EQ(bed.LabelText(3)->text(), "00:08:55");
    TreeOptimizer::SetClock(Noon() + 66s);
    // Another sixty frames bring the next refresh, now with 534 seconds left.
    Step(60);
    EXPECT_EQ(bed.LabelText(3)->text(), "00:08:54");
}

// ---- rentals that run out while the menu is open ---------------------------------------------

struct ExpiryCase {
    const char* name;
    std::array<int, 3> equipped;  // the three slots while the rentals run
    int runsOut;                  // the id whose rental ends first
    std::array<int, 3> after;
    int slotShown;                // the slot the menu turns to, or -1 when it keeps its view
};
// The stored loadout holds running rentals at first, so a slot changes here because of the refresh
// and not of the start. The rows expecting -1 show that locking an unequipped weapon leaves slots
// and view alone.
const ExpiryCase kExpiries[] = {
    {"equippedPrimaryFallsBackToOne", {3, 7, 4}, 3, {1, 7, 4}, 0},
    {"equippedSecondaryFallsBackToSix", {5, 7, 4}, 7, {5, 6, 4}, 1},
    {"equippedGrenadeFallsBackToTwo", {5, 7, 4}, 4, {5, 7, 2}, 2},
    {"aPrimaryNotEquippedOnlyLocks", {5, 7, 4}, 3, {5, 7, 4}, -1},
    {"aSecondaryNotEquippedOnlyLocks", {5, 6, 2}, 7, {5, 6, 2}, -1},
};

class RentalExpiryTest : public RentalsTest, public testing::WithParamInterface<ExpiryCase> {};

TEST_P(RentalExpiryTest, replacesOnlyAnEquippedWeaponWithItsSlotsDefault) {
    const ExpiryCase& row = GetParam();
    WithProgress();
    for (int id : {3, 4, 5, 7}) {
        // Ten minutes for the chosen weapon and twenty for the rest: at the later check, ten
        // minutes and one second in, exactly one rental has ended.
        StoreRental(id, 1, TreeOptimizer::FormatExpiry(Noon() + (id == row.runsOut ? 10min : 20min)));
    }
    StoreLoadout(row.equipped[0], row.equipped[1], row.equipped[2]);
    Open();
    // Puts the view at slot 1 with weapon 5, a state no fallback produces. Rows that keep the view
    // can then be told from rows where the menu turns to the replaced slot.
    bed.menu->SelectSecondaryWeapon(5);  // the player looks at something else
    ASSERT_NE(bed.LabelText(row.runsOut), nullptr);

    TreeOptimizer::SetClock(Noon() + 10min + 1s);
    // Setting the clock alone locks nothing; it takes more than a second of frames for the refresh
    // to notice the passed expiry.
    Step(65);
    EXPECT_FALSE(bed.rentals->IsAvailable(row.runsOut));
    EXPECT_EQ(bed.Labels(row.runsOut), 0);
    EXPECT_EQ(bed.rentals->texts[static_cast<std::size_t>(row.runsOut)].get(), nullptr);
    for (int id : {3, 4, 5, 7}) {
        if (id != row.runsOut) {
            EXPECT_TRUE(bed.rentals->IsAvailable(id)) << id;
        }
    }
    const std::array<int, 3> now = {pm->primaryWeapon, pm->secondaryWeapon, pm->grenadeWeapon};
    EXPECT_EQ(now, row.after);
    // Pointers to the key names, in the same order as the slots, let one loop compare the stored
    // choice and the slot picture with the same expected id.
    const std::array<const std::string*, 3> keys = {&MyPlayerPrefs::primaryGun, &MyPlayerPrefs::secondaryGun,
                                                    &MyPlayerPrefs::grenadesMP};
    for (std::size_t s = 0; s < 3; ++s) {
        EXPECT_EQ(PlayerPrefs::GetInt(*keys[s]), row.after[s]) << s;
        EXPECT_EQ(bed.parts.slots[s]->sprite(), bed.parts.pictures[static_cast<std::size_t>(row.after[s])]) << s;
    }
    if (row.slotShown >= 0) {
        const int fallback = row.after[static_cast<std::size_t>(row.slotShown)];
        // Besides the slot itself, the details and the ring must move to the fallback, or the
        // panel would go on describing a weapon that has just been replaced.
        EXPECT_EQ(bed.menu->gunClass, row.slotShown);
        EXPECT_EQ(bed.menu->gunToSelect, fallback);
        EXPECT_EQ(bed.parts.detailTexts[0]->text(), Guns()[static_cast<std::size_t>(fallback)].name);
        EXPECT_EQ(bed.parts.gunRing->parent(), bed.Tile(fallback));
    } else {
        // These are the values set by the selection made before the expiry.
        EXPECT_EQ(bed.menu->gunClass, 1);
        EXPECT_EQ(bed.menu->gunToSelect, 5);
    }
    // Locked for good only at the next start.
    EXPECT_EQ(PlayerPrefs::GetInt(TreeOptimizer::StateKey(row.runsOut)), 1);
    const std::string name = Guns()[static_cast<std::size_t>(row.runsOut)].name;
    EXPECT_TRUE(Logged(std::to_string(row.runsOut) + " " + name + "is locked again"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Table, RentalExpiryTest, testing::ValuesIn(kExpiries),
                         [](const auto& info) { return std::string(info.param.name); });

// The player is looking at a rented weapon that is not equipped when its rental ends: the
// details button stops offering it and offers the rental again; the slots stay as they were.
TEST_F(RentalsTest, aViewedWeaponThatLocksOffersItsRentalAgain) {
    // Viewing and equipping are separate: weapon 3 is selected for display while 5 stays the
    // primary. Its expiry therefore has to refresh the details button without setting off the
    // fallback to weapon 1.
    WithProgress();
    for (int id : {3, 4, 5, 7}) StoreRental(id, 1, TreeOptimizer::FormatExpiry(Noon() + (id == 3 ? 10min : 20min)));
    StoreLoadout(5, 7, 4);
    Open();
    bed.menu->SelectPrimaryWeapon(3);
    // Checked first, so that the later "Unlock" is known to be a change caused by the expiry and
    // not the text the button had all along.
    ASSERT_EQ(bed.parts.button->text(), "Select");

    TreeOptimizer::SetClock(Noon() + 10min + 1s);
    Step(65);
    EXPECT_FALSE(bed.rentals->IsAvailable(3));
    EXPECT_EQ(bed.parts.button->text(), "Unlock");
    EXPECT_EQ(bed.menu->gunToSelect, 3);
    EXPECT_EQ(bed.menu->gunClass, 0);
    EXPECT_EQ(pm->primaryWeapon, 5);
    EXPECT_EQ(pm->secondaryWeapon, 7);
    EXPECT_EQ(pm->grenadeWeapon, 4);
}

// ---- stored expiries ---------------------------------------------------------------------------

TEST(RentalExpiryText, isWrittenInIso8601WithTheLocalOffsetAndReadsBack) {
    // Whole seconds are used because the text holds nothing finer; the exact round trip below
    // depends on it.
    const TimePoint t = Noon() + 3h + 7min + 11s;
    const std::string text = TreeOptimizer::FormatExpiry(t);
    // regex_match has to cover the whole text, so an added fraction, a missing offset or an offset
    // without its colon fails, even though ParseExpiry accepts some of those when reading.
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)"))) << text;
    EXPECT_EQ(TreeOptimizer::ParseExpiry(text), t);
    // Fractions of a second are not kept.
    EXPECT_EQ(TreeOptimizer::ParseExpiry(TreeOptimizer::FormatExpiry(t + 700ms)), t);
}

struct FormCase {
    const char* name;
    Form form;
    int day, hour;  // local time on that day of December 2026
};
// Day 28 cannot be a month, so its order can be told from the digits. Day 3 can: "12/3/2026
// 7:52:44 PM" and "03/12/2026 07:52:44" must both read as 3 December, which leaves the AM/PM mark
// and the padding to tell them apart. The midnight and noon rows cover the two meanings of 12.
const FormCase kForms[] = {
    {"usMidnightIsTwelveAm", Form::UsTwelveHour, 28, 0},
    {"usMorning", Form::UsTwelveHour, 28, 9},
    {"usNoonIsTwelvePm", Form::UsTwelveHour, 28, 12},
    {"usEvening", Form::UsTwelveHour, 28, 19},
    {"usEarlyInTheMonth", Form::UsTwelveHour, 3, 19},
    {"dayFirstSlashes", Form::DaySlash, 28, 19},
    {"dayFirstSlashesEarlyInTheMonth", Form::DaySlash, 3, 7},
    {"dayFirstDots", Form::DayDot, 28, 7},
    {"yearFirst", Form::YearSlash, 28, 23},
};

class OldExpiryFormTest : public testing::TestWithParam<FormCase> {};

TEST_P(OldExpiryFormTest, isReadBackAsTheSameLocalTime) {
    // Minutes and seconds are fixed at values above 12, so neither can be mistaken for a day,
    // month or hour without the comparison failing.
    const TimePoint t = LocalAt(2026, 12, GetParam().day, GetParam().hour, 52, 44);
    const std::string text = CultureForm(t, GetParam().form);
    EXPECT_EQ(TreeOptimizer::ParseExpiry(text), t) << text;
}

INSTANTIATE_TEST_SUITE_P(Table, OldExpiryFormTest, testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RentalExpiryText, isoWithoutAnOffsetIsLocalTime) {
    // Both the T and a plain space are accepted between date and time. With no offset the result
    // depends on the machine's zone, so the expected value is built from local time too.
    EXPECT_EQ(TreeOptimizer::ParseExpiry("2026-12-28T19:52:44"), LocalAt(2026, 12, 28, 19, 52, 44));
    EXPECT_EQ(TreeOptimizer::ParseExpiry("2026-12-28 19:52:44"), LocalAt(2026, 12, 28, 19, 52, 44));
}

TEST(RentalExpiryText, aUtcTimeAndAnOffsetReadAsTheSameMoment) {
    const auto utc = TreeOptimizer::ParseExpiry("2026-12-28T18:52:44Z");
    // Stops the test if the first text is unreadable; otherwise two failed reads would compare as
    // equal and the checks below would pass.
    ASSERT_TRUE(utc.has_value());
    EXPECT_EQ(TreeOptimizer::ParseExpiry("2026-12-28T19:52:44+01:00"), utc);
    // A negative offset is added back: 13:22:44 plus 5:30 gives 18:52:44. This one also has no
    // colon, which the reader allows.
    EXPECT_EQ(TreeOptimizer::ParseExpiry("2026-12-28T13:22:44-0530"), utc);
    // Surrounding spaces are ignored and the quarter second is dropped, so the result equals the
    // whole-second time exactly.
    EXPECT_EQ(TreeOptimizer::ParseExpiry("  2026-12-28T18:52:44.250Z "), utc);
}

TEST(RentalExpiryText, anythingElseCannotBeRead) {
    // Well-formed texts with impossible values sit beside malformed ones: 31 February must not
    // roll over into March, hours 13 PM and 0 AM do not exist on a twelve-hour clock, separators
    // may not be mixed, text after the zone is refused, and a year too long for an integer must
    // fail instead of wrapping.
    for (const char* bad : {"", "   ", "garbage", "13/13/2026 10:00:00", "31/02/2026 10:00:00", "2026-02-30T10:00:00",
                            "12/28/2026 13:00:00 PM", "12/28/2026 0:00:00 AM", "2026-12-28T25:00:00", "2026-12-28",
                            "10:00:00", "12/28/2026 10:00:00 XM", "2026-12-28T10:00:00+99:00", "28/12-2026 10:00:00",
                            "2026-12-28T10:00:00Zjunk", "99999999999999999999/1/1 1:00:00"}) {
        // The quotes in the message make the empty and the blank text visible when one of them
        // fails.
        EXPECT_EQ(TreeOptimizer::ParseExpiry(bad), std::nullopt) << '"' << bad << '"';
    }
}

}  // namespace
