// libFuzzer target: the room server's call decoder and its checks, against the game's own
// table of player calls (player_calls.json beside the corpus, kept equal to the
// declarations by a test). Four players share a room, each with his player object, and the
// master holds a room object. The input is cut into calls: each names a player, one of the
// table's calls, a view, a target and an actor, and the rest of its chunk is decoded as the
// call's arguments (or, for a stream chunk, as its values). Whatever the server relays must
// fit the call's row again, carry the sender's own nickname where the row says so, and
// streams on player objects must fit their stream row.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <span>
#include <sstream>

#include "engine/app/Debug.h"
#include "platform/multiplayer/CallSchemaFile.h"
#include "platform/multiplayer/MessageCodec.h"
#include "platform/multiplayer/RoomService.h"
#include "platform/multiplayer/WireWriter.h"

namespace {
constexpr const char* kPlayer = "MP_Player_Controller";
std::int64_t gClock = 0;

const CallSchema& Schema() {
    static const CallSchema schema = [] {
        std::ifstream in(KORVATH_PLAYER_CALLS);
        std::stringstream text;
        text << in.rdbuf();
        std::optional<CallSchema> s = CallSchemaFile::Read(text.str());
        if (!s || !s->FindStream(kPlayer)) __builtin_trap();  // the table did not load
        return *s;
    }();
    return schema;
}
const std::vector<const CallRow*>& Rows() {
    static const std::vector<const CallRow*> rows = Schema().Rows();
    return rows;
}

std::string Nick(std::uint32_t client) { return "p" + std::to_string(client); }

// What the server sent, checked as a client would read it.
void CheckRelayed(const std::vector<std::uint8_t>& bytes) {
    std::optional<ServerMessage> m = MessageCodec::DecodeServer(bytes);
    if (!m) __builtin_trap();
    if (const auto* call = std::get_if<Msg::RpcEvent>(&*m)) {
        const CallRow* row = Schema().Find(call->method);
        if (!row || !Schema().Check(call->method, row->targets.front(), call->args).empty()) __builtin_trap();
        for (const ArgRule& rule : row->argRules) {
            if (rule.check != ArgCheck::SendersNickname) continue;
            const auto* s = std::get_if<std::string>(&call->args.at(rule.index));
            if (!s || *s != Nick(static_cast<std::uint32_t>(call->sender))) __builtin_trap();
        }
    }
    if (const auto* stream = std::get_if<Msg::StreamEvent>(&*m)) {
        // Every view in this room except the room object is a player object.
        if (stream->viewId % NetLimits::kViewsPerActor == 1 && !Schema().CheckStream(kPlayer, stream->values).empty()) {
            __builtin_trap();
        }
    }
}

std::unique_ptr<RoomService> MakeRoom() {
    RoomServiceConfig config;
    config.regions = {"eu"};
    config.logTraffic = false;
    config.maxRooms = 4;
    config.floodBurst = 1e9;  // the fuzzer's calls come all at once
    config.schema = Schema();
    auto service = std::make_unique<RoomService>(
        config, [](std::uint32_t, std::vector<std::uint8_t> bytes, NetChannel) { CheckRelayed(bytes); },
        [](std::uint32_t) {}, [] { return gClock; });
    for (std::uint32_t c = 1; c <= 4; ++c) {
        service->OnConnect(c);
        service->OnPacket(c, MessageCodec::Encode(Msg::Hello{NetLimits::kProtocolVersion, "fuzz", "1", "eu", Nick(c)}));
    }
    service->OnPacket(1, MessageCodec::Encode(Msg::CreateRoom{"R", true, true, 4, {}, {}, {}}));
    for (std::uint32_t c = 2; c <= 4; ++c) service->OnPacket(c, MessageCodec::Encode(Msg::JoinRoom{"R", {}}));
    for (std::uint32_t c = 1; c <= 4; ++c) {
        const auto id = static_cast<std::int32_t>(c) * NetLimits::kViewsPerActor + 1;
        service->OnPacket(c, MessageCodec::Encode(Msg::Instantiate{id, kPlayer, {}, {}, 0, false, {}}));
    }
    service->OnPacket(1, MessageCodec::Encode(Msg::Instantiate{1002, "Ammo Pick Up", {}, {}, 0, true, {}}));
    return service;
}

// A view id from one byte: the four player objects, the room object, or one that is not there.
std::int32_t ViewFrom(std::uint8_t b) {
    const int pick = b % 6;
    if (pick < 4) return (pick + 1) * NetLimits::kViewsPerActor + 1;
    return pick == 4 ? 1002 : 4242;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (Debug::SetEcho(false), true);
    (void)quiet;
    auto room = MakeRoom();
    // Chunks: [client][call][view][target][actor][length][argument bytes...].
    std::size_t at = 0;
    while (at + 6 <= size) {
        const std::uint8_t* h = data + at;
        const std::uint32_t client = 1 + h[0] % 4;
        const std::size_t len = std::min<std::size_t>(h[5], size - at - 6);
        const std::span<const std::uint8_t> body(data + at + 6, len);
        WireWriter w;
        if (h[1] == 0xff) {
            w.U8(static_cast<std::uint8_t>(MsgKind::Stream));
            w.I32(ViewFrom(h[2]));
            w.U16(static_cast<std::uint16_t>(h[3] | (h[4] << 8)));
        } else {
            w.U8(static_cast<std::uint8_t>(MsgKind::Rpc));
            w.I32(ViewFrom(h[2]));
            w.Str(Rows()[h[1] % Rows().size()]->name, NetLimits::kMaxMethodName);
            w.U8(h[3] % (static_cast<std::uint8_t>(RpcTarget::Count) + 1));
            w.I32(h[4] % 6);
        }
        std::vector<std::uint8_t> packet = std::move(w.bytes());
        packet.insert(packet.end(), body.begin(), body.end());  // the values, as the decoder reads them
        gClock += 1;
        room->OnPacket(client, packet);
        at += 6 + len;
    }
    return 0;
}
