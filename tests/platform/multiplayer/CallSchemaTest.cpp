/*
 * Checks which remote calls a call schema lets through, and whether a schema survives being
 * written as text and read back. A helper builds a small schema, and a table of calls is run
 * through Check, where an empty result means accepted and other text is the reason for refusal.
 * The file tests start from that same schema, add a call and a stream with further rules, and
 * compare each row after the round trip. The last test feeds the reader text that must give no
 * schema.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/multiplayer/CallSchema.h"
#include "platform/multiplayer/CallSchemaFile.h"

namespace {
CallSchema Schema() {
    // The closing flag is the own-view rule. Check is given no view or sender here, so the table
    // below cannot exercise it.
    CallRow teamJoin{"JoinTeam_RPC", {RpcTarget::Player}, {NetType::Byte}, false};
    CallRow chat{
        "RecieveChatMessage", {RpcTarget::Others}, {NetType::String, NetType::String}, true};
    // "bob" fits within eight characters, while the twelve of "way too long" do not.
    chat.maxStringLength = 8;
    CallRow dmg{"TakeDmgMP", {RpcTarget::All}, {NetType::Int, NetType::Int}, false};
    // This range belongs to the whole row and so covers both int arguments: 25 and 1001 fit, -5
    // falls below the minimum.
    dmg.minInt = 0;
    dmg.maxInt = 100000;
    CallRow costume{"ShowMyCostume", {RpcTarget::OthersBuffered}, {NetType::IntArray}, true};
    costume.maxArrayLength = 8;
    // Limits of single arguments: a gun id, a team byte, then numbers that must be finite.
    CallRow hit{"Hit", {RpcTarget::Others}, {NetType::Int, NetType::Byte, NetType::FloatArray, NetType::Vector3Array}};
    // A rule names an argument by index, then its lowest and highest value: argument 0 takes 0 to
    // 14, argument 1 takes 1 to 2. Arguments 2 and 3 have no rule here, yet NaN or infinity in
    // them must still be refused.
    hit.argRules = {{0, 0, 14, ArgCheck::None}, {1, 1, 2, ArgCheck::None}};
    return CallSchema{teamJoin, chat, dmg, costume, hit};
}
// Builds the four arguments with the exact types the Hit row lists. The float under test goes
// second in its array, so a check that looked only at the first element would miss it.
std::vector<NetValue> HitArgs(std::int32_t gun, std::uint8_t team, float f = 1.f, Vector3 v = {}) {
    return {gun, team, std::vector<float>{0.f, f}, std::vector<Vector3>{v}};
}
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

struct CallCase {
    const char* name;
    const char* method;
    RpcTarget target;
    std::vector<NetValue> args;
    bool accepted;
};

// Each refused row breaks one rule and keeps the rest valid, so a failing row points at a single
// check.
const CallCase kCalls[] = {
    {"fittingCallPasses", "JoinTeam_RPC", RpcTarget::Player, {std::uint8_t{2}}, true},
    {"unknownNameIsRefused", "Explode", RpcTarget::All, {}, false},
    {"targetOutsideTheSetIsRefused", "JoinTeam_RPC", RpcTarget::All, {std::uint8_t{2}}, false},
    {"bufferingANotBufferedCallIsRefused",
     "RecieveChatMessage",
     RpcTarget::OthersBuffered,
     {std::string("a"), std::string("b")},
     false},
    {"intWhereByteExpectedIsRefused", "JoinTeam_RPC", RpcTarget::Player, {std::int32_t{2}}, false},
    {"missingArgumentIsRefused",
     "RecieveChatMessage",
     RpcTarget::Others,
     {std::string("a")},
     false},
    {"extraArgumentIsRefused",
     "JoinTeam_RPC",
     RpcTarget::Player,
     {std::uint8_t{1}, std::uint8_t{1}},
     false},
    {"longStringIsRefused",
     "RecieveChatMessage",
     RpcTarget::Others,
     {std::string("bob"), std::string("way too long")},
     false},
    {"intBelowRangeIsRefused",
     "TakeDmgMP",
     RpcTarget::All,
     {std::int32_t{-5}, std::int32_t{1001}},
     false},
    {"intInRangePasses", "TakeDmgMP", RpcTarget::All, {std::int32_t{25}, std::int32_t{1001}}, true},
    {"longArrayIsRefused",
     "ShowMyCostume",
     RpcTarget::OthersBuffered,
     {std::vector<std::int32_t>(9, 0)},
     false},
    {"bufferedFormInTheSetPasses",
     "ShowMyCostume",
     RpcTarget::OthersBuffered,
     {std::vector<std::int32_t>(8, 0)},
     true},
    {"argumentsWithinTheirOwnRangesPass", "Hit", RpcTarget::Others, HitArgs(14, 2), true},
    {"intPastItsArgumentsRangeIsRefused", "Hit", RpcTarget::Others, HitArgs(15, 1), false},
    {"byteBelowItsArgumentsRangeIsRefused", "Hit", RpcTarget::Others, HitArgs(3, 0), false},
    {"nanInAFloatArrayIsRefused", "Hit", RpcTarget::Others, HitArgs(3, 1, std::nanf("")), false},
    {"infinityInAVectorArrayIsRefused", "Hit", RpcTarget::Others, HitArgs(3, 1, 1.f, {0, kInf, 0}), false},
};

class CallSchemaTest : public testing::TestWithParam<CallCase> {};

TEST_P(CallSchemaTest, checksNameTargetTypesAndLimits) {
    const CallCase& c = GetParam();
    // The streamed second Check is evaluated only when the expectation fails, and then prints the
    // reason a call was refused.
    EXPECT_EQ(Schema().Check(c.method, c.target, c.args).empty(), c.accepted)
        << Schema().Check(c.method, c.target, c.args);
}

// The row's name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, CallSchemaTest, testing::ValuesIn(kCalls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CallSchemaFile, writesEveryRuleAndReadsBackTheSameSchema) {
    CallSchema schema = Schema();
    CallRow owner{"Kick", {RpcTarget::Player}, {NetType::Int, NetType::String}, false};
    owner.masterOnly = true;
    owner.toViewOwner = true;
    // These rules carry a check but no bounds, so the round trip covers absent limits as well as
    // the set ones on Hit.
    owner.argRules = {{0, std::nullopt, std::nullopt, ArgCheck::RoomObject}, {1, {}, {}, ArgCheck::SendersNickname}};
    schema.Register(owner);
    schema.RegisterStream({"Player", 9});
    const std::string text = CallSchemaFile::Write(schema);
    const std::optional<CallSchema> read = CallSchemaFile::Read(text);
    ASSERT_TRUE(read);
    // The loop below walks only the original rows, so an extra row in the schema read back would
    // show up here alone.
    ASSERT_EQ(read->size(), schema.size());
    for (const CallRow* row : schema.Rows()) EXPECT_EQ(*read->Find(row->name), *row) << row->name;
    ASSERT_NE(read->FindStream("Player"), nullptr);
    EXPECT_EQ(read->FindStream("Player")->floats, 9u);
}

TEST(CallSchemaFile, refusesTextThatIsNotASchema) {
    EXPECT_FALSE(CallSchemaFile::Read("not json"));
    // An entry that lacks its other fields fails the whole read; it is neither filled with
    // defaults nor skipped.
    EXPECT_FALSE(CallSchemaFile::Read(R"({"calls": [{"name": "A"}], "streams": []})"));
    EXPECT_FALSE(CallSchemaFile::Read(
        R"({"calls": [{"name": "A", "targets": [9], "args": [], "ownView": true, "masterOnly": false,
            "maxStringLength": 1, "maxArrayLength": 1, "minInt": null, "maxInt": null, "argRules": [],
            "toViewOwner": false}], "streams": []})"));
}
