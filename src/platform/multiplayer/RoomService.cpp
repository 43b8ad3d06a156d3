/*
 * Admits connections, meters and decodes their packets, and answers hello, ping and nickname
 * messages. A new connection is entered in both clients_ and strangers_; an accepted hello takes
 * it out of strangers_ and counts it in appPlayers_, and OnDisconnect undoes whatever still
 * stands. OnPacket spends a token, decodes, insists on a hello first, then picks the Handle
 * overload by message type. Replies leave through the send and kick callbacks and time comes from
 * the clock callback, so these rules need no socket.
 */
#include "platform/multiplayer/RoomService.h"

#include <algorithm>

#include "engine/app/Debug.h"
#include "platform/multiplayer/NetText.h"

namespace {
// Drops are logged one line each for the first few per client, then only counted, so a
// flood cannot flood the log too.
constexpr std::uint64_t kLoggedDropsPerClient = 8;
}  // namespace

RoomService::RoomService(RoomServiceConfig config, SendFn send, KickFn kick, ClockFn clock)
    : config_(std::move(config)),
      send_(std::move(send)),
      kick_(std::move(kick)),
      clock_(std::move(clock)) {
    startMs_ = clock_();
}

RoomService::~RoomService() = default;

std::int32_t RoomService::ServerTime() const {
    // Wraps through the sign bit like any 32-bit millisecond clock; readers take
    // differences in wrapping arithmetic.
    const auto elapsed = static_cast<std::uint32_t>(clock_() - startMs_);
    // The sum is unsigned because signed overflow would be undefined: a clockStart of 2147483647
    // plus 1 ms gives -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(config_.clockStart) + elapsed);
}

void RoomService::Log(const std::string& line) const {
    if (config_.logTraffic) Debug::Log("room server: " + line);
}

bool RoomService::OnConnect(std::uint32_t client, std::string_view address) {
    if (!address.empty()) {
        int waiting = 0;
        for (const auto& [id, other] : clients_) {
            if (!other.room && other.address == address) ++waiting;
        }
        // The newcomer is not in clients_ yet, so with a cap of 32 the 32nd waiting connection
        // gets in and the 33rd is refused. Connections in a room are not counted, and a refusal
        // leaves nothing stored to clean up.
        if (waiting >= config_.maxWaitingPerAddress) {
            NoteTurnedAway(client, "its address holds too many connections outside a room");
            return false;
        }
    }
    Client c;
    c.id = client;
    // Both buckets start full, so a client may use its whole burst straight after connecting.
    c.tokens = config_.floodBurst;
    c.joinTokens = config_.joinByNameBurst;
    c.lastRefill = clock_();
    c.joinRefill = c.lastRefill;
    c.address = std::string(address);
    c.connectedAt = c.lastRefill;
    strangers_[client] = c.connectedAt;
    clients_[client] = std::move(c);
    stats_.clients = static_cast<int>(clients_.size());
    return true;
}

std::vector<std::uint32_t> RoomService::Overdue() {
    std::vector<std::uint32_t> late;
    if (strangers_.empty()) return late;  // the common case, checked on every server pass
    const std::int64_t now = clock_();
    for (const auto& [id, since] : strangers_) {
        if (now - since >= config_.helloDeadlineMs) late.push_back(id);
    }
    // The ids stay in strangers_ until the caller reports OnDisconnect; without that report the
    // next pass would return and count them again.
    for (std::uint32_t id : late) {
        ++stats_.silent;
        // NoteTurnedAway shares this counter: events 1 to 8 are logged, then the 100th, the 200th
        // and so on.
        if (++turnedAwayLogged_ <= kLoggedDropsPerClient || turnedAwayLogged_ % 100 == 0) {
            Log("connection " + std::to_string(id) + " dropped: no hello within " +
                std::to_string(config_.helloDeadlineMs) + " ms");
        }
    }
    return late;
}

