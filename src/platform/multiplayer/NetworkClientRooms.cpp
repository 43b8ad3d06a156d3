// Matchmaking, the room's players, properties, room flags and the master client.

#include <algorithm>

#include "engine/app/Debug.h"
#include "platform/multiplayer/NetObjectHandler.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetView.h"
#include "platform/multiplayer/NetworkCallbacks.h"
#include "platform/multiplayer/NetworkClient.h"

namespace {
// The same caps the server reads with, checked before sending so a mistake shows up as a
// clear line here rather than as a silent drop there.
bool ValidUpdate(const NetProperties& update, const char* what) {
    // Limits the keys in one update. The size of the table it goes into is a separate limit,
    // checked by FitsTable. An empty update passes.
    if (update.size() > NetLimits::kMaxPropsPerUpdate) {
        Debug::LogErrorF("network: ", what, " has ", update.size(), " keys, more than ",
                         NetLimits::kMaxPropsPerUpdate);
        return false;
    }
    for (const auto& [key, value] : update) {
        if (key.empty() || key.size() > NetLimits::kMaxPropertyKey) {
            Debug::LogErrorF("network: ", what, " has a key that is empty or too long");
            return false;
        }
        // A NetValue can hold more types than a property may, so arrays that are fine as call
        // arguments are refused here.
        if (!IsPropertyType(TypeOf(value))) {
            Debug::LogErrorF("network: ", what, " key \"", key, "\" holds a ",
                             NetTypeName(TypeOf(value)),
                             "; properties hold int, byte, bool, float, string or null");
            return false;
        }
        // get_if yields null for a non-string value, so the length test applies to strings alone.
        if (auto* s = std::get_if<std::string>(&value);
            s && s->size() > NetLimits::kMaxStringValue) {
            Debug::LogErrorF("network: ", what, " key \"", key,
                             "\" holds a string that is too long");
            return false;
        }
    }
    return true;
}

// The table is taken by value, so the update is tried on a copy and the live table stays untouched
// if it does not fit. Counting afterwards lets an update that merely changes existing keys pass
// even when the table is full.
bool FitsTable(NetProperties table, const NetProperties& update, const char* what) {
    ApplyProperties(table, update);
    if (table.size() <= NetLimits::kMaxPropsPerTable) return true;
    Debug::LogErrorF("network: ", what, " would hold more than ", NetLimits::kMaxPropsPerTable,
                     " keys");
    return false;
}

// The length is measured in bytes, so a name in a non-Latin script reaches the limit with fewer
// characters. An empty name passes.
bool ValidRoomName(const std::string& name) {
    if (name.size() <= NetLimits::kMaxRoomName) return true;
    Debug::LogErrorF("network: room name longer than ", NetLimits::kMaxRoomName, " characters");
    return false;
}
}  // namespace

// Compares numbers with the room's current master, so nothing needs updating on the player when
// the master changes. The test for a positive number excludes a local player who is outside a
// room.
bool NetPlayer::IsMasterClient() const {
    return client_->room_ && actor_ > 0 && client_->room_->MasterClientId() == actor_;
}

bool NetPlayer::SetCustomProperties(const NetProperties& update) {
    // Other players' properties arrive through PlayerPropsChanged. Here they can be read but not
    // set.
    if (!isLocal_) {
        Debug::LogErrorF("network: cannot set properties of player ", actor_, "; only your own");
        return false;
    }
    return client_->SetLocalPlayerProperties(update);
}

// These are plain pointers to players the room owns, valid while the player stays in the table. Do
// not keep them past a leave or a room change.
std::vector<NetPlayer*> NetRoom::Players() const {
    std::vector<NetPlayer*> out;
    for (const auto& [actor, p] : players_) out.push_back(p.get());
    return out;
}

NetPlayer* NetRoom::GetPlayer(std::int32_t actor) const {
    auto it = players_.find(actor);
    return it == players_.end() ? nullptr : it->second.get();
}

