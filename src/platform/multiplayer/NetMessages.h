#pragma once

// The wire format between game clients and the room server: one struct per message kind,
// each with one field list that both writes and reads it (WireWriter / WireReader share
// method names). The first byte of every packet is the kind; MessageCodec checks kind and
// size against its table before a byte of payload is read.
//
// Messages from a client never name their sender: the server stamps the actor number of
// the connection it came in on, so no client can speak for another.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/multiplayer/NetLimits.h"
#include "platform/multiplayer/NetValue.h"

enum class MsgKind : std::uint8_t {
    // client -> server
    Hello = 1,
    Ping,
    CreateRoom,
    JoinRoom,
    JoinRandom,
    LeaveRoom,
    SetRoomProps,
    SetPlayerProps,
    SetNickname,
    SetRoomFlags,
    Instantiate,
    Destroy,
    Rpc,
    Stream,
    // server -> client
    Welcome = 64,
    Refused,
    Pong,
    JoinedRoom,
    OpFailed,
    LeftRoom,
    PlayerJoined,
    PlayerLeft,
    RoomPropsChanged,
    PlayerPropsChanged,
    NicknameChanged,
    RoomFlagsChanged,
    Instantiated,
    Destroyed,
    RpcEvent,
    StreamEvent,
};

// Remote-call targets as they travel. All and AllBuffered also run on the sender, which
// does that itself at once; the server relays to the rest.
enum class RpcTarget : std::uint8_t {
    All,
    Others,
    MasterClient,
    Player,
    AllBuffered,
    OthersBuffered,
    Count
};

inline bool IsBuffered(RpcTarget t) {
    return t == RpcTarget::AllBuffered || t == RpcTarget::OthersBuffered;
}

namespace Msg {
using namespace NetLimits;

// ---- client -> server ----------------------------------------------------------------

struct Hello {
    static constexpr MsgKind kKind = MsgKind::Hello;
    std::uint16_t protocol = kProtocolVersion;
    std::string appId, appVersion, region, nickname;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.U16(m.protocol);
        a.Str(m.appId, kMaxAppField);
        a.Str(m.appVersion, kMaxAppField);
        a.Str(m.region, kMaxAppField);
        a.Str(m.nickname, kMaxNickname);
    }
};

struct Ping {
    static constexpr MsgKind kKind = MsgKind::Ping;
    std::uint32_t clientTime = 0;  // client's own millisecond clock, echoed back
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.U32(m.clientTime);
    }
};

struct CreateRoom {
    static constexpr MsgKind kKind = MsgKind::CreateRoom;
    std::string name;  // empty: the server picks a unique one
    bool visible = true, open = true;
    std::uint8_t maxPlayers = 0;  // 0: the server's cap
    NetProperties props;
    std::vector<std::string> lobbyKeys;
    NetProperties playerProps;  // the creator's own properties, carried in
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.Str(m.name, kMaxRoomName);
        a.Bool(m.visible);
        a.Bool(m.open);
        a.U8(m.maxPlayers);
        a.Props(m.props);
        a.Strings(m.lobbyKeys, kMaxLobbyKeys, kMaxPropertyKey);
        a.Props(m.playerProps);
    }
};

struct JoinRoom {
    static constexpr MsgKind kKind = MsgKind::JoinRoom;
    std::string name;
    NetProperties playerProps;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.Str(m.name, kMaxRoomName);
        a.Props(m.playerProps);
    }
};

struct JoinRandom {
    static constexpr MsgKind kKind = MsgKind::JoinRandom;
    NetProperties expected;               // exact integer match on lobby-visible keys
    std::uint8_t expectedMaxPlayers = 0;  // 0: any
    NetProperties playerProps;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.Props(m.expected);
        a.U8(m.expectedMaxPlayers);
        a.Props(m.playerProps);
    }
};

struct LeaveRoom {
    static constexpr MsgKind kKind = MsgKind::LeaveRoom;
    bool becomeInactive = false;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.Bool(m.becomeInactive);
    }
};

struct SetRoomProps {
    static constexpr MsgKind kKind = MsgKind::SetRoomProps;
    NetProperties props;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.Props(m.props);
    }
};

// Always the sender's own properties: there is no field to name another player.
struct SetPlayerProps {
    static constexpr MsgKind kKind = MsgKind::SetPlayerProps;
    NetProperties props;
    // Whose properties: 0 or the sender's own actor number. The server refuses any other,
    // so a player writes only his own record.
    std::int32_t actor = 0;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.Props(m.props);
        a.I32(m.actor);
    }
};

