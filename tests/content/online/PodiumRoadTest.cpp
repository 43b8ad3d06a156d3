// The podium at the end of real matches on the lockstep bed, three clients each: a
// free-for-all shows its best player in his costume with his kills on every client; a team
// deathmatch draw puts team 2 on the podium under the defeat title everywhere, name tags red;
// a team 2 win shows its members blue on their own clients and red on the losers'.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "content/characters/Humanoid.h"
#include "content/online/Costumes.h"
#include "director/ProgressManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"
#include "online/match/LumoPlayerManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBed.h"
#include "online/match/WinnerManager.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetTeams.h"
#include "platform/multiplayer/NetworkClient.h"
#include "shared/Costume.h"

using namespace match_bed;

namespace {

constexpr int kMap = 1;
constexpr const char* kDefeat = "Mission Failed! We'll get'em next time!";

MPGameManager& Director() { return *MPGameManager::Instance(); }
WinnerManager& Podium() { return *Director().victoryScene->GetComponent<WinnerManager>(); }

// What this client's podium shows: title, score line, then each shown figure as
// "tag-name/r,g,b" (the tag's text and colour, "-" when its tag is hidden).
struct Shown {
    std::string title, score;
    std::vector<std::string> figures;
};
Shown WhatThePodiumShows() {
    Shown s;
    WinnerManager& w = Podium();
    s.title = w.winnerName ? w.winnerName->text() : "?";
    s.score = w.score ? w.score->text() : "?";
    for (const Ref<Transform>& f : w.players) {
        if (!f || !f->gameObject()->activeSelf()) continue;
        Transform* tag = f->GetChild(2);
        const Text* name = tag->GetChild(0)->gameObject()->GetComponent<Text>();
        if (!tag->gameObject()->activeSelf()) {
            s.figures.push_back("-");
            continue;
        }
        const Color c = name->color();
        s.figures.push_back(name->text() + "/" + std::to_string(static_cast<int>(c.r)) + "," +
                            std::to_string(static_cast<int>(c.g)) + "," + std::to_string(static_cast<int>(c.b)));
    }
    return s;
}
std::vector<std::string> TeamNames(std::uint8_t team) {
    NetTeams::Get().RefreshMembers();
    std::vector<std::string> names;
    for (const NetPlayer* p : NetTeams::Get().Members(team)) names.push_back(p->NickName());
    return names;
}

class PodiumRoad : public testing::Test {
protected:
    PodiumRoad() : bed(kNearWrap, 0.05f) {}
    void SetUp() override { ASSERT_TRUE(bed.started()); }

    // Three clients connected with map 1 and `mode` picked. They wait out the connection
    // client's reset of the player's own properties a moment after connecting, which would
    // take a team away from a player already in the room.
    std::vector<GameThread*> Connected(int mode) {
        std::vector<GameThread*> room;
        for (const char* name : {"Ann", "Bob", "Cid"}) {
            GameThread* g = bed.Connect(name);
            if (!g) return {};
            MatchBed::Pick(*g, kMap, mode);
            room.push_back(g);
        }
        if (!bed.Seconds(2.5)) return {};
        return room;
    }
    static bool In(std::vector<GameThread*>& room) {
        for (std::size_t i = 0; i < room.size(); ++i) {
            if (!(i == 0 ? MatchBed::Create(*room[i]) : MatchBed::Join(*room[i]))) return false;
        }
        return true;
    }
    static bool Start(std::vector<GameThread*>& room) {
        room[0]->Run([] {
            Own<LumoPlayerManager>()->StartMatchEverywhere();
            return 0;
        });
        for (GameThread* g : room) {
            if (!g->WaitFor([] { return Director().gameStarted; }, 20000)) return false;
        }
        return true;
    }
    // Three clients in one room of `mode`, the round under way.
    std::vector<GameThread*> Match(int mode) {
        std::vector<GameThread*> room = Connected(mode);
        if (room.size() != 3 || !In(room)) return {};
        // Every client knows everybody's team before the round.
        for (GameThread* g : room) {
            if (!g->WaitFor([] { return TeamNames(1).size() + TeamNames(2).size() == 3; }, 600)) return {};
        }
        return Start(room) ? room : std::vector<GameThread*>{};
    }
    // The master ends the match for everybody; every client reaches the podium.
    bool End(std::vector<GameThread*>& room) {
        room[0]->Run([] {
            Own<LumoPlayerManager>()->EndMatchEveryWhere();
            return 0;
        });
        for (GameThread* g : room) {
            if (!g->WaitFor([] { return Director().gameEnded; }, 400)) return false;
        }
        return bed.Frames(2);
    }
    // A team match of three that ends with team scores `one` and `two`; team 2's members by
    // name as the master knows them (none when the match could not be played).
    std::vector<std::string> TeamMatchEnded(int one, int two, std::vector<GameThread*>& room) {
        room = Match(LumoManager::kTeamDeathMatch);
        if (room.size() != 3) return {};
        for (GameThread* g : room) {
            g->Run([one, two] {
                Director().score_team_1 = one;
                Director().score_team_2 = two;
                return 0;
            });
        }
        if (!End(room)) return {};
        return room[0]->Run([] { return TeamNames(2); });
    }

