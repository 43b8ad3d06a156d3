#pragma once

// The room server's rules, with no network under it: connections by id, lobbies keyed by
// app id, app version and region, rooms with their players, properties, master client,
// networked views and event cache, and the relay of calls and state streams. RoomServer
// feeds it packets from ENet; the fuzz target feeds it bytes directly.
//
// Every message is stamped with the actor number of the connection it arrived on, and is
// checked against the message table, the caps and the call schema before it changes
// anything; what fails is dropped, counted and logged (a few lines per client, then
// quietly counted).
//
// Not thread-safe: one thread drives it. The counters are atomics so others can read them.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/multiplayer/CallSchema.h"
#include "platform/multiplayer/MessageCodec.h"
#include "platform/multiplayer/NetErrors.h"
#include "platform/multiplayer/NetMessages.h"

struct RoomServiceConfig {
    std::vector<std::string> regions = {"eu", "us"};
    int maxRooms = 1000;
    std::int32_t clockStart = 0;  // server time at start, ms; tests start near 2^31
    CallSchema schema;
    double floodRate = 200;   // messages per second a client may send on average
    double floodBurst = 400;  // and in one burst
    bool logTraffic = true;   // joins, leaves and drops
    // Admission: a connection must say hello this soon after connecting, or it is dropped;
    // and one address may hold at most this many connections that are not in a room.
    std::int64_t helloDeadlineMs = 5000;
    int maxWaitingPerAddress = 32;
    // Joins by name a client may try: on average this many a second, and this many at once.
    // Private rooms are found only by name, so their six-letter codes cannot be walked.
    double joinByNameRate = 1;
    double joinByNameBurst = 5;
};

struct RoomServiceStats {
    std::atomic<std::uint64_t> malformed{0};  // failed the table or the parse
    std::atomic<std::uint64_t> refused{0};    // well-formed but not allowed
    std::atomic<std::uint64_t> throttled{0};  // over the client's message budget
    std::atomic<std::uint64_t> joinsThrottled{0};  // joins by name over the client's budget
    std::atomic<std::uint64_t> relayed{0};    // messages delivered to room members
    std::atomic<std::uint64_t> silent{0};     // connections dropped for saying no hello in time
    std::atomic<std::uint64_t> turnedAway{0}; // connections refused at the door or reclaimed
    std::atomic<int> clients{0};
    std::atomic<int> rooms{0};
};

class RoomService {
public:
    using SendFn = std::function<void(std::uint32_t client, std::vector<std::uint8_t> bytes,
                                      NetChannel channel)>;
    using KickFn = std::function<void(std::uint32_t client)>;
    using ClockFn = std::function<std::int64_t()>;  // monotonic milliseconds

    RoomService(RoomServiceConfig config, SendFn send, KickFn kick, ClockFn clock);
    ~RoomService();

    // A new connection from `address` (empty: not counted per address). False when the
    // address already holds its cap of connections outside a room: the caller drops it.
    bool OnConnect(std::uint32_t client, std::string_view address = {});
    void OnPacket(std::uint32_t client, std::span<const std::uint8_t> packet);
    void OnDisconnect(std::uint32_t client, bool timedOut);

    // Connections that have not said hello within the deadline; the caller drops each one
    // (and reports it through OnDisconnect). Counted in stats().silent.
    std::vector<std::uint32_t> Overdue();
    // The longest-waiting connection that has not said hello, other than `except`; 0 when
    // there is none. The server frees its slot when it is full, so players keep theirs.
    std::uint32_t OldestStranger(std::uint32_t except) const;
    // Counts and logs (the first few, then every hundredth) a connection turned away.
    void NoteTurnedAway(std::uint32_t client, const char* why);
    // Tells a connection why it is not let in (a Refused message on the reliable channel)
    // and asks the transport to close it once that is sent.
    void Refuse(std::uint32_t client, DisconnectCause cause, const std::string& text);

