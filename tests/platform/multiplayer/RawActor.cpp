#include "RawActor.h"

#include "platform/multiplayer/EnetLibrary.h"

bool RawActor::Join(const TestServer& server, const std::string& room) {
    if (!conn_.Connect(server.address())) return false;
    const std::int64_t until = EnetLibrary::NowMs() + 5000;
    auto waitFor = [&](auto pred) {
        while (EnetLibrary::NowMs() < until) {
            Pump(5);
            if (pred()) return true;
        }
        return false;
    };
    if (!waitFor([&] { return conn_.IsConnected(); })) return false;
    Msg::Hello hello;
    hello.appId = "test";
    hello.appVersion = "1";
    hello.region = "eu";
    hello.nickname = "rogue";
    Send(hello);
    if (!waitFor([&] {
            for (auto& m : received_) {
                if (std::holds_alternative<Msg::Welcome>(m)) return true;
            }
            return false;
        })) {
        return false;
    }
    Send(Msg::JoinRoom{room, {}});
    return waitFor([&] {
        for (auto& m : received_) {
            if (auto* j = std::get_if<Msg::JoinedRoom>(&m)) {
                actor_ = j->localActor;
                return true;
            }
        }
        return false;
    });
}

void RawActor::SendBytes(const std::vector<std::uint8_t>& bytes, bool reliable) {
    conn_.Send(bytes, 0, reliable);
    conn_.Flush();
}

void RawActor::Pump(int ms) {
    for (auto& packet : conn_.Poll(ms)) {
        if (auto m = MessageCodec::DecodeServer(packet)) received_.push_back(std::move(*m));
    }
}
