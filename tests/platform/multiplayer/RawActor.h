#pragma once

// A hostile client for tests: a bare connection that says hello, joins a room and then
// sends whatever bytes the test forges, with nothing of the real client's checks.

#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "platform/multiplayer/MessageCodec.h"
#include "platform/multiplayer/RawConnection.h"

class RawActor {
public:
    // Connects to `server` and joins `room`; false when that fails within a few seconds.
    bool Join(const TestServer& server, const std::string& room);
    // Connects and creates `room` with room for `maxPlayers`.
    bool Create(const TestServer& server, const std::string& room, int maxPlayers);
    // Connects and says hello, and nothing more; false unless welcomed.
    bool Hello(const TestServer& server);
    int actor() const { return actor_; }
    RawConnection& connection() { return conn_; }
    const std::vector<ServerMessage>& received() const { return received_; }
    // Services the connection until `pred` holds or `ms` pass.
    template <class Pred>
    bool PumpUntil(Pred pred, int ms = 5000);

    template <class M>
    void Send(const M& m) {
        SendBytes(MessageCodec::Encode(m));
    }
    void SendBytes(const std::vector<std::uint8_t>& bytes, bool reliable = true);
    // Keeps the connection serviced; decodes what arrives.
    void Pump(int ms = 0);

private:
    bool Enter(const TestServer& server, const ClientMessage& first);
    RawConnection conn_;
    int actor_ = 0;
    std::vector<ServerMessage> received_;
};

template <class Pred>
bool RawActor::PumpUntil(Pred pred, int ms) {
    for (int waited = 0; waited < ms; waited += 5) {
        Pump(5);
        if (pred()) return true;
    }
    return pred();
}
