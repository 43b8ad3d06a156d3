/*
 * Covers the byte form of messages between clients and server: message types have a table row,
 * encoded messages decode to equal content, and malformed packets are refused with a reason. The
 * table test walks the alternatives of both message variants at compile time, so a newly added
 * type is checked without a change here. Bad packets come from encoding a message and damaging it,
 * from encoding one that is over a limit, or from writing bytes by hand. They all go through the
 * decoder for client messages, the one that reads what clients send.
 */
#include <gtest/gtest.h>

#include "platform/multiplayer/MessageCodec.h"
#include "platform/multiplayer/WireWriter.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

// Folds over the variant's indices and calls one lambda for each. The lambda matters because
// ASSERT_NE returns from the function it stands in: a missing row ends the check of that type
// only, and the others still run.
template <class Variant, std::size_t... I>
void ExpectEveryKindHasARow(bool fromClient, std::index_sequence<I...>) {
    (
        [&] {
            using M = std::variant_alternative_t<I, Variant>;
            const MessageRow* row = MessageCodec::Find(static_cast<std::uint8_t>(M::kKind));
            ASSERT_NE(row, nullptr) << int(M::kKind);
            EXPECT_EQ(row->fromClient, fromClient) << row->name;
            // A cap below the smallest possible payload would make every message of that kind
            // undecodable.
            EXPECT_LE(MessageCodec::MinPayload(M::kKind), row->maxPayload) << row->name;
        }(),
        ...);
}
}  // namespace

TEST(MessageTable, everyMessageKindHasARowOfItsDirection) {
    ExpectEveryKindHasARow<ClientMessage>(
        true, std::make_index_sequence<std::variant_size_v<ClientMessage>>{});
    ExpectEveryKindHasARow<ServerMessage>(
        false, std::make_index_sequence<std::variant_size_v<ServerMessage>>{});
}

TEST(MessageCodec, clientMessagesRoundTripWithEveryValueType) {
    Msg::Rpc rpc;
    rpc.viewId = 2001;
    rpc.method = "TakeDmgMP";
    rpc.target = static_cast<std::uint8_t>(RpcTarget::OthersBuffered);
    // Holds one value of each scalar type and one array of each. The explicit types choose the
    // variant alternative: a bare 200 would be an int, not a byte. The empty string at the end
    // covers a length of zero.
    rpc.args = {std::int32_t{-7},
                std::uint8_t{200},
                true,
                1.5f,
                Vector3{1, 2, 3},
                std::string("hey"),
                std::vector<std::int32_t>{1, 2},
                std::vector<std::uint8_t>{9},
                std::vector<bool>{true, false},
                std::vector<float>{0.25f},
                std::vector<Vector3>{{4, 5, 6}},
                std::vector<std::string>{"a", ""}};
    auto decoded = MessageCodec::DecodeClient(MessageCodec::Encode(rpc));
    ASSERT_TRUE(decoded);
    const auto& got = std::get<Msg::Rpc>(*decoded);
    EXPECT_EQ(got.viewId, 2001);
    EXPECT_EQ(got.method, "TakeDmgMP");
    EXPECT_EQ(got.target, rpc.target);
    // Comparing variants compares the held type too, so a byte that came back as an int would fail
    // even with the same number.
    EXPECT_EQ(got.args, rpc.args);
}

TEST(MessageCodec, serverSnapshotRoundTripsPlayersInOrder) {
    Msg::JoinedRoom j;
    j.created = true;
    j.name = "ABCDEF";
    j.visible = false;
    j.maxPlayers = 8;
    j.props = {{"mp", std::int32_t{2}}, {"gm", std::int32_t{1}}};
    j.lobbyKeys = {"mp", "gm"};
    j.localActor = 3;
    j.master = 1;
    // Actor 3 sits at index 1: the list is ordered by position, and numbers may have gaps.
    j.players = {{1, "Ann", {{"Kills", std::int32_t{4}}}}, {3, "Bob", {}}};
    auto decoded = MessageCodec::DecodeServer(MessageCodec::Encode(j));
    ASSERT_TRUE(decoded);
    const auto& got = std::get<Msg::JoinedRoom>(*decoded);
    EXPECT_EQ(got.name, "ABCDEF");
    EXPECT_FALSE(got.visible);
    EXPECT_EQ(got.props, j.props);
    // Must stop the test on a mismatch, since the lines below index the list up to 1.
    ASSERT_EQ(got.players.size(), 2u);
    EXPECT_EQ(got.players[1].nickname, "Bob");
    EXPECT_EQ(GetInt(got.players[0].props, "Kills"), 4);
}

// Malformed packets: each must be refused by the decoder, never half-read.
struct BadPacket {
    const char* name;
    // A function instead of finished bytes, so encoding happens inside the test and not while the
    // table is initialised.
    std::function<Bytes()> make;
};

// Also used for messages that exceed a limit. The excess has to pass through encoding unchanged,
// or the decoder would have nothing to refuse.
Bytes Valid(const auto& m) {
    return MessageCodec::Encode(m);
}

Bytes WithKind(std::uint8_t kind, std::initializer_list<std::uint8_t> payload) {
    Bytes b(payload);
    b.insert(b.begin(), kind);
    return b;
}