bool NetRoom::SetCustomProperties(const NetProperties& update) {
    return client_->SetRoomProperties(update);
}
bool NetRoom::SetIsOpen(bool open) {
    return client_->SetRoomOpen(open);
}
bool NetRoom::SetIsVisible(bool visible) {
    return client_->SetRoomVisible(visible);
}

// Besides logging, this guards the room pointer: SetRoomProperties, SetRoomOpen and SetRoomVisible
// use room_ directly after it succeeds.
bool NetworkClient::CheckInRoom(const char* what) const {
    if (InRoom()) return true;
    Debug::LogErrorF("network: ", what, " needs a room");
    return false;
}

// Starts a join whose outcome comes later, as JoinedRoom or OpFailed. The return value tells just
// whether the request went out. JoinRoom and CreateRoom work the same way.
bool NetworkClient::JoinRandomRoom(const NetProperties& expected, std::uint8_t expectedMaxPlayers) {
    if (state_ != ClientState::ConnectedToMaster) {
        Debug::LogError("network: join random needs a connection and no room");
        return false;
    }
    if (!ValidUpdate(expected, "join filter")) return false;
    // The player's properties travel with the request, including those set before any room was
    // joined.
    if (!SendReliable(Msg::JoinRandom{expected, expectedMaxPlayers, local_->props_})) return false;
    // Set after the send succeeded, so a failed send leaves the client free to try again. While it
    // is Joining, a second join or create is refused.
    state_ = ClientState::Joining;
    return true;
}

bool NetworkClient::CreateRoom(const std::string& name, const RoomOptions& options) {
    if (state_ != ClientState::ConnectedToMaster) {
        Debug::LogError("network: create room needs a connection and no room");
        return false;
    }
    // The room's starting properties go through the same check as a later update, so the limit per
    // update also caps what a room can be created with.
    if (!ValidRoomName(name) || !ValidUpdate(options.customRoomProperties, "room properties"))
        return false;
    // Counts the keys alone. A lobby key that has no matching room property is not reported.
    if (options.customRoomPropertiesForLobby.size() > NetLimits::kMaxLobbyKeys) {
        Debug::LogErrorF("network: more than ", NetLimits::kMaxLobbyKeys, " lobby keys");
        return false;
    }
    Msg::CreateRoom m;
    m.name = name;
    m.visible = options.isVisible;
    m.open = options.isOpen;
    m.maxPlayers = options.maxPlayers;
    m.props = options.customRoomProperties;
    m.lobbyKeys = options.customRoomPropertiesForLobby;
    m.playerProps = local_->props_;
    if (!SendReliable(m)) return false;
    state_ = ClientState::Joining;
    return true;
}

bool NetworkClient::JoinRoom(const std::string& name) {
    if (state_ != ClientState::ConnectedToMaster) {
        Debug::LogError("network: join room needs a connection and no room");
        return false;
    }
    if (!ValidRoomName(name)) return false;
    if (!SendReliable(Msg::JoinRoom{name, local_->props_})) return false;
    state_ = ClientState::Joining;
    return true;
}

bool NetworkClient::LeaveRoom(bool becomeInactive) {
    if (!CheckInRoom("leave room")) return false;
    if (!SendReliable(Msg::LeaveRoom{becomeInactive})) return false;
    // The room and its objects stay until LeftRoom arrives, where they are cleared. Until then
    // room_ is still set.
    state_ = ClientState::Leaving;
    return true;
}

// Null outside a room, and also when the master's number matches no player in the table.
NetPlayer* NetworkClient::MasterClient() const {
    return room_ ? room_->GetPlayer(room_->master_) : nullptr;
}

bool NetworkClient::IsMasterClient() const {
    return local_->IsMasterClient();
}

std::vector<NetPlayer*> NetworkClient::PlayerList() const {
    return room_ ? room_->Players() : std::vector<NetPlayer*>{};
}

// Removing by pointer works because the join puts the local player object itself into the room's
// table, not a copy.
std::vector<NetPlayer*> NetworkClient::PlayerListOthers() const {
    std::vector<NetPlayer*> out = PlayerList();
    std::erase(out, local_.get());
    return out;
}

