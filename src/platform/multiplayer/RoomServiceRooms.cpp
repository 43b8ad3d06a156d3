// Rooms: creation, joins, leaving, master client, properties and room flags.

#include <cstdio>
#include <random>

#include "engine/app/Debug.h"
#include "platform/multiplayer/NetText.h"
#include "platform/multiplayer/RoomService.h"

// Names are unique within a lobby, not across the server, so both parts must match. Returns null
// when nothing does.
RoomService::Room* RoomService::FindRoom(const std::string& lobby, const std::string& name) const {
    for (const auto& r : rooms_) {
        if (r->lobby == lobby && r->name == name) return r.get();
    }
    return nullptr;
}

// Combines a rising serial with four random hex digits, so serial 1 and random 0x2a give
// "room-1-002a". It loops because a player may already have chosen that very name in this lobby.
std::string RoomService::UniqueRoomName(const std::string& lobby) {
    static thread_local std::mt19937 rng{std::random_device{}()};
    for (;;) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "room-%llx-%04x",
                      static_cast<unsigned long long>(++roomSerial_),
                      static_cast<unsigned>(rng() & 0xffff));
        if (!FindRoom(lobby, buf)) return buf;
    }
}

void RoomService::Fail(Client& c, Msg::RoomOp op, int code, const std::string& message) {
    Send(c.id, Msg::OpFailed{static_cast<std::uint8_t>(op), code, message});
}

// Builds the room completely, adds it to rooms_, and then joins the creator through the same path
// as everyone else. Failures are answered with an error code before anything is created.
void RoomService::Handle(Client& c, const Msg::CreateRoom& m) {
    using Op = Msg::RoomOp;
    if (c.room) return Fail(c, Op::Create, NetErrorCode::InvalidOperation, "already in a room");
    if (static_cast<int>(rooms_.size()) >= config_.maxRooms) {
        return Fail(c, Op::Create, NetErrorCode::TooManyRooms, "server has no room for more rooms");
    }
    std::string name = m.name.empty() ? UniqueRoomName(c.lobbyPrefix) : m.name;
    if (FindRoom(c.lobbyPrefix, name)) {
        return Fail(c, Op::Create, NetErrorCode::NameTaken, "a room of that name exists");
    }
    auto room = std::make_unique<Room>();
    room->lobby = c.lobbyPrefix;
    room->name = std::move(name);
    room->visible = m.visible;
    room->open = m.open;
    // Zero means no wish and gets the server's limit, as does anything above it, so maxPlayers is
    // never zero in a room created here.
    room->maxPlayers = (m.maxPlayers == 0 || m.maxPlayers > NetLimits::kMaxPlayersPerRoom)
                           ? static_cast<std::uint8_t>(NetLimits::kMaxPlayersPerRoom)
                           : m.maxPlayers;
    ApplyProperties(room->props, m.props);
    room->lobbyKeys = m.lobbyKeys;
    // The room itself stays in place when its unique_ptr moves into rooms_, so this reference and
    // the pointers clients hold remain valid as the list grows.
    Room& r = *room;
    rooms_.push_back(std::move(room));
    stats_.rooms = static_cast<int>(rooms_.size());
    Log("room " + Printable(r.name) + " created by connection " + std::to_string(c.id));
    JoinMember(c, r, m.playerProps, true);
}

void RoomService::Handle(Client& c, const Msg::JoinRoom& m) {
    using Op = Msg::RoomOp;
    if (c.room) return Fail(c, Op::Join, NetErrorCode::InvalidOperation, "already in a room");
    // Asked before the lookup, so attempts on missing, closed or full rooms pass through the
    // throttle as well.
    if (!TakeJoinToken(c)) {
        ++stats_.joinsThrottled;
        return Fail(c, Op::Join, NetErrorCode::TooManyAttempts, "too many joins by name; wait a moment");
    }
    Room* room = FindRoom(c.lobbyPrefix, m.name);
    if (!room) return Fail(c, Op::Join, NetErrorCode::RoomMissing, "no room of that name");
    if (!room->open) return Fail(c, Op::Join, NetErrorCode::RoomClosed, "room is closed");
    if (room->members.size() >= room->maxPlayers) {
        return Fail(c, Op::Join, NetErrorCode::RoomFull, "room is full");
    }
    JoinMember(c, *room, m.playerProps, false);
}