std::uint32_t RoomService::OldestStranger(std::uint32_t except) const {
    std::uint32_t oldest = 0;
    std::int64_t since = 0;
    for (const auto& [id, at] : strangers_) {  // ascending id: the first of equals wins
        if (id == except) continue;
        // Zero stands for "none found yet", so connection ids must start at 1, as RoomServer's do.
        if (oldest == 0 || at < since) {
            oldest = id;
            since = at;
        }
    }
    return oldest;
}

void RoomService::NoteTurnedAway(std::uint32_t client, const char* why) {
    ++stats_.turnedAway;
    // A flood of them must not flood the log as well.
    if (++turnedAwayLogged_ <= kLoggedDropsPerClient || turnedAwayLogged_ % 100 == 0) {
        Log("connection " + std::to_string(client) + " turned away (" +
            std::to_string(turnedAwayLogged_) + " so far): " + why);
    }
}

void RoomService::Refuse(std::uint32_t client, DisconnectCause cause, const std::string& text) {
    // The refusal must be queued before the kick, which lets queued messages go out before it
    // closes the connection.
    Send(client, Msg::Refused{static_cast<std::uint8_t>(cause), text});
    kick_(client);
}

std::int32_t RoomService::ActorOf(std::uint32_t client) const {
    auto it = clients_.find(client);
    return it != clients_.end() && it->second.room ? it->second.actor : 0;
}

void RoomService::OnDisconnect(std::uint32_t client, bool timedOut) {
    auto it = clients_.find(client);
    // An unknown id is ignored, so reporting the same connection twice does no harm.
    if (it == clients_.end()) return;
    Client& c = it->second;
    if (c.room) RemoveMember(c, timedOut ? "dropped, timed out" : "disconnected");
    if (c.welcomed) {
        // Only an accepted hello adds to this count, hence the welcomed check. Erasing at zero
        // keeps app ids without players from piling up.
        if (--appPlayers_[c.appId] <= 0) appPlayers_.erase(c.appId);
        Log("connection " + std::to_string(client) + " (" + Printable(c.nickname) + ") " +
            (timedOut ? "timed out" : "closed"));
    }
    strangers_.erase(client);
    // This comes last because c refers to the entry being erased.
    clients_.erase(it);
    stats_.clients = static_cast<int>(clients_.size());
}

bool RoomService::TakeToken(Client& c) {
    const std::int64_t now = clock_();
    // Tokens are fractional, so short gaps still add up: at 200 per second, 1 ms earns 0.2 and 5
    // ms earns a whole message. The minimum stops an idle client from saving more than one burst.
    c.tokens = std::min(config_.floodBurst, c.tokens + static_cast<double>(now - c.lastRefill) *
                                                           config_.floodRate / 1000.0);
    // Moves on even when the message is refused; otherwise the same elapsed time would be credited
    // twice.
    c.lastRefill = now;
    if (c.tokens < 1) return false;
    c.tokens -= 1;
    return true;
}

bool RoomService::TakeJoinToken(Client& c) {
    const std::int64_t now = clock_();
    // Works like TakeToken on a separate budget: with the defaults, five tries at once, then one
    // more each second.
    c.joinTokens = std::min(config_.joinByNameBurst,
                            c.joinTokens + static_cast<double>(now - c.joinRefill) *
                                               config_.joinByNameRate / 1000.0);
    c.joinRefill = now;
    if (c.joinTokens < 1) return false;
    c.joinTokens -= 1;
    return true;
}

void RoomService::Drop(Client& c, bool malformed, const std::string& why) {
    ++(malformed ? stats_.malformed : stats_.refused);
    // The throttling branch of OnPacket raises the same counter, so both kinds of drop share one
    // allowance of eight lines per connection.
    if (++c.drops <= kLoggedDropsPerClient) {
        Debug::LogError("room server: dropped message from connection " + std::to_string(c.id) +
                        (c.actor ? " (actor " + std::to_string(c.actor) + ")" : "") + ": " + why);
    }
}

