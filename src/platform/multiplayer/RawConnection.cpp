/*
 * Wraps one ENet client host with a single peer. Connect only starts the handshake; the connected
 * and closed flags change as Poll handles events, so the caller must keep polling before Send can
 * succeed. Close says goodbye, while Vanish drops everything silently.
 */
#include "platform/multiplayer/RawConnection.h"

#include <enet/enet.h>

#include "engine/app/Debug.h"
#include "platform/multiplayer/EnetLibrary.h"
#include "platform/multiplayer/MessageCodec.h"
#include "platform/multiplayer/NetLimits.h"

RawConnection::~RawConnection() {
    if (!host_) return;
    // This sends the notice at once without waiting for an answer. It must come before the host is
    // destroyed, because the peer lives in the host's memory.
    if (peer_ && connected_) enet_peer_disconnect_now(peer_, 1);
    enet_host_destroy(host_);
}

bool RawConnection::Connect(const std::string& address, std::uint32_t timeoutMs) {
    if (!EnetLibrary::Initialize() || host_) return false;
    std::string host;
    std::uint16_t port = 0;
    ENetAddress target{};
    if (!EnetLibrary::SplitAddress(address, NetLimits::kDefaultPort, host, port) ||
        enet_address_set_host(&target, host.c_str()) != 0) {
        Debug::LogErrorF("raw connection: bad address ", address);
        return false;
    }
    target.port = port;
    host_ = enet_host_create(nullptr, 1, static_cast<size_t>(NetChannel::Count), 0, 0);
    if (!host_) return false;
    host_->maximumPacketSize = NetLimits::kMaxServerMessageBytes + 16;
    peer_ = enet_host_connect(host_, &target, static_cast<size_t>(NetChannel::Count), 0);
    if (!peer_) return false;
    // Equal minimum and maximum make the time limit alone decide when unacknowledged reliable data
    // ends the connection, however often it was resent.
    enet_peer_timeout(peer_, 0, timeoutMs, timeoutMs);
    return true;
}

bool RawConnection::IsConnected() const {
    return connected_ && !closed_;
}

bool RawConnection::Send(const std::vector<std::uint8_t>& bytes, std::uint8_t channel,
                         bool reliable) {
    if (!IsConnected()) return false;
    ENetPacket* p =
        enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    // ENet takes over the packet only when the send succeeds; after a failure it must be freed
    // here.
    if (enet_peer_send(peer_, channel, p) != 0) {
        enet_packet_destroy(p);
        return false;
    }
    return true;
}

std::vector<std::vector<std::uint8_t>> RawConnection::Poll(int timeoutMs) {
    std::vector<std::vector<std::uint8_t>> out;
    if (!host_) return out;
    ENetEvent ev;
    // Only this first call may wait. The loop then takes events already queued, so one Poll can
    // return several packets.
    int r = enet_host_service(host_, &ev, static_cast<enet_uint32>(timeoutMs));
    while (r > 0) {
        switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT:
                connected_ = true;
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                out.emplace_back(ev.packet->data, ev.packet->data + ev.packet->dataLength);
                enet_packet_destroy(ev.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                closed_ = true;
                // After a disconnect the peer must not be used again; the null keeps Close and the
                // destructor from touching it.
                peer_ = nullptr;
                break;
            default:
                break;
        }
        r = enet_host_check_events(host_, &ev);
    }
    return out;
}

void RawConnection::Flush() {
    if (host_) enet_host_flush(host_);
}

void RawConnection::Close() {
    // The disconnect is only queued, so the Flush after it is what sends it. The host stays until
    // destruction, and Poll still works.
    if (peer_ && connected_) enet_peer_disconnect(peer_, 1);
    Flush();
    closed_ = true;
}

void RawConnection::Vanish() {
    if (!host_) return;
    // A reset drops the peer without telling the other side.
    if (peer_) enet_peer_reset(peer_);
    enet_host_destroy(host_);
    host_ = nullptr;
    peer_ = nullptr;
    connected_ = false;
    closed_ = true;
}
