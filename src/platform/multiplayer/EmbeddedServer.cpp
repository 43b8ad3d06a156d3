/*
 * Hands out one loopback room server per process. It is remembered by a weak pointer, which does
 * not keep it running: that is up to the shared pointers the callers hold.
 */
#include "platform/multiplayer/EmbeddedServer.h"

#include <mutex>

#include "engine/app/Debug.h"
#include "platform/multiplayer/RoomServer.h"

namespace {
std::mutex gMutex;
std::weak_ptr<RoomServer> gServer;
}  // namespace

std::shared_ptr<RoomServer> EmbeddedServer::Acquire(const std::vector<std::string>& regions) {
    // Held through the start as well, so two threads cannot both try to take the port.
    std::lock_guard lock(gMutex);
    // A running server keeps its first regions; the ones passed now are not used.
    if (auto s = gServer.lock()) return s;
    ServerConfig config;
    config.bindAddress = "127.0.0.1";
    config.port = NetLimits::kDefaultPort;
    config.rooms.regions = regions;
    config.rooms.schema = CallSchema::Game();
    auto server = std::make_shared<RoomServer>(std::move(config));
    if (!server->Start()) {
        Debug::LogWarning(
            "embedded room server not started; using the one already on this machine");
        return nullptr;
    }
    server->StartThread();
    // Stored only after a successful start, so a failed one is tried again next time.
    gServer = server;
    return server;
}

std::string EmbeddedServer::Address() {
    return "127.0.0.1:" + std::to_string(NetLimits::kDefaultPort);
}
