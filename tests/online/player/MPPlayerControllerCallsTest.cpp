// The networked player's wire format without a network: the five-value state stream both
// ways, a reader meeting a value of the wrong kind, and the call table the room server
// checks (one row per call, argument types read off the handlers).

#include "online/player/MPPlayerController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/VirtualInput.h"
#include "platform/multiplayer/CallSchema.h"
#include "platform/multiplayer/CallSchemaFile.h"
#include "platform/multiplayer/NetLimits.h"
#include "platform/multiplayer/NetStream.h"
#include "platform/multiplayer/RemoteCalls.h"
#include "player/Look.h"
#include "shared/MatchCatalogue.h"
#include "support/EngineFixture.h"

namespace {

// Gives both ends of the stream the same player. It needs the engine because these are real game
// objects; the call table tests below do without it.
class PlayerStream : public EngineFixture {
protected:
    // The Look must be in place before the owner writes: its pitch and yaw become the third and
    // fifth values of the stream.
    MPPlayerController* Player(const char* name) {
        GameObject* root = GameObject::Create(name);
        auto* p = root->AddComponent<MPPlayerController>();
        GameObject* head = GameObject::Create("look");
        head->transform()->SetParent(root->transform());
        head->AddComponent<Look>();
        return p;
    }
    static Look* LookOf(MPPlayerController* p) { return p->GetComponentInChildren<Look>(true); }
};

// The members stand in stream order. Read and the expected lists in kCuts fill them by position,
// so moving one here alone would compare the wrong values.
struct Fields {
    float fwd, strafe, camX, health, yRot;
};
Fields Read(const MPPlayerController& p) { return {p.fwd, p.strafe, p.camX, p.health, p.yRot}; }

// Five different values go through both directions, so two fields swapped on either side would
// show. The owner takes fwd and strafe from the input axes, camX and yRot from its Look, and
// health from its own field.
TEST_F(PlayerStream, theOwnerWritesFiveFloatsInOrderAndARemoteCopyReadsThemBack) {
    MPPlayerController* owner = Player("Ann");
    // The axes are reached through static calls, not through the player, so they are registered
    // for this test and given back once the owner has written.
    VirtualInput::RegisterAxis("Vertical");
    VirtualInput::RegisterAxis("Horizontal");
    VirtualInput::SetAxis("Vertical", 0.75f);
    VirtualInput::SetAxis("Horizontal", -0.5f);
    LookOf(owner)->pitch = 12.5f;
    LookOf(owner)->yaw = 271.f;
    owner->health = 64.f;

    NetStream out = NetStream::ForWriting();
    owner->OnSerializeView(out, nullptr);
    // All five numbers are exact in binary, so plain equality holds without a tolerance. A sixth
    // value would fail it too.
    const std::vector<NetValue> expected = {0.75f, -0.5f, 12.5f, 64.f, 271.f};
    EXPECT_EQ(out.values(), expected);  // position is not part of it
    // Done before the remote copy is made, so its fwd and strafe cannot have come from the same
    // axes.
    VirtualInput::UnregisterAxis("Vertical");
    VirtualInput::UnregisterAxis("Horizontal");

    MPPlayerController* remote = Player("Ann's copy");
    NetStream in = NetStream::ForReading(out.values());
    remote->OnSerializeView(in, nullptr);
    const Fields f = Read(*remote);
    EXPECT_FLOAT_EQ(f.fwd, 0.75f);
    EXPECT_FLOAT_EQ(f.strafe, -0.5f);
    EXPECT_FLOAT_EQ(f.camX, 12.5f);
    EXPECT_FLOAT_EQ(f.health, 64.f);
    EXPECT_FLOAT_EQ(f.yRot, 271.f);
}

// A reader stops at the first value that is not a float: the fields before it take their
// new values, the rest keep what they had (here fwd 1, strafe 2, camX 3, health 4, yRot 5).
struct CutCase {
    const char* name;
    std::vector<NetValue> values;
    Fields expected;
};

// Traced for the int in third place: 10 and 20 are read, the int 30 ends the reading and camX
// keeps 3; the floats 40 and 50 behind it are not read either. A byte 40 ends it in the same way
// although the number would do as health, because the kind decides. Running out of values counts
// as a cut too, hence the last two rows.
const CutCase kCuts[] = {
    {"allFiveRead", {10.f, 20.f, 30.f, 40.f, 50.f}, {10, 20, 30, 40, 50}},
    {"anIntInThirdPlaceKeepsTheLastThree", {10.f, 20.f, std::int32_t{30}, 40.f, 50.f}, {10, 20, 3, 4, 5}},
    {"aStringFirstKeepsAll", {std::string("x"), 20.f, 30.f, 40.f, 50.f}, {1, 2, 3, 4, 5}},
    {"healthAsAByteIsNotRead", {10.f, 20.f, 30.f, std::uint8_t{40}, 50.f}, {10, 20, 30, 4, 5}},
    {"aShortUpdateReadsWhatIsThere", {10.f, 20.f}, {10, 20, 3, 4, 5}},
    {"anEmptyUpdateChangesNothing", {}, {1, 2, 3, 4, 5}},
};

class StreamCut : public PlayerStream, public testing::WithParamInterface<CutCase> {};

TEST_P(StreamCut, keepsTheValuesBeforeTheCut) {
    MPPlayerController* remote = Player("Bob's copy");
    // Each field starts as its place in the stream, and no row sends one of these numbers, so a
    // kept field cannot be mistaken for a read one.
    remote->fwd = 1, remote->strafe = 2, remote->camX = 3, remote->health = 4, remote->yRot = 5;
    NetStream in = NetStream::ForReading(GetParam().values);
    remote->OnSerializeView(in, nullptr);
    const Fields f = Read(*remote);
    const Fields& e = GetParam().expected;
    EXPECT_FLOAT_EQ(f.fwd, e.fwd);
    EXPECT_FLOAT_EQ(f.strafe, e.strafe);
    EXPECT_FLOAT_EQ(f.camX, e.camX);
    EXPECT_FLOAT_EQ(f.health, e.health);
    EXPECT_FLOAT_EQ(f.yRot, e.yRot);
}

// The row's name becomes part of the test's name, so it has to be unique in its table and made of
// letters, digits and underscores, as gtest demands.
INSTANTIATE_TEST_SUITE_P(Table, StreamCut, testing::ValuesIn(kCuts),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the call table ----

const CallRow* RowOf(const std::vector<CallRow>& rows, const std::string& name) {
    // Returns a pointer into the caller's vector, or null when no row has the name. The vector
    // must outlive the pointer; with a temporary it would dangle.
    auto it = std::find_if(rows.begin(), rows.end(), [&](const CallRow& r) { return r.name == name; });
    return it == rows.end() ? nullptr : &*it;
}

// The count is written out, so adding or dropping a call on the controller fails here until the
// number is changed too. The loop goes one way, from the controller's rows to the schema, which
// may hold more, such as the coordinator's calls.
TEST(PlayerCallTable, holdsTheTwentyEightCallsAndTheServersSchemaHasEachAsDeclared) {
    const std::vector<CallRow> rows = RemoteCallRows<MPPlayerController>();
    EXPECT_EQ(rows.size(), 28u);
    const CallSchema game = CallSchema::Game();
    for (const CallRow& row : rows) {
        const CallRow* served = game.Find(row.name);
        ASSERT_NE(served, nullptr) << row.name;
        EXPECT_EQ(*served, row) << row.name;
    }
    // The coordinator's two sit beside them.
    EXPECT_NE(game.Find("StartMatch"), nullptr);
    EXPECT_NE(game.Find("EndMatch"), nullptr);
    // Stream rows are looked up by template, not by component, so the count is the sum of what its
    // components write: 5 + 4 = 9.
    const StreamRow* stream = game.FindStream(MPPlayerController::kTemplate);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->floats, 9u);  // the controller's five and the transform sync's four
}

// Argument types come from the handlers themselves.
struct TypesCase {
    const char* call;
    std::vector<NetType> args;
};
// The kinds stand in parameter order. ShowMyCostume has eight ints, one for each costume list, at
// the same positions as in kCostumeCounts. Not every call has a row here, so a new handler with
// parameters needs its row added by hand.
const TypesCase kTypes[] = {
    {"ShowMyCostume", std::vector<NetType>(8, NetType::Int)},
    {"SetMyQuote", {NetType::Int, NetType::Int, NetType::Int, NetType::Float}},
    {"GetTeamFromMaster", {}},
    {"JoinTeam_RPC", {NetType::Byte}},
    {"RPC_UpdateTeamInfo", {NetType::Byte}},
    {"AimStateRPC", {NetType::Bool}},
    {"SwitchWeaponRPC", {NetType::Int}},
    {"ShootHitRPC", {NetType::Vector3, NetType::Vector3, NetType::Int}},
    {"TakeDmgMP", {NetType::Int, NetType::Int, NetType::Vector3, NetType::Int, NetType::Bool}},
    {"ConfirmKill", {NetType::Bool}},
    {"ShowKillFeed", {NetType::Int, NetType::String, NetType::Int}},
    {"SpawnAmmo", {NetType::Vector3}},
    {"OnPickUp", {NetType::Int}},
    {"DanceOnOthers", {NetType::Int}},
    {"RecieveChatMessage", {NetType::String, NetType::String}},
    {"NetworkExplosion", {NetType::Vector3}},
    {"LeaveRoom_Forced", {}},
};

// Comparing whole lists checks the number of arguments along with their order and kinds.
TEST(PlayerCallTable, argumentTypesAreTheHandlersParameters) {
    const std::vector<CallRow> rows = RemoteCallRows<MPPlayerController>();
    for (const TypesCase& c : kTypes) {
        const CallRow* row = RowOf(rows, c.call);
        ASSERT_NE(row, nullptr) << c.call;
        EXPECT_EQ(row->args, c.args) << c.call;
    }
}

// Who sends each call, on whose view, and to whom: one row per call of the protocol. A row
// that drifts lets a client buffer what a late joiner must never replay, or reach someone
// the call is not for.
enum Sender { kOwnView, kAnyone, kMaster };
// The targets member holds every target the call may be sent to. The sender is checked as two
// flags of the row: ownView for kOwnView and masterOnly for kMaster, while kAnyone stands for both
// being false.
struct RouteCase {
    const char* call;
    std::vector<RpcTarget> targets;
    Sender sender;
    bool toViewOwner;  // a call to one player reaches only the owner of the view it is sent on
};
using T = RpcTarget;
// The four calls whose only target is Player have toViewOwner set. SwitchWeaponRPC may also go to
// one player but leaves it false: it is sent on the sender's own view, whose owner is the sender,
// so with the flag it could reach nobody else. Passing actions such as Jump and ShootRPC are
// unbuffered.
const RouteCase kRoutes[] = {
    {"ShowMyCostume", {T::OthersBuffered}, kOwnView, false},
    {"SetMyQuote", {T::AllBuffered}, kOwnView, false},
    {"GetTeamFromMaster", {T::MasterClient}, kOwnView, false},
    {"JoinTeam_RPC", {T::Player}, kMaster, true},
    {"RPC_UpdateTeamInfo", {T::OthersBuffered}, kOwnView, false},
    {"Jump", {T::Others}, kOwnView, false},
    {"CrouchAvatar", {T::Others}, kOwnView, false},
    {"ProneAvatar", {T::Others}, kOwnView, false},
    {"StandAvatar", {T::Others}, kOwnView, false},
    {"AimStateRPC", {T::Others}, kOwnView, false},
    {"SwitchWeaponRPC", {T::Others, T::Player}, kOwnView, false},
    {"ReloadRPC", {T::Others}, kOwnView, false},
    {"ShootRPC", {T::Others}, kOwnView, false},
    {"ShootHitRPC", {T::Others}, kOwnView, false},
    {"TakeDmgMP", {T::All}, kAnyone, false},
    {"ConfirmKill", {T::Player}, kAnyone, true},
    {"ShowKillFeed", {T::All}, kOwnView, false},
    {"SpawnAmmo", {T::MasterClient}, kOwnView, false},
    {"FirstBloodClaimed", {T::OthersBuffered}, kOwnView, false},
    {"OnPickUp", {T::MasterClient}, kOwnView, false},
    {"RespawnOnOthers", {T::Others}, kOwnView, false},
    {"DanceOnOthers", {T::Others}, kOwnView, false},
    {"DanceToBoogieNade", {T::Player}, kAnyone, true},
    {"SpeakOnOthers", {T::Others}, kOwnView, false},
    {"RecieveChatMessage", {T::Others}, kOwnView, false},
    {"NetworkExplosion", {T::Others}, kOwnView, false},
    {"NetworkBoogieExplosion", {T::Others}, kOwnView, false},
    {"LeaveRoom_Forced", {T::Player}, kMaster, true},
};

class PlayerCallRoutes : public testing::TestWithParam<RouteCase> {};

TEST_P(PlayerCallRoutes, rowSaysWhoSendsItOnWhichViewAndToWhom) {
    const RouteCase& c = GetParam();
    const CallSchema game = CallSchema::Game();
    const CallRow* row = game.Find(c.call);
    ASSERT_NE(row, nullptr);
    // Sorted copies, because the order of targets means nothing: Others, Player is the same rule
    // as Player, Others.
    std::vector<RpcTarget> targets = row->targets, expected = c.targets;
    std::sort(targets.begin(), targets.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(targets, expected);
    EXPECT_EQ(row->ownView, c.sender == kOwnView);
    EXPECT_EQ(row->masterOnly, c.sender == kMaster);
    EXPECT_EQ(row->toViewOwner, c.toViewOwner);
}

// Compares counts alone. PlayerCallRoutes looks up each name, and gtest refuses two cases of the
// same name, so a call listed twice cannot make up for one left out.
TEST(PlayerCallTable, theRoutesTableCoversEveryCall) {
    EXPECT_EQ(std::size(kRoutes), RemoteCallRows<MPPlayerController>().size());
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerCallRoutes, testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.call); });

