/*
 * Returns each received packet to its sender without copying or reading it. Start opens the host
 * once, and the owner then has to call Service repeatedly, since nothing moves between calls.
 */
#include "platform/multiplayer/EnetEchoServer.h"

#include <enet/enet.h>

#include "platform/multiplayer/EnetLibrary.h"
#include "platform/multiplayer/MessageCodec.h"

EnetEchoServer::~EnetEchoServer() {
    if (host_) enet_host_destroy(host_);
}

bool EnetEchoServer::Start(std::uint16_t port, int maxClients) {
    if (host_) return false;
    host_ = EnetLibrary::ListenOnLoopback(port, maxClients, port_);
    return host_ != nullptr;
}

void EnetEchoServer::Service(int timeoutMs) {
    if (!host_) return;
    ENetEvent ev;
    int r = enet_host_service(host_, &ev, static_cast<enet_uint32>(timeoutMs));
    while (r > 0) {
        if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
            // The received packet goes back as it is, flags and all.
            if (enet_peer_send(ev.peer, ev.channelID, ev.packet) == 0) {
                // A successful send leaves the packet to ENet to free; after a failed one it is
                // still ours to destroy.
                ++echoed_;
            } else {
                enet_packet_destroy(ev.packet);
            }
        }
        r = enet_host_check_events(host_, &ev);
    }
    // Sends the queued echoes now instead of at the next Service.
    enet_host_flush(host_);
}
