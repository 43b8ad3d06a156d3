// The match HUD's scoreboard rows and notices on the scene's own layout: rows named by actor
// number, the ranking pass that renames them, the streak and fire marks, and bad requests.

#include "content/online/MatchHud.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "support/EngineFixture.h"

namespace {

std::string TextAt(Transform& t, int child) {
    const Text* text = t.GetChild(child)->gameObject()->GetComponent<Text>();
    return text ? text->text : "?";
}

class MatchHudRows : public EngineFixture {
protected:
    void SetUp() override {
        ui = MatchHud::Build();
        Step();
    }
    Transform& Row(int i) { return *ui->scoreBlocks[static_cast<std::size_t>(i)].get(); }
    MPUIManager* ui = nullptr;
};

TEST_F(MatchHudRows, aRowIsNamedByItsActorAndShowsNameKillsAndPlace) {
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
    ui->UpdateScoreBoard("Bob", 3, 0, 2, 0);
    ui->UpdateScoreBoard("Ann", 0, 1, 1, 0);  // one past the last row: made by the pass
    ASSERT_EQ(ui->scoreBlocks.size(), 2u);
    EXPECT_EQ(Row(0).gameObject()->name(), "2");
    EXPECT_EQ(TextAt(Row(0), 1), "Bob");
    EXPECT_EQ(Row(1).gameObject()->name(), "1");
    EXPECT_EQ(TextAt(Row(1), 6), "2");
    // Further than one past the last row is refused; nothing is made.
    ui->UpdateScoreBoard("Cid", 0, 5, 3, 0);
    EXPECT_EQ(ui->scoreBlocks.size(), 2u);
}

TEST_F(MatchHudRows, aLeaversRowGoesAndAnUnknownOneIsOnlyLogged) {
    ui->AddScoreBlock("Ann", 0, 1);
    ui->AddScoreBlock("Bob", 0, 2);
    ui->RemoveOtherPlayerScoreBlock("1");
    EXPECT_EQ(ui->scoreBlocks.size(), 1u);
    EXPECT_EQ(ui->scoreBoardContainer->childCount(), 1);
    ui->RemoveOtherPlayerScoreBlock("9");
    ui->SetBlockColor(9, false);  // no row: the side is still remembered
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
    ui->UpdateScoreBoard("Ann", 6, 0, 1, 9);  // marks from an earlier pass are cleared
    ui->UpdateScoreBoard("Ann", 6, 0, 1, s.streak);
    Transform& row = Row(0);
    EXPECT_EQ(row.GetChild(4)->gameObject()->activeSelf(), s.block);
    EXPECT_EQ(row.GetChild(0)->GetChild(0)->gameObject()->activeSelf(), s.fire);
    if (s.block) {
        EXPECT_EQ(TextAt(*row.GetChild(4), 0), std::to_string(s.streak));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StreakMarks, testing::ValuesIn(kStreaks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchHudRows, noticesAndMessagesWriteTheirLines) {
    ui->ShowNotification("Bob has joined the game.");
    ui->ShowMessage("Enemy chickened out lol");
    Step(10);
    EXPECT_EQ(ui->notifText->text, "Bob has joined the game.");
    EXPECT_EQ(ui->taskCompleteTxt->text, "Enemy chickened out lol");
}

}  // namespace