void RoomService::OnPacket(std::uint32_t client, std::span<const std::uint8_t> packet) {
    auto it = clients_.find(client);
    if (it == clients_.end()) return;
    Client& c = it->second;
    // Charged before decoding, so malformed packets use up the budget too and a flood costs no
    // parsing. The connection itself stays open.
    if (!TakeToken(c)) {
        ++stats_.throttled;
        if (++c.drops <= kLoggedDropsPerClient) {
            Debug::LogError("room server: connection " + std::to_string(c.id) +
                            " is sending too fast; dropping its messages");
        }
        return;
    }
    std::string why;
    std::optional<ClientMessage> m = MessageCodec::DecodeClient(packet, &why);
    if (!m) return Drop(c, true, why);
    // Past this check, handlers other than hello's can rely on appId and lobbyPrefix being set.
    if (!c.welcomed && !std::holds_alternative<Msg::Hello>(*m)) {
        return Drop(c, false, "message before hello");
    }
    std::visit([this, &c](const auto& msg) { Handle(c, msg); }, *m);
}

void RoomService::SendBytes(std::uint32_t client, const std::vector<std::uint8_t>& bytes,
                            NetChannel ch) {
    send_(client, bytes, ch);
}

void RoomService::Broadcast(const Room& room, const std::vector<std::uint8_t>& bytes, NetChannel ch,
                            std::int32_t except) {
    for (const auto& [actor, member] : room.members) {
        // Actor numbers start at 1, so an except of 0 matches nobody.
        if (actor == except) continue;
        send_(member.client, bytes, ch);
        // Counts deliveries, not messages: one broadcast reaching seven members adds seven.
        ++stats_.relayed;
    }
}

int RoomService::AppPlayers(const std::string& appId) const {
    auto it = appPlayers_.find(appId);
    return it == appPlayers_.end() ? 0 : it->second;
}

void RoomService::Handle(Client& c, const Msg::Hello& m) {
    if (c.welcomed) return Drop(c, false, "second hello");
    auto refuse = [&](DisconnectCause cause, const std::string& text) {
        Log("refused connection " + std::to_string(c.id) + ": " + text);
        Send(c.id, Msg::Refused{static_cast<std::uint8_t>(cause), text});
        kick_(c.id);
    };
    if (m.protocol != NetLimits::kProtocolVersion) {
        return refuse(DisconnectCause::ProtocolMismatch,
                      "protocol " + std::to_string(m.protocol) + " is not spoken here");
    }
    if (std::find(config_.regions.begin(), config_.regions.end(), m.region) ==
        config_.regions.end()) {
        return refuse(DisconnectCause::InvalidRegion,
                      "region " + Printable(m.region) + " not hosted");
    }
    c.welcomed = true;
    strangers_.erase(c.id);
    c.appId = m.appId;
    // The separators keep the fields apart: without them app "a" with version "b1" would share a
    // lobby with app "ab" and version "1".
    c.lobbyPrefix = m.appId + '\x1f' + m.appVersion + '\x1f' + m.region;
    c.nickname = m.nickname;
    // Raised before the welcome is built, so the player count sent there includes the newcomer.
    ++appPlayers_[c.appId];
    Log("connection " + std::to_string(c.id) + " (" + Printable(c.nickname) + ") entered region " +
        Printable(m.region));
    Send(c.id, Msg::Welcome{ServerTime(), AppPlayers(c.appId)});
}

void RoomService::Handle(Client& c, const Msg::Ping& m) {
    // Echoing the client's own time lets it work out the round trip while the server remembers
    // nothing.
    Send(c.id, Msg::Pong{m.clientTime, ServerTime(), AppPlayers(c.appId)});
}

void RoomService::Handle(Client& c, const Msg::SetNickname& m) {
    c.nickname = m.nickname;
    if (!c.room) return;
    // The name is held in both the connection and the member record. Indexing would create a
    // missing member, so this relies on a set room meaning that the actor is listed there.
    c.room->members[c.actor].nickname = m.nickname;
    Broadcast(*c.room, MessageCodec::Encode(Msg::NicknameChanged{c.actor, m.nickname}),
              NetChannel::Reliable, c.actor);
}
