// The match HUD's kill feed, badges and messages on the scene's own layout, with a director,
// the match's sound bank and no network: six rows recycled oldest first with the newest at
// the bottom, the side colours of a row, the row hiding itself at the end of its animation,
// badges one after another, the kill and death panels, the message flourishes, the notice
// and action texts, and the team scores.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/online/MatchHud.h"
#include "content/online/MatchSounds.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPGameManager.h"
#include "support/EngineFixture.h"

namespace {

// Seconds() divides by this to turn a duration into frames, so it has to match the time one Step()
// advances; 2 s becomes 120 frames.
constexpr float kDt = 1.f / 60.f;

// A child without a Text yields "?" so the comparison fails with a readable mismatch instead of a
// null dereference. The child itself has to exist. In a feed row child 0 is the killer, 1 the gun
// icon and 2 the victim.
std::string TextOf(Transform& row, int child) {
    const Text* t = row.GetChild(child)->gameObject()->GetComponent<Text>();
    return t ? t->text() : "?";
}
// Unlike TextOf this has no fallback: the child must carry a Text.
Color ColourOf(Transform& row, int child) { return row.GetChild(child)->gameObject()->GetComponent<Text>()->color(); }

// Builds the managers, the sound bank and the HUD afresh for each test. Tests then call the HUD's
// methods directly and read back its labels, animator parameters and log lines, advancing frames
// only where timing matters.
class MatchHudFeed : public EngineFixture {
protected:
    void SetUp() override {
        // The callback captures this fixture and writes to its log, so it must not stay registered
        // after the fixture is gone.
        listener = Debug::messageReceived().Add([this](const std::string& text, LogType) { log.push_back(text); });
        lumo = GameObject::Create("Boot")->AddComponent<LumoManager>();
        // Set before the HUD is built, because the layout it starts with depends on the mode.
        lumo->selected_game_mode = startMode;
        gm = GameObject::Create("Game Manager")->AddComponent<MPGameManager>();
        audio = MatchSounds::Build();
        ui = MatchHud::Build();
        // One frame lets the HUD run its start code first; a name assigned before it would be
        // overwritten.
        Step();
        ui->myname = "Ann";  // taken from the (absent) network at start
    }
    void TearDown() override {
        // Unregistered before the base teardown, so nothing logged while the scene comes down
        // reaches this fixture.
        Debug::messageReceived().Remove(listener);
        EngineFixture::TearDown();
    }
    // Runs `s` seconds of frames.
    void Seconds(float s) { Step(static_cast<int>(std::lround(s / kDt))); }
    // Counts whole-line matches only; a longer message that merely contains the text is not
    // counted.
    int Logged(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
    // Reads the parameter's value at this moment, so tests ask right after the HUD call, with no
    // frame in between for the animator to move on.
    bool Triggered(const char* name) const { return ui->anim->GetBool(name); }
    // The shown feed rows top to bottom as "killer victim".
    std::vector<std::string> ShownRows() const {
        // Walks the container's children in sibling order rather than the killFeedBlocks list, so
        // it checks the order on screen. Hidden rows are skipped.
        std::vector<std::string> out;
        Transform* c = ui->killFeedContainer.get();
        for (int i = 0; i < c->childCount(); ++i) {
            Transform* row = c->GetChild(i);
            if (row->gameObject()->activeSelf()) out.push_back(TextOf(*row, 0) + " " + TextOf(*row, 2));
        }
        return out;
    }
    // Only differences mean anything here: tests take the count before the call and compare it
    // right after.
    std::size_t Sounds() const { return audio->aud->voices().oneShots.size(); }
    // A badge's id is its child index under KillBadges, the same number that goes into
    // badgesToShow.
    Transform& Badge(int id) const { return *ui->KillBadges->GetChild(id); }
    bool BadgeShown(int id) const { return Badge(id).gameObject()->activeSelf(); }

    // The mode the HUD starts in (a free-for-all HUD has no team score block).
    int startMode = LumoManager::kFreeForAll;
    std::uint64_t listener = 0;
    std::vector<std::string> log;
    LumoManager* lumo = nullptr;
    MPGameManager* gm = nullptr;
    MPAudioManager* audio = nullptr;
    MPUIManager* ui = nullptr;
};

// ---- the feed ----------------------------------------------------------------------------

TEST_F(MatchHudFeed, aRowNamesKillerGunAndVictimAndLogsTheSide) {
    ui->ShowKillFeed("Bob", "Cid", 4, false);
    ASSERT_EQ(ui->kfActiveBlocks, 1);
    Transform& row = *ui->killFeedBlocks[0].get();
    EXPECT_TRUE(row.gameObject()->activeSelf());
    EXPECT_EQ(TextOf(row, 0), "Bob");
    EXPECT_EQ(TextOf(row, 2), "Cid");
    // The gun number is a direct index into gunLogos.
    EXPECT_EQ(row.GetChild(1)->gameObject()->GetComponent<Image>()->sprite(), ui->gunLogos[4]);
    EXPECT_EQ(Logged("Bob is TM False"), 1);
    // A gun off the list keeps the row's last icon and is only logged.
    ui->ShowKillFeed("Cid", "Bob", 99, true);
    EXPECT_EQ(Logged("Cid is TM True"), 1);
    EXPECT_EQ(ui->kfActiveBlocks, 2);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"Bob Cid", "Cid Bob"}));
}

