/*
 * Turns a received packet into a typed message, or into a reason for refusing it. The first byte
 * picks a table row with the direction and the largest payload; the smallest comes from encoding a
 * default message of that kind. Only a packet that passes the direction and size tests is parsed,
 * by the message type's own Fields. Client and server packets go through the same template over
 * two different variants, so a new kind needs both a row and a place in the variant for its
 * direction.
 */
#include "platform/multiplayer/MessageCodec.h"

#include <array>
#include <mutex>

#include "platform/multiplayer/WireReader.h"

namespace {
using namespace NetLimits;

// One row per kind. Sizes are payload bytes; the upper bound is what a well-behaved peer
// can produce within the caps, so anything bigger is refused unread.
constexpr std::array<MessageRow, 30> kRows = {{
    {MsgKind::Hello, "Hello", true, 2 + 4 * (2 + kMaxAppField), NetChannel::Reliable},
    {MsgKind::Ping, "Ping", true, 4, NetChannel::Reliable},
    {MsgKind::CreateRoom, "CreateRoom", true, kMaxClientMessageBytes, NetChannel::Reliable},
    {MsgKind::JoinRoom, "JoinRoom", true, kMaxClientMessageBytes, NetChannel::Reliable},
    {MsgKind::JoinRandom, "JoinRandom", true, kMaxClientMessageBytes, NetChannel::Reliable},
    {MsgKind::LeaveRoom, "LeaveRoom", true, 1, NetChannel::Reliable},
    {MsgKind::SetRoomProps, "SetRoomProps", true, kMaxClientMessageBytes, NetChannel::Reliable},
    {MsgKind::SetPlayerProps, "SetPlayerProps", true, kMaxClientMessageBytes, NetChannel::Reliable},
    {MsgKind::SetNickname, "SetNickname", true, 2 + kMaxNickname, NetChannel::Reliable},
    {MsgKind::SetRoomFlags, "SetRoomFlags", true, 3, NetChannel::Reliable},
    {MsgKind::Instantiate, "Instantiate", true, kMaxClientMessageBytes, NetChannel::Reliable},
    {MsgKind::Destroy, "Destroy", true, 4, NetChannel::Reliable},
    {MsgKind::Rpc, "Rpc", true, kMaxClientMessageBytes, NetChannel::Reliable},
    {MsgKind::Stream, "Stream", true, 1024, NetChannel::Stream},
    {MsgKind::Welcome, "Welcome", false, 8, NetChannel::Reliable},
    {MsgKind::Refused, "Refused", false, 3 + kMaxStringValue, NetChannel::Reliable},
    {MsgKind::Pong, "Pong", false, 12, NetChannel::Reliable},
    {MsgKind::JoinedRoom, "JoinedRoom", false, kMaxServerMessageBytes, NetChannel::Reliable},
    {MsgKind::OpFailed, "OpFailed", false, 7 + kMaxStringValue, NetChannel::Reliable},
    {MsgKind::LeftRoom, "LeftRoom", false, 0, NetChannel::Reliable},
    {MsgKind::PlayerJoined, "PlayerJoined", false, kMaxServerMessageBytes, NetChannel::Reliable},
    {MsgKind::PlayerLeft, "PlayerLeft", false, 8, NetChannel::Reliable},
    {MsgKind::RoomPropsChanged, "RoomPropsChanged", false, 4 + kMaxClientMessageBytes,
     NetChannel::Reliable},
    {MsgKind::PlayerPropsChanged, "PlayerPropsChanged", false, 4 + kMaxClientMessageBytes,
     NetChannel::Reliable},
    {MsgKind::NicknameChanged, "NicknameChanged", false, 6 + kMaxNickname, NetChannel::Reliable},
    {MsgKind::RoomFlagsChanged, "RoomFlagsChanged", false, 6, NetChannel::Reliable},
    {MsgKind::Instantiated, "Instantiated", false, 8 + kMaxClientMessageBytes,
     NetChannel::Reliable},
    {MsgKind::Destroyed, "Destroyed", false, 8, NetChannel::Reliable},
    {MsgKind::RpcEvent, "RpcEvent", false, 8 + kMaxClientMessageBytes, NetChannel::Reliable},
    {MsgKind::StreamEvent, "StreamEvent", false, 4 + 1024, NetChannel::Stream},
}};

// The payload of a default-constructed message, less one byte for the kind. It serves as the
// minimum size, so a message's defaults must encode to its shortest valid form, or shorter real
// ones would be refused.
template <class M>
std::size_t DefaultPayloadSize() {
    return MessageCodec::Encode(M{}).size() - 1;
}

// Goes over the variant's alternatives and measures the one whose kKind matches. Both branches of
// the conditional yield 0 only to have the same type; the assignment is what counts. Without a
// match the size stays 0.
template <class Variant, std::size_t... I>
std::size_t MinPayloadOf(MsgKind kind, std::index_sequence<I...>) {
    std::size_t size = 0;
    ((std::variant_alternative_t<I, Variant>::kKind == kind
          ? (size = DefaultPayloadSize<std::variant_alternative_t<I, Variant>>(), 0)
          : 0),
     ...);
    return size;
}

// Finds the message type for a kind known only at run time by trying every alternative of the
// variant. The result stays empty when none matches or when the payload does not parse.
template <class Variant, std::size_t... I>
std::optional<Variant> ParseAs(MsgKind kind, std::span<const std::uint8_t> payload,
                               std::index_sequence<I...>) {
    std::optional<Variant> out;
    // The tag carries only the type, so no message is built for the kinds that do not match.
    auto tryOne = [&](auto tag) {
        using M = typename decltype(tag)::type;
        if (M::kKind != kind) return;
        M m;
        WireReader r(payload);
        M::Fields(r, m);
        // Bytes left over refuse the message just as a failed read does, so a payload must be
        // exactly its fields.
        if (r.ok() && r.AtEnd()) out.emplace(std::move(m));
    };
    (tryOne(std::type_identity<std::variant_alternative_t<I, Variant>>{}), ...);
    return out;
}

template <class Variant>
std::optional<Variant> Decode(std::span<const std::uint8_t> packet, bool fromClient,
                              std::string* why) {
    auto fail = [why](std::string reason) {
        // A caller that does not want the reason passes null.
        if (why) *why = std::move(reason);
        return std::optional<Variant>{};
    };
    // Has to come first, as the next step reads byte 0.
    if (packet.empty()) return fail("empty packet");
    const MessageRow* row = MessageCodec::Find(packet[0]);
    // A kind meant for the other direction is reported as unknown: a Welcome sent by a client gets
    // no further than this.
    if (!row || row->fromClient != fromClient) {
        return fail("unknown message kind " + std::to_string(packet[0]));
    }
    const std::size_t size = packet.size() - 1;
    // LeaveRoom, for one, allows a single payload byte, so a packet of 3 bytes has size 2 and is
    // refused before a field is read.
    if (size < MessageCodec::MinPayload(row->kind) || size > row->maxPayload) {
        return fail(std::string(row->name) + " of bad size " + std::to_string(size));
    }
    constexpr auto kAll = std::make_index_sequence<std::variant_size_v<Variant>>{};
    auto m = ParseAs<Variant>(row->kind, packet.subspan(1), kAll);
    if (!m) return fail(std::string("malformed ") + row->name);
    return m;
}
}  // namespace

