#include "platform/multiplayer/RoomServer.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string_view>

#include "engine/app/Debug.h"
#include "platform/multiplayer/EnetLibrary.h"

namespace {
std::uint32_t ClientOf(ENetPeer* peer) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(peer->data));
}
}  // namespace

// ENet has no hook on its send path but its compressor, which sees every datagram just
// before it goes out. To lose one, the compressor "compresses" it to a single byte: the
// datagram leaves marked compressed, and a client (which never sets a decompressor) throws
// it away on arrival, exactly as if the wire had lost it. Everything else goes out as is.
struct RoomServer::DatagramLoss {
    std::uint32_t threshold = 0;  // of 2^32: the share lost
    std::uint32_t state = 1;      // xorshift32, seeded
    std::uint64_t lost = 0;

    bool Lose() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state < threshold;
    }
    static size_t ENET_CALLBACK Compress(void* context, const ENetBuffer*, size_t, size_t inLimit,
                                         enet_uint8* out, size_t outLimit) {
        auto* self = static_cast<DatagramLoss*>(context);
        if (inLimit < 2 || outLimit < 1 || !self->Lose()) return 0;  // 0: sent uncompressed
        out[0] = 0;
        ++self->lost;
        return 1;
    }
    static size_t ENET_CALLBACK Decompress(void*, const enet_uint8*, size_t, enet_uint8*, size_t) {
        return 0;  // clients never compress
    }
};

RoomServer::RoomServer(ServerConfig config) : config_(std::move(config)) {
    service_ = std::make_unique<RoomService>(
        config_.rooms,
        [this](std::uint32_t client, std::vector<std::uint8_t> bytes, NetChannel ch) {
            Send(client, bytes, ch);
        },
        [this](std::uint32_t client) { Kick(client); }, [] { return EnetLibrary::NowMs(); });
}

RoomServer::~RoomServer() {
    Stop();
}

bool RoomServer::Start() {
    if (host_) return true;
    if (!EnetLibrary::Initialize()) return false;
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, config_.bindAddress.c_str()) != 0 &&
        enet_address_set_host(&address, config_.bindAddress.c_str()) != 0) {
        Debug::LogError("room server: cannot use bind address " + config_.bindAddress);
        return false;
    }
    address.port = config_.port;
    const int slots = config_.maxClients + std::max(config_.spareSlots, 1);
    host_ = enet_host_create(&address, static_cast<size_t>(slots),
                             static_cast<size_t>(NetChannel::Count), 0, 0);
    if (!host_) {
        Debug::LogError("room server: cannot listen on " + config_.bindAddress + ":" +
                        std::to_string(config_.port) + " (port in use?)");
        return false;
    }
    // Big enough for a joined-room snapshot; client messages are held to their own, much
    // smaller, caps by the message table.
    host_->maximumPacketSize = NetLimits::kMaxServerMessageBytes + 16;
    InstallLoss();
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    port_ = bound.port;
    Debug::Log("room server: listening on " + config_.bindAddress + ":" + std::to_string(port_));
    return true;
}

namespace {
std::uint64_t ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1'000'000'000ull + static_cast<std::uint64_t>(t.tv_nsec);
}
}  // namespace

void RoomServer::Service(int timeoutMs) {
    if (!host_) return;
    const std::uint64_t cpuAtStart = ThreadCpuNs();
    struct CountCpu {
        std::atomic<std::uint64_t>& total;
        std::uint64_t start;
        ~CountCpu() { total += ThreadCpuNs() - start; }
    } countCpu{cpuNs_, cpuAtStart};
    ENetEvent ev;
    int r = enet_host_service(host_, &ev, static_cast<enet_uint32>(timeoutMs));
    while (r > 0) {
        switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT:
                Admit(ev.peer);
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                service_->OnPacket(ClientOf(ev.peer), std::span<const std::uint8_t>(
                                                          ev.packet->data, ev.packet->dataLength));
                enet_packet_destroy(ev.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT: {
                const std::uint32_t id = ClientOf(ev.peer);
                // ENet reports a timeout with data 0 and a polite goodbye as well; the
                // client sends 1 with its goodbye so the log can tell them apart.
                service_->OnDisconnect(id, ev.data == 0);
                peers_.erase(id);
                ev.peer->data = nullptr;
                break;
            }
            default:
                break;
        }
        r = enet_host_check_events(host_, &ev);
    }
    for (std::uint32_t id : service_->Overdue()) DropNow(id);
    enet_host_flush(host_);
}

