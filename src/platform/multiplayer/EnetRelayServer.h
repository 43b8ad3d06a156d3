#pragma once

// A bare ENet relay: connections are put in rooms of a fixed size in the order they arrive,
// and every packet goes unchanged to the other members of its sender's room on the same
// channel, with no decoding, no hello and no checks. The room server's relay is measured
// against it: the same fan-out, with nothing of the server's own work.

#include <cstdint>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

class EnetRelayServer {
public:
    explicit EnetRelayServer(int roomSize) : roomSize_(roomSize > 0 ? roomSize : 1) {}
    ~EnetRelayServer();
    EnetRelayServer(const EnetRelayServer&) = delete;
    EnetRelayServer& operator=(const EnetRelayServer&) = delete;

    // Listens on loopback; port 0 picks a free one.
    bool Start(std::uint16_t port, int maxClients);
    std::uint16_t port() const { return port_; }
    void Service(int timeoutMs);
    // Packets handed to receivers so far (one per receiver).
    std::uint64_t relayed() const { return relayed_; }

private:
    _ENetHost* host_ = nullptr;
    std::uint16_t port_ = 0;
    int roomSize_;
    int joined_ = 0;
    std::vector<std::vector<_ENetPeer*>> rooms_;
    std::uint64_t relayed_ = 0;
};
