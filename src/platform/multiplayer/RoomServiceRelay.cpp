// Networked objects, remote calls and state streams: who may send what, and to whom the
// server relays it.

#include <algorithm>

#include "engine/app/Debug.h"
#include "platform/multiplayer/NetText.h"
#include "platform/multiplayer/RoomService.h"

// Owner 0 marks a room object. Because the master is looked up on each call, control of room
// objects passes to a new master without any view being rewritten.
std::int32_t RoomService::Controller(const Room& room, const View& view) const {
    // Room objects are run by whoever is master client now.
    return view.owner == 0 ? room.master : view.owner;
}

// Runs every test, the cache limits included, before the first change, so a refused request leaves
// neither a view nor a cached event behind.
void RoomService::Handle(Client& c, const Msg::Instantiate& m) {
    if (!c.room) return Drop(c, false, "instantiate outside a room");
    Room& room = *c.room;
    const std::int32_t idOwner = m.viewId / NetLimits::kViewsPerActor;
    // Each actor creates ids from its own block, so two clients can't pick the same one. If
    // kViewsPerActor were 1000, actor 3 could use 3001 to 3999: 3000 fails the remainder test, and
    // 4001 divides to 4. Room objects too take an id from the block of the master creating them.
    if (m.viewId <= 0 || idOwner != c.actor || m.viewId % NetLimits::kViewsPerActor == 0) {
        return Drop(c, false,
                    "view id " + std::to_string(m.viewId) + " is outside the sender's range");
    }
    if (room.views.count(m.viewId))
        return Drop(c, false, "view id " + std::to_string(m.viewId) + " in use");
    if (m.templateName.empty()) return Drop(c, false, "instantiate without a template");
    if (m.roomObject && room.master != c.actor) {
        return Drop(c, false, "only the master client may create room objects");
    }
    // The encoded event carries both the creator and the owner. For a room object these differ,
    // which is why the view outlives its creator in RemoveMember.
    const std::int32_t owner = m.roomObject ? 0 : c.actor;
    auto bytes = MessageCodec::Encode(Msg::Instantiated{c.actor, owner, m});
    if (std::string why = CacheRefusal(room, c.actor, bytes.size()); !why.empty()) {
        return Drop(c, false, why);
    }
    room.views[m.viewId] = View{owner, c.actor, m.templateName};
    // The sender is left out of the broadcast. Caching comes last because it moves the bytes away.
    Broadcast(room, bytes, NetChannel::Reliable, c.actor);
    Cache(room, m.viewId, c.actor, std::move(bytes));
}

void RoomService::Handle(Client& c, const Msg::Destroy& m) {
    if (!c.room) return Drop(c, false, "destroy outside a room");
    Room& room = *c.room;
    auto it = room.views.find(m.viewId);
    if (it == room.views.end())
        return Drop(c, false, "destroy of unknown view " + std::to_string(m.viewId));
    const View view = it->second;
    const bool isMaster = room.master == c.actor;
    // The master may clear away room objects and whatever a departed player left behind,
    // never a present player's objects.
    const bool ownerGone = view.owner != 0 && !room.members.count(view.owner);
    // Allowed for the owner, or for the master when the owner is 0 or no longer a member. With
    // actor 2 as master, a view of present actor 5 is refused, while a view with owner 0 goes
    // through.
    if (view.owner != c.actor && !(isMaster && (view.owner == 0 || ownerGone))) {
        return Drop(c, false,
                    "destroy of view " + std::to_string(m.viewId) + " owned by actor " +
                        std::to_string(view.owner));
    }
    // This also removes the view's cached creation and calls, so a later joiner is not sent an
    // object that no longer exists.
    PurgeView(room, m.viewId);
    Broadcast(room, MessageCodec::Encode(Msg::Destroyed{c.actor, m.viewId}), NetChannel::Reliable,
              c.actor);
}

