// The phone's cheats: every id of the table with its toggle and its report, the numeric words
// after the word list, and the odd starting states (another gravity, another run speed,
// nobody alive).

#include <functional>
#include <string>

#include "CheatsFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "director/MyPlayerPrefs.h"

namespace {

// Compared letter for letter with the report. kOff covers a toggle going back as well as a request
// that did nothing, so a row expecting it relies on its check to tell the two apart.
constexpr const char* kOn = "Cheat Activated!";
constexpr const char* kOff = "Cheat DeActivated!";

// The row lambdas are not members, so they can use only what is public here. A row that needs
// another part of the world needs another using line or accessor in this class.
class CheatTest : public CheatsFixture {
public:
    // The table's rows reach the world through these.
    using CheatsFixture::bank;
    using CheatsFixture::crowd;
    using CheatsFixture::fx;
    using CheatsFixture::gm;
    using CheatsFixture::Logged;
    using CheatsFixture::mover;
    using CheatsFixture::player;
    using CheatsFixture::Run;
    using CheatsFixture::slapFire;

protected:
    void SetUp() override { BuildCheats(); }

public:

    // A switched-on pedestrian in the crowd's list, standing at `x`.
    Transform* Pedestrian(float x) {
        Transform* t = GameObject::Create("Walker")->transform();
        t->SetPosition({x, 0.f, 0.f});
        crowd->alivePeople.push_back(t);
        return t;
    }
    // A car of the traffic that counts its blasts.
    Transform* TrafficCar() {
        // The name matters: trafficExplodes searches the log for "Traffic Car exploded" and wants
        // it exactly once.
        Transform* t = GameObject::Create("Traffic Car")->transform();
        crowd->aiCars.push_back(t);
        return t;
    }
    float Gravity() const { return Physics::gravity().y; }
    float PlayerScale() const { return player->transform()->localScale().y; }
    // Slot 0 holds the slap, whose damage and force the superSlap rows read. The shooter is not in
    // the using list above, so rows go through this accessor.
    Weapon* Hand() const { return shooter->Guns[0].get(); }
};

// Rows fill this by position, so reordering the fields silently shifts values such as id and
// value, which have the same type.
struct CheatCase {
    const char* name;
    std::function<void(CheatTest&)> before;  // the world before the cheat, may be empty
    int id, value;
    const char* reported;
    std::function<void(CheatTest&)> check;
    // Being last and defaulted, it can be left out of a row. Toggle rows give 2 to see the way
    // back, as in gravity going from -9.81 to -2 and back to -9.81.
    int times = 1;  // the cheat typed this many times; the last report counts
};

class CheatTable : public CheatTest, public testing::WithParamInterface<CheatCase> {};

// Ids 0 to 14 ignore the value and pass 0, while 15 to 17 are the numeric ones and take it as an
// amount or index. The garage rows fill the list with null cars, so the log line names the index
// that was asked for. With ten slots the last valid index is 9, which is why both 10 and 33 must
// report off and log nothing.
const CheatCase kCheats[] = {
    {"lowGravityOn", {}, 0, 0, kOn, [](CheatTest& t) { EXPECT_FLOAT_EQ(t.Gravity(), -2.f); }},
    {"lowGravityTwiceIsNormalAgain", {}, 0, 0, kOff, [](CheatTest& t) { EXPECT_FLOAT_EQ(t.Gravity(), -9.81f); }, 2},
    {"anotherGravityFirstBecomesNormalAndReportsOff",
     [](CheatTest&) { Physics::SetGravity({0.f, -5.f, 0.f}); }, 0, 0, kOff,
     [](CheatTest& t) { EXPECT_FLOAT_EQ(t.Gravity(), -9.81f); }},
    {"tinyPlayer", {}, 1, 0, kOn, [](CheatTest& t) { EXPECT_FLOAT_EQ(t.PlayerScale(), 0.45f); }},
    {"tinyTwiceIsNormalSize", {}, 1, 0, kOff,
     [](CheatTest& t) { EXPECT_EQ(t.player->transform()->localScale(), Vector3::one); }, 2},
    {"giantPlayer", {}, 2, 0, kOn, [](CheatTest& t) { EXPECT_EQ(t.player->transform()->localScale(), Vector3::one * 3.f); }},
    {"giantAskedWhileTinyGivesTheGiant", [](CheatTest& t) { t.gm->ScalePlayer(0.45f); }, 2, 0, kOn,
     [](CheatTest& t) { EXPECT_FLOAT_EQ(t.PlayerScale(), 3.f); }},
    {"superSpeed", {}, 3, 0, kOn, [](CheatTest& t) { EXPECT_FLOAT_EQ(t.mover->m_RunSpeed, 19.f); }},
    {"superSpeedTwiceBackToNine", {}, 3, 0, kOff, [](CheatTest& t) { EXPECT_FLOAT_EQ(t.mover->m_RunSpeed, 9.f); }, 2},
    {"aSlowingGunsSpeedGoesBackToNineReportedOff", [](CheatTest& t) { t.mover->SetWalkSpeed(6.f); }, 3, 0, kOff,
     [](CheatTest& t) { EXPECT_FLOAT_EQ(t.mover->m_RunSpeed, 9.f); }},
    {"superSlapWithItsFire", {}, 4, 0, kOn,
     [](CheatTest& t) {
         // Damage and force are both ten times the plain slap's 20 and 100, which the next row
         // expects back after the second call.
         EXPECT_EQ(t.Hand()->gunDamage, 200);
         EXPECT_EQ(t.Hand()->damageForce, 1000);
         EXPECT_TRUE(t.slapFire->activeSelf());
     }},
    {"superSlapTwiceIsTheSlapAgain", {}, 4, 0, kOff,
     [](CheatTest& t) {
         EXPECT_EQ(t.Hand()->gunDamage, 20);
         EXPECT_EQ(t.Hand()->damageForce, 100);
         EXPECT_FALSE(t.slapFire->activeSelf());
     },
     2},
    {"giantPeople", [](CheatTest& t) { t.Pedestrian(5.f), t.Pedestrian(9.f); }, 5, 0, kOn,
     [](CheatTest& t) {
         // Walks the whole list, since one person decides the direction of the toggle but
         // everybody has to be scaled.
         for (const Ref<Transform>& p : t.crowd->alivePeople) EXPECT_FLOAT_EQ(p->localScale().y, 3.f);
     }},
    {"tinyPeopleTwiceNormalAgain", [](CheatTest& t) { t.Pedestrian(5.f); }, 6, 0, kOff,
     [](CheatTest& t) { EXPECT_FLOAT_EQ(t.crowd->alivePeople[0]->localScale().y, 1.f); }, 2},
    {"crowdScalingComparesWithTheFirstLivingOne",
     [](CheatTest& t) {
         // The empty reference takes index 0, so the size to compare with must come from index 1,
         // the entry the check reads.
         t.crowd->alivePeople.push_back(Ref<Transform>());  // gone since
         t.Pedestrian(5.f);
     },
     5, 0, kOn, [](CheatTest& t) { EXPECT_FLOAT_EQ(t.crowd->alivePeople[1]->localScale().y, 3.f); }},
    {"crowdScalingWithNobodyAliveDoesNothing", {}, 5, 0, kOff, [](CheatTest& t) { EXPECT_TRUE(t.crowd->alivePeople.empty()); }},
    {"freeCarIsTheGaragesSecond", [](CheatTest& t) { t.gm->garageCars.assign(3, nullptr); }, 7, 0, kOn,
     [](CheatTest& t) { EXPECT_EQ(t.Logged("garage car 2 is not built"), 1); }},
    {"fiveStars", {}, 8, 0, kOn,
     [](CheatTest& t) {
         // The level is read after the world has run on, not straight after the call.
         t.Run(3.f);
         EXPECT_EQ(t.gm->wantedLevel, 5);
     }},
    {"endlessNitro", {}, 9, 0, kOn, [](CheatTest& t) { EXPECT_TRUE(t.gm->UnlimitedNos); }},
    {"endlessNitroTwiceOff", {}, 9, 0, kOff, [](CheatTest& t) { EXPECT_FALSE(t.gm->UnlimitedNos); }, 2},
    {"morning", {}, 10, 0, kOn,
     [](CheatTest& t) { EXPECT_NEAR(t.fx->anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f, 1e-4f); }},
    {"evening", {}, 11, 0, kOn,
     [](CheatTest& t) { EXPECT_NEAR(t.fx->anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.66f, 1e-4f); }},
    {"night", {}, 12, 0, kOn,
     [](CheatTest& t) { EXPECT_NEAR(t.fx->anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.83f, 1e-4f); }},
    {"storyReset",
     [](CheatTest&) {
         PlayerPrefs::SetInt(MyPlayerPrefs::Heros, 1);
         PlayerPrefs::SetInt(MyPlayerPrefs::Story, 7);
     },
     13, 0, kOn,
     [](CheatTest&) {
         // The default of -1 makes a deleted key fail: both keys must still exist and hold 0.
         EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::Heros, -1), 0);
         EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::Story, -1), 0);
     }},
    {"trafficExplodes", [](CheatTest& t) { t.TrafficCar(); }, 14, 0, kOn,
     [](CheatTest& t) {
         EXPECT_TRUE(t.crowd->aiCars.empty());
         EXPECT_EQ(t.Logged("Traffic Car exploded"), 1);
     }},
    {"crowdSizeSevenGivesThree", {}, 15, 7, kOn, [](CheatTest& t) { EXPECT_EQ(t.crowd->maxManCount, 3); }},
    {"cashIsBanked", [](CheatTest& t) { t.bank->MyMoney = 100; }, 16, 250, kOn,
     [](CheatTest& t) {
         // 100 in the bank plus the typed 250 makes 350.
         EXPECT_EQ(t.bank->MyMoney, 350);
         EXPECT_EQ(t.player->health, 100) << "no fall damage";
     }},
    {"carIsThatGarageCar", [](CheatTest& t) { t.gm->garageCars.assign(40, nullptr); }, 17, 33, kOn,
     [](CheatTest& t) { EXPECT_EQ(t.Logged("garage car 33 is not built"), 1); }},
    {"carOutsideTheGarageDoesNothing", [](CheatTest& t) { t.gm->garageCars.assign(10, nullptr); }, 17, 33, kOff,
     [](CheatTest& t) { EXPECT_EQ(t.Logged("garage car"), 0); }},
    {"carJustPastTheGarageReportsOff", [](CheatTest& t) { t.gm->garageCars.assign(10, nullptr); }, 17, 10, kOff,
     [](CheatTest& t) { EXPECT_EQ(t.Logged("garage car"), 0); }},
    {"unknownIdReportsOff", {}, 18, 5, kOff,
     [](CheatTest& t) {
         // Id 18 is one past the car's 17. Unchanged gravity and the starting 100 in the bank show
         // that neither the first toggle nor the cash cheat ran by mistake.
         EXPECT_FLOAT_EQ(t.Gravity(), -9.81f);
         EXPECT_EQ(t.bank->MyMoney, 100);
     }},
    {"negativeIdReportsOff", {}, -1, 0, kOff, [](CheatTest& t) { EXPECT_FLOAT_EQ(t.Gravity(), -9.81f); }},
};