TEST_F(MatchHudFeed, theSeventhQuickKillReusesTheOldestRowNowAtTheBottom) {
    const char* killers[] = {"K1", "K2", "K3", "K4", "K5", "K6", "K7"};
    // No frames pass between these calls, so no row can time out and all six are in use when the
    // seventh kill arrives.
    for (int i = 0; i < 6; ++i) ui->ShowKillFeed(killers[i], "V", 1, false);
    ASSERT_EQ(ui->kfActiveBlocks, 6);
    // Held by reference because the next call reorders the list, after which index 0 is a
    // different row.
    const Ref<Transform> oldest = ui->killFeedBlocks[0];
    ui->ShowKillFeed(killers[6], "V", 1, false);
    EXPECT_EQ(ui->kfActiveBlocks, 6);
    EXPECT_EQ(TextOf(*oldest.get(), 0), "K7");
    // The reused row has to move to the end both among the container's children and in
    // killFeedBlocks; if the two orders drifted apart, the next reuse would not take the top row.
    EXPECT_EQ(oldest->GetSiblingIndex(), ui->killFeedContainer->childCount() - 1);
    EXPECT_EQ(ui->killFeedBlocks.back().get(), oldest.get());
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"K2 V", "K3 V", "K4 V", "K5 V", "K6 V", "K7 V"}));
    // Rows are made once: the feed never grows.
    EXPECT_EQ(ui->killFeedBlocks.size(), 6u);
    EXPECT_EQ(ui->killFeedContainer->childCount(), 6);
}

TEST_F(MatchHudFeed, aRowHidesItselfAtTheEndOfItsAnimationAndGoesLast) {
    ui->ShowKillFeed("Bob", "Cid", 1, false);
    ui->ShowKillFeed("Cid", "Bob", 1, false);
    const Ref<Transform> first = ui->killFeedBlocks[0];
    Seconds(2.f);
    EXPECT_TRUE(first->gameObject()->activeSelf()) << "a row stays a few seconds";
    // Brings the total to 6.5 s. Both rows were shown on the same frame, so both have ended by now
    // and the count in use drops from 2 to 0.
    Seconds(4.5f);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(ui->kfActiveBlocks, 0);
    EXPECT_TRUE(ShownRows().empty());
    // Shown again, it plays from the start rather than hiding at once.
    ui->ShowKillFeed("Dan", "Eve", 1, false);
    Seconds(1.f);
    EXPECT_EQ(ShownRows(), std::vector<std::string>{"Dan Eve"});
}

TEST_F(MatchHudFeed, recyclingBelowNoRowsInUseStopsAtZero) {
    // With no row showing, the count must stay at 0 rather than go to -1, and the list must keep
    // all six rows.
    ui->HideKillFeedBlock();
    EXPECT_EQ(ui->kfActiveBlocks, 0);
    EXPECT_EQ(ui->killFeedBlocks.size(), 6u);
}