// Hidden rooms are passed over here, though JoinRoom still admits players who know the name. An
// expected size of 0 and an empty `expected` table set no condition.
bool RoomService::Matches(const Room& room, const std::string& lobby,
                          const Msg::JoinRandom& m) const {
    if (room.lobby != lobby) return false;
    if (!room.open || !room.visible || room.members.size() >= room.maxPlayers) return false;
    if (m.expectedMaxPlayers != 0 && room.maxPlayers != m.expectedMaxPlayers) return false;
    for (const auto& [key, want] : m.expected) {
        // Only keys the room lists in lobbyKeys can match. If a room holds "map" = 2 without
        // listing it, a search for "map" = 2 fails.
        if (std::find(room.lobbyKeys.begin(), room.lobbyKeys.end(), key) == room.lobbyKeys.end()) {
            return false;
        }
        auto have = room.props.find(key);
        if (have == room.props.end() || !IntegerEquals(have->second, want)) return false;
    }
    return true;
}

void RoomService::Handle(Client& c, const Msg::JoinRandom& m) {
    using Op = Msg::RoomOp;
    if (c.room) return Fail(c, Op::JoinRandom, NetErrorCode::InvalidOperation, "already in a room");
    // The first match in list order wins; there is no attempt to balance or fill rooms.
    for (const auto& room : rooms_) {
        if (Matches(*room, c.lobbyPrefix, m)) return JoinMember(c, *room, m.playerProps, false);
    }
    Fail(c, Op::JoinRandom, NetErrorCode::NoMatchFound, "no open room matches");
}

// Does the joining for all three room requests. It makes no checks of its own, so callers must
// already know that the client is in no room and that there is a place free.
void RoomService::JoinMember(Client& c, Room& room, const NetProperties& playerProps,
                             bool created) {
    // Numbers rise and are not given out again when a player leaves. View ids are derived from
    // them, so a newcomer's block can't clash with room objects a departed master created.
    const std::int32_t actor = room.nextActor++;
    Member& member = room.members[actor];
    member.client = c.id;
    member.nickname = c.nickname;
    ApplyProperties(member.props, playerProps);
    // The new member is already counted, so this holds just for the first one, who becomes master.
    // It must precede the snapshot, which reports the master.
    if (room.members.size() == 1) room.master = actor;
    c.room = &room;
    c.actor = actor;
    Log("connection " + std::to_string(c.id) + " (" + Printable(c.nickname) + ") joined room " +
        Printable(room.name) + " as actor " + std::to_string(actor));

    Msg::JoinedRoom joined;
    joined.created = created;
    joined.name = room.name;
    joined.visible = room.visible;
    joined.open = room.open;
    joined.maxPlayers = room.maxPlayers;
    joined.props = room.props;
    joined.lobbyKeys = room.lobbyKeys;
    joined.localActor = actor;
    joined.master = room.master;
    // The joiner is in this list too, and finds itself through localActor.
    for (const auto& [a, mem] : room.members)
        joined.players.push_back({a, mem.nickname, mem.props});
    Send(c.id, joined);
    Broadcast(room, MessageCodec::Encode(Msg::PlayerJoined{{actor, member.nickname, member.props}}),
              NetChannel::Reliable, actor);
    // The cache follows the snapshot on the same ordered channel, so the joiner sees every
    // buffered instantiation and call, in their order, before any live traffic.
    for (const CachedEvent& e : room.cache) SendBytes(c.id, e.bytes, NetChannel::Reliable);
}

// Removes a view together with everything cached for it, whoever sent it, and lowers cacheBytes by
// the same amount. An unknown id does no harm.
void RoomService::PurgeView(Room& room, std::int32_t viewId) {
    room.views.erase(viewId);
    std::erase_if(room.cache, [viewId, &room](const CachedEvent& e) {
        if (e.viewId != viewId) return false;
        room.cacheBytes -= e.bytes.size();
        return true;
    });
}