const MessageRow* MessageCodec::Find(std::uint8_t kind) {
    for (const MessageRow& r : kRows) {
        // The returned pointer refers to the static table, so it stays valid and callers need not
        // copy the row.
        if (static_cast<std::uint8_t>(r.kind) == kind) return &r;
    }
    return nullptr;
}

std::size_t MessageCodec::MinPayload(MsgKind kind) {
    // Filled on first use, which the language makes safe across threads, and only read afterwards.
    // With 256 entries every kind byte is a valid index; those without a row keep 0.
    static const auto table = [] {
        std::array<std::size_t, 256> sizes{};
        for (const MessageRow& r : kRows) {
            // The row's direction chooses which variant is searched for the kind.
            sizes[static_cast<std::uint8_t>(r.kind)] =
                r.fromClient
                    ? MinPayloadOf<ClientMessage>(
                          r.kind, std::make_index_sequence<std::variant_size_v<ClientMessage>>{})
                    : MinPayloadOf<ServerMessage>(
                          r.kind, std::make_index_sequence<std::variant_size_v<ServerMessage>>{});
        }
        return sizes;
    }();
    return table[static_cast<std::uint8_t>(kind)];
}

std::optional<ClientMessage> MessageCodec::DecodeClient(std::span<const std::uint8_t> packet,
                                                        std::string* why) {
    // The flag has to agree with the variant: kinds of the other direction are turned away by
    // their row before the variant is searched.
    return Decode<ClientMessage>(packet, true, why);
}

std::optional<ServerMessage> MessageCodec::DecodeServer(std::span<const std::uint8_t> packet,
                                                        std::string* why) {
    return Decode<ServerMessage>(packet, false, why);
}
