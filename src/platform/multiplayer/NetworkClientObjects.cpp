// Networked objects, remote calls, state streams and level loads.

#include <algorithm>
#include <cmath>

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/TimeState.h"
#include "platform/multiplayer/NetObjectHandler.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetStream.h"
#include "platform/multiplayer/NetView.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkLevelLoader.h"
#include "platform/multiplayer/NetworkObjectFactory.h"

namespace {
// Rejects a value list that breaks the send limits, so MakeLocalView, Rpc, RpcToPlayer and
// SendStreams can refuse it before it is encoded. The first violation ends the check with a log
// line that names the list but not the value. An empty list passes.
bool ValidValues(const std::vector<NetValue>& values, const char* what) {
    if (values.size() > NetLimits::kMaxArgs) {
        Debug::LogErrorF("network: ", what, " has more than ", NetLimits::kMaxArgs, " values");
        return false;
    }
    for (const NetValue& v : values) {
        const bool ok = std::visit(
            [](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                // The string test has to come before the generic size() branch below, because
                // std::string has size() too and would otherwise be held to the array limit.
                if constexpr (std::is_same_v<T, std::string>) {
                    return x.size() <= NetLimits::kMaxStringValue;
                } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
                    // Both levels are bounded here: the number of strings, then the length of each
                    // one. The generic branch would check just the count.
                    if (x.size() > NetLimits::kMaxArrayLength) return false;
                    for (const auto& s : x) {
                        if (s.size() > NetLimits::kMaxStringValue) return false;
                    }
                    return true;
                } else if constexpr (requires { x.size(); }) {
                    // Catches the remaining alternatives that have a size(). Plain scalars fall
                    // through to the last branch and pass.
                    return x.size() <= NetLimits::kMaxArrayLength;
                } else {
                    return true;
                }
            },
            v);
        if (!ok) {
            Debug::LogErrorF("network: ", what, " has a string or array over the limit");
            return false;
        }
    }
    return true;
}
}  // namespace

// ---- NetView -------------------------------------------------------------------------

bool NetView::IsMine() const {
    // Ownership is worked out on demand, not stored. With owner_ 0 the view belongs to whoever is
    // master now, so the answer can change when the master does. ClearRoom sets the local number
    // to -1, so outside a room the check below returns false.
    const std::int32_t me = client_->local_->ActorNumber();
    if (me <= 0 || destroyed_) return false;
    return owner_ == 0 ? client_->IsMasterClient() : owner_ == me;
}

// Null when nobody in the room has the owner's number, for example once the owner has left.
// Callers have to check.
NetPlayer* NetView::Owner() const {
    return client_->FindPlayer(owner_);
}

// All handlers share one stream, whether it is being written or read. What one handler writes or
// consumes moves on the next, so both ends need matching handlers in the same order.
void NetView::RunStreams(NetStream& stream, NetPlayer* sender) {
    // A copy: a handler may add or replace handlers while it runs.
    const auto handlers = streams_;
    for (const StreamHandler& h : handlers) h(stream, sender);
}

// The pointer leads into rpcs_ and is good just until that entry is removed or replaced, which is
// why RunRpc copies the handler before calling it.
const NetView::RpcHandler* NetView::FindRpcHandler(const std::string& name) const {
    auto it = rpcs_.find(name);
    return it == rpcs_.end() ? nullptr : &it->second;
}

bool NetView::RPC(const std::string& method, RpcTarget target, std::vector<NetValue> args) {
    return client_->Rpc(*this, method, target, std::move(args));
}

// Passes on the actor number, not the player object, so RpcToPlayer looks the player up again and
// refuses one who has left.
bool NetView::RPC(const std::string& method, const NetPlayer& to, std::vector<NetValue> args) {
    return client_->RpcToPlayer(*this, method, to.ActorNumber(), std::move(args));
}

// ---- objects -------------------------------------------------------------------------

std::int32_t NetworkClient::NextViewId() {
    // Each actor numbers views in a block of its own, so clients can pick ids without asking one
    // another. If kViewsPerActor were 1000, actor 2 would use 2001 to 2999. Offset 0 is not handed
    // out.
    const std::int32_t base = local_->actor_ * NetLimits::kViewsPerActor;
    // Numbers are reused once their object is gone, so a long match does not run out.
    for (std::int32_t tries = 1; tries < NetLimits::kViewsPerActor; ++tries) {
        const std::int32_t n = nextViewNumber_;
        // Steps through 1 to kViewsPerActor - 1 and back to 1. With a block of 1000, 5 becomes 6,
        // while 999 % 999 + 1 gives 1.
        nextViewNumber_ = nextViewNumber_ % (NetLimits::kViewsPerActor - 1) + 1;
        if (!views_.count(base + n)) return base + n;
    }
    // Every offset was tried once and all are taken. Zero is the failure value that MakeLocalView
    // tests for.
    return 0;
}