// Needs a client that is in a room. The room may be destroyed in here, so callers must not use a
// Room reference kept from before.
void RoomService::RemoveMember(Client& c, const char* how) {
    Room& room = *c.room;
    // Copied first, because c.actor is reset below while the number is still needed for the
    // clean-up and the notice.
    const std::int32_t actor = c.actor;
    room.members.erase(actor);
    c.room = nullptr;
    c.actor = 0;
    // The leaver's own objects go with him; room objects stay with the room.
    std::vector<std::int32_t> owned;
    for (const auto& [id, view] : room.views) {
        if (view.owner == actor) owned.push_back(id);
    }
    for (std::int32_t id : owned) PurgeView(room, id);
    // And what he buffered on others' objects: a later joiner must not replay calls from
    // someone who is gone, and his share is free for whoever takes his place.
    ForgetCachedEvents(room, actor);
    Log("actor " + std::to_string(actor) + " (" + Printable(c.nickname) + ") out of room " +
        Printable(room.name) + ": " + how);

    if (room.members.empty()) {
        Log("room " + Printable(room.name) + " closed, nobody left");
        // This destroys the Room, so the log line comes before it and the function returns
        // straight after. The lambda uses just the address.
        std::erase_if(rooms_, [&room](const auto& r) { return r.get() == &room; });
        stats_.rooms = static_cast<int>(rooms_.size());
        return;
    }
    // A new master is named only when the old one left. It is done before the broadcast, so the
    // one message tells of both the departure and the current master.
    if (room.master == actor) room.master = room.members.begin()->first;
    Broadcast(room, MessageCodec::Encode(Msg::PlayerLeft{actor, room.master}), NetChannel::Reliable,
              0);
}

void RoomService::Handle(Client& c, const Msg::LeaveRoom&) {
    if (!c.room) return Drop(c, false, "leave outside a room");
    RemoveMember(c, "left");
    // Sent after the removal, when the client is no longer a member and has not been sent the
    // PlayerLeft notice.
    Send(c.id, Msg::LeftRoom{});
}

void RoomService::Handle(Client& c, const Msg::SetRoomProps& m) {
    if (!c.room) return Drop(c, false, "room properties outside a room");
    // The update is applied to a copy and the limit tested on the merged table, so a refusal
    // leaves the stored properties as they were.
    NetProperties next = c.room->props;
    ApplyProperties(next, m.props);
    if (next.size() > NetLimits::kMaxPropsPerTable)
        return Drop(c, false, "too many room properties");
    c.room->props = std::move(next);
    // Sends just the changes, not the whole table. Excluding actor 0 excludes nobody, so the
    // writer hears its own change back in the same order as everyone else.
    Broadcast(*c.room, MessageCodec::Encode(Msg::RoomPropsChanged{c.actor, m.props}),
              NetChannel::Reliable, 0);
}

void RoomService::Handle(Client& c, const Msg::SetPlayerProps& m) {
    // Outside a room a client keeps its properties itself and brings them to its next join.
    if (!c.room) return;
    // Actor 0 stands for the sender itself; any other number must be the sender's own.
    if (m.actor != 0 && m.actor != c.actor) {
        return Drop(c, false, "write of actor " + std::to_string(m.actor) + "'s properties");
    }
    Member& member = c.room->members[c.actor];
    NetProperties next = member.props;
    ApplyProperties(next, m.props);
    if (next.size() > NetLimits::kMaxPropsPerTable)
        return Drop(c, false, "too many player properties");
    member.props = std::move(next);
    Broadcast(*c.room, MessageCodec::Encode(Msg::PlayerPropsChanged{c.actor, m.props}),
              NetChannel::Reliable, 0);
}

void RoomService::Handle(Client& c, const Msg::SetRoomFlags& m) {
    if (!c.room) return Drop(c, false, "room flags outside a room");
    if (c.room->master != c.actor)
        return Drop(c, false, "only the master client may open or hide the room");
    // `which` selects the flags to change. With just kOpen set and `open` false, the room closes
    // while `visible` keeps its value. The broadcast then carries both current values.
    if (m.which & Msg::SetRoomFlags::kOpen) c.room->open = m.open;
    if (m.which & Msg::SetRoomFlags::kVisible) c.room->visible = m.visible;
    Broadcast(*c.room,
              MessageCodec::Encode(Msg::RoomFlagsChanged{c.actor, c.room->open, c.room->visible}),
              NetChannel::Reliable, 0);
}