// Safe to call without a room, which is why the views and event handlers use it and not room_
// directly.
NetPlayer* NetworkClient::FindPlayer(std::int32_t actor) const {
    return room_ ? room_->GetPlayer(actor) : nullptr;
}

// Cuts the name to the byte limit, then steps back while the first dropped byte is a UTF-8
// continuation byte. With a limit of 4, "abcé" has 5 bytes and its last one is a continuation, so
// the cut moves from 4 to 3 and leaves "abc".
void NetworkClient::SetNickName(const std::string& nickname) {
    // The limit counts bytes: a cut never lands inside a character, so a name in another
    // script stays well-formed text for every name tag that shows it.
    std::size_t keep = std::min(nickname.size(), NetLimits::kMaxNickname);
    // (A character has at most three trailing bytes; past that the text was never UTF-8.)
    for (std::size_t back = 0; keep < nickname.size() && keep > 0 && back < 3 &&
                               (static_cast<unsigned char>(nickname[keep]) & 0xC0) == 0x80;
         ++back) {
        --keep;
    }
    std::string n = nickname.substr(0, keep);
    if (n.size() != nickname.size())
        Debug::LogWarningF("network: nickname cut to ", n.size(), " bytes (at most ", NetLimits::kMaxNickname, ")");
    // Compared after the cut, so setting the same overlong name twice sends it once.
    if (n == local_->nickname_) return;
    local_->nickname_ = n;
    // Without a connection the name is just stored.
    if (IsConnected()) SendReliable(Msg::SetNickname{n});
}

const std::string& NetworkClient::NickName() const {
    return local_->nickname_;
}

bool NetworkClient::SetRoomProperties(const NetProperties& update) {
    // The order matters: FitsTable reads room_->props_, which exists only once CheckInRoom has
    // passed.
    if (!CheckInRoom("room properties") || !ValidUpdate(update, "room properties") ||
        !FitsTable(room_->props_, update, "the room's properties")) {
        return false;
    }
    // Applied at once, so a read right after the call sees the new values without waiting for the
    // server. OnRoomPropertiesUpdate is not called here but when RoomPropsChanged arrives.
    ApplyProperties(room_->props_, update);
    return SendReliable(Msg::SetRoomProps{update});
}

// Works with or without a room, unlike SetRoomProperties, since the local player outlives the
// rooms it joins.
bool NetworkClient::SetLocalPlayerProperties(const NetProperties& update) {
    if (!ValidUpdate(update, "player properties") ||
        !FitsTable(local_->props_, update, "the player's properties")) {
        return false;
    }
    ApplyProperties(local_->props_, update);
    // Outside a room they wait for the next join, which carries them in.
    if (InRoom()) return SendReliable(Msg::SetPlayerProps{update});
    return true;
}

bool NetworkClient::SetRoomOpen(bool open) {
    if (!CheckInRoom("open or close the room")) return false;
    if (!IsMasterClient()) {
        Debug::LogError("network: only the master client may open or close the room");
        return false;
    }
    // Changed here before the server answers. A later RoomFlagsChanged overwrites it with the
    // server's value.
    room_->open_ = open;
    // kOpen says which flag is meant. The false fills the visibility field and does not ask to
    // hide the room; SetRoomVisible does the reverse.
    return SendReliable(Msg::SetRoomFlags{Msg::SetRoomFlags::kOpen, open, false});
}

bool NetworkClient::SetRoomVisible(bool visible) {
    if (!CheckInRoom("show or hide the room")) return false;
    if (!IsMasterClient()) {
        Debug::LogError("network: only the master client may show or hide the room");
        return false;
    }
    room_->visible_ = visible;
    return SendReliable(Msg::SetRoomFlags{Msg::SetRoomFlags::kVisible, false, visible});
}

// ---- room events ---------------------------------------------------------------------

