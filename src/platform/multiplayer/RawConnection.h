#pragma once

// A bare ENet connection that sends and receives raw packets, with none of the client's
// rules. For tools, benchmarks and tests that must speak to a server the way a modified
// or broken client would.

#include <cstdint>
#include <string>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

class RawConnection {
public:
    RawConnection() = default;
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Starts connecting to "host:port"; Poll until IsConnected.
    bool Connect(const std::string& address, std::uint32_t timeoutMs = 5000);
    bool IsConnected() const;
    bool IsClosed() const { return closed_; }
    bool Send(const std::vector<std::uint8_t>& bytes, std::uint8_t channel = 0,
              bool reliable = true);
    // Waits up to `timeoutMs` for traffic; returns the packets received (and updates the
    // connection state).
    std::vector<std::vector<std::uint8_t>> Poll(int timeoutMs = 0);
    void Flush();
    void Close();
    // Lets go without a goodbye, as a client that crashes or loses its network does: the
    // server hears nothing and must find out for itself.
    void Vanish();

private:
    _ENetHost* host_ = nullptr;
    _ENetPeer* peer_ = nullptr;
    bool connected_ = false;
    bool closed_ = false;
};