// Writes the kind byte and leaves the rest to the body: a count byte, then a key and a tagged
// value for each entry.
Bytes PropsUpdate(std::function<void(WireWriter&)> body) {
    WireWriter w;
    w.U8(static_cast<std::uint8_t>(MsgKind::SetRoomProps));
    body(w);
    return w.bytes();
}

const BadPacket kBadPackets[] = {
    {"empty", [] { return Bytes{}; }},
    {"unknownKind",
     [] {
         return WithKind(200, {0, 0, 0, 0});
     }},
    {"serverKindFromClient",
     [] {
         // The packet is well formed, so only its direction can get it refused.
         return Valid(Msg::Welcome{1, 2});
     }},
    {"truncated",
     [] {
         auto b = Valid(Msg::Rpc{1001, "Ping", 0, 0, {std::int32_t{5}}});
         // Removing one byte cuts the last field short, and the decoder runs out of input while
         // reading it.
         b.pop_back();
         return b;
     }},
    {"trailingByte",
     [] {
         auto b = Valid(Msg::Destroy{1001});
         // Every field reads correctly here; the byte left over is what makes the packet invalid.
         b.push_back(0);
         return b;
     }},
    {"pingTooLong",
     [] {
         return WithKind(static_cast<std::uint8_t>(MsgKind::Ping), {1, 2, 3, 4, 5});
     }},
    {"boolOfTwo", [] { return WithKind(static_cast<std::uint8_t>(MsgKind::LeaveRoom), {2}); }},
    {"oversizeMessage",
     [] {
         Bytes b{static_cast<std::uint8_t>(MsgKind::Rpc)};
         // One kind byte plus zeros up to the limit plus 2, so even the payload without the kind
         // byte is one byte over.
         b.resize(NetLimits::kMaxClientMessageBytes + 2, 0);
         return b;
     }},
    {"roomNameOverCap",
     [] {
         Msg::JoinRoom m;
         m.name = std::string(NetLimits::kMaxRoomName + 1, 'x');
         return Valid(m);
     }},
    {"createdRoomNameOverCap",
     [] {
         Msg::CreateRoom m;
         m.name = std::string(NetLimits::kMaxRoomName + 1, 'x');
         return Valid(m);
     }},
    {"nicknameOverCap",
     [] {
         Msg::SetNickname m;
         m.nickname = std::string(NetLimits::kMaxNickname + 1, 'x');
         return Valid(m);
     }},
    {"helloNicknameOverCap",
     [] {
         // The other texts are filled in so that the nickname is the only thing to object to.
         Msg::Hello m;
         m.appId = "a";
         m.appVersion = "1";
         m.region = "eu";
         m.nickname = std::string(NetLimits::kMaxNickname + 1, 'x');
         return Valid(m);
     }},
    {"stringLengthPastEnd",
     [] {
         return PropsUpdate([](WireWriter& w) {
             w.U8(1);
             w.U16(60000);  // key length far beyond the packet
         });
     }},
    {"unknownValueTag",
     [] {
         return PropsUpdate([](WireWriter& w) {
             w.U8(1);
             w.Str("k", 0);
             w.U8(99);
         });
     }},
    {"arrayInAProperty",
     [] {
         return PropsUpdate([](WireWriter& w) {
             w.U8(1);
             w.Str("k", 0);
             // Arrays are valid as call arguments, as the round trip above shows, but not as
             // property values.
             w.Value(std::vector<std::int32_t>{1});
         });
     }},
    {"duplicateKey",
     [] {
         return PropsUpdate([](WireWriter& w) {
             // The count is correct and both entries are well formed, so the repeated key alone
             // must cause the refusal; neither value may quietly win.
             w.U8(2);
             w.Str("k", 0);
             w.Value(std::int32_t{1});
             w.Str("k", 0);
             w.Value(std::int32_t{2});
         });
     }},
    {"tooManyKeys",
     [] {
         return PropsUpdate([](WireWriter& w) {
             w.U8(NetLimits::kMaxPropsPerUpdate + 1);
             // The <= writes one entry more than the limit, matching the count byte. With distinct
             // keys and no missing data, only the limit itself can refuse the packet.
             for (std::size_t i = 0; i <= NetLimits::kMaxPropsPerUpdate; ++i) {
                 w.Str("k" + std::to_string(i), 0);
                 w.Value(std::int32_t{1});
             }
         });
     }},
    {"arrayCountBeyondPacket",
     [] {
         WireWriter w;
         w.U8(static_cast<std::uint8_t>(MsgKind::Stream));
         w.I32(1001);
         w.U16(1);
         w.U8(1);
         w.U8(static_cast<std::uint8_t>(NetType::FloatArray));
         // Announces 50000 elements and ends there, so the count cannot be met by the bytes that
         // remain.
         w.U16(50000);
         return w.bytes();
     }},
    {"tooManyArgs",
     [] {
         Msg::Rpc m{1001, "Ping", 0, 0, {}};
         m.args.assign(NetLimits::kMaxArgs + 1, std::int32_t{0});
         return Valid(m);
     }},
};

class BadPacketTest : public testing::TestWithParam<BadPacket> {};

TEST_P(BadPacketTest, isRefusedByTheServerDecoder) {
    std::string why;
    EXPECT_FALSE(MessageCodec::DecodeClient(GetParam().make(), &why));
    // A refusal without a reason is a failure too.
    EXPECT_FALSE(why.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, BadPacketTest, testing::ValuesIn(kBadPackets),
                         [](const auto& info) { return std::string(info.param.name); });
