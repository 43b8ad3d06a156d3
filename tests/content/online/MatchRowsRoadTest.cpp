// The match HUD's rows end to end on the test bed, every client with the game's own match
// scene and HUD against a room server in this process:
// - a free-for-all on Noob Town: Ann shoots Bob down with her rifle; both kill feeds show
//   Ann, the rifle and Bob; Ann gets the eliminated banner and a badge, Bob the dead panel
//   naming Ann; Bob respawns; the round runs out and both clients show one result table;
// - a team deathmatch of three: the master balances the teams; every client shows each
//   other player's name tag, health bar, minimap marker and scoreboard row in his side's
//   colour; a kill raises the killer's team score on every client and in the room;
// - a private team room before its start: Ann switches sides and every colour follows on
//   every client; her chat line with a listed word reaches Bob and Cid filtered.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/online/MatchWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "interface/TouchControls.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/LumoPlayerManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBed.h"
#include "content/online/MatchRoad.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetRoom.h"
#include "platform/multiplayer/NetworkClient.h"
#include "player/Look.h"
#include "services/BadWordFilter.h"
#include "shared/MapName.h"

using namespace match_bed;
using namespace match_road;

namespace {

constexpr int kRifle = 1;
// On Main Street (town-local): the shooter looks east at his target 6 m ahead; a third
// player waits off the line of fire.
const Vector3 kShooterSpot{6.f, 0.f, 0.f}, kTargetSpot{12.f, 0.f, 0.f}, kAsideSpot{8.f, 0.f, 9.f};
constexpr float kShooterYaw = 90.f, kTargetYaw = 0.f, kAsideYaw = 180.f;

std::string TextOf(Transform* t, int child) {
    if (!t || child >= t->childCount()) return "?";
    const Text* text = t->GetChild(child)->gameObject()->GetComponent<Text>();
    return text ? text->text() : "?";
}
// The gun whose icon `sprite` is (-1: none of them).
int GunOfIcon(const std::shared_ptr<Sprite>& sprite) {
    const auto& logos = Hud().gunLogos;
    for (std::size_t i = 0; i < logos.size(); ++i) {
        if (sprite && logos[i] == sprite) return static_cast<int>(i);
    }
    return -1;
}

// The result table's rows (and team headers) as shown, top to bottom: their five texts.
// The column line and the divider come first in the container; they are the table's own.
std::vector<std::string> ResultRows() {
    std::vector<std::string> out;
    Transform* table = Hud().matchResultContainer.get();
    for (int i = 0; table && i < table->childCount(); ++i) {
        Transform* row = table->GetChild(i);
        const std::string& name = row->gameObject()->name();
        if (!row->gameObject()->activeSelf() || name == "Columns" || name == "Divider") continue;
        std::string line;
        for (int c = 0; c < 5; ++c) line += (c ? "|" : "") + TextOf(row, c);
        out.push_back(line);
    }
    return out;
}

void PressButton(const char* name) {
    GameObject* g = GameObject::Find(name);
    Button* b = g ? g->GetComponent<Button>() : nullptr;
    ASSERT_NE(b, nullptr) << name;
    b->Press();
}

class MatchRowsRoad : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bed.started()); }

    // A client in the online menu with map, mode and round length picked.
    GameThread* Player(const std::string& name, int mode, int matchTime = 480) {
        GameThread* g = bed.Connect(name);
        EXPECT_TRUE(g) << name;
        if (!g) return nullptr;
        MatchBed::Pick(*g, kNoobTown, mode);
        g->Run([matchTime] {
            Lumo().mapInfos[kNoobTown].matchTime = matchTime;
            return 0;
        });
        return g;
    }
    // Everyone sees everyone, and in team deathmatch everyone has his team.
    static bool Settled(const std::vector<GameThread*>& room, bool teams) {
        const int n = static_cast<int>(room.size());
        for (GameThread* g : room) {
            if (!g->WaitFor([n, teams] { return Copies<MPPlayerController>() == n && (!teams || Director().localTeam_Id != 0); },
                            900)) {
                ADD_FAILURE() << g->name() << " never saw the whole room settle";
                return false;
            }
        }
        return true;
    }
    // The master starts; the spawn protection of the round's start runs out.
    bool StartAndWaitOutProtection(GameThread& master, const std::vector<GameThread*>& room) {
        master.Run([] {
            Own<LumoPlayerManager>()->StartMatchEverywhere();
            return 0;
        });
        for (GameThread* g : room) {
            if (!g->WaitFor([] { return Director().gameStarted; }, 900)) return false;
        }
        return bed.Seconds(5.0);
    }
    // `shooter` draws his rifle and fires at `target` until he is down; false when he never is.
    bool ShootDown(GameThread& shooter, GameThread& target) {
        const std::string victim = target.Run([] { return NetworkClient::Get().NickName(); });
        EXPECT_TRUE(shooter.Run([] {
            MPShooter* s = Mine()->GetShooter();
            if (!s || !s->GunAt(kRifle)) return false;
            s->SwitchWeaponDirectly(kRifle);
            return true;
        }));
        if (!bed.Seconds(1.5)) return false;  // drawn, and every copy streamed to its spot
        const int frames = static_cast<int>(std::lround(3.f / bed.frameSeconds()));
        bool down = false;
        for (int i = 0; i <= frames && !down; ++i) {
            if (!shooter.Run([&] { return AimAt(victim); })) break;
            EXPECT_TRUE(bed.Frame());
            down = !target.Run([] { return Mine()->IsAlive; });
        }
        shooter.Run([] {
            Hud().fireButton->pressed = false;
            return 0;
        });
        return down && bed.Frames(2);
    }

    // On every client, each other player's tag, health bar, marker and scoreboard row are
    // blue (rows: the mates' colour) for his team-mates and red for the rest.
    static void ExpectSidesShown(const std::vector<GameThread*>& room, const std::map<std::string, int>& teamOf) {
        for (GameThread* g : room) {
            const std::string me = g->Run([] { return NetworkClient::Get().NickName(); });
            for (const auto& [other, team] : teamOf) {
                if (other == me) continue;
                const bool mate = team == teamOf.at(me);
                const auto [tag, bar, marker, row, markerShown] = g->Run([other = other] {
                    const MPPlayerController* c = CopyOf(other);
                    Color rowColour{-1.f, -1.f, -1.f, -1.f};
                    for (NetPlayer* p : NetworkClient::Get().PlayerListOthers()) {
                        if (p->NickName() != other) continue;
                        if (Transform* r = Hud().FindScoreBlock(std::to_string(p->ActorNumber()))) {
                            rowColour = r->GetChild(0)->gameObject()->GetComponent<Graphic>()->color();
                        }
                    }
                    const Transform* m = c ? c->lumoEnemyMarker.get() : nullptr;
                    const Image* dot = m ? m->gameObject()->GetComponent<Image>() : nullptr;
                    return std::tuple{c && c->NameTagText ? c->NameTagText->color() : Color::clear,
                                      c && c->avtarhealthbar ? c->avtarhealthbar->color() : Color::clear,
                                      dot ? dot->color() : Color::clear, rowColour, m && m->gameObject()->activeSelf()};
                });
                const Color side = g->Run([mate] { return mate ? Hud().blue : Hud().red; });
                const Color rowSide = g->Run([mate] { return mate ? Hud().myTeamColor : Hud().enemyTeamColor; });
                const std::string who = g->name() + " sees " + other + (mate ? " as a mate" : " as an enemy");
                EXPECT_EQ(tag, side) << who << ": name tag";
                EXPECT_EQ(bar, side) << who << ": health bar";
                EXPECT_EQ(marker, side) << who << ": marker";
                EXPECT_EQ(markerShown, mate) << who << ": marker on the map";
                EXPECT_EQ(row, rowSide) << who << ": scoreboard row";
            }
        }
    }
    static std::map<std::string, int> Teams(const std::vector<GameThread*>& room) {
        std::map<std::string, int> teams;
        for (GameThread* g : room) {
            teams[g->Run([] { return NetworkClient::Get().NickName(); })] = g->Run([] { return Director().localTeam_Id; });
        }
        return teams;
    }
    // Every client's member counts agree with the teams the players hold.
    static void ExpectCounts(const std::vector<GameThread*>& room, const std::map<std::string, int>& teamOf) {
        int one = 0, two = 0;
        for (const auto& [name, team] : teamOf) (team == 1 ? one : two) += 1;
        for (GameThread* g : room) {
            EXPECT_EQ(g->Run([] { return Director().team_1_player_count; }), one) << g->name();
            EXPECT_EQ(g->Run([] { return Director().team_2_player_count; }), two) << g->name();
        }
    }

    MatchBed bed;
};

