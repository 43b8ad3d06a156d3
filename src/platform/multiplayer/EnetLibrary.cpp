/*
 * Gathers what the ENet servers and clients share: one-time library start-up, a clock that tests
 * can replace, traffic counters, address parsing and opening a loopback host. The start-up result
 * and the test clock pointer are process-wide state.
 */
#include "platform/multiplayer/EnetLibrary.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include "engine/app/Debug.h"
#include "platform/multiplayer/MessageCodec.h"

bool EnetLibrary::Initialize() {
    static std::once_flag once;
    static bool ok = false;
    // Other threads wait here until the first has finished, so ok is settled when it is read. A
    // failure is kept as well: later calls return false without trying again.
    std::call_once(once, [] {
        ok = enet_initialize() == 0;
        if (!ok)
            Debug::LogError("network: ENet failed to start");
        else
            std::atexit(enet_deinitialize);
    });
    return ok;
}

namespace {
// Borrowed, not owned: the clock it points to must outlive its use here.
std::atomic<const std::atomic<std::int64_t>*> gTestClock{nullptr};
}  // namespace

std::int64_t EnetLibrary::NowMs() {
    if (const std::atomic<std::int64_t>* test = gTestClock.load(std::memory_order_acquire)) {
        return test->load(std::memory_order_acquire);
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void EnetLibrary::SetTestClock(const std::atomic<std::int64_t>* ms) {
    gTestClock.store(ms, std::memory_order_release);
}

NetTraffic EnetLibrary::TrafficOf(const _ENetHost* host) {
    NetTraffic t;
    // No host counts as no traffic and idle, so adding it to a sum changes nothing.
    if (!host) return t;
    t.datagramsSent = host->totalSentPackets;
    t.datagramsReceived = host->totalReceivedPackets;
    t.bytesSent = host->totalSentData;
    t.bytesReceived = host->totalReceivedData;
    t.idle = enet_list_empty(&host->dispatchQueue);
    // Stops at the first peer with work pending, since one is enough to make the host busy.
    for (size_t i = 0; i < host->peerCount && t.idle; ++i) {
        const ENetPeer& p = host->peers[i];
        if (p.state == ENET_PEER_STATE_DISCONNECTED) continue;
        t.idle = enet_list_empty(&p.acknowledgements) && enet_list_empty(&p.sentReliableCommands) &&
                 enet_list_empty(&p.outgoingCommands) && enet_list_empty(&p.dispatchedCommands);
    }
    return t;
}

bool EnetLibrary::SplitAddress(const std::string& address, std::uint16_t defaultPort,
                               std::string& host, std::uint16_t& port) {
    const auto colon = address.rfind(':');
    if (colon == std::string::npos) {
        host = address;
        port = defaultPort;
        return !host.empty();
    }
    host = address.substr(0, colon);
    const std::string digits = address.substr(colon + 1);
    // Five digits at most keep p below 100000, so the sum cannot overflow. "localhost:7777" gives
    // port 7777; "localhost:70000" gets through here but fails the 65535 test below.
    if (host.empty() || digits.empty() || digits.size() > 5) return false;
    unsigned long p = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9') return false;
        p = p * 10 + static_cast<unsigned long>(ch - '0');
    }
    if (p == 0 || p > 65535) return false;
    port = static_cast<std::uint16_t>(p);
    return true;
}

_ENetHost* EnetLibrary::ListenOnLoopback(std::uint16_t port, int peers, std::uint16_t& boundPort) {
    if (!Initialize()) return nullptr;
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    // At least one peer, because a negative count would turn into a huge size_t. The two zeros
    // leave bandwidth unlimited in both directions.
    ENetHost* host = enet_host_create(&address, static_cast<size_t>(std::max(peers, 1)),
                                      static_cast<size_t>(NetChannel::Count), 0, 0);
    if (!host) return nullptr;
    ENetAddress bound{};
    // With port 0 the system picks the port, so the real one has to be asked of the socket.
    enet_socket_get_address(host->socket, &bound);
    boundPort = bound.port;
    return host;
}
