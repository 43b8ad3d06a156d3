// Connection, polling, server time and callback delivery.

#include "platform/multiplayer/NetworkClient.h"

#include <enet/enet.h>

#include <algorithm>

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "platform/multiplayer/EmbeddedServer.h"
#include "platform/multiplayer/EnetLibrary.h"
#include "platform/multiplayer/MessageCodec.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetView.h"
#include "platform/multiplayer/NetworkCallbacks.h"
#include "platform/multiplayer/RoomServer.h"

namespace {
// Pings come quickly at first so the server clock settles within the first second.
constexpr int kQuickPings = 5;
constexpr std::int64_t kQuickPingMs = 100;
// Used once five pings have gone out. Pings fall due at about 0, 100, 200, 300 and 400 ms after
// the welcome, then at 1400, 2400 and so on.
constexpr std::int64_t kPingMs = 1000;
constexpr std::size_t kClockSamples = 8;
// A polite goodbye carries 1, so the server can tell it from a timeout.
constexpr enet_uint32 kGoodbye = 1;
constexpr std::int64_t kDisconnectWaitMs = 1000;

// Rests on the declaration order of MsgKind: PlayerJoined and every kind after it count as room
// events and can be held by a paused queue. A new server message's place in that enum therefore
// decides whether it waits.
bool IsRoomEvent(const ServerMessage& m) {
    return std::visit(
        [](const auto& x) { return std::decay_t<decltype(x)>::kKind >= MsgKind::PlayerJoined; }, m);
}
}  // namespace

// One transport event copied out of ENet, so it can outlive its packet and wait in pumped_ for the
// next frame. bytes is filled only for Packet, and data only for Disconnected.
struct NetworkClient::Incoming {
    enum class Kind { Connected, Packet, Disconnected } kind;
    std::vector<std::uint8_t> bytes;
    std::uint32_t data = 0;
};

NetworkClient::NetworkClient() : EngineSystem(100) {
    local_ = std::make_shared<NetPlayer>(*this, -1, "", true);
}

NetworkClient::~NetworkClient() {
    // Scene objects and listeners are already gone: drop everything without callbacks.
    views_.clear();
    room_.reset();
    if (host_) {
        // No later frame will service the host, so the goodbye is sent at once without waiting for
        // an acknowledgement.
        if (peer_ && peer_->state == ENET_PEER_STATE_CONNECTED) {
            enet_peer_disconnect_now(peer_, kGoodbye);
        }
        enet_host_flush(host_);
        enet_host_destroy(host_);
    }
    // Released after the host is closed, so the goodbye goes out while this client still holds its
    // in-process server.
    embedded_.reset();
}

NetworkClient& NetworkClient::Get() {
    return Engine::Get().Service<NetworkClient>();
}

void NetworkClient::LogCallbackError(const char* what) {
    Debug::LogErrorF("network callback threw: ", what);
}

void NetworkClient::AddCallbackTarget(NetworkCallbacks* target) {
    // Null and repeated registrations are ignored, so a target gets each callback once and keeps
    // its first place in the order.
    if (target && std::find(listeners_.begin(), listeners_.end(), target) == listeners_.end()) {
        listeners_.push_back(target);
    }
}

void NetworkClient::RemoveCallbackTarget(NetworkCallbacks* target) {
    std::erase(listeners_, target);
}

// ---- connection ----------------------------------------------------------------------

bool NetworkClient::ConnectUsingSettings() {
    return Connect(NetworkSettings::LoadFromDataFolder());
}

// Allowed during a disconnect too: the settings are replaced at once, while ConnectToRegion parks
// the region until the old connection has finished.
bool NetworkClient::Connect(const NetworkSettings& settings) {
    if (state_ != ClientState::Disconnected && state_ != ClientState::Disconnecting) {
        Debug::LogError("network: connect while already connected; disconnect first");
        return false;
    }
    settings_ = settings;
    // The settings' nickname only fills an empty one; a name already set is kept.
    if (!settings_.nickname.empty() && local_->nickname_.empty())
        local_->nickname_ = settings_.nickname;
    std::string region = settings_.region;
    if (region.empty() || region == "best") {
        // Every region of one server is equally near; with several addresses the first
        // listed is the preferred one.
        region = settings_.regions.empty() ? "eu" : settings_.regions.front().code;
    }
    return ConnectToRegion(region);
}