    MatchBed bed;
};

TEST_F(PodiumRoad, aFreeForAllShowsItsBestPlayerInHisCostumeWithHisKillsOnEveryClient) {
    const Costume bob{7, 3, 4, 2, 2, 6, 9, 5};
    std::vector<GameThread*> room = Connected(LumoManager::kFreeForAll);
    ASSERT_EQ(room.size(), 3u);
    room[1]->Run([bob] {
        *ProgressManager::Instance()->myCostume = bob;
        return 0;
    });
    ASSERT_TRUE(In(room));
    ASSERT_TRUE(Start(room));
    room[1]->Run([] { return NetworkClient::Get().LocalPlayer().SetCustomProperties({{"Kills", 5}}); });
    room[2]->Run([] { return NetworkClient::Get().LocalPlayer().SetCustomProperties({{"Kills", 2}}); });
    ASSERT_TRUE(bed.Frames(3));
    auto setups = std::make_shared<std::atomic<int>>(0);
    for (GameThread* g : room) {
        g->Run([setups] {
            Debug::messageReceived().Add([setups](const std::string& text, LogType) {
                if (text == "setting up Bob") ++*setups;
            });
            return 0;
        });
    }
    ASSERT_TRUE(End(room));
    EXPECT_EQ(setups->load(), 3) << "once on each client";
    using namespace Costumes;
    const std::vector<std::string> expected = {
        std::string(kHatNames[7]) + "(Clone)", std::string(kGlassesNames[3]) + "(Clone)",
        std::string(kMoustacheNames[4]) + "(Clone)", kSkinNames[2], kClothNames[6], kClothNames[9], kClothNames[5]};
    for (GameThread* g : room) {
        SCOPED_TRACE(g->name());
        const Shown s = g->Run([] { return WhatThePodiumShows(); });
        EXPECT_EQ(s.title, "Bob is the best vrel");
        EXPECT_EQ(s.score, "Kills : 5");
        EXPECT_EQ(s.figures, std::vector<std::string>{"-"});
        // The winner's figure wears his costume: the three items on its head, then its four
        // textures.
        const std::vector<std::string> wears = g->Run([] {
            std::vector<std::string> out;
            Transform* f = Podium().players.front().get();
            Transform* head = Humanoid::Find(f->gameObject(), "Head");
            for (Transform* t : head->children()) {
                if (t->gameObject()->name().ends_with("(Clone)")) out.push_back(t->gameObject()->name());
            }
            const auto* mesh = f->GetChild(0)->gameObject()->GetComponent<SkinnedMeshRenderer>();
            for (const auto& m : mesh->sharedMaterials()) out.push_back(m->mainTexture() ? m->mainTexture()->name : "none");
            return out;
        });
        EXPECT_EQ(wears, expected);
    }
}

TEST_F(PodiumRoad, aTeamDrawPutsTeamTwoOnThePodiumUnderTheDefeatTitleOnEveryClient) {
    std::vector<GameThread*> room;
    const std::vector<std::string> teamTwo = TeamMatchEnded(17, 17, room);
    ASSERT_FALSE(teamTwo.empty());
    std::vector<std::string> redTags;
    for (const std::string& n : teamTwo) redTags.push_back(n + "/1,0,0");
    for (GameThread* g : room) {
        SCOPED_TRACE(g->name());
        EXPECT_FALSE(g->Run([] { return Director().we_won; }));
        EXPECT_EQ(g->Run([] { return TeamNames(2); }), teamTwo) << "every client knows the same team";
        const Shown s = g->Run([] { return WhatThePodiumShows(); });
        EXPECT_EQ(s.title, kDefeat);
        EXPECT_EQ(s.score, "Well Played!") << "the score line keeps its text";
        EXPECT_EQ(s.figures, redTags);
    }
}

TEST_F(PodiumRoad, aTeamWinShowsItsMembersBlueOnTheirOwnClientsAndRedOnTheLosers) {
    std::vector<GameThread*> room;
    const std::vector<std::string> teamTwo = TeamMatchEnded(12, 30, room);
    ASSERT_FALSE(teamTwo.empty());
    int winners = 0, losers = 0;
    for (GameThread* g : room) {
        SCOPED_TRACE(g->name());
        const bool onTeamTwo = g->Run([] { return Director().localTeam_Id == 2; });
        EXPECT_EQ(g->Run([] { return Director().we_won; }), onTeamTwo);
        std::vector<std::string> tags;
        for (const std::string& n : teamTwo) tags.push_back(n + (onTeamTwo ? "/0,0,1" : "/1,0,0"));
        const Shown s = g->Run([] { return WhatThePodiumShows(); });
        EXPECT_EQ(s.title, onTeamTwo ? "GG Victory" : kDefeat);
        EXPECT_EQ(s.figures, tags);
        (onTeamTwo ? winners : losers) += 1;
    }
    EXPECT_GT(winners * losers, 0) << "both sides looked at";
}

}  // namespace