struct SetNickname {
    static constexpr MsgKind kKind = MsgKind::SetNickname;
    std::string nickname;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.Str(m.nickname, kMaxNickname);
    }
};

struct SetRoomFlags {
    static constexpr MsgKind kKind = MsgKind::SetRoomFlags;
    static constexpr std::uint8_t kOpen = 1, kVisible = 2;
    std::uint8_t which = 0;  // kOpen | kVisible: the flags this update sets
    bool open = false, visible = false;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.U8(m.which);
        a.Bool(m.open);
        a.Bool(m.visible);
    }
};

struct Instantiate {
    static constexpr MsgKind kKind = MsgKind::Instantiate;
    std::int32_t viewId = 0;
    std::string templateName;
    Vector3 position;
    Quaternion rotation;
    std::uint8_t group = 0;
    bool roomObject = false;  // owned by the room and run by the master client
    std::vector<NetValue> data;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.I32(m.viewId);
        a.Str(m.templateName, kMaxTemplateName);
        a.Vec3(m.position);
        a.Quat(m.rotation);
        a.U8(m.group);
        a.Bool(m.roomObject);
        a.Values(m.data);
    }
};

struct Destroy {
    static constexpr MsgKind kKind = MsgKind::Destroy;
    std::int32_t viewId = 0;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.I32(m.viewId);
    }
};

struct Rpc {
    static constexpr MsgKind kKind = MsgKind::Rpc;
    std::int32_t viewId = 0;
    std::string method;
    std::uint8_t target = 0;       // RpcTarget
    std::int32_t targetActor = 0;  // for RpcTarget::Player
    std::vector<NetValue> args;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.I32(m.viewId);
        a.Str(m.method, kMaxMethodName);
        a.U8(m.target);
        a.I32(m.targetActor);
        a.Values(m.args);
    }
};

struct Stream {
    static constexpr MsgKind kKind = MsgKind::Stream;
    std::int32_t viewId = 0;
    std::uint16_t seq = 0;  // per view; receivers drop anything older than what they have
    std::vector<NetValue> values;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.I32(m.viewId);
        a.U16(m.seq);
        a.Values(m.values);
    }
};

// ---- server -> client ----------------------------------------------------------------

struct Welcome {
    static constexpr MsgKind kKind = MsgKind::Welcome;
    std::int32_t serverTime = 0;
    std::int32_t appPlayers = 0;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.I32(m.serverTime);
        a.I32(m.appPlayers);
    }
};

struct Refused {
    static constexpr MsgKind kKind = MsgKind::Refused;
    std::uint8_t cause = 0;  // DisconnectCause
    std::string message;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.U8(m.cause);
        a.Str(m.message, kMaxStringValue);
    }
};

struct Pong {
    static constexpr MsgKind kKind = MsgKind::Pong;
    std::uint32_t clientTime = 0;
    std::int32_t serverTime = 0;
    std::int32_t appPlayers = 0;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.U32(m.clientTime);
        a.I32(m.serverTime);
        a.I32(m.appPlayers);
    }
};

struct PlayerEntry {
    std::int32_t actor = 0;
    std::string nickname;
    NetProperties props;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.I32(m.actor);
        a.Str(m.nickname, kMaxNickname);
        a.Props(m.props, kMaxPropsPerTable);
    }
};

struct JoinedRoom {
    static constexpr MsgKind kKind = MsgKind::JoinedRoom;
    bool created = false;
    std::string name;
    bool visible = true, open = true;
    std::uint8_t maxPlayers = 0;
    NetProperties props;
    std::vector<std::string> lobbyKeys;
    std::int32_t localActor = 0;
    std::int32_t master = 0;
    std::vector<PlayerEntry> players;  // ascending actor number, the joiner included
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.Bool(m.created);
        a.Str(m.name, kMaxRoomName);
        a.Bool(m.visible);
        a.Bool(m.open);
        a.U8(m.maxPlayers);
        a.Props(m.props, kMaxPropsPerTable);
        a.Strings(m.lobbyKeys, kMaxLobbyKeys, kMaxPropertyKey);
        a.I32(m.localActor);
        a.I32(m.master);
        a.List(m.players, kMaxPlayersPerRoom,
               [](auto& ar, auto& p) { PlayerEntry::Fields(ar, p); });
    }
};

