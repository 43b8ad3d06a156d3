// The match HUD's result table on the scene's own layout, with a director and no network:
// the title and the team scores, the kills-per-death ratio, a team match's two sections
// numbered within each, the free-for-all table without team headers, the card growing with
// its rows, the final scoreboard 6 s later, and nothing writing the status line once the
// results took it away.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/online/MatchHud.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/LumoPlayerManager.h"
#include "online/match/MPGameManager.h"
#include "shared/MapName.h"
#include "support/EngineFixture.h"

namespace {

// Turns seconds into frame counts for the wait before the final scoreboard.
constexpr float kDt = 1.f / 60.f;

// A missing child or one without text gives "?", so a badly built row shows up as a mismatch in
// the compared lines instead of a crash.
std::string TextOf(Transform& row, int child) {
    if (child >= row.childCount()) return "?";
    const Text* t = row.GetChild(child)->gameObject()->GetComponent<Text>();
    return t ? t->text() : "?";
}

// Feeds made-up results to the HUD and reads the table back as lines of text. A test calls Build
// itself, because the game mode has to be chosen before the director and the HUD exist. It then
// sets teams and scores on the director, calls ShowMatchResult, and compares the rows, their
// colours and the card's height. The table, the header and the card are reached from the HUD's
// result container, so these helpers depend on the order of children in the scene's layout.
class MatchHudResults : public EngineFixture {
protected:
    void Build(int mode) {
        lumo = GameObject::Create("Boot")->AddComponent<LumoManager>();
        lumo->selected_game_mode = mode;
        lumo->selectedMapId = static_cast<int>(MapName::NoobTown);
        gm = GameObject::Create("Game Manager")->AddComponent<MPGameManager>();
        ui = MatchHud::Build();
        Step();
    }
    Transform& Table() const { return *ui->matchResultContainer.get(); }
    // The header is the card's second child, next to the table. Its own children are the title,
    // the local team's score and the other team's score, in that order.
    Transform& Header() const { return *Table().parent()->GetChild(1); }
    float CardHeight() const { return Table().parent()->gameObject()->GetComponent<RectTransform>()->sizeDelta().y; }
    // The table's rows after its fixed column line and divider, top to bottom, as
    // "position name kills deaths ratio" (a team header shows its name alone).
    std::vector<std::string> TableLines() const {
        // Fixed lines and team headers are told apart by their object's name; whatever is left
        // counts as a player's row. Bob with 7 kills and no deaths reads "1 Bob 7 0 7.00".
        std::vector<std::string> out;
        for (int i = 0; i < Table().childCount(); ++i) {
            Transform& row = *Table().GetChild(i);
            const std::string name = row.gameObject()->name();
            if (name == "Columns" || name == "Divider") {
                out.push_back("[" + name + "]");
            } else if (name == "Our Team" || name == "Opponent Team") {
                out.push_back("<" + TextOf(row, 1) + ">");
            } else {
                out.push_back(TextOf(row, 0) + " " + TextOf(row, 1) + " " + TextOf(row, 2) + " " + TextOf(row, 3) +
                              " " + TextOf(row, 4));
            }
        }
        return out;
    }
    // Counts the table's children, fixed lines and headers included, so an index here is the same
    // as in TableLines.
    Color RowColour(int i) const { return Table().GetChild(i)->gameObject()->GetComponent<Graphic>()->color(); }

