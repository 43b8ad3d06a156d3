#pragma once

// Process-wide start-up of the ENet library, done once by whoever needs it first (a
// server or a client on any thread).

#include <cstdint>
#include <string>

class EnetLibrary {
public:
    static bool Initialize();
    // Monotonic milliseconds, the clock both sides time pings and throttles with.
    static std::int64_t NowMs();
    // "host:port" or "host" (then `defaultPort`) into its parts; false on a bad port.
    static bool SplitAddress(const std::string& address, std::uint16_t defaultPort,
                             std::string& host, std::uint16_t& port);
};
