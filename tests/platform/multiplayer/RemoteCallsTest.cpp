/*
 * Checks that one declaration of a remote call yields both the row a server checks against and the
 * handler that unpacks the arguments, and that the two agree. Crate and Safe declare the calls,
 * and their handlers write what they received into `heard`, which the tests compare. Refusals are
 * counted through the fixture's `errors`. The game's schema is shared by the whole process, so
 * rows registered by one test are still there for the next.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "platform/multiplayer/CallSchema.h"
#include "platform/multiplayer/NetworkBehaviour.h"
#include "platform/multiplayer/RemoteCalls.h"
#include "support/EngineFixture.h"

namespace {

// A networked part with one remote call for each kind of argument list the game sends.
class Crate : public NetworkBehaviour {
public:
    // One line for each handler that ran, in call order; a refused call must leave it unchanged.
    std::vector<std::string> heard;

    void Open() { heard.push_back("Open"); }
    void Smash(int damage, int attackerView, Vector3 hitPos, int gunId, bool headShot,
                   const RpcInfo& info) {
        // The integers and the flag are summed to keep the line short: all defaults give "Smash 0
        // nobody 0.000000".
        heard.push_back("Smash " + std::to_string(damage + attackerView + gunId + headShot) +
                        (info.sender ? " sender" : " nobody") + " " + std::to_string(hitPos.x));
    }
    void JoinTeam_RPC(std::uint8_t team) { heard.push_back("JoinTeam " + std::to_string(team)); }
    void RecieveChatMessage(const std::string& from, std::string text) {
        heard.push_back("Chat " + from + ": " + text);
    }
    void ShowMyCostume(const std::vector<std::int32_t>& parts, float fade) {
        heard.push_back("Costume " + std::to_string(parts.size()) + " " + std::to_string(fade));
    }
    void LocalOnly(int) {}

    // The order here is the order of RemoteCallsOf, which the tests rely on. Open leaves ownView
    // out and kRows expects true for it, so true is the default.
    static void Declare(Declarations<Crate>& d) {
        d.Remote("Open", &Crate::Open, {.targets = {RpcTarget::All}});
        // The zeros that ArgumentsFor supplies must stay inside this range, or the schema would
        // refuse the call in the test that runs every handler.
        d.Remote("Smash", &Crate::Smash,
                 {.targets = {RpcTarget::All}, .ownView = false, .minInt = 0, .maxInt = 100000});
        d.Remote("JoinTeam_RPC", &Crate::JoinTeam_RPC, {.targets = {RpcTarget::Player}, .ownView = false});
        d.Remote("RecieveChatMessage", &Crate::RecieveChatMessage,
                 {.targets = {RpcTarget::Others}, .maxStringLength = 8});
        d.Remote("ShowMyCostume", &Crate::ShowMyCostume,
                 {.targets = {RpcTarget::OthersBuffered}, .maxArrayLength = 8});
        // Declared by name only, so it must appear neither in the remote call list nor in the
        // schema.
        d.Method("LocalOnly", &Crate::LocalOnly);
    }
};

// Keeps the crate's calls and adds its own.
class Safe final : public Crate {
public:
    void Crack(int code) { heard.push_back("Crack " + std::to_string(code)); }
    static void Declare(Declarations<Safe>& d) {
        // Inheriting first puts the five Crate calls ahead of Crack in the list.
        d.Inherit<Crate>();
        d.Remote("Crack", &Safe::Crack, {.targets = {RpcTarget::MasterClient}});
    }
};

// One default value of each wire type.
NetValue ValueOf(NetType t) {
    static const auto kValues = []<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<NetValue, sizeof...(I)>{NetValue(std::in_place_index<I>)...};
    }(std::make_index_sequence<std::variant_size_v<NetValue>>{});
    // Works only while the NetType enumerators are numbered in the order of NetValue's
    // alternatives.
    return kValues[static_cast<std::size_t>(t)];
}

std::vector<NetValue> ArgumentsFor(const CallRow& row) {
    std::vector<NetValue> args;
    for (NetType t : row.args) args.push_back(ValueOf(t));
    return args;
}

struct RowCase {
    const char* name;
    std::vector<NetType> args;  // what the server must expect, from the method's parameters
    std::vector<RpcTarget> targets;
    bool ownView;
};

// Written by hand rather than derived, so a changed parameter or option in Crate shows up as a
// mismatch. Rows are looked up by name, but their number must equal the number of Crate's remote
// calls.
const RowCase kRows[] = {
    {"Open", {}, {RpcTarget::All}, true},
    {"Smash",
     {NetType::Int, NetType::Int, NetType::Vector3, NetType::Int, NetType::Bool},
     {RpcTarget::All},
     false},
    {"JoinTeam_RPC", {NetType::Byte}, {RpcTarget::Player}, false},
    {"RecieveChatMessage", {NetType::String, NetType::String}, {RpcTarget::Others}, true},
    {"ShowMyCostume", {NetType::IntArray, NetType::Float}, {RpcTarget::OthersBuffered}, true},
};

class RemoteCallRowTest : public testing::TestWithParam<RowCase> {};

TEST_P(RemoteCallRowTest, theSchemaRowIsReadOffTheMethodsParameters) {
    const RowCase& c = GetParam();
    const std::vector<CallRow> rows = RemoteCallRows<Crate>();
    auto it = std::find_if(rows.begin(), rows.end(), [&](const CallRow& r) { return r.name == c.name; });
    // Stops here if the row is absent, since the checks below dereference the iterator.
    ASSERT_NE(it, rows.end());
    EXPECT_EQ(it->args, c.args) << "the sender's RpcInfo is not on the wire";
    EXPECT_EQ(it->targets, c.targets);
    EXPECT_EQ(it->ownView, c.ownView);
    // Registered in the game's schema before main, as declared.
    const CallSchema game = CallSchema::Game();
    // Pointers from Find are used on a local copy of the schema, which outlives them.
    ASSERT_NE(game.Find(c.name), nullptr);
    // Compares whole rows, so limits that kRows does not list, such as maxInt or maxStringLength,
    // must match too.
    EXPECT_EQ(*game.Find(c.name), *it);
}

INSTANTIATE_TEST_SUITE_P(Table, RemoteCallRowTest, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

class RemoteCallsTest : public EngineFixture {};

TEST_F(RemoteCallsTest, everyCallTheSchemaLetsThroughRunsItsHandlerAndNothingElseDoes) {
    auto* crate = GameObject::Create("Crate")->AddComponent<Crate>();
    const RemoteCallList& calls = RemoteCallsOf(*crate);
    ASSERT_EQ(calls.size(), std::size(kRows));
    // A fresh schema holding just Crate's rows, so nothing registered elsewhere can let a call
    // through.
    CallSchema schema;
    for (const RemoteCall& rc : calls) schema.Register(rc.row);

    for (const RemoteCall& rc : calls) {
        const std::vector<NetValue> args = ArgumentsFor(rc.row);
        EXPECT_EQ(schema.Check(rc.row.name, rc.row.targets.front(), args), "") << rc.row.name;
        const std::size_t before = crate->heard.size();
        // An empty RpcInfo has no sender, which is why Smash reports "nobody".
        rc.call(*crate, args, RpcInfo{});
        EXPECT_EQ(crate->heard.size(), before + 1) << rc.row.name << " refused what its row allows";

        // One argument more: refused by the server's row and by the handler alike.
        std::vector<NetValue> extra = args;
        extra.push_back(std::int32_t{1});
        EXPECT_NE(schema.Check(rc.row.name, rc.row.targets.front(), extra), "");
        rc.call(*crate, extra, RpcInfo{});
        // Still the count after the accepted call: the refused one did not reach the handler.
        EXPECT_EQ(crate->heard.size(), before + 1);
    }
    // Five calls with an extra argument give five lines, so neither the accepted calls nor
    // schema.Check may log anything.
    EXPECT_EQ(errors.size(), calls.size()) << "one line for each refused call";
    // Index 1 is Smash because it is declared second and each call added exactly one line.
    EXPECT_EQ(crate->heard[1], "Smash 0 nobody 0.000000");
    EXPECT_EQ(schema.Find("LocalOnly"), nullptr) << "a call by name is not a remote call";
}

TEST_F(RemoteCallsTest, anArgumentOfTheWrongKindIsRefusedWithALogLine) {
    auto* crate = GameObject::Create("Crate")->AddComponent<Crate>();
    for (const RemoteCall& rc : RemoteCallsOf(*crate)) {
        if (rc.row.name != "JoinTeam_RPC") continue;
        // No conversion takes place between integer types: the value 2 would fit a byte, yet the
        // call is refused.
        rc.call(*crate, {std::int32_t{2}}, RpcInfo{});  // an int where the team is a byte
        rc.call(*crate, {std::uint8_t{2}}, RpcInfo{});
    }
    // A single entry proves that the int call was dropped and the byte call ran.
    EXPECT_EQ(crate->heard, (std::vector<std::string>{"JoinTeam 2"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("JoinTeam_RPC"), std::string::npos) << errors[0];
}

TEST_F(RemoteCallsTest, aDerivedPartKeepsItsBasesRemoteCalls) {
    auto* safe = GameObject::Create("Safe")->AddComponent<Safe>();
    std::vector<std::string> names;
    for (const RemoteCall& rc : RemoteCallsOf(*safe)) names.push_back(rc.row.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Open", "Smash", "JoinTeam_RPC",
                                               "RecieveChatMessage", "ShowMyCostume", "Crack"}));
    for (const RemoteCall& rc : RemoteCallsOf(*safe)) {
        // One inherited call and one of Safe's own, both run on the same Safe object, show that
        // Crate's handlers accept a derived part.
        if (rc.row.name == "Open" || rc.row.name == "Crack") rc.call(*safe, ArgumentsFor(rc.row), {});
    }
    EXPECT_EQ(safe->heard, (std::vector<std::string>{"Open", "Crack 0"}));
    ASSERT_NE(CallSchema::Game().Find("Crack"), nullptr);
    // Safe's own declaration reaches the game's schema as well, without any test registering it.
    EXPECT_EQ(CallSchema::Game().Find("Crack")->args, std::vector<NetType>{NetType::Int});
}

}  // namespace

namespace {

TEST_F(RemoteCallsTest, twoDeclarationsOfOneNameThatDisagreeAreLoggedAndTheFirstStays) {
    // The name is used by no other test because the row stays in the shared schema afterwards.
    CallSchema::RegisterGame({"DupProbeCall", {RpcTarget::All}, {NetType::Int}, true});
    CallSchema::RegisterGame({"DupProbeCall", {RpcTarget::All}, {NetType::Int}, true});  // the same: fine
    EXPECT_TRUE(errors.empty());
    // Differs from the first row only in its argument type, Float instead of Int, which is enough
    // to count as a conflict.
    CallSchema::RegisterGame({"DupProbeCall", {RpcTarget::All}, {NetType::Float}, true});
    const CallSchema game = CallSchema::Game();
    ASSERT_NE(game.Find("DupProbeCall"), nullptr);
    EXPECT_EQ(game.Find("DupProbeCall")->args, std::vector<NetType>{NetType::Int});
    // Counted after Game() has been called, so the test holds whether the conflict is logged at
    // registration or when the schema is asked for.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("DupProbeCall"), std::string::npos) << errors[0];
    // Asking for the schema again must not repeat the complaint.
    CallSchema::Game();
    EXPECT_EQ(errors.size(), 1u) << "told once";
}

}  // namespace