// The call passes two gates: the schema judges method, target and argument list, then CallRefusal
// judges the sender against the room's current state. Only then is it encoded and routed by
// target.
void RoomService::Handle(Client& c, const Msg::Rpc& m) {
    if (!c.room) return Drop(c, false, "call outside a room");
    Room& room = *c.room;
    const std::string name = Printable(m.method);
    auto it = room.views.find(m.viewId);
    if (it == room.views.end()) {
        return Drop(c, false, "call " + name + " on unknown view " + std::to_string(m.viewId));
    }
    // The raw byte is tested before the cast, so the switch below works on a value under Count.
    if (m.target >= static_cast<std::uint8_t>(RpcTarget::Count))
        return Drop(c, true, "bad call target");
    const auto target = static_cast<RpcTarget>(m.target);
    if (std::string why = config_.schema.Check(m.method, target, m.args); !why.empty()) {
        return Drop(c, false, "call " + name + ": " + why);
    }
    // A working copy, because CallRefusal may overwrite a nickname argument. The copy is what gets
    // encoded, not the sender's original list.
    std::vector<NetValue> args = m.args;
    // Find is dereferenced without a test, so this must stay after the schema check, which is
    // relied on to turn away unknown methods.
    if (std::string why = CallRefusal(c, room, it->second, *config_.schema.Find(m.method), m, args);
        !why.empty()) {
        return Drop(c, false, "call " + name + ": " + why);
    }
    auto bytes = MessageCodec::Encode(Msg::RpcEvent{c.actor, m.viewId, m.method, std::move(args)});
    switch (target) {
        case RpcTarget::MasterClient: {
            // Routed now, to whoever is master at delivery, the sender included.
            send_(room.members[room.master].client, bytes, NetChannel::Reliable);
            ++stats_.relayed;
            return;
        }
        case RpcTarget::Player: {
            auto to = room.members.find(m.targetActor);
            if (to == room.members.end()) {
                return Drop(c, false,
                            "call " + name + " to absent actor " + std::to_string(m.targetActor));
            }
            send_(to->second.client, bytes, NetChannel::Reliable);
            ++stats_.relayed;
            return;
        }
        // Both buffered targets are the same to the server: the others get the call now, and later
        // joiners get it from the cache. The refusal comes before the broadcast so that a call is
        // never delivered live yet missing from the cache.
        case RpcTarget::AllBuffered:
        case RpcTarget::OthersBuffered:
            if (std::string why = CacheRefusal(room, c.actor, bytes.size()); !why.empty()) {
                return Drop(c, false, "call " + name + ": " + why);
            }
            Broadcast(room, bytes, NetChannel::Reliable, c.actor);
            Cache(room, m.viewId, c.actor, std::move(bytes));
            return;
        default:
            // All runs on the sender itself at once; the server relays to everyone else.
            Broadcast(room, bytes, NetChannel::Reliable, c.actor);
    }
}

// Returns the reason for refusing the call, or an empty string to let it pass. It may also change
// `args`, so the caller must send that list on.
std::string RoomService::CallRefusal(const Client& c, const Room& room, const View& view,
                                     const CallRow& row, const Msg::Rpc& m,
                                     std::vector<NetValue>& args) const {
    const std::string viewText = "view " + std::to_string(m.viewId);
    if (row.ownView && Controller(room, view) != c.actor) {
        return "on " + viewText + " that the sender does not own";
    }
    if (row.masterOnly && c.actor != room.master) return "from a player who is not the master client";
    // Applies just to calls aimed at a single player. For a room object the permitted receiver is
    // the current master, as Controller decides.
    if (row.toViewOwner && static_cast<RpcTarget>(m.target) == RpcTarget::Player &&
        m.targetActor != Controller(room, view)) {
        return "to actor " + std::to_string(m.targetActor) + ", who does not own " + viewText;
    }
    for (const ArgRule& rule : row.argRules) {
        // A rule for an argument the call did not carry has nothing to test.
        if (rule.index >= args.size()) continue;
        NetValue& arg = args[rule.index];
        const auto* id = std::get_if<std::int32_t>(&arg);
        // An argument that is not an int32 ends up as end(), the same as an unknown id, so both
        // view checks below refuse it.
        const auto named = id ? room.views.find(*id) : room.views.end();
        switch (rule.check) {
            case ArgCheck::None:
                break;
            case ArgCheck::SendersView:
                // Compares the stored owner rather than Controller, so a room object does not
                // count as the master's own view here.
                if (named == room.views.end() || named->second.owner != c.actor) {
                    return "argument " + std::to_string(rule.index) +
                           " names a view that is not the sender's own";
                }
                break;
            case ArgCheck::RoomObject:
                if (named == room.views.end() || named->second.owner != 0) {
                    return "argument " + std::to_string(rule.index) + " names no room object";
                }
                break;
            case ArgCheck::SendersNickname:
                // Nobody speaks in another's name: the text is what the server knows him by.
                if (auto* s = std::get_if<std::string>(&arg)) {
                    auto me = room.members.find(c.actor);
                    *s = me != room.members.end() ? me->second.nickname : c.nickname;
                }
                break;
        }
    }
    return {};
}

