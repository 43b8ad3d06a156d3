#pragma once

// A bare ENet server that sends every packet straight back to its sender on the same
// channel: no decoding, no rooms. The ceiling the room server's relay is measured against.

#include <cstdint>

struct _ENetHost;

class EnetEchoServer {
public:
    EnetEchoServer() = default;
    ~EnetEchoServer();
    EnetEchoServer(const EnetEchoServer&) = delete;
    EnetEchoServer& operator=(const EnetEchoServer&) = delete;

    // Listens on loopback; port 0 picks a free one.
    bool Start(std::uint16_t port = 0, int maxClients = 1024);
    std::uint16_t port() const { return port_; }
    void Service(int timeoutMs);
    std::uint64_t echoed() const { return echoed_; }

private:
    _ENetHost* host_ = nullptr;
    std::uint16_t port_ = 0;
    std::uint64_t echoed_ = 0;
};