// What the schema alone refuses (the rules that need the room are the server's, tested on
// the match bed).
struct LimitCase {
    const char* name;
    const char* call;
    RpcTarget target;
    // Values carry their kind, so the literals matter: a team is a std::uint8_t because the
    // handler takes a byte, and an int would be another kind.
    std::vector<NetValue> args;
    bool fits;
};
const Vector3 kNaN{std::numeric_limits<float>::quiet_NaN(), 0, 0};
// Where rows come in pairs they sit on both sides of a limit: gun 14 fits and 15 is refused. A
// refused row has one thing wrong and is otherwise a call that fits, so no other rule can be
// behind the refusal. A list of n entries has n - 1 as its last id, hence the - 1 in rows that fit
// and the bare count in rows that do not.
const LimitCase kLimits[] = {
    {"gunFourteenFits", "SwitchWeaponRPC", RpcTarget::Others, {std::int32_t{14}}, true},
    {"gunFifteenIsRefused", "SwitchWeaponRPC", RpcTarget::Others, {std::int32_t{15}}, false},
    {"negativeGunIsRefused", "SwitchWeaponRPC", RpcTarget::Others, {std::int32_t{-1}}, false},
    {"gunToAllIsRefused", "SwitchWeaponRPC", RpcTarget::All, {std::int32_t{3}}, false},
    {"teamTwoFits", "RPC_UpdateTeamInfo", RpcTarget::OthersBuffered, {std::uint8_t{2}}, true},
    {"teamZeroIsRefused", "RPC_UpdateTeamInfo", RpcTarget::OthersBuffered, {std::uint8_t{0}}, false},
    {"teamThreeIsRefused", "RPC_UpdateTeamInfo", RpcTarget::OthersBuffered, {std::uint8_t{3}}, false},
    {"danceZeroIsRefused", "DanceOnOthers", RpcTarget::Others, {std::int32_t{0}}, false},
    {"danceTwoFits", "DanceOnOthers", RpcTarget::Others, {std::int32_t{2}}, true},
    {"largestHitFits", "TakeDmgMP", RpcTarget::All,
     {std::int32_t{MatchCatalogue::kLargestHit}, std::int32_t{1001}, Vector3{}, std::int32_t{1}, false}, true},
    {"harderThanAnyHitIsRefused", "TakeDmgMP", RpcTarget::All,
     {std::int32_t{MatchCatalogue::kLargestHit + 1}, std::int32_t{1001}, Vector3{}, std::int32_t{1}, false}, false},
    {"negativeDamageIsRefused", "TakeDmgMP", RpcTarget::All,
     {std::int32_t{-5}, std::int32_t{1001}, Vector3{}, std::int32_t{1}, false}, false},
    {"nanHitPositionIsRefused", "TakeDmgMP", RpcTarget::All,
     {std::int32_t{5}, std::int32_t{1001}, kNaN, std::int32_t{1}, false}, false},
    {"lastHatFits", "ShowMyCostume", RpcTarget::OthersBuffered,
     {std::int32_t{MatchCatalogue::kCostumeCounts[0] - 1}, 0, 0, 0, 0, 0, 0, 0}, true},
    {"hatPastTheCatalogueIsRefused", "ShowMyCostume", RpcTarget::OthersBuffered,
     {std::int32_t{MatchCatalogue::kCostumeCounts[0]}, 0, 0, 0, 0, 0, 0, 0}, false},
    {"shoesPastTheCatalogueIsRefused", "ShowMyCostume", RpcTarget::OthersBuffered,
     {0, 0, 0, 0, 0, 0, 0, std::int32_t{MatchCatalogue::kCostumeCounts[7]}}, false},
    {"costumeUnbufferedIsRefused", "ShowMyCostume", RpcTarget::Others, {0, 0, 0, 0, 0, 0, 0, 0}, false},
    {"wordPastTheListIsRefused", "SetMyQuote", RpcTarget::AllBuffered,
     {std::int32_t{0}, std::int32_t{MatchCatalogue::kQuoteWords}, std::int32_t{0}, 1.f}, false},
    {"infinitePitchIsRefused", "SetMyQuote", RpcTarget::AllBuffered,
     {std::int32_t{0}, std::int32_t{1}, std::int32_t{2}, std::numeric_limits<float>::infinity()}, false},
    {"chatLineAtTheCapFits", "RecieveChatMessage", RpcTarget::Others,
     {std::string("me"), std::string(MatchCatalogue::kMaxChatLength, 'a')}, true},
    {"chatLinePastTheCapIsRefused", "RecieveChatMessage", RpcTarget::Others,
     {std::string("me"), std::string(MatchCatalogue::kMaxChatLength + 1, 'a')}, false},
    {"hitWithGunFifteenIsRefused", "ShootHitRPC", RpcTarget::Others, {Vector3{}, Vector3{}, std::int32_t{15}}, false},
    {"infiniteHitRotationIsRefused", "ShootHitRPC", RpcTarget::Others,
     {Vector3{}, Vector3{0, -std::numeric_limits<float>::infinity(), 0}, std::int32_t{1}}, false},
    {"damageWithGunFifteenIsRefused", "TakeDmgMP", RpcTarget::All,
     {std::int32_t{5}, std::int32_t{1001}, Vector3{}, std::int32_t{15}, false}, false},
    {"killFeedWithNegativeGunIsRefused", "ShowKillFeed", RpcTarget::All,
     {std::int32_t{1001}, std::string("me"), std::int32_t{-1}}, false},
    {"killFeedNicknameAtTheCapFits", "ShowKillFeed", RpcTarget::All,
     {std::int32_t{1001}, std::string(NetLimits::kMaxNickname, 'n'), std::int32_t{14}}, true},
    {"killFeedNicknamePastTheCapIsRefused", "ShowKillFeed", RpcTarget::All,
     {std::int32_t{1001}, std::string(NetLimits::kMaxNickname + 1, 'n'), std::int32_t{1}}, false},
    {"joinTeamZeroIsRefused", "JoinTeam_RPC", RpcTarget::Player, {std::uint8_t{0}}, false},
    {"joinTeamThreeIsRefused", "JoinTeam_RPC", RpcTarget::Player, {std::uint8_t{3}}, false},
    {"joinTeamOneFits", "JoinTeam_RPC", RpcTarget::Player, {std::uint8_t{1}}, true},
    {"skinPastTheCatalogueIsRefused", "ShowMyCostume", RpcTarget::OthersBuffered,
     {0, 0, 0, 0, std::int32_t{MatchCatalogue::kCostumeCounts[4]}, 0, 0, 0}, false},
    {"negativeTrousersAreRefused", "ShowMyCostume", RpcTarget::OthersBuffered, {0, 0, 0, 0, 0, 0, -1, 0}, false},
    {"lastOfEveryCostumeListFits", "ShowMyCostume", RpcTarget::OthersBuffered,
     {MatchCatalogue::kCostumeCounts[0] - 1, MatchCatalogue::kCostumeCounts[1] - 1,
      MatchCatalogue::kCostumeCounts[2] - 1, MatchCatalogue::kCostumeCounts[3] - 1,
      MatchCatalogue::kCostumeCounts[4] - 1, MatchCatalogue::kCostumeCounts[5] - 1,
      MatchCatalogue::kCostumeCounts[6] - 1, MatchCatalogue::kCostumeCounts[7] - 1},
     true},
    {"firstWordPastTheListIsRefused", "SetMyQuote", RpcTarget::AllBuffered,
     {std::int32_t{MatchCatalogue::kQuoteWords}, std::int32_t{0}, std::int32_t{0}, 1.f}, false},
    {"thirdWordPastTheListIsRefused", "SetMyQuote", RpcTarget::AllBuffered,
     {std::int32_t{0}, std::int32_t{0}, std::int32_t{MatchCatalogue::kQuoteWords}, 1.f}, false},
    {"lastWordsFit", "SetMyQuote", RpcTarget::AllBuffered,
     {std::int32_t{MatchCatalogue::kQuoteWords - 1}, std::int32_t{MatchCatalogue::kQuoteWords - 1},
      std::int32_t{MatchCatalogue::kQuoteWords - 1}, 1.25f},
     true},
    {"jumpBufferedIsRefused", "Jump", RpcTarget::OthersBuffered, {}, false},
    {"shotToAllBufferedIsRefused", "ShootRPC", RpcTarget::AllBuffered, {}, false},
    {"killToAllIsRefused", "ConfirmKill", RpcTarget::All, {true}, false},
    {"kickToOthersIsRefused", "LeaveRoom_Forced", RpcTarget::Others, {}, false},
};

class PlayerCallLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(PlayerCallLimits, schemaRefusesWhatNoHonestClientSends) {
    const LimitCase& c = GetParam();
    // An empty string means the call fits; otherwise it holds the reason. The message below
    // therefore explains a wrong refusal but stays blank for a wrong acceptance.
    const std::string why = CallSchema::Game().Check(c.call, c.target, c.args);
    EXPECT_EQ(why.empty(), c.fits) << why;
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerCallLimits, testing::ValuesIn(kLimits),
                         [](const auto& info) { return std::string(info.param.name); });

// What an honest shooter's damage call can carry always fits: every gun id, from nothing (a
// pellet past its fall-off) to the hardest hit, body or head (the slap's always a head).
TEST(PlayerCallTable, everyDamageAnHonestShooterSendsFits) {
    const CallSchema game = CallSchema::Game();
    for (std::int32_t gun = 0; gun < MatchCatalogue::kGunCount; ++gun) {
        // Zero is the low end that has to pass, since kLimits has negative damage refused, and
        // kLargestHit is the high end, since one more is refused there.
        for (std::int32_t damage : {0, 1, MatchCatalogue::kLargestHit / 2, MatchCatalogue::kLargestHit}) {
            for (bool head : {false, true}) {
                const std::string why = game.Check(
                    "TakeDmgMP", RpcTarget::All, {damage, std::int32_t{1001}, Vector3{1.f, -2.f, 300.f}, gun, head});
                // Compared with an empty string instead of asking empty(), so a failure prints the
                // reason for the refusal.
                EXPECT_EQ(why, "") << "gun " << gun << " damage " << damage << (head ? " head" : "");
            }
        }
    }
}