// Builds the view from the message and registers it, without telling the game. An existing entry
// under the same id would be replaced, so callers make sure the id is free first: NextViewId for
// local objects, the duplicate check for received ones.
std::shared_ptr<NetView> NetworkClient::AddView(const Msg::Instantiate& o, std::int32_t owner,
                                                std::int32_t creator) {
    auto view = std::make_shared<NetView>(*this, o.viewId);
    view->owner_ = owner;
    view->creator_ = creator;
    view->templateName_ = o.templateName;
    view->group_ = o.group;
    view->data_ = o.data;
    view->position_ = o.position;
    view->rotation_ = o.rotation;
    views_[o.viewId] = view;
    return view;
}

// Called after AddView, so the view can already be found by id while the game builds its object.
// If there is still no handler after the install attempt, the error is logged and the view stays
// registered.
void NetworkClient::CreateObject(NetView& view) {
    // Unless the game set a handler of its own, objects are built from its templates.
    if (!objects_) NetworkObjectFactory::Install();
    if (objects_)
        objects_->OnNetworkInstantiate(view);
    else
        Debug::LogErrorF("network: no object handler to create \"", view.templateName_, "\"");
}

// Shared path of Instantiate and InstantiateRoomObject. Every refusal happens before the view is
// registered or sent, so a null result leaves views_ as it was.
std::shared_ptr<NetView> NetworkClient::MakeLocalView(const std::string& templateName,
                                                      Vector3 position, Quaternion rotation,
                                                      std::uint8_t group,
                                                      std::vector<NetValue> data, bool roomObject) {
    if (!CheckInRoom("instantiate")) return nullptr;
    if (templateName.empty() || templateName.size() > NetLimits::kMaxTemplateName ||
        !ValidValues(data, "instantiation data")) {
        Debug::LogErrorF("network: cannot instantiate \"", templateName, "\"");
        return nullptr;
    }
    if (roomObject && !IsMasterClient()) {
        Debug::LogError("network: only the master client may create room objects");
        return nullptr;
    }
    // A room object also takes its id from the creating master's block. Only its owner is set to
    // 0.
    const std::int32_t id = NextViewId();
    if (id == 0) {
        Debug::LogErrorF("network: no free view id for \"", templateName, "\"; every one of ",
                         NetLimits::kViewsPerActor - 1, " is in use");
        return nullptr;
    }
    // The data is moved into the message, and AddView then copies from the message, which has to
    // stay whole for the send below.
    Msg::Instantiate m{id, templateName, position, rotation, group, roomObject, std::move(data)};
    std::shared_ptr<NetView> view = AddView(m, roomObject ? 0 : local_->actor_, local_->actor_);
    // Sent before the local creation runs, so instantiations nested inside it reach the
    // others after this one.
    SendReliable(m);
    CreateObject(*view);
    return view;
}

std::shared_ptr<NetView> NetworkClient::Instantiate(const std::string& templateName,
                                                    Vector3 position, Quaternion rotation,
                                                    std::uint8_t group,
                                                    std::vector<NetValue> data) {
    return MakeLocalView(templateName, position, rotation, group, std::move(data), false);
}

std::shared_ptr<NetView> NetworkClient::InstantiateRoomObject(const std::string& templateName,
                                                              Vector3 position,
                                                              Quaternion rotation,
                                                              std::uint8_t group,
                                                              std::vector<NetValue> data) {
    return MakeLocalView(templateName, position, rotation, group, std::move(data), true);
}

// Announces the destroy, then removes the view here at once. A second call for the same view
// returns false without a log line.
bool NetworkClient::Destroy(NetView& view) {
    if (!CheckInRoom("destroy")) return false;
    if (view.destroyed_ || !views_.count(view.viewId_)) return false;
    // An owner number that matches no player in the room counts as gone, and the master may then
    // clean up. Owner 0 is left out because it marks a room object, not a missing player.
    const bool ownerGone = view.owner_ != 0 && !FindPlayer(view.owner_);
    // If actor 3 is master, it may destroy views of owner 3, of owner 0 and of an actor who left,
    // but not those of actor 2 while that player is in the room.
    if (view.owner_ != local_->actor_ && !(IsMasterClient() && (view.owner_ == 0 || ownerGone))) {
        Debug::LogErrorF("network: cannot destroy view ", view.viewId_, " of actor ", view.owner_,
                         "; only its owner (or the master, for room objects) may");
        return false;
    }
    SendReliable(Msg::Destroy{view.viewId_});
    RemoveView(view.viewId_);
    return true;
}