// Tests whether one more event of `bytes` size fits, first in the whole room and then in the
// actor's share. It changes nothing; callers ask it before they call Cache.
std::string RoomService::CacheRefusal(const Room& room, std::int32_t actor, std::size_t bytes) const {
    if (room.cache.size() >= NetLimits::kMaxCachedEventsPerRoom ||
        room.cacheBytes + bytes > NetLimits::kMaxCachedBytesPerRoom) {
        return "room cache full";
    }
    // Every place in the room has the same share, so members who fill theirs never block
    // the others' new objects.
    const std::size_t places = std::max<std::size_t>(room.maxPlayers, 1);
    const std::size_t shareEvents = NetLimits::kMaxCachedEventsPerRoom / places;
    const std::size_t shareBytes = NetLimits::kMaxCachedBytesPerRoom / places;
    std::size_t events = 0, held = 0;
    for (const CachedEvent& e : room.cache) {
        if (e.sender != actor) continue;
        ++events;
        held += e.bytes.size();
    }
    // The event count uses >= because the new event is not counted yet, whereas its size is
    // already added on the byte side, so filling the share exactly is allowed.
    if (events >= shareEvents || held + bytes > shareBytes) {
        return "the sender's share of the room cache (" + std::to_string(shareEvents) +
               " events, " + std::to_string(shareBytes) + " bytes) is full";
    }
    return {};
}

// Keeps cacheBytes equal to the sum of the cached sizes, which CacheRefusal relies on. Entries go
// at the back, as JoinMember replays them in this order.
void RoomService::Cache(Room& room, std::int32_t viewId, std::int32_t sender,
                        std::vector<std::uint8_t> bytes) {
    room.cacheBytes += bytes.size();
    room.cache.push_back({viewId, sender, std::move(bytes)});
}

// Drops what the actor buffered, except on room objects. Those events are first handed to sender
// 0, so they survive the erase, still reach later joiners, and count toward no member's share.
void RoomService::ForgetCachedEvents(Room& room, std::int32_t actor) {
    for (CachedEvent& e : room.cache) {
        if (e.sender != actor) continue;
        const auto view = room.views.find(e.viewId);
        if (view != room.views.end() && view->second.owner == 0) e.sender = 0;
    }
    std::erase_if(room.cache, [actor](const CachedEvent& e) { return e.sender == actor; });
    room.cacheBytes = 0;
    for (const CachedEvent& e : room.cache) room.cacheBytes += e.bytes.size();
}

// State updates are relayed but never cached, so a later joiner gets a view's state from the next
// update sent.
void RoomService::Handle(Client& c, const Msg::Stream& m) {
    if (!c.room) return;  // late stream packets after a leave are normal; not worth a line
    Room& room = *c.room;
    auto it = room.views.find(m.viewId);
    if (it == room.views.end()) return;  // likewise for a view destroyed a moment ago
    // For a room object this admits the current master, so streaming moves with the master role.
    if (Controller(room, it->second) != c.actor) {
        return Drop(c, false,
                    "stream on view " + std::to_string(m.viewId) + " that the sender does not own");
    }
    // The permitted values depend on the template the view was created from, which is why View
    // keeps the template name.
    if (std::string why = config_.schema.CheckStream(it->second.templateName, m.values); !why.empty()) {
        return Drop(c, false, "stream on view " + std::to_string(m.viewId) + ": " + why);
    }
    Broadcast(room, MessageCodec::Encode(Msg::StreamEvent{c.actor, m.viewId, m.seq, m.values}),
              NetChannel::Stream, c.actor);
}
