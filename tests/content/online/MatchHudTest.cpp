// The match HUD's scoreboard rows and notices on the scene's own layout: rows named by actor
// number, the ranking pass that renames them, the streak and fire marks, and bad requests.

#include "content/online/MatchHud.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/MPGameManager.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetworkClient.h"
#include "support/EngineFixture.h"

namespace {

// Reads only the Text on that child itself. The "?" keeps a missing component distinct from an
// empty text, so a changed row layout fails with a readable mismatch.
std::string TextAt(Transform& t, int child) {
    const Text* text = t.GetChild(child)->gameObject()->GetComponent<Text>();
    return text ? text->text() : "?";
}

class MatchHudRows : public EngineFixture {
protected:
    // The HUD is built afresh for each test and run for one frame before the test body touches it.
    void SetUp() override {
        ui = MatchHud::Build();
        Step();
    }
    // Takes the zero-based place on the board, not the actor number that names the row. The place
    // must exist, so tests that count on a second row assert the size first.
    Transform& Row(int i) { return *ui->scoreBlocks[static_cast<std::size_t>(i)].get(); }
    MPUIManager* ui = nullptr;
};

TEST_F(MatchHudRows, aRowIsNamedByItsActorAndShowsNameKillsAndPlace) {
    // The arguments are nickname, kills and actor number; the place shown comes from the order of
    // adding. Bob has 4 kills and is actor 2, which here is also his place.
    ui->AddScoreBlock("Ann", 0, 1);
    ui->AddScoreBlock("Bob", 4, 2);
    ASSERT_EQ(ui->scoreBlocks.size(), 2u);
    EXPECT_EQ(Row(1).gameObject()->name(), "2");
    EXPECT_EQ(TextAt(Row(1), 1), "Bob");
    EXPECT_EQ(TextAt(Row(1), 3), "4");
    EXPECT_EQ(TextAt(Row(1), 6), "2");
    EXPECT_EQ(ui->FindScoreBlock("2"), &Row(1));
}

TEST_F(MatchHudRows, theRankingPassRenamesRowsAndMakesTheOneMissingRow) {
    ui->AddScoreBlock("Ann", 0, 1);
    // The arguments are nickname, kills, zero-based place, actor number and streak. Place 0 was
    // Ann's, so her row is taken over by Bob and renamed "2"; Ann then needs place 1, which equals
    // the row count and is therefore made.
    ui->UpdateScoreBoard("Bob", 3, 0, 2, 0);
    ui->UpdateScoreBoard("Ann", 0, 1, 1, 0);  // one past the last row: made by the pass
    ASSERT_EQ(ui->scoreBlocks.size(), 2u);
    EXPECT_EQ(Row(0).gameObject()->name(), "2");
    EXPECT_EQ(TextAt(Row(0), 1), "Bob");
    EXPECT_EQ(Row(1).gameObject()->name(), "1");
    EXPECT_EQ(TextAt(Row(1), 6), "2");
    // Further than one past the last row is refused; nothing is made.
    ui->UpdateScoreBoard("Cid", 0, 5, 3, 0);
    // Place 5 was asked for with two rows present; only place 2 could have been made.
    EXPECT_EQ(ui->scoreBlocks.size(), 2u);
}

TEST_F(MatchHudRows, aLeaversRowGoesAndAnUnknownOneIsOnlyLogged) {
    ui->AddScoreBlock("Ann", 0, 1);
    ui->AddScoreBlock("Bob", 0, 2);
    ui->RemoveOtherPlayerScoreBlock("1");
    EXPECT_EQ(ui->scoreBlocks.size(), 1u);
    // The row must be out of both the list and the container at once, before another frame runs.
    EXPECT_EQ(ui->scoreBoardContainer->childCount(), 1);
    ui->RemoveOtherPlayerScoreBlock("9");
    ui->SetBlockColor(9, false);  // no row: the side is still remembered
    // at() throws when there is no entry, so this checks that actor 9 was recorded as well as that
    // he is an enemy.
    EXPECT_FALSE(ui->playerColors.at(9));
    Step();
    EXPECT_EQ(ui->FindScoreBlock("1"), nullptr);
}

// The streak block shows from 3, the fire mark from 5.
struct StreakCase {
    const char* name;
    int streak;
    bool block, fire;
};
// The cases sit on both sides of each threshold: 2 and 3 for the block, 4 and 5 for the fire mark.
const StreakCase kStreaks[] = {
    {"twoShowsNothing", 2, false, false},
    {"threeShowsTheNumber", 3, true, false},
    {"fourStillNoFire", 4, true, false},
    {"fiveIsOnFire", 5, true, true},
};

class StreakMarks : public MatchHudRows, public testing::WithParamInterface<StreakCase> {};

TEST_P(StreakMarks, followTheKillStreak) {
    const StreakCase s = GetParam();
    ui->AddScoreBlock("Ann", 0, 1);
    // A streak of 9 is past both thresholds, so the next pass has to switch marks off as well as
    // on.
    ui->UpdateScoreBoard("Ann", 6, 0, 1, 9);  // marks from an earlier pass are cleared
    ui->UpdateScoreBoard("Ann", 6, 0, 1, s.streak);
    Transform& row = Row(0);
    EXPECT_EQ(row.GetChild(4)->gameObject()->activeSelf(), s.block);
    // The fire mark hangs under the row's background, child 0, while the streak block is the row's
    // own child 4.
    EXPECT_EQ(row.GetChild(0)->GetChild(0)->gameObject()->activeSelf(), s.fire);
    if (s.block) {
        EXPECT_EQ(TextAt(*row.GetChild(4), 0), std::to_string(s.streak));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StreakMarks, testing::ValuesIn(kStreaks),
                         [](const auto& info) { return std::string(info.param.name); });

// Row colours: the own name in its colour and everybody else's white; in team deathmatch the
// background shows the side the HUD knows, and a player of unknown side keeps the template's.
struct ColourCase {
    const char* name;
    int mode;
    bool local;
    int side;  // -1 unknown, 0 enemy, 1 team-mate
    enum Background { kTemplate, kMine, kEnemy } background;
};
// The free-for-all cases record a side too, so it is the mode, and not a missing side, that must
// keep the template's background.
const ColourCase kColours[] = {
    {"freeForAllOwnNameOnly", LumoManager::kFreeForAll, true, 1, ColourCase::kTemplate},
    {"freeForAllOtherIsWhite", LumoManager::kFreeForAll, false, 0, ColourCase::kTemplate},
    {"teamMateBackground", LumoManager::kTeamDeathMatch, false, 1, ColourCase::kMine},
    {"ownRowOnOwnSide", LumoManager::kTeamDeathMatch, true, 1, ColourCase::kMine},
    {"enemyBackground", LumoManager::kTeamDeathMatch, false, 0, ColourCase::kEnemy},
    {"unknownSideKeepsTemplate", LumoManager::kTeamDeathMatch, false, -1, ColourCase::kTemplate},
};

class RowColours : public MatchHudRows, public testing::WithParamInterface<ColourCase> {
protected:
    // The mode is picked in the test body, after the HUD is built, so the HUD has to read it when
    // it colours a row.
    void SetUp() override {
        lumo = GameObject::Create("Boot")->AddComponent<LumoManager>();
        MatchHudRows::SetUp();
    }
    // Asking for Graphic lets one helper read both the background, child 0, and the name text,
    // child 1.
    static Color ColourOf(Transform& row, int child) {
        return row.GetChild(child)->gameObject()->GetComponent<Graphic>()->color();
    }
    LumoManager* lumo = nullptr;
};

TEST_P(RowColours, followTheOwnRowAndTheSides) {
    const ColourCase c = GetParam();
    lumo->selected_game_mode = c.mode;
    const int me = NetworkClient::Get().LocalPlayer().ActorNumber();
    // Offsets from the local actor number keep the three players distinct whatever that number is.
    const int actor = c.local ? me : me + 7;
    const int other = me + 8;
    // True means team-mate. Side -1 leaves no entry at all, which is how an unknown side differs
    // from an enemy.
    if (c.side >= 0) ui->playerColors[actor] = c.side == 1;
    const Color templateShade = ColourOf(*ui->playerScoreBlock->transform(), 0);
    const Color background = c.background == ColourCase::kMine    ? ui->myTeamColor
                             : c.background == ColourCase::kEnemy ? ui->enemyTeamColor
                                                                  : templateShade;
    const Color name = c.local ? ui->myNameColor : Color::white;

    ui->AddScoreBlock("Ann", 0, actor);
    // A newly added row keeps the template's name colour for other players; white is expected only
    // once a ranking pass has written the row.
    EXPECT_EQ(ColourOf(Row(0), 1), c.local ? ui->myNameColor : ColourOf(*ui->playerScoreBlock->transform(), 1));
    EXPECT_EQ(ColourOf(Row(0), 0), background);
    // A ranking pass shows somebody else in the row first, then this player again.
    ui->UpdateScoreBoard("Bob", 2, 0, other, 0);
    EXPECT_EQ(ColourOf(Row(0), 1), Color::white);
    // The row comes back from a player of no recorded side, so the name colour and background must
    // be worked out again for this actor.
    ui->UpdateScoreBoard("Ann", 3, 0, actor, 0);
    EXPECT_EQ(ColourOf(Row(0), 1), name);
    EXPECT_EQ(ColourOf(Row(0), 0), background);
}

INSTANTIATE_TEST_SUITE_P(Table, RowColours, testing::ValuesIn(kColours),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchHudRows, aSideSetLaterTintsTheRowAndReplacesTheEarlierOne) {
    ui->AddScoreBlock("Bob", 0, 2);
    // No game mode is set here: the tint follows from the call itself, on a row that already
    // exists.
    ui->SetBlockColor(2, true);
    EXPECT_EQ(Row(0).GetChild(0)->gameObject()->GetComponent<Graphic>()->color(), ui->myTeamColor);
    ui->SetBlockColor(2, false);
    EXPECT_EQ(Row(0).GetChild(0)->gameObject()->GetComponent<Graphic>()->color(), ui->enemyTeamColor);
    EXPECT_FALSE(ui->playerColors.at(2));
}

TEST_F(MatchHudRows, noticesAndMessagesWriteTheirLines) {
    ui->ShowNotification("Bob has joined the game.");
    ui->ShowMessage("Enemy chickened out lol");
    // Both lines must still be readable after ten frames, not just straight after the calls.
    Step(10);
    EXPECT_EQ(ui->notifText->text(), "Bob has joined the game.");
    EXPECT_EQ(ui->taskCompleteTxt->text(), "Enemy chickened out lol");
}

}  // namespace

namespace {

// The match clock on the HUD: the status text while waiting and counting down (only the
// seconds part of a minute), the round's minutes and seconds in the timer.
struct ClockCase {
    const char* name;
    // Together these pick the phase: waiting; in progress but not started is the countdown; in
    // progress and started is the round; neither waiting nor in progress is the end.
    bool waiting, inProgress, started;
    double timeLeft;
    const char* status;  // the status text afterwards
    const char* timer;   // the timer afterwards
};
// Fractions are dropped, so 125.9 counts as 125 s: two minutes and 5 s, shown as "2:05" in the
// round but only as 5 while waiting. Likewise 474.2 gives 7 * 60 + 54, or "7:54".
const ClockCase kClock[] = {
    {"waitingShowsSeconds", true, false, false, 57.5, "Waiting for players\n57", "0:00"},
    {"waitingKeepsOnlyTheSecondsOfAMinute", true, false, false, 125.9, "Waiting for players\n5", "0:00"},
    {"countdownShowsWholeSeconds", false, true, false, 4.99, "Starting in\n4", "0:00"},
    {"countdownPastItsEndShowsNothingBelowZero", false, true, false, -15.4, "Starting in\n0", "0:00"},
    {"waitingPastItsEndShowsNothingBelowZero", true, false, false, -2.0, "Waiting for players\n0", "0:00"},
    {"roundShowsMinutesAndTwoDigitSeconds", false, true, true, 125.9, "", "2:05"},
    {"roundAtEightMinutes", false, true, true, 474.2, "", "7:54"},
    {"roundPastItsEndShowsNothingBelowZero", false, true, true, -3.2, "", "0:00"},
    {"endedChangesNothing", false, false, true, 33.0, "", "0:00"},
};

class MatchHudClock : public EngineFixture, public testing::WithParamInterface<ClockCase> {};

TEST_P(MatchHudClock, showsThePhasesTime) {
    const ClockCase& c = GetParam();
    MPUIManager* ui = MatchHud::Build();
    MPGameManager* gm = GameObject::Create("Game Manager")->AddComponent<MPGameManager>();
    Step();
    // Cleared so that an empty status afterwards cannot be mistaken for the layout's own text. The
    // timer is not cleared, so a case that leaves it alone sees what it showed before.
    ui->matchStatusTxt->SetText("");
    // The flags are set after the frame and no other frame runs before the check, so the
    // director's own update cannot change the phase under test.
    gm->waitingForPlayers = c.waiting;
    gm->MatchInProgress = c.inProgress;
    gm->gameStarted = c.started;
    ui->DisplayRoundTime(c.timeLeft);
    EXPECT_EQ(ui->matchStatusTxt->text(), c.status);
    EXPECT_EQ(ui->timerTxt->text(), c.timer);
}

// Test names may hold only letters and digits and must be unique, which the table's name column
// has to respect.
INSTANTIATE_TEST_SUITE_P(Table, MatchHudClock, testing::ValuesIn(kClock),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