// Unknown ids are ignored, so a destroy that arrives after the view is gone does no harm.
void NetworkClient::RemoveView(std::int32_t viewId) {
    auto it = views_.find(viewId);
    if (it == views_.end()) return;
    // Holds the view through the callback and the erase, either of which could drop the map's
    // reference.
    std::shared_ptr<NetView> view = it->second;
    // The callback runs while the view is still registered and not yet marked destroyed, so the
    // game can look it up one last time.
    if (objects_) objects_->OnNetworkDestroy(*view);
    view->destroyed_ = true;
    // Erased by id, not by the iterator found above, because the callback may have changed the map
    // meanwhile.
    views_.erase(viewId);
}

// Drops a view without sending anything and without calling OnNetworkDestroy, unlike Destroy and
// RemoveView.
void NetworkClient::ForgetView(const NetView& view) {
    auto it = views_.find(view.viewId_);
    // Only this very view: its id may already belong to a newer object.
    if (it == views_.end() || it->second.get() != &view) return;
    it->second->destroyed_ = true;
    views_.erase(it);
}

std::shared_ptr<NetView> NetworkClient::FindView(std::int32_t viewId) const {
    auto it = views_.find(viewId);
    return it == views_.end() ? nullptr : it->second;
}

// The result holds shared references, so a caller may destroy views while walking it.
std::vector<std::shared_ptr<NetView>> NetworkClient::Views() const {
    std::vector<std::shared_ptr<NetView>> out;
    for (const auto& [id, v] : views_) out.push_back(v);
    return out;
}

// Creates an object announced by the server. Owner and creator are passed separately because a
// room object has owner 0 but still has a creator.
void NetworkClient::On(Msg::Instantiated& m) {
    if (!room_) return;
    const Msg::Instantiate& o = m.object;
    if (views_.count(o.viewId)) {
        Debug::LogErrorF("network: view ", o.viewId, " created twice; ignoring the second");
        return;
    }
    CreateObject(*AddView(o, m.owner, m.sender));
}

void NetworkClient::On(Msg::Destroyed& m) {
    RemoveView(m.viewId);
}

// ---- remote calls --------------------------------------------------------------------

void NetworkClient::RunRpc(NetView& view, const std::string& method,
                           const std::vector<NetValue>& args, NetPlayer* sender) {
    // A missing handler is logged and the call dropped. Rpc still returns true in that case, since
    // its result tells whether the call was sent.
    const NetView::RpcHandler* handler = view.FindRpcHandler(method);
    if (!handler) {
        Debug::LogErrorF("network: view ", view.viewId_, " (", view.templateName_,
                         ") has no handler \"", method, "\"");
        return;
    }
    // Keep the view alive through the handler, which may destroy it.
    std::shared_ptr<NetView> keep = FindView(view.viewId_);
    // A copy, because the handler may register another under the same name while it runs, which
    // would destroy the function being executed.
    const NetView::RpcHandler fn = *handler;
    try {
        fn(args, RpcInfo{sender, &view});
    } catch (const std::exception& e) {
        Debug::LogErrorF("network: handler \"", method, "\" threw: ", e.what());
    }
}

// Sends a call to a group of players. Player is refused as a target because it needs an actor
// number, which RpcToPlayer supplies.
bool NetworkClient::Rpc(NetView& view, const std::string& method, RpcTarget target,
                        std::vector<NetValue> args) {
    if (!CheckInRoom("remote call")) return false;
    if (view.destroyed_ || target >= RpcTarget::Count || target == RpcTarget::Player) {
        Debug::LogErrorF("network: call \"", method, "\" not sent (view gone or bad target)");
        return false;
    }
    if (method.empty() || method.size() > NetLimits::kMaxMethodName || !ValidValues(args, "call"))
        return false;
    // The arguments are copied, not moved, because the local run below needs them after the send.
    Msg::Rpc m{view.viewId_, method, static_cast<std::uint8_t>(target), 0, args};
    // A failed send skips the local run, so this client does not act on a call the others will not
    // get.
    if (!SendReliable(m)) return false;
    // "All" runs here at once; the server relays it to the others.
    if (target == RpcTarget::All || target == RpcTarget::AllBuffered)
        RunRpc(view, method, args, local_.get());
    return true;
}

// Sends to one actor and runs nothing here, even when that actor is the local player.
bool NetworkClient::RpcToPlayer(NetView& view, const std::string& method, std::int32_t actor,
                                std::vector<NetValue> args) {
    if (!CheckInRoom("remote call")) return false;
    if (view.destroyed_ || !FindPlayer(actor)) {
        Debug::LogErrorF("network: call \"", method, "\" not sent (view gone or no player ", actor,
                         ")");
        return false;
    }
    if (method.empty() || method.size() > NetLimits::kMaxMethodName || !ValidValues(args, "call"))
        return false;
    return SendReliable(Msg::Rpc{view.viewId_, method, static_cast<std::uint8_t>(RpcTarget::Player),
                                 actor, std::move(args)});
}