    std::int32_t ServerTime() const;
    const RoomServiceStats& stats() const { return stats_; }
    // The actor number of a connection in a room; 0 outside one (or unknown).
    std::int32_t ActorOf(std::uint32_t client) const;

private:
    struct Member {
        std::uint32_t client = 0;
        std::string nickname;
        NetProperties props;
    };
    struct View {
        std::int32_t owner = 0;  // 0: a room object
        std::int32_t creator = 0;
        std::string templateName;  // what it was made from: picks its stream's row
    };
    struct CachedEvent {
        std::int32_t viewId = 0;
        std::int32_t sender = 0;          // whose share it counts in; 0: the room's own
        std::vector<std::uint8_t> bytes;  // the encoded message, replayed as it was sent
    };
    struct Room {
        std::string lobby, name;
        bool visible = true, open = true;
        std::uint8_t maxPlayers = 0;
        NetProperties props;
        std::vector<std::string> lobbyKeys;
        std::int32_t nextActor = 1;
        std::int32_t master = 0;
        std::map<std::int32_t, Member> members;  // ascending actor number
        std::map<std::int32_t, View> views;
        std::vector<CachedEvent> cache;  // instantiations and buffered calls, in order
        std::size_t cacheBytes = 0;      // of every event's bytes
    };
    struct Client {
        std::uint32_t id = 0;
        bool welcomed = false;
        std::string appId, lobbyPrefix, nickname;
        Room* room = nullptr;
        std::int32_t actor = 0;
        double tokens = 0;
        std::int64_t lastRefill = 0;
        std::uint64_t drops = 0;
        double joinTokens = 0;      // joins by name left (see joinByNameRate)
        std::int64_t joinRefill = 0;
        std::string address;        // the peer's host, for the per-address cap
        std::int64_t connectedAt = 0;
    };

    template <class M>
    void Send(std::uint32_t client, const M& m) {
        send_(client, MessageCodec::Encode(m), NetChannel::Reliable);
    }
    void SendBytes(std::uint32_t client, const std::vector<std::uint8_t>& bytes, NetChannel ch);
    // To every member but `except` (0: everyone).
    void Broadcast(const Room& room, const std::vector<std::uint8_t>& bytes, NetChannel ch,
                   std::int32_t except);
    void Drop(Client& c, bool malformed, const std::string& why);
    bool TakeToken(Client& c);
    bool TakeJoinToken(Client& c);
    void Log(const std::string& line) const;

    void Handle(Client& c, const Msg::Hello& m);
    void Handle(Client& c, const Msg::Ping& m);
    void Handle(Client& c, const Msg::CreateRoom& m);
    void Handle(Client& c, const Msg::JoinRoom& m);
    void Handle(Client& c, const Msg::JoinRandom& m);
    void Handle(Client& c, const Msg::LeaveRoom& m);
    void Handle(Client& c, const Msg::SetRoomProps& m);
    void Handle(Client& c, const Msg::SetPlayerProps& m);
    void Handle(Client& c, const Msg::SetNickname& m);
    void Handle(Client& c, const Msg::SetRoomFlags& m);
    void Handle(Client& c, const Msg::Instantiate& m);
    void Handle(Client& c, const Msg::Destroy& m);
    void Handle(Client& c, const Msg::Rpc& m);
    void Handle(Client& c, const Msg::Stream& m);

    Room* FindRoom(const std::string& lobby, const std::string& name) const;
    std::string UniqueRoomName(const std::string& lobby);
    bool Matches(const Room& room, const std::string& lobby, const Msg::JoinRandom& m) const;
    void Fail(Client& c, Msg::RoomOp op, int code, const std::string& message);
    void JoinMember(Client& c, Room& room, const NetProperties& playerProps, bool created);
    void RemoveMember(Client& c, const char* how);
    void PurgeView(Room& room, std::int32_t viewId);
    // Why `actor` may not add `bytes` more to the room's cache, or empty when it may.
    std::string CacheRefusal(const Room& room, std::int32_t actor, std::size_t bytes) const;
    void Cache(Room& room, std::int32_t viewId, std::int32_t sender, std::vector<std::uint8_t> bytes);
    // Drops what a departing member left in the cache, but keeps what it did to room
    // objects (they stay with the room), counted as the room's own from now on.
    void ForgetCachedEvents(Room& room, std::int32_t actor);
    std::int32_t Controller(const Room& room, const View& view) const;
    // Why a call that fits its row's types may still not go from `c` on `view` (the rules
    // that need the room), or empty when it may. Writes the sender's nickname into the
    // arguments the row says the server fills in.
    std::string CallRefusal(const Client& c, const Room& room, const View& view,
                            const CallRow& row, const Msg::Rpc& m, std::vector<NetValue>& args) const;
    int AppPlayers(const std::string& appId) const;

    RoomServiceConfig config_;
    SendFn send_;
    KickFn kick_;
    ClockFn clock_;
    std::int64_t startMs_ = 0;
    std::uint64_t roomSerial_ = 0;
    std::unordered_map<std::uint32_t, Client> clients_;
    std::map<std::uint32_t, std::int64_t> strangers_;  // not yet said hello: id -> connected at
    std::vector<std::unique_ptr<Room>> rooms_;  // creation order: random joins fill the oldest
    std::unordered_map<std::string, int> appPlayers_;
    RoomServiceStats stats_;
    std::uint64_t turnedAwayLogged_ = 0;
};