// Who is green, blue, red or white: the local player is green in a team match; otherwise
// his side blue and the other red; a free-for-all row is white and red whoever is in it.
struct SideCase {
    // Becomes the test's name suffix, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    int mode;
    const char *killer, *target;
    // Passed on as the last argument of ShowKillFeed. It decides the colours only in a team match:
    // the free-for-all rows expect white and red with it either true or false.
    bool killerIsMate;
    enum Ink { kGreen, kBlue, kRed, kWhite } killerInk, victimInk;
};
// The victim's colour is not simply the opposite of the killer's. When Cid kills Bob with the flag
// false, Cid is red and Bob blue, but when Bob kills himself with the flag true both names are
// blue. The local name Ann overrides the side colour with green in either position.
const SideCase kSides[] = {
    {"ownSelfKillIsGreenTwice", LumoManager::kTeamDeathMatch, "Ann", "Ann", true, SideCase::kGreen, SideCase::kGreen},
    {"mateKillsEnemy", LumoManager::kTeamDeathMatch, "Bob", "Cid", true, SideCase::kBlue, SideCase::kRed},
    {"enemyKillsMate", LumoManager::kTeamDeathMatch, "Cid", "Bob", false, SideCase::kRed, SideCase::kBlue},
    {"ownKillOfAnEnemy", LumoManager::kTeamDeathMatch, "Ann", "Cid", true, SideCase::kGreen, SideCase::kRed},
    {"enemyKillsMe", LumoManager::kTeamDeathMatch, "Cid", "Ann", false, SideCase::kRed, SideCase::kGreen},
    {"mateSelfKill", LumoManager::kTeamDeathMatch, "Bob", "Bob", true, SideCase::kBlue, SideCase::kBlue},
    {"enemySelfKill", LumoManager::kTeamDeathMatch, "Cid", "Cid", false, SideCase::kRed, SideCase::kRed},
    {"freeForAllOthers", LumoManager::kFreeForAll, "Bob", "Cid", false, SideCase::kWhite, SideCase::kRed},
    {"freeForAllOwnKill", LumoManager::kFreeForAll, "Ann", "Bob", false, SideCase::kWhite, SideCase::kRed},
    {"freeForAllOwnDeath", LumoManager::kFreeForAll, "Bob", "Ann", true, SideCase::kWhite, SideCase::kRed},
};

class FeedSides : public MatchHudFeed, public testing::WithParamInterface<SideCase> {
protected:
    // Blue and red are read from the HUD's own fields, so changing its palette does not break the
    // table; green and white are the engine's constants.
    Color InkOf(SideCase::Ink i) const {
        switch (i) {
            case SideCase::kGreen: return Color::green;
            case SideCase::kBlue: return ui->blue;
            case SideCase::kRed: return ui->red;
            case SideCase::kWhite: return Color::white;
        }
        // Reached only by a value outside the enum; no case expects black, so such a value would
        // fail the comparison.
        return Color::black;
    }
};

TEST_P(FeedSides, colourKillerAndVictim) {
    const SideCase& c = GetParam();
    // The HUD was built in free-for-all and no frame follows this change, so the team cases pass
    // only if ShowKillFeed looks up the mode on each call.
    lumo->selected_game_mode = c.mode;
    // The row used last time had other colours: every use sets both.
    ui->ShowKillFeed("Zed", "Yan", 1, true);
    // With the Zed row this makes seven kills for six rows, so the last call lands on the row Zed
    // used, which is then at the back of the list.
    for (int i = 0; i < 6; ++i) ui->ShowKillFeed(c.killer, c.target, 1, c.killerIsMate);
    Transform& row = *ui->killFeedBlocks.back().get();
    EXPECT_EQ(ColourOf(row, 0), InkOf(c.killerInk));
    EXPECT_EQ(ColourOf(row, 2), InkOf(c.victimInk));
}

