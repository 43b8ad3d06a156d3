#pragma once

// The room server the game starts for itself on loopback when no server is configured,
// shared by every client context of the process and stopped when the last one lets go.
// If the port is already taken (another copy of the game on this machine hosts it), the
// client simply connects to that one.

#include <memory>
#include <string>
#include <vector>

class RoomServer;

class EmbeddedServer {
public:
    // The running server, started on first use with these regions; null when the port
    // is taken by someone else.
    static std::shared_ptr<RoomServer> Acquire(const std::vector<std::string>& regions);
    static std::string Address();
};