TEST_P(CheatTable, appliesItsCheatAndReportsIt) {
    const CheatCase& c = GetParam();
    // Calling an empty std::function throws, and many rows leave this one as {}.
    if (c.before) c.before(*this);
    for (int i = 0; i < c.times; ++i) gm->ActivateCheat(c.id, c.value);
    // Read before the check, because a check may let time pass, as fiveStars does with Run(3.f).
    EXPECT_EQ(Message(), c.reported);
    c.check(*this);
}

// GoogleTest needs these names to be unique and made of letters and digits, so a new row's name
// may hold no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Table, CheatTable, testing::ValuesIn(kCheats),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheatTest, theNumericWordsFollowTheListsLength) {
    // With twenty words the crowd size is id 20, the cash 21 and the car 22; 15 to 17 do nothing.
    gm->cheatCodes.resize(20, "extra");
    // Starting from zero, a wrongly accepted id 16 would show as 50, and the right id 21 must give
    // exactly 50.
    bank->MyMoney = 0;
    gm->ActivateCheat(16, 50);
    EXPECT_EQ(Message(), kOff);
    EXPECT_EQ(bank->MyMoney, 0);
    gm->ActivateCheat(21, 50);
    EXPECT_EQ(Message(), kOn);
    EXPECT_EQ(bank->MyMoney, 50);
    gm->ActivateCheat(20, 41);
    // The crowd size is half the typed number, rounded down: 41 gives 20 here, as 7 gives 3 in the
    // table.
    EXPECT_EQ(crowd->maxManCount, 20);
}

TEST_F(CheatTest, noCashWithoutAPositiveAmount) {
    bank->MyMoney = 10;
    // Id 16 is the cash cheat with the fixture's own word list, so the refusal comes from the
    // amount and not from the id.
    gm->ActivateCheat(16, 0);
    EXPECT_EQ(Message(), kOff);
    EXPECT_EQ(bank->MyMoney, 10);
}

TEST_F(CheatTest, nosForeverFlipsTheFlagAndSaysItsNewState) {
    // The returned value is the state after the flip, so the first call answers true and the
    // second false.
    EXPECT_TRUE(gm->NosForever());
    EXPECT_TRUE(gm->UnlimitedNos);
    EXPECT_FALSE(gm->NosForever());
    EXPECT_FALSE(gm->UnlimitedNos);
}

}  // namespace
