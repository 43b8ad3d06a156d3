#pragma once

// A networked object's identity on this client: its room-unique view id, its owner, what
// it was made from, the remote-call handlers its components registered by name and its
// state-stream callback. Made by NetworkClient::Instantiate (the local copy) or by the
// room's events (remote copies); gone once destroyed (IsDestroyed, FindView returns null).

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/multiplayer/NetMessages.h"
#include "platform/multiplayer/NetValue.h"

class NetPlayer;
class NetStream;
class NetworkClient;
class NetView;

// What a receiving handler learns besides the arguments.
struct RpcInfo {
    NetPlayer* sender = nullptr;  // the true sender, as stamped by the server
    NetView* view = nullptr;
};

class NetView {
public:
    using RpcHandler = std::function<void(const std::vector<NetValue>& args, const RpcInfo& info)>;
    using StreamHandler = std::function<void(NetStream& stream, NetPlayer* sender)>;

    NetView(NetworkClient& client, std::int32_t viewId) : client_(&client), viewId_(viewId) {}

    std::int32_t ViewID() const { return viewId_; }
    std::int32_t OwnerActorNr() const { return owner_; }  // 0 for room objects
    std::int32_t CreatorActorNr() const { return creator_; }
    bool IsRoomObject() const { return owner_ == 0; }
    // Owned by the local player, or a room object while this client is master.
    bool IsMine() const;
    NetPlayer* Owner() const;
    bool IsDestroyed() const { return destroyed_; }

    const std::string& TemplateName() const { return templateName_; }
    std::uint8_t Group() const { return group_; }
    const std::vector<NetValue>& InstantiationData() const { return data_; }
    Vector3 SpawnPosition() const { return position_; }
    Quaternion SpawnRotation() const { return rotation_; }

    // Handlers by call name; a name with no handler here is logged and ignored.
    void SetRpcHandler(const std::string& name, RpcHandler handler) {
        rpcs_[name] = std::move(handler);
    }
    const RpcHandler* FindRpcHandler(const std::string& name) const;
    // Called with a writing stream on the owner's copy at the send rate, with a reading
    // stream on the others when an update arrives. Several handlers (one per observed
    // component) share one stream in the order they were added, each writing and reading
    // its own values.
    void SetStreamHandler(StreamHandler handler) {
        streams_.clear();
        AddStreamHandler(std::move(handler));
    }
    void AddStreamHandler(StreamHandler handler) { streams_.push_back(std::move(handler)); }
    bool HasStreamHandler() const { return !streams_.empty(); }
    // The stream's last sequence number: sent (owner's copy) or accepted (the others).
    std::uint16_t StreamSeq() const { return streamSeq_; }

    // Remote calls on this view (see NetworkClient::Rpc).
    bool RPC(const std::string& method, RpcTarget target, std::vector<NetValue> args = {});
    bool RPC(const std::string& method, const NetPlayer& to, std::vector<NetValue> args = {});

    // For the game's glue: the component or object bound to this view.
    std::any component;

private:
    friend class NetworkClient;
    NetworkClient* client_;
    std::int32_t viewId_;
    std::int32_t owner_ = 0;
    std::int32_t creator_ = 0;
    bool destroyed_ = false;
    std::string templateName_;
    std::uint8_t group_ = 0;
    std::vector<NetValue> data_;
    Vector3 position_;
    Quaternion rotation_;
    std::unordered_map<std::string, RpcHandler> rpcs_;
    void RunStreams(NetStream& stream, NetPlayer* sender);
    std::vector<StreamHandler> streams_;
    std::uint16_t streamSeq_ = 0;  // last sent (owner) or last accepted (others)
    bool streamSeen_ = false;
};