TEST_F(MatchRowsRoad, aFreeForAllKillShowsInBothFeedsAndTheRoundEndsWithOneTableForBoth) {
    GameThread* ann = Player("Ann", LumoManager::kFreeForAll, 45);
    GameThread* bob = Player("Bob", LumoManager::kFreeForAll, 45);
    ASSERT_TRUE(ann && bob);
    ASSERT_TRUE(MatchBed::Create(*ann));
    ASSERT_TRUE(MatchBed::Join(*bob));
    const std::vector<GameThread*> room = {ann, bob};
    ASSERT_TRUE(Settled(room, false));
    ASSERT_TRUE(StartAndWaitOutProtection(*ann, room));
    Stand(*ann, kShooterSpot, kShooterYaw);
    Stand(*bob, kTargetSpot, kTargetYaw);
    ASSERT_TRUE(ShootDown(*ann, *bob));

    for (GameThread* g : room) EXPECT_EQ(g->Run(FeedRows), Rows{"Ann [gun 1] Bob"}) << g->name();
    EXPECT_EQ(ann->Run([] { return Hud().eliminatedTxt->text(); }), "Bob");
    const std::vector<int> badges = ann->Run([] {
        std::vector<int> shown;
        Transform* set = Hud().KillBadges.get();
        for (int i = 0; set && i < set->childCount(); ++i) {
            if (set->GetChild(i)->gameObject()->activeSelf()) shown.push_back(i);
        }
        return shown;
    });
    EXPECT_EQ(badges.size(), 1u) << "one badge up (first blood)";
    EXPECT_EQ(bob->Run([] { return Hud().killerText->text(); }), "Ann");
    EXPECT_EQ(bob->Run([] { return GunOfIcon(Hud().killerGun->sprite()); }), kRifle);
    EXPECT_TRUE(bob->Run([] { return Hud().respawnMenu->activeSelf(); }));

    // Bob comes back once the countdown lets him.
    ASSERT_TRUE(bob->WaitFor([] { return Hud().RespawnButton()->IsInteractable(); }, 300));
    bob->Run([] {
        Hud().RespawnButton()->Press();
        return 0;
    });
    ASSERT_TRUE(bed.Frames(2));
    EXPECT_TRUE(bob->Run([] { return Mine()->IsAlive && !Hud().respawnMenu->activeSelf(); }));
    EXPECT_TRUE(ann->WaitFor([] { return CopyOf("Bob")->avatar->gameObject()->activeSelf(); }, 120))
        << "his body is back";

    // The round runs out: one table on both, Ann first, no team headers in a free-for-all.
    for (GameThread* g : room) {
        ASSERT_TRUE(g->WaitFor([] { return Director().gameEnded && !ResultRows().empty(); }, 4000)) << g->name();
    }
    ASSERT_TRUE(bed.Frames(2));
    const std::vector<std::string> table = ann->Run(ResultRows);
    EXPECT_EQ(table, (std::vector<std::string>{"1|Ann|1|0|1.00", "2|Bob|0|1|0.00"}));
    EXPECT_EQ(bob->Run(ResultRows), table);
    for (GameThread* g : room) {
        EXPECT_FALSE(g->Run([] { return static_cast<bool>(Hud().matchStatusTxt); })) << g->name();
    }
}