// Starts from nine floats that fit and changes one thing at a time: the count, then one value's
// kind, then a value itself.
TEST(PlayerCallTable, aStreamOfTheWrongShapeIsRefused) {
    const CallSchema game = CallSchema::Game();
    const std::vector<NetValue> nine(9, NetValue{1.f});
    EXPECT_EQ(game.CheckStream(MPPlayerController::kTemplate, nine), "");
    std::vector<NetValue> eight(8, NetValue{1.f});
    EXPECT_NE(game.CheckStream(MPPlayerController::kTemplate, eight), "");
    std::vector<NetValue> withInt = nine;
    withInt[4] = std::int32_t{1};
    EXPECT_NE(game.CheckStream(MPPlayerController::kTemplate, withInt), "");
    std::vector<NetValue> withNaN = nine;
    // NaN is still a float, so count and kind both pass and only a test of the value can stop it.
    withNaN[2] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NE(game.CheckStream(MPPlayerController::kTemplate, withNaN), "");
    // Templates without a row keep any shape, but never a non-number.
    EXPECT_EQ(game.CheckStream("Rocket", {std::int32_t{3}, std::string("x")}), "");
    // The bad number is the y of a vector, so the check has to look inside values, not just at
    // plain floats.
    EXPECT_NE(game.CheckStream("Rocket", {Vector3{0, std::numeric_limits<float>::infinity(), 0}}), "");
}