void NetworkClient::On(Msg::RpcEvent& m) {
    std::shared_ptr<NetView> view = FindView(m.viewId);
    if (!view) {
        // Normal for a call that crossed the view's destroy on the wire.
        Debug::LogWarningF("network: call \"", m.method, "\" for missing view ", m.viewId);
        return;
    }
    // The sender may be null if that player has already left the room, so handlers must check it
    // before use.
    RunRpc(*view, m.method, m.args, FindPlayer(m.sender));
}

// ---- state streams -------------------------------------------------------------------

bool NetworkClient::SendAsIs(const ClientMessage& m) {
    // Picks the channel from the message type at compile time: Msg::Stream goes to the stream
    // channel, any other type to the reliable one.
    return std::visit(
        [this](const auto& msg) {
            using M = std::decay_t<decltype(msg)>;
            const bool stream = std::is_same_v<M, Msg::Stream>;
            return SendBytes(MessageCodec::Encode(msg), !stream,
                             static_cast<std::uint8_t>(stream ? NetChannel::Stream : NetChannel::Reliable));
        },
        m);
}

void NetworkClient::SetSendRate(int perSecond) {
    // The lower bound keeps SendStreams from dividing by zero. The interval stays between 1/60 of
    // a second and one second.
    sendRate_ = std::clamp(perSecond, 1, 60);
}

void NetworkClient::SendStreams() {
    if (!InRoom()) {
        // Time outside a room does not count, so the first interval after a join starts from
        // nothing.
        sendAccumulator_ = 0;
        return;
    }
    const double interval = 1.0 / sendRate_;
    // Unscaled time keeps updates going when the game is slowed or paused. At 20 sends per second
    // the interval is 0.05; if the sum reaches 0.13, one send goes out and 0.03 is carried over.
    sendAccumulator_ += Engine::Get().time().unscaledDeltaTime;
    if (sendAccumulator_ < interval) return;
    // One send per frame at most; a long frame does not make a burst.
    sendAccumulator_ = std::fmod(sendAccumulator_, interval);
    for (const auto& [id, view] : views_) {
        if (!view->HasStreamHandler() || !view->IsMine()) continue;
        NetStream stream = NetStream::ForWriting();
        view->RunStreams(stream, local_.get());
        // When the handlers wrote nothing, no message goes out and no sequence number is used up.
        if (stream.Count() == 0) continue;
        if (!ValidValues(stream.values(), "state stream")) continue;
        // The counter is the same one that incoming streams set, so a client that takes over a
        // view carries on after the last number it accepted from the former owner. It wraps from
        // 65535 to 0.
        const std::uint16_t seq = ++view->streamSeq_;
        SendBytes(MessageCodec::Encode(Msg::Stream{id, seq, stream.values()}), false,
                  static_cast<std::uint8_t>(NetChannel::Stream));
    }
}

void NetworkClient::On(Msg::StreamEvent& m) {
    std::shared_ptr<NetView> view = FindView(m.viewId);
    // An update for a view we own is ignored, so a late one cannot overwrite the state we are
    // sending ourselves.
    if (!view || !view->HasStreamHandler() || view->IsMine()) return;
    // Sequence numbers wrap; anything not newer than the last accepted one is stale.
    if (view->streamSeen_ && static_cast<std::int16_t>(m.seq - view->streamSeq_) <= 0) return;
    // The signed 16-bit difference in the test above decides what is newer. After 65534, number 2
    // gives +4 and is accepted; after 2, number 65534 gives -4 and is dropped. The first update is
    // taken whatever its number.
    view->streamSeq_ = m.seq;
    view->streamSeen_ = true;
    NetStream stream = NetStream::ForReading(std::move(m.values));
    view->RunStreams(stream, FindPlayer(m.sender));
}

// ---- level loads ---------------------------------------------------------------------

void NetworkClient::SetMessageQueueRunning(bool running) {
    queueRunning_ = running;
}

void NetworkClient::LoadLevel(int sceneIndex) {
    // Switched off before the loader is called, because a loader could finish at once and its
    // callback must be the last to set the flag.
    SetMessageQueueRunning(false);
    // Unless the game set a loader of its own, the engine's scenes are loaded.
    if (!levelLoader_) NetworkLevelLoader::Install();
    if (!levelLoader_) {
        Debug::LogErrorF("network: no level loader for scene ", sceneIndex, "; events go on");
        // Without a loader nobody would run the callback, and the queue would stay stopped.
        SetMessageQueueRunning(true);
        return;
    }
    // The loader has to call this function when the scene is ready, as nothing else here turns the
    // queue back on. It captures the client itself, which therefore has to outlive the load.
    levelLoader_(sceneIndex, [this] { SetMessageQueueRunning(true); });
}
