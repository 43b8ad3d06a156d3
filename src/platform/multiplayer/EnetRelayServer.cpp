/*
 * Forwards each packet to the rest of its sender's room. Service does all the work: a connect
 * assigns the room and notes it on the peer, a receive reads that note to find the receivers, and
 * a disconnect takes the peer out.
 */
#include "platform/multiplayer/EnetRelayServer.h"

#include <enet/enet.h>

#include <algorithm>

#include "platform/multiplayer/EnetLibrary.h"
#include "platform/multiplayer/MessageCodec.h"

EnetRelayServer::~EnetRelayServer() {
    if (host_) enet_host_destroy(host_);
}

bool EnetRelayServer::Start(std::uint16_t port, int maxClients) {
    if (host_) return false;
    host_ = EnetLibrary::ListenOnLoopback(port, maxClients, port_);
    return host_ != nullptr;
}

void EnetRelayServer::Service(int timeoutMs) {
    if (!host_) return;
    ENetEvent ev;
    int r = enet_host_service(host_, &ev, static_cast<enet_uint32>(timeoutMs));
    while (r > 0) {
        if (ev.type == ENET_EVENT_TYPE_CONNECT) {
            // With a room size of 4, connections 0 to 3 get room 0 and the fifth gets room 1. The
            // count never goes down, so places left by disconnected peers are not filled again.
            const auto room = static_cast<std::size_t>(joined_++ / roomSize_);
            if (rooms_.size() <= room) rooms_.resize(room + 1);
            rooms_[room].push_back(ev.peer);
            // Stored one higher than the index, so that null can mean no room.
            ev.peer->data = reinterpret_cast<void*>(room + 1);
        } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
            const auto room = reinterpret_cast<std::size_t>(ev.peer->data);
            bool sent = false;
            if (room > 0 && room <= rooms_.size()) {
                // One packet, shared by every receiver; ENet frees it after the last send.
                for (_ENetPeer* to : rooms_[room - 1]) {
                    if (to == ev.peer || enet_peer_send(to, ev.channelID, ev.packet) != 0) continue;
                    sent = true;
                    ++relayed_;
                }
            }
            // No send took the packet, so ENet will not free it.
            if (!sent) enet_packet_destroy(ev.packet);
        } else if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
            for (auto& members : rooms_) std::erase(members, ev.peer);
        }
        r = enet_host_check_events(host_, &ev);
    }
    enet_host_flush(host_);
}