bool NetworkClient::ConnectToRegion(const std::string& region) {
    if (region.empty() || region.size() > NetLimits::kMaxAppField) {
        Debug::LogError("network: bad region code");
        return false;
    }
    // The region is only remembered here, and a later call replaces it. True means the request was
    // accepted, not that a connection exists.
    if (state_ == ClientState::Disconnecting) {
        pendingRegion_ = region;
        return true;
    }
    if (state_ != ClientState::Disconnected) {
        // Stored before Disconnect so that FinishDisconnect finds it and starts the new connection
        // after OnDisconnected.
        pendingRegion_ = region;
        Disconnect();
        return true;
    }
    return StartConnect(region);
}

// False means the attempt failed on the spot, with the state unchanged and no callback. True means
// only that it began: the outcome arrives later as a Welcome or a disconnect event.
bool NetworkClient::StartConnect(const std::string& region) {
    if (!EnetLibrary::Initialize()) return false;
    std::string address = settings_.AddressFor(region);
    // No configured address for the region means playing against the in-process server, which is
    // kept for later connections once acquired.
    if (address.empty()) {
        if (!embedded_) embedded_ = EmbeddedServer::Acquire(settings_.RegionCodes());
        address = EmbeddedServer::Address();
    }
    std::string host;
    std::uint16_t port = 0;
    ENetAddress target{};
    if (!EnetLibrary::SplitAddress(address, NetLimits::kDefaultPort, host, port) ||
        enet_address_set_host(&target, host.c_str()) != 0) {
        Debug::LogErrorF("network: cannot use server address \"", address, "\"");
        return false;
    }
    target.port = port;
    // The host is made once and reused by later connections.
    if (!host_) {
        // Two peers: a new connection can start while the last one is still closing.
        host_ = enet_host_create(nullptr, 2, static_cast<size_t>(NetChannel::Count), 0, 0);
        if (!host_) {
            Debug::LogError("network: cannot open a UDP socket");
            return false;
        }
        host_->maximumPacketSize = NetLimits::kMaxServerMessageBytes + 16;
    }
    peer_ = enet_host_connect(host_, &target, static_cast<size_t>(NetChannel::Count), 0);
    if (!peer_) {
        Debug::LogError("network: no free connection slot");
        return false;
    }
    // Zero keeps ENet's default retry limit. With equal minimum and maximum, the configured time
    // alone decides when an unanswered reliable packet ends the connection.
    enet_peer_timeout(peer_, 0, settings_.timeoutMs, settings_.timeoutMs);
    region_ = region;
    state_ = ClientState::Connecting;
    disconnectRequested_ = false;
    refusedCause_ = DisconnectCause::None;
    Debug::LogF("network: connecting to ", address, " region ", region);
    return true;
}

void NetworkClient::Disconnect() {
    if (state_ == ClientState::Disconnected || state_ == ClientState::Disconnecting) return;
    disconnectRequested_ = true;
    // Only starts the goodbye. The room, state and callback are settled by FinishDisconnect in a
    // later BeginFrame.
    if (peer_) enet_peer_disconnect(peer_, kGoodbye);
    state_ = ClientState::Disconnecting;
    disconnectDeadline_ = EnetLibrary::NowMs() + kDisconnectWaitMs;
}

void NetworkClient::AbandonConnection() {
    if (state_ == ClientState::Disconnected) return;
    // A reset raises no ENet event. The null peer makes the next BeginFrame finish the job, and
    // the cleared request flag makes it report ConnectionLost.
    if (peer_) enet_peer_reset(peer_);
    peer_ = nullptr;
    disconnectRequested_ = false;
    state_ = ClientState::Disconnecting;
    disconnectDeadline_ = 0;
}

bool NetworkClient::IsConnected() const {
    return state_ != ClientState::Disconnected && state_ != ClientState::Connecting &&
           state_ != ClientState::Disconnecting;
}

// Everything is reset before OnDisconnected is delivered, so a handler sees a finished disconnect
// and may connect again from inside the callback. The first check makes a second call harmless.
void NetworkClient::FinishDisconnect(DisconnectCause cause) {
    if (state_ == ClientState::Disconnected) return;
    ClearRoom();
    held_.clear();
    if (peer_ && peer_->state != ENET_PEER_STATE_DISCONNECTED) enet_peer_reset(peer_);
    peer_ = nullptr;
    state_ = ClientState::Disconnected;
    disconnectRequested_ = false;
    refusedCause_ = DisconnectCause::None;
    // Samples from the old server must not compete with those of the next one, whose clock may
    // differ.
    clockSamples_.clear();
    pingsSent_ = 0;
    Debug::LogF("network: disconnected (", DisconnectCauseName(cause), ")");
    Deliver([cause](NetworkCallbacks& l) { l.OnDisconnected(cause); });
    // The state is checked again because a callback may already have begun a connection.
    if (pendingRegion_ && state_ == ClientState::Disconnected) {
        const std::string region = *pendingRegion_;
        pendingRegion_.reset();
        StartConnect(region);
    }
}