TEST_F(MatchRowsRoad, aTeamMatchIsBalancedShowsEachSideInItsColourAndScoresAKillEverywhere) {
    const std::vector<GameThread*> room = bed.Room({"Ann", "Bob", "Cid"}, kNoobTown, LumoManager::kTeamDeathMatch);
    ASSERT_EQ(room.size(), 3u);
    ASSERT_TRUE(Settled(room, true));
    ASSERT_TRUE(bed.Frames(3));
    const std::map<std::string, int> teamOf = Teams(room);
    int one = 0;
    for (const auto& [name, team] : teamOf) one += team == 1;
    EXPECT_TRUE(one == 1 || one == 2) << "three players split two to one";
    ExpectCounts(room, teamOf);
    ExpectSidesShown(room, teamOf);

    // A shooter and an enemy of his; the third stands aside.
    std::map<std::string, GameThread*> named = {{"Ann", room[0]}, {"Bob", room[1]}, {"Cid", room[2]}};
    GameThread* shooter = room[0];
    GameThread* target = nullptr;
    for (const auto& [name, g] : named) {
        if (!target && teamOf.at(name) != teamOf.at("Ann")) target = g;
    }
    ASSERT_NE(target, nullptr);
    GameThread* aside = nullptr;
    for (GameThread* g : room) {
        if (g != shooter && g != target) aside = g;
    }
    ASSERT_TRUE(StartAndWaitOutProtection(*room[0], room));
    Stand(*shooter, kShooterSpot, kShooterYaw);
    Stand(*target, kTargetSpot, kTargetYaw);
    Stand(*aside, kAsideSpot, kAsideYaw);
    ASSERT_TRUE(ShootDown(*shooter, *target));
    ASSERT_TRUE(bed.Frames(3));

    const int scorer = teamOf.at("Ann");
    const char* roomKey = scorer == 1 ? "t1s" : "t2s";
    const char* otherKey = scorer == 1 ? "t2s" : "t1s";
    for (GameThread* g : room) {
        const std::string me = g->Run([] { return NetworkClient::Get().NickName(); });
        EXPECT_EQ(g->Run([scorer] { return scorer == 1 ? Director().score_team_1 : Director().score_team_2; }), 1)
            << g->name();
        EXPECT_EQ(g->Run([scorer] { return scorer == 1 ? Director().score_team_2 : Director().score_team_1; }), 0)
            << g->name();
        const bool ours = teamOf.at(me) == scorer;
        EXPECT_EQ(g->Run([] { return Hud().localTeamScoreTxt->text(); }), ours ? "1" : "0") << g->name();
        EXPECT_EQ(g->Run([] { return Hud().enemyTeamScoreTxt->text(); }), ours ? "0" : "1") << g->name();
        EXPECT_EQ(g->Run([roomKey] { return RoomInt(roomKey); }), 1) << g->name();
        EXPECT_EQ(g->Run([otherKey] { return RoomInt(otherKey); }), 0) << g->name();
    }
}

