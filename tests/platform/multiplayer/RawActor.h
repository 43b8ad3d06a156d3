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
    int actor() const { return actor_; }

    template <class M>
    void Send(const M& m) {
        SendBytes(MessageCodec::Encode(m));
    }
    void SendBytes(const std::vector<std::uint8_t>& bytes, bool reliable = true);
    // Keeps the connection serviced; decodes what arrives.
    void Pump(int ms = 0);

private:
    RawConnection conn_;
    int actor_ = 0;
    std::vector<ServerMessage> received_;
};