// ---- sending -------------------------------------------------------------------------

bool NetworkClient::SendBytes(std::vector<std::uint8_t> bytes, bool reliable,
                              std::uint8_t channel) {
    // True means the message was queued, not delivered; it leaves with the next service or flush
    // of the host.
    if (!peer_ || peer_->state != ENET_PEER_STATE_CONNECTED) return false;
    if (bytes.size() > NetLimits::kMaxClientMessageBytes + 1) {
        Debug::LogErrorF("network: message of ", bytes.size(),
                         " bytes is over the limit; not sent");
        return false;
    }
    ENetPacket* packet =
        enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    // ENet takes ownership of the packet only when the send succeeds, so a failed one is freed
    // here.
    if (enet_peer_send(peer_, channel, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

// ---- the frame -----------------------------------------------------------------------

void NetworkClient::Poll(std::vector<Incoming>& out) {
    if (!host_) return;
    ENetEvent ev;
    // A zero timeout keeps the frame from blocking. This call does the socket work, and
    // enet_host_check_events then drains the events already queued.
    int r = enet_host_service(host_, &ev, 0);
    while (r > 0) {
        // Only the current connection counts; a closing older one just finishes.
        if (ev.peer == peer_) {
            switch (ev.type) {
                case ENET_EVENT_TYPE_CONNECT:
                    out.push_back({Incoming::Kind::Connected, {}, 0});
                    break;
                case ENET_EVENT_TYPE_RECEIVE:
                    out.push_back({Incoming::Kind::Packet,
                                   std::vector<std::uint8_t>(
                                       ev.packet->data, ev.packet->data + ev.packet->dataLength),
                                   0});
                    break;
                case ENET_EVENT_TYPE_DISCONNECT:
                    out.push_back({Incoming::Kind::Disconnected, {}, ev.data});
                    break;
                default:
                    break;
            }
        }
        // Outside the peer check on purpose: a packet from a closing older connection is ignored
        // but must still be freed.
        if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
        r = enet_host_check_events(host_, &ev);
    }
}

void NetworkClient::Process(Incoming& in) {
    switch (in.kind) {
        // The transport is up, but the state stays Connecting until the server answers this Hello
        // with a Welcome.
        case Incoming::Kind::Connected: {
            Msg::Hello hello;
            hello.appId = settings_.appId;
            hello.appVersion = settings_.appVersion;
            hello.region = region_;
            hello.nickname = local_->nickname_;
            SendBytes(MessageCodec::Encode(hello), true, 0);
            return;
        }
        case Incoming::Kind::Disconnected: {
            peer_ = nullptr;  // ENet has already let go of it
            // The order matters. A refusal received earlier beats the plain disconnect that
            // follows it, and a requested disconnect beats the guesses below. ENet reports a
            // timeout with data 0, hence ConnectionLost.
            DisconnectCause cause =
                refusedCause_ != DisconnectCause::None ? refusedCause_
                : disconnectRequested_                 ? DisconnectCause::DisconnectByClientLogic
                : state_ == ClientState::Connecting    ? DisconnectCause::ServerUnreachable
                : in.data == 0                         ? DisconnectCause::ConnectionLost
                                                       : DisconnectCause::DisconnectByServer;
            FinishDisconnect(cause);
            return;
        }
        case Incoming::Kind::Packet:
            break;
    }
    std::string why;
    std::optional<ServerMessage> m = MessageCodec::DecodeServer(in.bytes, &why);
    if (!m) {
        Debug::LogErrorF("network: dropped a bad message from the server: ", why);
        return;
    }
    // An event is also held while older ones wait, even if the queue is running again, so it
    // cannot overtake them. Other messages, such as pongs, pass straight through.
    if (IsRoomEvent(*m) && (!queueRunning_ || !held_.empty())) {
        held_.push_back(std::move(*m));
        return;
    }
    Dispatch(*m);
}

void NetworkClient::Dispatch(ServerMessage& m) {
    // Overload resolution picks the handler, so a new ServerMessage alternative needs its own On
    // or this does not compile.
    std::visit([this](auto& x) { On(x); }, m);
}

void NetworkClient::Pump() {
    Poll(pumped_);
}

NetTraffic NetworkClient::Traffic() const {
    return EnetLibrary::TrafficOf(host_);
}

void NetworkClient::BeginFrame() {
    std::vector<Incoming> batch;
    // What Pump took in comes first and Poll appends to it, which keeps arrival order.
    batch.swap(pumped_);
    Poll(batch);
    auto drainHeld = [this] {
        // The flag is read on every pass because a handler may pause the queue midway. Each event
        // leaves the queue before it is dispatched.
        while (queueRunning_ && !held_.empty()) {
            ServerMessage m = std::move(held_.front());
            held_.pop_front();
            Dispatch(m);
        }
    };
    drainHeld();
    for (Incoming& in : batch) {
        Process(in);
        // A handler just run may have resumed the queue; the held events must then go before the
        // rest of the batch.
        drainHeld();
    }
    // Covers endings without an ENet event: an abandoned peer, one reset while still connecting,
    // or a goodbye unanswered by the deadline.
    if (state_ == ClientState::Disconnecting &&
        (!peer_ || peer_->state == ENET_PEER_STATE_DISCONNECTED ||
         EnetLibrary::NowMs() >= disconnectDeadline_)) {
        FinishDisconnect(disconnectRequested_ ? DisconnectCause::DisconnectByClientLogic
                                              : DisconnectCause::ConnectionLost);
    }
    SendPings();
}

void NetworkClient::PostLateUpdate() {
    // Streams are queued before the flush so they leave in this frame.
    SendStreams();
    if (host_) enet_host_flush(host_);
}

// ---- server time ---------------------------------------------------------------------

void NetworkClient::SendPings() {
    if (!IsConnected()) return;
    const std::int64_t now = EnetLibrary::NowMs();
    if (now < nextPing_) return;
    SendBytes(MessageCodec::Encode(Msg::Ping{static_cast<std::uint32_t>(now)}), true, 0);
    ++pingsSent_;
    nextPing_ = now + (pingsSent_ < kQuickPings ? kQuickPingMs : kPingMs);
}

std::int32_t NetworkClient::ServerTimestamp() const {
    // Unsigned addition wraps cleanly: a local clock of 4294967290 with offset 10 gives 4.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(EnetLibrary::NowMs()) +
                                     clockOffset_);
}

double NetworkClient::ServerTime() const {
    // Going through unsigned keeps the result from being negative: a timestamp of -1000 reads as
    // 4294966.296 seconds.
    return static_cast<std::uint32_t>(ServerTimestamp()) / 1000.0;
}

void NetworkClient::On(Msg::Welcome& m) {
    // A welcome arriving after Disconnect was called is ignored.
    if (state_ != ClientState::Connecting) return;
    const auto now = static_cast<std::uint32_t>(EnetLibrary::NowMs());
    clockOffset_ = static_cast<std::uint32_t>(m.serverTime) - now;  // until the first pong
    appPlayers_ = m.appPlayers;
    state_ = ClientState::ConnectedToMaster;
    // Makes the first ping due at the end of this same frame and restarts the quick series.
    nextPing_ = 0;
    pingsSent_ = 0;
    if (!local_->nickname_.empty()) SendReliable(Msg::SetNickname{local_->nickname_});
    Debug::LogF("network: connected to region ", region_);
    Deliver([](NetworkCallbacks& l) { l.OnConnectedToMaster(); });
}

void NetworkClient::On(Msg::Refused& m) {
    // The cause is only noted here, for the disconnect event to report. A byte outside the enum
    // becomes DisconnectByServer.
    refusedCause_ = m.cause < static_cast<std::uint8_t>(DisconnectCause::Count)
                        ? static_cast<DisconnectCause>(m.cause)
                        : DisconnectCause::DisconnectByServer;
    Debug::LogErrorF("network: server refused the connection: ", m.message);
}

void NetworkClient::On(Msg::Pong& m) {
    const auto now = static_cast<std::uint32_t>(EnetLibrary::NowMs());
    const std::uint32_t rtt = now - m.clientTime;
    // The unsigned difference survives clock wrap, and a clientTime 5 ms ahead of now becomes
    // 4294967291, so it is dropped too.
    if (rtt > 60000) return;  // not one of ours
    // Assumes the reply took half the round trip. Sent at 1000, back at 1080, with server time
    // 5000: rtt is 80, the server is now at about 5040, and the offset is 3960.
    clockSamples_.push_back({rtt, static_cast<std::uint32_t>(m.serverTime) + rtt / 2 - now});
    if (clockSamples_.size() > kClockSamples) clockSamples_.pop_front();
    const auto best =
        std::min_element(clockSamples_.begin(), clockSamples_.end(),
                         [](const ClockSample& a, const ClockSample& b) { return a.rtt < b.rtt; });
    clockOffset_ = best->offset;
    // The first sample is taken whole; later ones weigh a quarter, with 2 added for rounding. From
    // 100, a new 60 gives 362 / 4 = 90.
    rtt_ = clockSamples_.size() == 1 ? static_cast<int>(rtt)
                                     : (rtt_ * 3 + static_cast<int>(rtt) + 2) / 4;
    appPlayers_ = m.appPlayers;
}