void NetworkClient::ClearRoom() {
    // Every networked object goes, with its destroy callback, newest first.
    while (!views_.empty()) {
        // Looked up anew in each round, because a destroy callback may remove further views and
        // leave a stored iterator dangling.
        auto last = std::prev(views_.end());
        std::shared_ptr<NetView> view = last->second;
        // The room and its players still exist at this point, so the callback can ask for the
        // view's owner or the master.
        if (objects_) objects_->OnNetworkDestroy(*view);
        view->destroyed_ = true;
        // Erasing by id does nothing if the callback already removed the entry.
        views_.erase(view->viewId_);
    }
    room_.reset();
    // With -1, IsMine and IsMasterClient are false until the next join gives a new number. The
    // nickname and properties are kept for that join.
    local_->actor_ = -1;
    nextViewNumber_ = 1;
}

void NetworkClient::On(Msg::JoinedRoom& m) {
    // A join reply that nobody is waiting for is dropped, so it cannot replace a room in use.
    if (state_ != ClientState::Joining) return;
    room_ = std::make_unique<NetRoom>(*this);
    room_->name_ = m.name;
    room_->visible_ = m.visible;
    room_->open_ = m.open;
    room_->maxPlayers_ = m.maxPlayers;
    room_->master_ = m.master;
    room_->props_ = m.props;
    room_->lobbyKeys_ = m.lobbyKeys;
    for (auto& p : m.players) {
        if (p.actor == m.localActor) {
            local_->actor_ = p.actor;
            // The server's copy replaces the local properties, so both sides start from the same
            // table.
            local_->props_ = p.props;
            // The shared local player object itself goes into the table. PlayerListOthers and the
            // PlayerLeft handler recognise it by comparing pointers.
            room_->players_[p.actor] = local_;
        } else {
            auto other = std::make_shared<NetPlayer>(*this, p.actor, p.nickname, false);
            other->props_ = std::move(p.props);
            room_->players_[p.actor] = std::move(other);
        }
    }
    if (!room_->players_.count(m.localActor)) {
        // A snapshot without ourselves in it cannot be used.
        Debug::LogError("network: joined-room message without the local player; leaving");
        room_.reset();
        state_ = ClientState::ConnectedToMaster;
        return;
    }
    // The room is complete and the state set before any callback runs, so a callback can already
    // create objects or send calls.
    state_ = ClientState::Joined;
    Debug::LogF("network: joined room ", m.name, " as actor ", m.localActor);
    // The creator of a room gets both callbacks, first OnCreatedRoom and then OnJoinedRoom.
    if (m.created) Deliver([](NetworkCallbacks& l) { l.OnCreatedRoom(); });
    Deliver([](NetworkCallbacks& l) { l.OnJoinedRoom(); });
}

void NetworkClient::On(Msg::OpFailed& m) {
    if (state_ != ClientState::Joining) return;
    // Reset before the callbacks, so OnJoinRandomFailed, for instance, can call CreateRoom
    // straight away.
    state_ = ClientState::ConnectedToMaster;
    const int code = m.code;
    const std::string text = m.message;
    switch (static_cast<Msg::RoomOp>(m.op)) {
        case Msg::RoomOp::Create:
            Deliver([&](NetworkCallbacks& l) { l.OnCreateRoomFailed(code, text); });
            break;
        case Msg::RoomOp::Join:
            Deliver([&](NetworkCallbacks& l) { l.OnJoinRoomFailed(code, text); });
            break;
        case Msg::RoomOp::JoinRandom:
            Deliver([&](NetworkCallbacks& l) { l.OnJoinRandomFailed(code, text); });
            break;
        default:
            // The client is still back in the connected state here, but no callback tells the game
            // about it.
            Debug::LogErrorF("network: failure of unknown operation ", int(m.op));
            break;
    }
}