TEST_F(MatchRowsRoad, aSwitchBeforeAPrivateStartRecoloursEveryClientAndAChatLineArrivesFiltered) {
    GameThread* ann = Player("Ann", LumoManager::kTeamDeathMatch);
    GameThread* bob = Player("Bob", LumoManager::kTeamDeathMatch);
    GameThread* cid = Player("Cid", LumoManager::kTeamDeathMatch);
    ASSERT_TRUE(ann && bob && cid);
    ann->Run([] {
        Lumo().CreatePrivateRoom();
        return 0;
    });
    ASSERT_TRUE(MatchBed::WaitForMatch(*ann));
    const std::string code = ann->Run([] { return NetworkClient::Get().CurrentRoom()->Name(); });
    for (GameThread* g : {bob, cid}) {
        g->Run([code] {
            NetworkClient::Get().JoinRoom(code);
            return 0;
        });
        ASSERT_TRUE(MatchBed::WaitForMatch(*g)) << g->name();
    }
    const std::vector<GameThread*> room = {ann, bob, cid};
    ASSERT_TRUE(Settled(room, true));
    ASSERT_TRUE(bed.Frames(3));
    const std::map<std::string, int> before = Teams(room);
    ExpectSidesShown(room, before);
    ASSERT_FALSE(ann->Run([] { return Director().gameStarted; }));

    ann->Run([] {
        PressButton("Switch Team");
        return 0;
    });
    ASSERT_TRUE(bed.Frames(3));
    const std::map<std::string, int> after = Teams(room);
    EXPECT_EQ(after.at("Ann"), 3 - before.at("Ann"));
    EXPECT_EQ(after.at("Bob"), before.at("Bob"));
    EXPECT_EQ(after.at("Cid"), before.at("Cid"));
    ExpectCounts(room, after);
    ExpectSidesShown(room, after);

    // Ann's line with a listed word: filtered on her side, the same on Bob's and Cid's.
    ann->Run([] {
        PressButton("Chat");
        InputField* field = GameObject::Find("Chat Input")->GetComponent<InputField>();
        field->ActivateInputField();
        field->Type("what the fuck");
        PressButton("Send Chat");
        return 0;
    });
    ASSERT_TRUE(bed.Frames(3));
    auto lastLine = [] {
        const auto& lines = Hud().chatLines;
        const Text* t = !lines.empty() && lines.back() ? lines.back()->GetComponent<Text>() : nullptr;
        return t ? t->text() : std::string("<none>");
    };
    const std::string own = ann->Run(lastLine);
    std::string word;
    for (const auto w : BadWordFilter::funnyWords) {
        if (own == "<color=cyan>Ann</color> :WHAT THE " + std::string(w)) word = w;
    }
    ASSERT_FALSE(word.empty()) << own;
    for (GameThread* g : {bob, cid}) EXPECT_EQ(g->Run(lastLine), "<color=lime>Ann</color> : WHAT THE " + word) << g->name();
}

}  // namespace
