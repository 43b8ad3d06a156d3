#pragma once

// The room server on UDP: an ENet host in front of RoomService. korvath-server runs one
// on its own; the game runs one embedded on loopback when no server is configured; tests
// run one in-process on a free port. Reliable traffic (properties, objects, calls) uses
// one ordered channel, state streams a second unreliable, sequenced one.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/multiplayer/EnetLibrary.h"
#include "platform/multiplayer/RoomService.h"

struct _ENetHost;
struct _ENetPeer;

struct ServerConfig {
    std::string bindAddress = "0.0.0.0";
    std::uint16_t port = NetLimits::kDefaultPort;  // 0: any free port (see RoomServer::port)
    int maxClients = 1024;
    // Transport slots kept free beyond maxClients, so a newcomer can always reach the door:
    // when a connection takes the server past maxClients, the longest-waiting connection
    // that has not said hello is dropped (or the newcomer, when every other one has).
    int spareSlots = 32;
    std::uint32_t peerTimeoutMs = 10000;  // a client silent this long is dropped
    RoomServiceConfig rooms;
};

class RoomServer {
public:
    explicit RoomServer(ServerConfig config);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Binds the port; false (logged) when it cannot, e.g. the port is taken.
    bool Start();
    std::uint16_t port() const { return port_; }

    // One pass: waits up to `timeoutMs` for traffic, handles all of it, sends the answers.
    void Service(int timeoutMs);
    // Runs Service on a thread of its own until Stop.
    void StartThread();
    // Stops the thread (if any), tells every client goodbye and releases the port.
    void Stop();

    const RoomServiceStats& stats() const { return service_->stats(); }
    // Processor time the servicing thread has spent in Service, seconds (waiting for
    // traffic costs none).
    double cpuSeconds() const { return static_cast<double>(cpuNs_.load()) * 1e-9; }
    std::int32_t ServerTime() const { return service_->ServerTime(); }

    // ---- losses on the way out, for tests ------------------------------------------------
    // Set these while no other thread services the server (before StartThread, or on a
    // server the caller services itself).
    //
    // Asked about every message the server sends, with the addressee's actor number (0
    // outside a room) and the decoded message; true loses it before ENet sees it, so not even
    // the reliable channel brings it back. An empty filter loses nothing.
    using MessageFilter = std::function<bool(std::int32_t actor, const ServerMessage& message)>;
    void SetMessageFilter(MessageFilter filter) { filter_ = std::move(filter); }
    // Loses `share` (0..1) of the datagrams the server puts on the wire, picked by a generator
    // seeded with `seed`, as a bad link would: ENet resends what the reliable channel lost.
    // 0 stops the losses.
    void SetDatagramLoss(double share, std::uint32_t seed);
    std::uint64_t messagesFiltered() const { return filtered_; }
    // Cuts the player `actor` off at once, as a broken link would: the server forgets him
    // and his client hears only that the connection went. False when no client is him.
    bool CutOff(std::int32_t actor);
    std::uint64_t datagramsLost() const;
    // The server's side of the wire (see NetTraffic).
    NetTraffic Traffic() const { return EnetLibrary::TrafficOf(host_); }

    struct DatagramLoss;

private:
    void InstallLoss();
    void Send(std::uint32_t client, const std::vector<std::uint8_t>& bytes, NetChannel ch);
    void Kick(std::uint32_t client);
    void Admit(_ENetPeer* peer);
    // Drops a connection at once, freeing its slot, and tells the rules it is gone.
    void DropNow(std::uint32_t client);

    ServerConfig config_;
    std::unique_ptr<RoomService> service_;
    _ENetHost* host_ = nullptr;
    std::uint16_t port_ = 0;
    std::uint32_t nextClient_ = 1;
    std::unordered_map<std::uint32_t, _ENetPeer*> peers_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    MessageFilter filter_;
    std::uint64_t filtered_ = 0;
    std::unique_ptr<DatagramLoss> loss_;
    std::atomic<std::uint64_t> cpuNs_{0};
};