// The call fuzz target reads the game's table from a file beside its corpus; it must say
// what the declarations say. After changing a call's rules: korvath-server --calls > that file.
TEST(PlayerCallTable, theFuzzTargetsCopyOfTheTableIsCurrent) {
    const char* root = std::getenv("KORVATH_SOURCE_DIR");
    // Without the variable the root comes from this source's own path: four steps up from the file
    // pass player, online and tests. That path is fixed at compile time, so set KORVATH_SOURCE_DIR
    // when the sources lie elsewhere at run time.
    const std::filesystem::path source = root ? std::filesystem::path(root)
                                              : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
    std::ifstream in(source / "tests/platform/multiplayer/fuzz/player_calls.json");
    ASSERT_TRUE(in) << "no table beside the fuzz corpus under " << source;
    std::stringstream text;
    text << in.rdbuf();
    // Compared character by character, so even a change of spacing fails; write the file with the
    // command, not by hand.
    EXPECT_EQ(text.str(), CallSchemaFile::Write(CallSchema::Game()))
        << "run: korvath-server --calls > tests/platform/multiplayer/fuzz/player_calls.json";
    // Runs even when the file is out of date, because the check above is an EXPECT. A different
    // text after reading and writing would mean that one of the two loses something.
    const std::optional<CallSchema> read = CallSchemaFile::Read(text.str());
    ASSERT_TRUE(read);
    EXPECT_EQ(CallSchemaFile::Write(*read), text.str());  // reads back to the same table
}

}  // namespace