    LumoManager* lumo = nullptr;
    MPGameManager* gm = nullptr;
    MPUIManager* ui = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(MatchHudResults, aTeamMatchPutsEachSideUnderItsHeaderNumberedFromOne) {
    Build(LumoManager::kTeamDeathMatch);
    // The local player is on team 2, so a table that simply put team 1 first would fail.
    gm->localTeam_Id = 2;
    gm->score_team_1 = 31;
    gm->score_team_2 = 40;
    const float before = CardHeight();
    // The fields are rank, name, kills, deaths and team. The ranks run through both teams, and the
    // table numbers them anew: Bob comes in as 2 and is shown as 1, Dan goes from 4 to 2, Eve from
    // 5 to 3 and Cid from 3 to 2.
    ui->ShowMatchResult({{1, "Ann", 9, 2, 1}, {2, "Bob", 7, 0, 2}, {3, "Cid", 5, 2, 1}, {4, "Dan", 3, 3, 2},
                         {5, "Eve", 1, 4, 2}});
    EXPECT_EQ(TableLines(), (Lines{"[Columns]", "<Our Team>", "1 Bob 7 0 7.00", "2 Dan 3 3 1.00", "3 Eve 1 4 0.25",
                              "[Divider]", "<Opponent Team>", "1 Ann 9 2 4.50", "2 Cid 5 2 2.50"}));
    // Rows 0 and 1 are the column line and the own team's header, so its players start at 2. The
    // divider and the second header take 5 and 6.
    for (int i : {2, 3, 4}) EXPECT_EQ(RowColour(i), ui->blue) << i;
    for (int i : {7, 8}) EXPECT_EQ(RowColour(i), ui->red) << i;
    // Five rows of 32 make 160, and a team match adds 64 more, which the free-for-all card does
    // not get.
    EXPECT_FLOAT_EQ(CardHeight(), before + 5 * 32.f + 64.f);
    EXPECT_EQ(TextOf(Header(), 0), "Team DeathMatch - " + lumo->GetMapName());
    // The local team's score stands first, so team 2's 40 comes before team 1's 31.
    EXPECT_EQ(TextOf(Header(), 1), "40");
    EXPECT_EQ(TextOf(Header(), 2), "31");
    EXPECT_TRUE(Header().GetChild(1)->gameObject()->activeSelf());
    EXPECT_TRUE(Header().GetChild(2)->gameObject()->activeSelf());
}

TEST_F(MatchHudResults, aTeamMatchWithOneSideEmptyStillShowsBothHeaders) {
    Build(LumoManager::kTeamDeathMatch);
    gm->localTeam_Id = 1;
    // Both players are on team 1, so the second header has no rows under it.
    ui->ShowMatchResult({{1, "Ann", 2, 1, 1}, {2, "Bob", 1, 1, 1}});
    EXPECT_EQ(TableLines(), (Lines{"[Columns]", "<Our Team>", "1 Ann 2 1 2.00", "2 Bob 1 1 1.00", "[Divider]",
                              "<Opponent Team>"}));
}

TEST_F(MatchHudResults, aFreeForAllTableKeepsTheRankingAndHasNoTeamHeaders) {
    Build(LumoManager::kFreeForAll);
    const float before = CardHeight();
    // The row template's own colour, which rows keep when there is no team to colour them for.
    const Color plain = ui->resultScoreBlock->GetComponent<Graphic>()->color();
    ui->ShowMatchResult({{1, "Ann", 7, 0, 0}, {2, "Bob", 5, 2, 0}, {3, "Cid", 0, 0, 0}});
    EXPECT_EQ(TableLines(), (Lines{"[Columns]", "[Divider]", "1 Ann 7 0 7.00", "2 Bob 5 2 2.50", "3 Cid 0 0 0.00"}));
    for (int i : {2, 3, 4}) EXPECT_EQ(RowColour(i), plain) << i;
    EXPECT_FLOAT_EQ(CardHeight(), before + 3 * 32.f);
    EXPECT_EQ(TextOf(Header(), 0), "Free for All - " + lumo->GetMapName());
    EXPECT_FALSE(Header().GetChild(1)->gameObject()->activeSelf()) << "no team scores without teams";
    EXPECT_FALSE(Header().GetChild(2)->gameObject()->activeSelf());
}

// Kills per death with two decimals; a player never killed counts one death.
struct RatioCase {
    const char* name;
    int kills, deaths;
    const char* shown;
};
// Two in three is 0.666..., which tells rounding (0.67) from cutting off (0.66). The cases with no
// deaths would divide by zero if the deaths were used as they are.
const RatioCase kRatios[] = {
    {"sevenAndNoDeaths", 7, 0, "7.00"},
    {"fiveAndTwo", 5, 2, "2.50"},
    {"oneInThree", 1, 3, "0.33"},
    {"twoInThreeRoundsUp", 2, 3, "0.67"},
    {"nothingAtAll", 0, 0, "0.00"},
};

class ResultRatio : public MatchHudResults, public testing::WithParamInterface<RatioCase> {};

TEST_P(ResultRatio, hasTwoDecimals) {
    Build(LumoManager::kFreeForAll);
    ui->ShowMatchResult({{1, "Ann", GetParam().kills, GetParam().deaths, 0}});
    // Without team headers the first player follows the column line and the divider, as child 2;
    // the ratio is the row's fifth text.
    EXPECT_EQ(TextOf(*Table().GetChild(2), 4), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, ResultRatio, testing::ValuesIn(kRatios),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchHudResults, theFinalScoreboardFollowsSixSecondsLaterWithTheControlsAndRespawnPanelGone) {
    Build(LumoManager::kFreeForAll);
    // Opened first, so that the results have a panel to close.
    ui->respawnMenu->SetActive(true);
    ui->ShowMatchResult({{1, "Ann", 1, 0, 0}});
    EXPECT_FALSE(ui->anim->GetBool("ShowFps"));
    EXPECT_FALSE(ui->respawnMenu->activeSelf());
    // About 354 frames, just under 6 s; the 12 after them pass it. Together the two checks pin the
    // delay down.
    Step(static_cast<int>(5.9f / kDt));
    EXPECT_FALSE(ui->anim->GetBool("MatchOver"));
    Step(static_cast<int>(0.2f / kDt));
    EXPECT_TRUE(ui->anim->GetBool("MatchOver"));
    Step(30);
    // Looks at the whole chain of parents, so a card that is active inside a hidden panel fails.
    EXPECT_TRUE(Table().parent()->gameObject()->activeInHierarchy()) << "the result card is on screen";
}

// The results take the status line away; the clock and the director write it no more.
TEST_F(MatchHudResults, nothingWritesTheStatusLineAfterTheResultsTookIt) {
    Build(LumoManager::kFreeForAll);
    // A second handle to the same text. The HUD's own one is emptied during the call, while the
    // object lasts until the frame ends, and the two are checked apart.
    const Ref<Text> status = ui->matchStatusTxt;
    ui->ShowMatchResult({{1, "Ann", 1, 0, 0}});
    EXPECT_FALSE(ui->matchStatusTxt) << "gone at once, not at the frame's end";
    Step();
    EXPECT_FALSE(status) << "its object is destroyed";
    // Errors from the start-up are dropped, so the last check sees just those of the late writes.
    errors.clear();
    // A late tick of every phase, and the countdown's red.
    gm->waitingForPlayers = true;
    ui->DisplayRoundTime(12.0);
    gm->waitingForPlayers = false;
    gm->MatchInProgress = true;
    ui->DisplayRoundTime(3.0);
    gm->MakeTimeRed();
    gm->gameStarted = true;
    ui->DisplayRoundTime(100.0);
    // The timer is a text of its own and keeps running: 100 s is 1:40.
    EXPECT_EQ(ui->timerTxt->text(), "1:40");
    Step();
    // The message after the check is evaluated only on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