INSTANTIATE_TEST_SUITE_P(Table, FeedSides, testing::ValuesIn(kSides),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- badges ------------------------------------------------------------------------------

TEST_F(MatchHudFeed, threeBadgesShowAtZeroOneAndAHalfAndThreeSecondsAndAskingMeanwhileOnlyLogs) {
    // The streak is checked further down as the number written on badge 7.
    ui->currentStreak = 4;
    ui->badgesToShow = {0, 3, 7};
    const std::size_t sounds = Sounds();
    ui->ShowKillBadge();
    EXPECT_EQ(ui->currbadgeId, 0);
    EXPECT_TRUE(BadgeShown(0));
    EXPECT_TRUE(Triggered("ShowBadge"));
    EXPECT_EQ(Sounds(), sounds + 1);
    Seconds(1.f);
    // A kill meanwhile queues its badge and asks: the pending call will show it.
    ui->badgesToShow.push_back(1);
    ui->ShowKillBadge();
    // The second request is logged and leaves the badge on show alone, so asking early neither
    // skips a badge nor restarts the wait.
    EXPECT_EQ(Logged("Badge invoking"), 1);
    EXPECT_EQ(ui->currbadgeId, 0);
    Seconds(0.45f);
    EXPECT_EQ(ui->currbadgeId, 0) << "still the first at 1.45 s";
    // The checks straddle the 1.5 s switch, which falls at frame 90: 60 + 27 = 87 frames is just
    // before it, and 6 more make 93, just after.
    Seconds(0.1f);
    EXPECT_EQ(ui->currbadgeId, 3);
    EXPECT_FALSE(BadgeShown(0));
    EXPECT_TRUE(BadgeShown(3));
    // Now at 93 + 90 = 183 frames, or 3.05 s, just past the second switch.
    Seconds(1.5f);
    EXPECT_EQ(ui->currbadgeId, 7);
    EXPECT_TRUE(BadgeShown(7));
    EXPECT_FALSE(BadgeShown(3));
    EXPECT_EQ(TextOf(Badge(7), 1), "4");
    // At 4.55 s the badge queued during the first one has had its turn. The list is then empty and
    // no further call is left pending, so a later kill can start a new run at once.
    Seconds(1.5f);
    EXPECT_EQ(ui->currbadgeId, 1);
    EXPECT_TRUE(ui->badgesToShow.empty());
    EXPECT_FALSE(ui->IsInvoking("ShowKillBadge"));
}

TEST_F(MatchHudFeed, theBadgeSetHasEightBadgesEachWithItsPicture) {
    ASSERT_EQ(ui->KillBadges->childCount(), 8);
    for (int id = 0; id < 8; ++id) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(BadgeShown(id));
        // Child 0 of a badge is its picture, and the badge's child index has to match its index in
        // badgeSprites.
        const Image* medal = Badge(id).GetChild(0)->gameObject()->GetComponent<Image>();
        ASSERT_TRUE(medal);
        EXPECT_EQ(medal->sprite(), ui->badgeSprites[static_cast<std::size_t>(id)]);
    }
}

// ---- kill and death panels ---------------------------------------------------------------

TEST_F(MatchHudFeed, theKillAndDeathPanelsNameThePlayerAndTheGun) {
    ui->ShowKillUI("Bob");
    EXPECT_EQ(ui->eliminatedTxt->text(), "Bob");
    EXPECT_TRUE(Triggered("Kill"));
    ui->ShowDeadUI("Cid", 5);
    EXPECT_EQ(ui->killerText->text(), "Cid");
    // The killer's gun uses the same numbering as the feed: 5 is an index into gunLogos.
    EXPECT_EQ(ui->killerGun->sprite(), ui->gunLogos[5]);
    EXPECT_TRUE(Triggered("Dead"));
}

// ---- messages and notices ----------------------------------------------------------------

// "Comp" (tested first, case-sensitive) cheers: sound, flash, thumbs up, notification;
// "Fail" flashes with thumbs down; anything else is the banner alone.
struct MessageCase {
    // Also the test's name suffix, under the same naming rules as in SideCase.
    const char* name;
    const char* msg;
    bool sound, flash, notif;
    float thumbs;  // 0: left as they were
};
// Matching is by part of the message, not the whole: "Mission Failed" counts because it contains
// "Fail". "Comp after Fail" contains both words and must take the cheering branch, with thumbs at
// 1 rather than -1.
const MessageCase kMessages[] = {
    {"completeCheers", "Mission Complete", true, true, true, 1.f},
    {"completeIsTestedBeforeFail", "Comp after Fail", true, true, true, 1.f},
    {"failTurnsTheThumbsDown", "Mission Failed", false, true, false, -1.f},
    {"lowerCaseCompIsNeither", "mission comp", false, false, false, 0.f},
    {"theMatchsOwnMessage", "Enemy chickened out lol", false, false, false, 0.f},
};

class MessageFlourish : public MatchHudFeed, public testing::WithParamInterface<MessageCase> {};

