// The room coordinator's rules apart from the room: the scoreboard's ranking, the results'
// order, missing scores, the team for a newcomer and the server clock across its wrap; and
// the match's sound bank.

#include "online/match/LumoPlayerManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "director/ProgressManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "online/match/MPAudioManager.h"
#include "platform/multiplayer/CallSchema.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetworkClient.h"
#include "support/EngineFixture.h"

namespace {

// A player record with scores, as the room's list holds them.
struct Player {
    // A stand-alone record that offers the two accessors used here, so the ranking functions can
    // be run on it without a connection or a room. A property left out of props is how a player
    // without a score yet is written.
    std::string name;
    NetProperties props;
    const NetProperties& CustomProperties() const { return props; }
    const std::string& NickName() const { return name; }
};

class Players : public ::testing::Test {
protected:
    Player* Add(const std::string& name, NetProperties props) {
        // The records are held by pointer because list_ keeps raw pointers to them: when owned_
        // grows, the pointers move but the players stay where they are. The order of the Add calls
        // is the list order that ties fall back to.
        owned_.push_back(std::make_unique<Player>(Player{name, std::move(props)}));
        list_.push_back(owned_.back().get());
        return list_.back();
    }
    // The scores are stored explicitly as 32-bit integers, since a property value remembers the
    // type it was given. The Scores test below covers what happens with other types.
    static NetProperties KD(int kills, int deaths) {
        return {{"Kills", std::int32_t{kills}}, {"Deaths", std::int32_t{deaths}}};
    }
    static std::vector<std::string> Names(const std::vector<Player*>& ps) {
        std::vector<std::string> out;
        for (const Player* p : ps) out.push_back(p->NickName());
        return out;
    }
    std::vector<Player*> list_;

private:
    std::vector<std::unique_ptr<Player>> owned_;
};

using Order = std::vector<std::string>;

// Deaths play no part here: ann with nine stays ahead of cid with none, because both have 3 kills
// and ann was added first.
TEST_F(Players, scoreboardRanksByKillsAndEqualKillsKeepTheListOrder) {
    Add("ann", KD(3, 9));
    Add("bob", KD(5, 0));
    Add("cid", KD(3, 0));
    Add("dee", {});  // no "Kills" yet: 0
    Add("eve", KD(3, 1));
    EXPECT_EQ(Names(LumoPlayerManager::RankByKills(list_)), (Order{"bob", "ann", "cid", "eve", "dee"}));
}

// Sixty players share three kill counts, so 20 tie on each, and with two death counts 10 still tie
// on both. Any swap inside such a group changes the names compared at the end.
TEST_F(Players, aLongListKeepsItsOrderWithinEqualScores) {
    // Long enough that a sort which is not stable shows it.
    for (int i = 0; i < 60; ++i) Add("p" + std::to_string(i), KD(i % 3, i % 2));
    Order kills, results;
    // The expected orders are built by scanning the list again for each score, not by sorting, so
    // they cannot share a mistake with the code under test. For 2 kills the scoreboard order
    // starts p2, p5, p8, while the results take the even ones with no deaths first: p2, p8, p14,
    // and p5 only after them.
    for (int k = 2; k >= 0; --k) {
        for (int i = 0; i < 60; ++i) {
            if (i % 3 == k) kills.push_back("p" + std::to_string(i));
        }
        for (int d = 0; d < 2; ++d) {
            for (int i = 0; i < 60; ++i) {
                if (i % 3 == k && i % 2 == d) results.push_back("p" + std::to_string(i));
            }
        }
    }
    EXPECT_EQ(Names(LumoPlayerManager::RankByKills(list_)), kills);
    EXPECT_EQ(Names(LumoPlayerManager::RankForResults(list_)), results);
}

// Of the four players with 3 kills, cid and dee have no deaths and stay in list order, then come
// eve with 1 and ann with 9. Bob's four deaths do not matter, as his 5 kills are compared first.
TEST_F(Players, resultsOrderByKillsThenFewerDeathsThenListOrder) {
    Add("ann", KD(3, 9));
    Add("bob", KD(5, 4));
    Add("cid", KD(3, 0));
    Add("dee", {{"Kills", std::int32_t{3}}});  // no "Deaths": 0, level with cid
    Add("eve", KD(3, 1));
    Add("fay", {});
    EXPECT_EQ(Names(LumoPlayerManager::RankForResults(list_)), (Order{"bob", "cid", "dee", "eve", "ann", "fay"}));
}

TEST(Scores, missingOrForeignScoresReadZero) {
    const NetProperties none;
    // Three odd values: a narrower integer, which still counts as 7, a string under a score key,
    // and a value that is present but empty. The last two must read 0 like a missing key, so that
    // one player's strange property cannot upset a ranking.
    const NetProperties odd{{"Kills", std::uint8_t{7}}, {"KS", std::string("lots")}, {"Deaths", NetValue{}}};
    for (const char* key : {"Kills", "Deaths", "KS"}) EXPECT_EQ(LumoPlayerManager::ValueOf(none, key), 0) << key;
    EXPECT_EQ(LumoPlayerManager::ValueOf(odd, "Kills"), 7);
    EXPECT_EQ(LumoPlayerManager::ValueOf(odd, "KS"), 0);
    EXPECT_EQ(LumoPlayerManager::ValueOf(odd, "Deaths"), 0);
}

// ---- team for a newcomer ----------------------------------------------------------------

struct TeamCase {
    const char* name;
    int roomPlayers, members1, members2, score1, score2;
    int team;
    const char* reason;
};

// The rows follow the order of the decision. A room of one gives team 1 whatever the other numbers
// say, as in the second row with 3 members against 0 and a score of 0 to 9. Otherwise the smaller
// team wins, even when it leads on score. Scores count only between teams of equal size, where the
// team behind gets the player, and a full tie goes to team 1.
const TeamCase kTeams[] = {
    {"aloneGetsTeamOne", 1, 0, 0, 0, 0, 1, "alone"},
    {"aloneEvenWithCountsGetsTeamOne", 1, 3, 0, 0, 9, 1, "alone"},
    {"equalMembersTeamOneAheadGoesToTwo", 4, 2, 2, 10, 4, 2, "team 1 is ahead"},
    {"equalMembersTeamTwoAheadGoesToOne", 4, 2, 2, 4, 10, 1, "team 2 is ahead"},
    {"equalMembersLevelScoresGoesToOne", 4, 2, 2, 7, 7, 1, "team scores are equal"},
    {"moreInTeamOneGoesToTwo", 5, 3, 2, 0, 10, 2, "team 1 has more players"},
    {"moreInTeamOneGoesToTwoWhenAhead", 5, 3, 2, 10, 0, 2, "team 1 has more players"},
    {"moreInTeamTwoGoesToOne", 5, 2, 3, 10, 0, 1, "team 2 has more players"},
};

class TeamToSelect : public EngineFixture, public ::testing::WithParamInterface<TeamCase> {};

TEST_P(TeamToSelect, picksTheTeamAndLogsWhy) {
    const TeamCase& c = GetParam();
    std::vector<std::string> lines;
    auto sub = Debug::messageReceived().Add([&](const std::string& t, LogType) { lines.push_back(t); });
    EXPECT_EQ(LumoPlayerManager::ChooseTeam(c.roomPlayers, c.members1, c.members2, c.score1, c.score2), c.team);
    // Exactly one line per choice: a second would mean that two of the rules had fired, and none
    // would leave the choice unexplained.
    ASSERT_EQ(lines.size(), 1u);
    // The reason is looked for as a part of the line, so the wording around it may change without
    // breaking the table.
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    Debug::messageReceived().Remove(sub);
}

INSTANTIATE_TEST_SUITE_P(Table, TeamToSelect, ::testing::ValuesIn(kTeams),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- server clock ---------------------------------------------------------------------

struct ClockCase {
    const char* name;
    std::int32_t later, earlier;
    double seconds;
};

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The clock counts milliseconds in a signed 32-bit number that runs from its maximum on to its
// minimum. In the second row 500 steps lead to the maximum, one crosses over and 1499 follow,
// which makes 2000, or 2 seconds. The fourth row does the same with 239999 + 1 + 240000 for a
// whole 480 seconds. The last row keeps its sign: a mark that lies before the other gives a
// negative time.
const ClockCase kClocks[] = {
    {"plain", 5000, 2000, 3.0},
    {"acrossTheWrap", kMin + 1499, kMax - 500, 2.0},
    {"nearTheWrapBeforeIt", kMax, kMax - 480000, 480.0},
    {"wholeRoundAcrossTheWrap", kMin + 240000, kMax - 239999, 480.0},
    {"earlierMarkIsNegative", -1000, 1000, -2.0},
};

class ServerClock : public ::testing::TestWithParam<ClockCase> {};

// A signed 32-bit subtraction that overflows is undefined in C++, and one done in a wider type
// would give about -4,294,965 seconds for the second row. The difference has to wrap first and be
// read as signed afterwards.
TEST_P(ServerClock, differencesWrapAt32Bits) {
    const ClockCase& c = GetParam();
    EXPECT_DOUBLE_EQ(LumoPlayerManager::SecondsBetween(c.later, c.earlier), c.seconds);
}

INSTANTIATE_TEST_SUITE_P(Table, ServerClock, ::testing::ValuesIn(kClocks),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the calls the server relays -------------------------------------------------------

TEST(CoordinatorCalls, startAndEndAreMasterOnlyRowsOfTheGameSchema) {
    const CallSchema schema = CallSchema::Game();
    const CallRow* start = schema.Find("StartMatch");
    const CallRow* end = schema.Find("EndMatch");
    // The rows are dereferenced in the loop below, so a missing one must end the test here.
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    for (const CallRow* r : {start, end}) {
        EXPECT_TRUE(r->masterOnly) << r->name;
        EXPECT_TRUE(r->ownView) << r->name;
        EXPECT_TRUE(r->args.empty()) << r->name;
    }
    // Check answers with an empty string when a call is allowed and with some text when it is not.
    // The two refusals after this change one thing each, the target and then an extra argument, so
    // each shows its own rule at work.
    EXPECT_EQ(schema.Check("StartMatch", RpcTarget::AllBuffered, {}), "");
    EXPECT_NE(schema.Check("StartMatch", RpcTarget::Others, {}), "");
    EXPECT_NE(schema.Check("StartMatch", RpcTarget::AllBuffered, {NetValue{std::int32_t{1}}}), "");
    EXPECT_EQ(schema.Check("EndMatch", RpcTarget::All, {}), "");
    EXPECT_NE(schema.Check("EndMatch", RpcTarget::AllBuffered, {}), "");  // never buffered
}

// ---- the match's sound bank -------------------------------------------------------------

class SoundBank : public EngineFixture {
protected:
    void SetUp() override {
        // Silent mode comes before any audio object is made, so the tests need no sound device.
        AudioSystem::Get().UseSilent();
        GameObject::Create("ears")->AddComponent<AudioListener>();
        progress = GameObject::Create("progress")->AddComponent<ProgressManager>();
        GameObject* go = GameObject::Create("Audio Manager");
        // The source goes on the bank's own object, and before the bank, because the bank is
        // expected to find it there. Play on awake is off so that the one-shots counted later come
        // from the bank's calls.
        source = go->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
        bank = go->AddComponent<MPAudioManager>([this](MPAudioManager& b) {
            b.oof = Clip("oof");
            // Four separate clips under one name. The tests compare clip pointers, so the shared
            // name does no harm. The play slots are left empty here for single tests to fill.
            for (int i = 0; i < 4; ++i) b.manScream.push_back(Clip("scream"));
        });
    }
    static std::shared_ptr<AudioClip> Clip(const char* name) {
        // 4410 samples at 44100 a second last a tenth of a second.
        const std::vector<float> samples(4410, 0.1f);
        return AudioClip::Create(name, samples, 1, 44100);
    }
    ProgressManager* progress = nullptr;
    AudioSource* source = nullptr;
    MPAudioManager* bank = nullptr;
};

TEST_F(SoundBank, isPublishedAndTakesItsOwnSource) {
    EXPECT_EQ(MPAudioManager::Instance(), bank);
    EXPECT_EQ(bank->aud.get(), source);
}

TEST_F(SoundBank, duringTheAprilFoolsEventEveryScreamIsOof) {
    // The flag is changed while the bank is already running, so it has to be read at each call; a
    // value kept from the start would fail one of the two loops.
    progress->event_april_fools = true;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(bank->GetRandomScream(), bank->oof);
    progress->event_april_fools = false;
    for (int i = 0; i < 50; ++i) {
        auto s = bank->GetRandomScream();
        EXPECT_NE(s, bank->oof);
        EXPECT_NE(std::find(bank->manScream.begin(), bank->manScream.end(), s), bank->manScream.end());
    }
}

TEST_F(SoundBank, theSameClipTwiceInAFramePlaysTwice) {
    auto c = Clip("join");
    // No frame is stepped between the two calls, so both fall into the same frame. Each must add a
    // voice of its own, and the first must not be cut off or merged with the second.
    bank->PlayGlobalAudio(c);
    bank->PlayGlobalAudio(c);
    EXPECT_EQ(source->voices().oneShots.size(), 2u);
    bank->PlayGlobalAudio(nullptr);  // an empty slot plays nothing
    EXPECT_EQ(source->voices().oneShots.size(), 2u);
}

// Each named play operation sounds its own slot and no other: with only one slot filled,
// only its operation plays anything.
struct PlayCase {
    const char* name;
    void (*fill)(MPAudioManager&, const MPAudioManager::Clip&);
    void (MPAudioManager::*play)();
};

// The cheer slot is a list, so it is filled with a single clip: the random pick then has one
// possible result and the row is as predictable as the others.
const PlayCase kPlays[] = {
    {"grenade", [](MPAudioManager& b, const MPAudioManager::Clip& c) { b.grenadeSound = c; },
     &MPAudioManager::PlayGrenadeSound},
    {"fleshHit", [](MPAudioManager& b, const MPAudioManager::Clip& c) { b.fleshHit = c; },
     &MPAudioManager::PlayFleshHit},
    {"lockBlip", [](MPAudioManager& b, const MPAudioManager::Clip& c) { b.RocketLockBlip = c; },
     &MPAudioManager::PlayBlip},
    {"cheer", [](MPAudioManager& b, const MPAudioManager::Clip& c) { b.happyCheers = {c}; },
     &MPAudioManager::PlayRandomHappyCheer},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// PlayCase. Without it, failure messages would show the row as raw bytes.
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class SoundBankPlays : public SoundBank, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(SoundBankPlays, eachOperationPlaysOnlyItsOwnSlot) {
    // Every other slot stays empty, so a slip onto a neighbour (blip, slap) plays nothing.
    GetParam().fill(*bank, Clip(GetParam().name));
    for (const PlayCase& other : kPlays) {
        // One-shots pile up over the loop, so each operation is judged by how many it adds, not by
        // the total.
        const std::size_t before = source->voices().oneShots.size();
        (bank->*other.play)();
        const std::size_t played = source->voices().oneShots.size() - before;
        EXPECT_EQ(played, std::string(other.name) == GetParam().name ? 1u : 0u) << other.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SoundBankPlays, ::testing::ValuesIn(kPlays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundBank, anEmptyCheerListPlaysNothingAndAUniformPickReachesEveryClip) {
    // The bank starts without cheers, so the pick must cope with an empty list before it takes an
    // index from it.
    bank->PlayRandomHappyCheer();
    EXPECT_EQ(source->voices().oneShots.size(), 0u);
    std::vector<MPAudioManager::Clip> cheers{Clip("a"), Clip("b"), Clip("c")};
    bank->manScream = cheers;  // screams draw from the same uniform pick
    int seen[3] = {0, 0, 0};
    // With three clips, 300 draws give about 100 each. The limit of 50 is some six standard
    // deviations lower, so a fair pick practically never fails, while a pick that misses the last
    // index leaves its count at 0.
    for (int i = 0; i < 300; ++i) {
        auto s = bank->GetRandomScream();
        for (int k = 0; k < 3; ++k) seen[k] += s == cheers[k];
    }
    // Every index, the last one too, comes up.
    for (int k = 0; k < 3; ++k) EXPECT_GT(seen[k], 50) << k;
}

}  // namespace
