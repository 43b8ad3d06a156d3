#pragma once

// A server and `n` test clients in one room "ROOM": client 0 creates it, the rest join,
// and every client has seen every other before the test goes on.

#include <functional>
#include <memory>
#include <vector>

#include "NetTestSupport.h"

struct NetTestRoom {
    explicit NetTestRoom(int n, RoomOptions options = {}, TestServerOptions serverOptions = {});
    TestClient& operator[](int i) { return *clients[static_cast<std::size_t>(i)]; }
    // Adds a client that joins the room now; `prepare` runs on it before it connects.
    TestClient& Join(const std::string& name, const std::function<void(TestClient&)>& prepare = {});

    TestServer server;
    std::vector<std::unique_ptr<TestClient>> clients;
};
