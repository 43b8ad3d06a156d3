#pragma once

// Process-wide start-up of the ENet library, done once by whoever needs it first (a
// server or a client on any thread).

#include <atomic>
#include <cstdint>
#include <string>

struct _ENetHost;

// What one ENet host has put on and taken off the wire, and whether anything of its own is
// still under way: commands queued or sent and not yet acknowledged, acknowledgements not
// yet sent, or received packets the game has not taken yet.
struct NetTraffic {
    std::uint64_t datagramsSent = 0;
    std::uint64_t datagramsReceived = 0;
    std::uint64_t bytesSent = 0;      // UDP payload bytes, transport headers included
    std::uint64_t bytesReceived = 0;  // (the transport counts them in 32 bits: they wrap at 4 GB)
    bool idle = true;

    NetTraffic& operator+=(const NetTraffic& o) {
        datagramsSent += o.datagramsSent;
        datagramsReceived += o.datagramsReceived;
        bytesSent += o.bytesSent;
        bytesReceived += o.bytesReceived;
        idle = idle && o.idle;
        return *this;
    }
};

class EnetLibrary {
public:
    static bool Initialize();
    // Monotonic milliseconds, the clock both sides time pings and throttles with, on every
    // thread of the process: the steady clock, or the test clock while one is set.
    static std::int64_t NowMs();
    // Tests that step a room in lockstep set the clock they advance themselves (null goes back
    // to the steady clock). Set it before the server and the clients that read it are made
    // and clear it after they are gone: a clock that jumps under a running server or client
    // moves its server time and deadlines with it. ENet's own retransmission timers keep to
    // real time either way.
    static void SetTestClock(const std::atomic<std::int64_t>* ms);
    static NetTraffic TrafficOf(const _ENetHost* host);
    // "host:port" or "host" (then `defaultPort`) into its parts; false on a bad port.
    static bool SplitAddress(const std::string& address, std::uint16_t defaultPort,
                             std::string& host, std::uint16_t& port);
    // A host listening on 127.0.0.1:`port` (0 picks a free one) for `peers` peers with the
    // game's channels; `boundPort` gets the port it took. Null when ENet or the port fails.
    static _ENetHost* ListenOnLoopback(std::uint16_t port, int peers, std::uint16_t& boundPort);
};
