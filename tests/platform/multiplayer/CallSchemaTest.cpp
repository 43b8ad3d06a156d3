#include <gtest/gtest.h>

#include "platform/multiplayer/CallSchema.h"

namespace {
CallSchema Schema() {
    CallRow teamJoin{"JoinTeam_RPC", {RpcTarget::Player}, {NetType::Byte}, false};
    CallRow chat{
        "RecieveChatMessage", {RpcTarget::Others}, {NetType::String, NetType::String}, true};
    chat.maxStringLength = 8;
    CallRow dmg{"TakeDmgMP", {RpcTarget::All}, {NetType::Int, NetType::Int}, false};
    dmg.minInt = 0;
    dmg.maxInt = 100000;
    CallRow costume{"ShowMyCostume", {RpcTarget::OthersBuffered}, {NetType::IntArray}, true};
    costume.maxArrayLength = 8;
    return CallSchema{teamJoin, chat, dmg, costume};
}
}  // namespace

struct CallCase {
    const char* name;
    const char* method;
    RpcTarget target;
    std::vector<NetValue> args;
    bool accepted;
};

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
};

class CallSchemaTest : public testing::TestWithParam<CallCase> {};

TEST_P(CallSchemaTest, checksNameTargetTypesAndLimits) {
    const CallCase& c = GetParam();
    EXPECT_EQ(Schema().Check(c.method, c.target, c.args).empty(), c.accepted)
        << Schema().Check(c.method, c.target, c.args);
}

INSTANTIATE_TEST_SUITE_P(Table, CallSchemaTest, testing::ValuesIn(kCalls),
                         [](const auto& info) { return std::string(info.param.name); });