enum class RoomOp : std::uint8_t { Create, Join, JoinRandom };

struct OpFailed {
    static constexpr MsgKind kKind = MsgKind::OpFailed;
    std::uint8_t op = 0;    // RoomOp
    std::int32_t code = 0;  // NetErrorCode
    std::string message;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.U8(m.op);
        a.I32(m.code);
        a.Str(m.message, kMaxStringValue);
    }
};

struct LeftRoom {
    static constexpr MsgKind kKind = MsgKind::LeftRoom;
    template <class A, class M>
    static void Fields(A&, M&) {}
};

struct PlayerJoined {
    static constexpr MsgKind kKind = MsgKind::PlayerJoined;
    PlayerEntry player;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        PlayerEntry::Fields(a, m.player);
    }
};

// The new master travels with the leave, so every client switches before it reports the
// leaver to the game.
struct PlayerLeft {
    static constexpr MsgKind kKind = MsgKind::PlayerLeft;
    std::int32_t actor = 0;
    std::int32_t master = 0;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.I32(m.actor);
        a.I32(m.master);
    }
};

struct RoomPropsChanged {
    static constexpr MsgKind kKind = MsgKind::RoomPropsChanged;
    std::int32_t sender = 0;
    NetProperties props;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.I32(m.sender);
        a.Props(m.props);
    }
};

struct PlayerPropsChanged {
    static constexpr MsgKind kKind = MsgKind::PlayerPropsChanged;
    std::int32_t actor = 0;
    NetProperties props;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.I32(m.actor);
        a.Props(m.props);
    }
};

struct NicknameChanged {
    static constexpr MsgKind kKind = MsgKind::NicknameChanged;
    std::int32_t actor = 0;
    std::string nickname;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.I32(m.actor);
        a.Str(m.nickname, kMaxNickname);
    }
};

struct RoomFlagsChanged {
    static constexpr MsgKind kKind = MsgKind::RoomFlagsChanged;
    std::int32_t sender = 0;
    bool open = true, visible = true;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.I32(m.sender);
        a.Bool(m.open);
        a.Bool(m.visible);
    }
};

struct Instantiated {
    static constexpr MsgKind kKind = MsgKind::Instantiated;
    std::int32_t sender = 0;
    std::int32_t owner = 0;  // 0: a room object
    Instantiate object;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.I32(m.sender);
        a.I32(m.owner);
        Instantiate::Fields(a, m.object);
    }
};

struct Destroyed {
    static constexpr MsgKind kKind = MsgKind::Destroyed;
    std::int32_t sender = 0;
    std::int32_t viewId = 0;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.I32(m.sender);
        a.I32(m.viewId);
    }
};

struct RpcEvent {
    static constexpr MsgKind kKind = MsgKind::RpcEvent;
    std::int32_t sender = 0;
    std::int32_t viewId = 0;
    std::string method;
    std::vector<NetValue> args;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.I32(m.sender);
        a.I32(m.viewId);
        a.Str(m.method, kMaxMethodName);
        a.Values(m.args);
    }
};

struct StreamEvent {
    static constexpr MsgKind kKind = MsgKind::StreamEvent;
    std::int32_t sender = 0;
    std::int32_t viewId = 0;
    std::uint16_t seq = 0;
    std::vector<NetValue> values;
    template <class A, class M>
    static void Fields(A& a, M& m) {
        a.I32(m.sender);
        a.I32(m.viewId);
        a.U16(m.seq);
        a.Values(m.values);
    }
};
}  // namespace Msg

using ClientMessage =
    std::variant<Msg::Hello, Msg::Ping, Msg::CreateRoom, Msg::JoinRoom, Msg::JoinRandom,
                 Msg::LeaveRoom, Msg::SetRoomProps, Msg::SetPlayerProps, Msg::SetNickname,
                 Msg::SetRoomFlags, Msg::Instantiate, Msg::Destroy, Msg::Rpc, Msg::Stream>;

using ServerMessage =
    std::variant<Msg::Welcome, Msg::Refused, Msg::Pong, Msg::JoinedRoom, Msg::OpFailed,
                 Msg::LeftRoom, Msg::PlayerJoined, Msg::PlayerLeft, Msg::RoomPropsChanged,
                 Msg::PlayerPropsChanged, Msg::NicknameChanged, Msg::RoomFlagsChanged,
                 Msg::Instantiated, Msg::Destroyed, Msg::RpcEvent, Msg::StreamEvent>;