void NetworkClient::On(Msg::LeftRoom&) {
    if (state_ != ClientState::Leaving) return;
    held_.clear();  // anything still held belonged to the room we left
    ClearRoom();
    // Set after the room is cleared and before the callbacks, which may then start another join.
    state_ = ClientState::ConnectedToMaster;
    Deliver([](NetworkCallbacks& l) { l.OnLeftRoom(); });
    // Checked again because OnLeftRoom may have begun a new join. The state is then Joining, and
    // announcing a plain connection would be wrong.
    if (state_ == ClientState::ConnectedToMaster)
        Deliver([](NetworkCallbacks& l) { l.OnConnectedToMaster(); });
}

void NetworkClient::On(Msg::PlayerJoined& m) {
    // A player already in the table is ignored, so a repeated message neither replaces the object
    // nor calls back twice. That also covers the local player.
    if (!room_ || room_->players_.count(m.player.actor)) return;
    auto p = std::make_shared<NetPlayer>(*this, m.player.actor, m.player.nickname, false);
    p->props_ = std::move(m.player.props);
    // Added before the callback, so player lists read inside it include the newcomer.
    room_->players_[p->actor_] = p;
    Deliver([&p](NetworkCallbacks& l) { l.OnPlayerEnteredRoom(*p); });
}

void NetworkClient::On(Msg::PlayerLeft& m) {
    if (!room_) return;
    auto it = room_->players_.find(m.actor);
    // Our own departure is handled by LeftRoom, so the local player is not removed here.
    if (it == room_->players_.end() || it->second == local_) return;
    // Keeps the player alive after the erase, for OnPlayerLeftRoom at the end.
    std::shared_ptr<NetPlayer> leaver = it->second;
    // Erased before the owned objects go, so Owner() of those views is null inside their destroy
    // callbacks.
    room_->players_.erase(it);
    // The leaver's objects vanish here as on every other client; room objects stay.
    std::vector<std::int32_t> owned;
    // Ids are collected first, because RemoveView erases from views_ and would break this loop.
    for (const auto& [id, view] : views_) {
        if (view->owner_ == m.actor) owned.push_back(id);
    }
    for (std::int32_t id : owned) RemoveView(id);
    // The room is tested again because the destroy callbacks run game code. If master 1 leaves and
    // the message names 2, the values differ and the switch is announced; if actor 3 leaves under
    // master 1, nothing changed.
    const bool switched = room_ && room_->master_ != m.master;
    if (room_) room_->master_ = m.master;
    if (switched) {
        if (NetPlayer* master = MasterClient()) {
            Deliver([master](NetworkCallbacks& l) { l.OnMasterClientSwitched(*master); });
        }
    }
    // Comes after the master switch, so the game already sees the new master and a player list
    // without the leaver.
    Deliver([&leaver](NetworkCallbacks& l) { l.OnPlayerLeftRoom(*leaver); });
}

void NetworkClient::On(Msg::RoomPropsChanged& m) {
    if (!room_) return;
    ApplyProperties(room_->props_, m.props);
    Deliver([&m](NetworkCallbacks& l) { l.OnRoomPropertiesUpdate(m.props); });
}

void NetworkClient::On(Msg::PlayerPropsChanged& m) {
    NetPlayer* p = FindPlayer(m.actor);
    if (!p) return;
    // FindPlayer has shown that the entry exists, so the brackets add nothing. The shared
    // reference keeps the player alive even if a callback ends up removing it.
    std::shared_ptr<NetPlayer> keep = room_->players_[m.actor];
    ApplyProperties(p->props_, m.props);
    Deliver([&](NetworkCallbacks& l) { l.OnPlayerPropertiesUpdate(*keep, m.props); });
}

void NetworkClient::On(Msg::NicknameChanged& m) {
    // Applied silently: no callback is delivered, so a name display has to read the nickname
    // again. An unknown actor is ignored.
    if (NetPlayer* p = FindPlayer(m.actor)) p->nickname_ = m.nickname;
}

void NetworkClient::On(Msg::RoomFlagsChanged& m) {
    if (!room_) return;
    // Both flags are overwritten together, whichever one changed, and no callback follows.
    room_->open_ = m.open;
    room_->visible_ = m.visible;
}