TEST_P(MessageFlourish, followsTheWordInTheMessage) {
    const MessageCase& c = GetParam();
    // Switched on beforehand so that a flourish clearing it can be told from it never having been
    // set.
    ui->anim->SetBool("MS", true);
    // Half size is neither of the values a flourish sets (1 or -1), so a thumb still at 0.5 proves
    // the message left it alone.
    for (const Ref<RectTransform>& t : ui->thumbs) t->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    const std::size_t sounds = Sounds();
    ui->ShowMessage(c.msg);
    EXPECT_EQ(ui->taskCompleteTxt->text(), c.msg);
    EXPECT_TRUE(Triggered("ShowMsg"));
    EXPECT_EQ(Sounds(), sounds + (c.sound ? 1 : 0));
    EXPECT_EQ(Triggered("Flash"), c.flash);
    EXPECT_EQ(Triggered("Notif"), c.notif);
    EXPECT_EQ(ui->anim->GetBool("MS"), !c.flash) << "a flourish ends the mission status";
    ASSERT_EQ(ui->thumbs.size(), 2u);
    // Turns the table's 0 into the 0.5 set above; 1 and -1 are expected as they stand, on all
    // three axes.
    const float scale = c.thumbs == 0.f ? 0.5f : c.thumbs;
    for (const Ref<RectTransform>& t : ui->thumbs) {
        EXPECT_EQ(t->transform()->localScale(), Vector3(scale, scale, scale));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MessageFlourish, testing::ValuesIn(kMessages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchHudFeed, theNotificationPopsUpAndEndsAtOnceOnLayerEleven) {
    ui->ShowNotification("Bob joined");
    EXPECT_EQ(ui->notifText->text(), "Bob joined");
    EXPECT_TRUE(Triggered("ShowNtf"));
    ui->ShowNotification(true);
    EXPECT_TRUE(Triggered("Notif"));
    // Leaves the notification open for half a second, so the close is tested on one already up.
    Step(30);
    ui->ShowNotification(false);
    Step();
    const AnimatorStateInfo s = ui->anim->GetCurrentAnimatorStateInfo(11);
    // One frame after closing, the layer may still be in the timer state or already sliding out;
    // both count as ending.
    const bool ending = s.IsName("NTimer") || s.IsName("Out");
    EXPECT_TRUE(ending);
    Seconds(0.5f);
    EXPECT_TRUE(ui->anim->GetCurrentAnimatorStateInfo(11).IsName("Idle")) << "closed within the slide out";
}

TEST_F(MatchHudFeed, theActionTextTakesABrightRandomColour) {
    // A fixed seed gives the same colours on every run, so a failure can be repeated.
    Random::InitState(7);
    for (int i = 0; i < 20; ++i) {
        ui->ShowOtherMessage("BOOM");
        float h = 0, s = 0, v = 0;
        Color::RGBToHSV(ui->actionText->color(), h, s, v);
        // Hue, saturation and value must each be at least half. The small tolerance absorbs
        // rounding from converting to RGB and back.
        EXPECT_GE(h, 0.5f - 1e-4f);
        EXPECT_GE(s, 0.5f - 1e-4f);
        EXPECT_GE(v, 0.5f - 1e-4f);
        EXPECT_FLOAT_EQ(ui->actionText->color().a, 1.f);
    }
    EXPECT_EQ(ui->actionText->text(), "BOOM");
    EXPECT_TRUE(Triggered("AT"));
    ui->ShowActionMessage(true);
    EXPECT_EQ(ui->actionText->text(), "HeadShot");
    // A headshot has one fixed text, while other kills take one from actionMsgs; repeating the
    // call checks a run of picks rather than a single one.
    for (int i = 0; i < 20; ++i) {
        ui->ShowActionMessage(false);
        EXPECT_NE(std::find(ui->actionMsgs.begin(), ui->actionMsgs.end(), ui->actionText->text()),
                  ui->actionMsgs.end());
    }
}

// A name is whatever its player typed (a modified client can send any): wherever the HUD
// shows one, markup in it shows as typed and takes no effect — a size tag must not blow the
// label up over the screen.
TEST_F(MatchHudFeed, playersNamesShowAsTypedWithNoMarkupTakingEffect) {
    const std::string big = "<size=400>Ann</size>";
    ui->ShowKillFeed(big, big, 1, false);
    ui->ShowKillUI(big);
    ui->ShowDeadUI(big, 1);
    ui->ShowNotification(big + " has joined the game.");
    // The player's id goes in as the number 7 and is looked up below as the text "7".
    ui->AddScoreBlock(big, 0, 7);
    Step();
    // Only one kill was reported, so the single active row is the one holding the name.
    Transform* feedRow = nullptr;
    for (const Ref<Transform>& r : ui->killFeedBlocks) {
        if (r->gameObject()->activeSelf()) feedRow = r.get();
    }
    ASSERT_NE(feedRow, nullptr);
    Transform* scoreRow = ui->FindScoreBlock("7");
    ASSERT_NE(scoreRow, nullptr);
    const std::vector<std::pair<const char*, Text*>> labels = {
        {"feed killer", feedRow->GetChild(0)->gameObject()->GetComponent<Text>()},
        {"feed victim", feedRow->GetChild(2)->gameObject()->GetComponent<Text>()},
        {"eliminated", ui->eliminatedTxt.get()},
        {"killer", ui->killerText.get()},
        {"notice", ui->notifText.get()},
        {"scoreboard", scoreRow->GetChild(1)->gameObject()->GetComponent<Text>()},
    };
    for (const auto& [what, t] : labels) {
        ASSERT_NE(t, nullptr) << what;
        // Searches for the name instead of comparing whole texts, because the notice has more
        // words after it.
        EXPECT_NE(t->text().find(big), std::string::npos) << what;
        // The limit scales with each label's own font size: at size 20 it is 60, which leaves room
        // for a wrapped line, while a line drawn at 400 would go far beyond it.
        EXPECT_LT(t->preferredHeight(), 3.f * static_cast<float>(t->fontSize())) << what << " grew with the tag";
    }
}

TEST_F(MatchHudFeed, flashAndMissionStatusSetTheirParameters) {
    ui->Flash();
    EXPECT_TRUE(Triggered("Flash"));
    // Mission status is checked in both directions because it is a lasting flag that the caller
    // has to switch off again.
    ui->ShowMissionStatus(true);
    EXPECT_TRUE(ui->anim->GetBool("MS"));
    ui->ShowMissionStatus(false);
    EXPECT_FALSE(ui->anim->GetBool("MS"));
}

// ---- team scores -------------------------------------------------------------------------

struct TeamScoreCase {
    const char* name;
    int localTeam;
    const char *ours, *theirs;
};
// Scores are fixed at 7 for team 1 and 3 for team 2, so a swapped pair shows up. A local team
// other than 1 or 2 must give "0" on both sides, not one of the real scores.
const TeamScoreCase kTeamScores[] = {
    {"teamOneReadsTeamOneFirst", 1, "7", "3"},
    {"teamTwoTheOtherWayRound", 2, "3", "7"},
    {"noTeamYetShowsNothing", 0, "0", "0"},
    {"aTeamOffTheListShowsNothing", 3, "0", "0"},
};

class TeamScores : public MatchHudFeed, public testing::WithParamInterface<TeamScoreCase> {
protected:
    // The mode must be chosen before the base SetUp builds the HUD; a free-for-all HUD lacks the
    // score labels that the test writes to.
    void SetUp() override {
        startMode = LumoManager::kTeamDeathMatch;
        MatchHudFeed::SetUp();
    }
};

TEST_P(TeamScores, showTheLocalTeamsScoreFirst) {
    const TeamScoreCase& c = GetParam();
    gm->score_team_1 = 7;
    gm->score_team_2 = 3;
    gm->localTeam_Id = c.localTeam;
    // The placeholder proves that UpdateTDMScore writes both labels, even when the result is "0";
    // otherwise a label already reading "0" would pass untouched.
    ui->localTeamScoreTxt->SetText("?");
    ui->enemyTeamScoreTxt->SetText("?");
    ui->UpdateTDMScore();
    EXPECT_EQ(ui->localTeamScoreTxt->text(), c.ours);
    EXPECT_EQ(ui->enemyTeamScoreTxt->text(), c.theirs);
}

INSTANTIATE_TEST_SUITE_P(Table, TeamScores, testing::ValuesIn(kTeamScores),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
