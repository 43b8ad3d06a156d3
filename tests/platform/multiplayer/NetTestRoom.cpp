/*
 * Sets up a shared room for tests by connecting all clients, letting the first create it, joining
 * the others and waiting until each counts the full number of players.
 */
#include "NetTestRoom.h"

#include <gtest/gtest.h>

NetTestRoom::NetTestRoom(int n, RoomOptions options, TestServerOptions serverOptions)
    : server(std::move(serverOptions)) {
    for (int i = 0; i < n; ++i) {
        clients.push_back(
            std::make_unique<TestClient>("p" + std::to_string(i + 1), SettingsFor(server)));
        EXPECT_TRUE(clients.back()->ConnectAndWait());
    }
    EXPECT_TRUE(clients[0]->CreateAndWait("ROOM", options));
    // Joining one at a time gives client i the actor number i + 1, which tests use in the log
    // lines they expect.
    for (int i = 1; i < n; ++i)
        EXPECT_TRUE(clients[static_cast<std::size_t>(i)]->JoinAndWait("ROOM"));
    for (auto& c : clients) {
        EXPECT_TRUE(c->WaitFor([n](NetworkClient& net, ClientRecorder&) {
            return net.CurrentRoom() && net.CurrentRoom()->PlayerCount() == n;
        }));
    }
}

// Does not wait for the earlier clients to notice the newcomer. The returned reference survives
// later joins, because the vector holds pointers.
TestClient& NetTestRoom::Join(const std::string& name,
                              const std::function<void(TestClient&)>& prepare) {
    clients.push_back(std::make_unique<TestClient>(name, SettingsFor(server)));
    if (prepare) prepare(*clients.back());
    EXPECT_TRUE(clients.back()->ConnectAndWait());
    EXPECT_TRUE(clients.back()->JoinAndWait("ROOM"));
    return *clients.back();
}
