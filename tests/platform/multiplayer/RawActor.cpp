/*
 * Takes one raw connection through connect, hello and room entry, each step pumping the connection
 * until the awaited reply shows up or time runs out. Every decoded message stays in `received_`,
 * and the waits search that whole list, so a reply that came in during an earlier pump still
 * counts.
 */
#include "RawActor.h"

#include "platform/multiplayer/EnetLibrary.h"

bool RawActor::Hello(const TestServer& server) {
    if (!conn_.Connect(server.address())) return false;
    if (!PumpUntil([&] { return conn_.IsConnected(); })) return false;
    Msg::Hello hello;
    hello.appId = "test";
    hello.appVersion = "1";
    hello.region = "eu";
    hello.nickname = "rogue";
    Send(hello);
    return PumpUntil([&] {
        for (auto& m : received_) {
            if (std::holds_alternative<Msg::Welcome>(m)) return true;
        }
        return false;
    });
}

// A JoinedRoom from an earlier entry would match at once, so use one RawActor for one room entry.
bool RawActor::Enter(const TestServer& server, const ClientMessage& first) {
    if (!Hello(server)) return false;
    SendBytes(std::visit([](const auto& m) { return MessageCodec::Encode(m); }, first));
    return PumpUntil([&] {
        for (auto& m : received_) {
            if (auto* j = std::get_if<Msg::JoinedRoom>(&m)) {
                actor_ = j->localActor;
                return true;
            }
        }
        return false;
    });
}

bool RawActor::Join(const TestServer& server, const std::string& room) {
    return Enter(server, Msg::JoinRoom{room, {}});
}

bool RawActor::Create(const TestServer& server, const std::string& room, int maxPlayers) {
    // The player limit travels as one byte, so it must lie within 0 to 255.
    return Enter(server, Msg::CreateRoom{room, true, true, static_cast<std::uint8_t>(maxPlayers), {}, {}, {}});
}

void RawActor::SendBytes(const std::vector<std::uint8_t>& bytes, bool reliable) {
    conn_.Send(bytes, 0, reliable);
    conn_.Flush();
}

void RawActor::Pump(int ms) {
    for (auto& packet : conn_.Poll(ms)) {
        // Packets that do not decode as a server message are dropped and never reach `received_`.
        if (auto m = MessageCodec::DecodeServer(packet)) received_.push_back(std::move(*m));
    }
}