void RoomServer::Admit(ENetPeer* peer) {
    const std::uint32_t id = nextClient_++;
    peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
    enet_peer_timeout(peer, 0, config_.peerTimeoutMs, config_.peerTimeoutMs);
    peers_[id] = peer;
    char host[64] = {};
    if (enet_address_get_host_ip(&peer->address, host, sizeof host) != 0) host[0] = '\0';
    if (!service_->OnConnect(id, host[0] ? std::string_view(host) : std::string_view("?"))) {
        enet_peer_disconnect_now(peer, 0);
        peer->data = nullptr;
        peers_.erase(id);
        return;
    }
    if (static_cast<int>(peers_.size()) <= config_.maxClients) return;
    // Full: free a slot held by someone who has not said hello, never a player's.
    const std::uint32_t stranger = service_->OldestStranger(id);
    if (stranger) {
        service_->NoteTurnedAway(stranger, "server full; reclaimed for a newcomer");
        DropNow(stranger);
        return;
    }
    // Every slot holds a player: the newcomer hears why (its client reports ServerFull)
    // instead of waiting on silence; its spare slot is freed once the refusal is out.
    service_->NoteTurnedAway(id, "server full of players");
    service_->Refuse(id, DisconnectCause::ServerFull, "server full");
}

void RoomServer::DropNow(std::uint32_t client) {
    if (auto it = peers_.find(client); it != peers_.end()) {
        ENetPeer* peer = it->second;
        peers_.erase(it);
        enet_peer_disconnect_now(peer, 0);
        peer->data = nullptr;
    }
    // No disconnect event follows a reset, so the rules hear of it here.
    service_->OnDisconnect(client, true);
}

bool RoomServer::CutOff(std::int32_t actor) {
    for (const auto& [client, peer] : peers_) {
        if (actor > 0 && service_->ActorOf(client) == actor) {
            DropNow(client);
            return true;
        }
    }
    return false;
}

void RoomServer::SetDatagramLoss(double share, std::uint32_t seed) {
    if (share <= 0) {
        loss_.reset();
    } else {
        loss_ = std::make_unique<DatagramLoss>();
        loss_->threshold =
            static_cast<std::uint32_t>(std::min(share, 1.0) * static_cast<double>(UINT32_MAX));
        loss_->state = seed ? seed : 1;  // xorshift never leaves 0
    }
    InstallLoss();
}

std::uint64_t RoomServer::datagramsLost() const {
    return loss_ ? loss_->lost : 0;
}

void RoomServer::InstallLoss() {
    if (!host_) return;
    if (!loss_) {
        enet_host_compress(host_, nullptr);
        return;
    }
    ENetCompressor c{};
    c.context = loss_.get();
    c.compress = &DatagramLoss::Compress;
    c.decompress = &DatagramLoss::Decompress;
    c.destroy = nullptr;  // the server owns the state
    enet_host_compress(host_, &c);
}

void RoomServer::Send(std::uint32_t client, const std::vector<std::uint8_t>& bytes, NetChannel ch) {
    auto it = peers_.find(client);
    if (it == peers_.end()) return;
    if (filter_) {
        const std::optional<ServerMessage> m = MessageCodec::DecodeServer(bytes, nullptr);
        if (m && filter_(service_->ActorOf(client), *m)) {
            ++filtered_;
            return;
        }
    }
    const enet_uint32 flags = ch == NetChannel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (enet_peer_send(it->second, static_cast<enet_uint8>(ch), packet) != 0) {
        enet_packet_destroy(packet);
    }
}

void RoomServer::Kick(std::uint32_t client) {
    auto it = peers_.find(client);
    if (it != peers_.end()) enet_peer_disconnect_later(it->second, 0);
}

void RoomServer::StartThread() {
    if (thread_.joinable() || !host_) return;
    stop_ = false;
    thread_ = std::thread([this] {
        while (!stop_) Service(2);
    });
}

void RoomServer::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (!host_) return;
    loss_.reset();  // the goodbyes get through
    InstallLoss();
    for (auto& [id, peer] : peers_) enet_peer_disconnect(peer, 0);
    enet_host_flush(host_);
    // Give the goodbyes a moment to go out and be acknowledged, then let go. Real time: a
    // test clock may stand still meanwhile.
    ENetEvent ev;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (!peers_.empty() && std::chrono::steady_clock::now() < until) {
        if (enet_host_service(host_, &ev, 10) > 0) {
            if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
                service_->OnDisconnect(ClientOf(ev.peer), false);
                peers_.erase(ClientOf(ev.peer));
            } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                enet_packet_destroy(ev.packet);
            }
        }
    }
    for (auto& [id, peer] : peers_) service_->OnDisconnect(id, false);
    peers_.clear();
    enet_host_destroy(host_);
    host_ = nullptr;
    Debug::Log("room server: stopped");
}
