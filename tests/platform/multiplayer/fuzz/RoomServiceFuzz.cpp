// libFuzzer target: the room server's message decoder and the rules behind it. Four
// connections say hello and share a room; then the input is cut into packets, each sent
// as one of the four. Whatever arrives must be refused or handled, never crash, never
// read out of bounds, and a decoded message must encode into something that decodes again.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/app/Debug.h"
#include "platform/multiplayer/MessageCodec.h"
#include "platform/multiplayer/RoomService.h"

namespace {
std::int64_t gClock = 0;

std::unique_ptr<RoomService> MakeService() {
    RoomServiceConfig config;
    config.regions = {"eu"};
    config.logTraffic = false;
    config.maxRooms = 8;
    config.schema.Register({"Note",
                            {RpcTarget::All, RpcTarget::Others, RpcTarget::MasterClient,
                             RpcTarget::Player, RpcTarget::AllBuffered, RpcTarget::OthersBuffered},
                            {NetType::Int},
                            true});
    config.schema.Register({"Say",
                            {RpcTarget::Others, RpcTarget::OthersBuffered},
                            {NetType::String, NetType::FloatArray},
                            false});
    auto service = std::make_unique<RoomService>(
        config,
        [](std::uint32_t, std::vector<std::uint8_t> bytes, NetChannel) {
            // Everything the server sends must be something a client can read.
            if (!MessageCodec::DecodeServer(bytes)) __builtin_trap();
        },
        [](std::uint32_t) {}, [] { return gClock; });
    for (std::uint32_t c = 1; c <= 4; ++c) {
        service->OnConnect(c);
        service->OnPacket(c, MessageCodec::Encode(
                                 Msg::Hello{NetLimits::kProtocolVersion, "fuzz", "1", "eu", "p"}));
    }
    service->OnPacket(1, MessageCodec::Encode(Msg::CreateRoom{"R", true, true, 4, {}, {}, {}}));
    for (std::uint32_t c = 2; c <= 3; ++c)
        service->OnPacket(c, MessageCodec::Encode(Msg::JoinRoom{"R", {}}));
    service->OnPacket(1, MessageCodec::Encode(Msg::Instantiate{1001, "P", {}, {}, 0, false, {}}));
    return service;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (Debug::SetEcho(false), true);
    (void)quiet;
    if (auto m = MessageCodec::DecodeClient(std::span(data, size))) {
        std::visit(
            [](const auto& msg) {
                if (!MessageCodec::DecodeClient(MessageCodec::Encode(msg))) __builtin_trap();
            },
            *m);
    }
    auto service = MakeService();
    // Chunks: [client 0-3][length][bytes...], until the input runs out.
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::uint32_t client = 1 + data[at] % 4;
        const std::size_t len = std::min<std::size_t>(data[at + 1], size - at - 2);
        gClock += data[at] >> 2;  // time moves on a little between packets
        service->OnPacket(client, std::span(data + at + 2, len));
        if (data[at] == 0xff) service->OnDisconnect(client, true);
        at += 2 + len;
    }
    return 0;
}
