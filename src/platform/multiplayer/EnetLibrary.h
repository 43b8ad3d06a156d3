#pragma once

// Process-wide start-up of the ENet library, done once by whoever needs it first (a
// server or a client on any thread).

#include <cstdint>
#include <string>

struct _ENetHost;

class EnetLibrary {
public:
    static bool Initialize();
    // Monotonic milliseconds, the clock both sides time pings and throttles with.
    static std::int64_t NowMs();
    // "host:port" or "host" (then `defaultPort`) into its parts; false on a bad port.
    static bool SplitAddress(const std::string& address, std::uint16_t defaultPort,
                             std::string& host, std::uint16_t& port);
    // A host listening on 127.0.0.1:`port` (0 picks a free one) for `peers` peers with the
    // game's channels; `boundPort` gets the port it took. Null when ENet or the port fails.
    static _ENetHost* ListenOnLoopback(std::uint16_t port, int peers, std::uint16_t& boundPort);
};
