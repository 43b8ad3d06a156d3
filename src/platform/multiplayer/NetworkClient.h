#pragma once

// The game's client of the room service, one per engine context (Engine::Service). It
// connects to a region, matches and joins rooms, keeps the room's players and
// properties, makes and removes networked objects, sends remote calls and state streams,
// and keeps a shared server clock. The network is polled at the start of each frame,
// where all callbacks are delivered; sends are flushed after LateUpdate.
//
// Sections of the implementation: NetworkClient.cpp (connection, polling, server time,
// callbacks), NetworkClientRooms.cpp (matchmaking, players, properties),
// NetworkClientObjects.cpp (views, calls, streams, level loads).

#include <algorithm>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "platform/multiplayer/EnetLibrary.h"
#include "platform/multiplayer/MessageCodec.h"
#include "platform/multiplayer/NetErrors.h"
#include "platform/multiplayer/NetMessages.h"
#include "platform/multiplayer/NetRoom.h"
#include "platform/multiplayer/NetValue.h"
#include "platform/multiplayer/NetworkCallbacks.h"
#include "platform/multiplayer/NetworkSettings.h"

struct _ENetHost;
struct _ENetPeer;
class NetObjectHandler;
class NetPlayer;
class NetView;
class RoomServer;

enum class ClientState {
    Disconnected,
    Connecting,
    ConnectedToMaster,
    Joining,
    Joined,
    Leaving,
    Disconnecting
};

struct RoomOptions {
    bool isVisible = true;
    bool isOpen = true;
    std::uint8_t maxPlayers = 0;  // 0: the server's cap
    NetProperties customRoomProperties;
    std::vector<std::string> customRoomPropertiesForLobby;  // keys random joins may filter on
};

class NetworkClient final : public EngineSystem {
public:
    NetworkClient();
    ~NetworkClient() override;

    // The current context's client.
    static NetworkClient& Get();

    // ---- connection -------------------------------------------------------------------
    // Settings from the data folder's settings file.
    bool ConnectUsingSettings();
    bool Connect(const NetworkSettings& settings);
    // Switches to a region; while a disconnect is under way the connect waits for it.
    bool ConnectToRegion(const std::string& region);
    void Disconnect();
    bool IsConnected() const;  // connected to the service, in a room or not
    bool IsConnectedAndReady() const {
        return state_ == ClientState::ConnectedToMaster || InRoom();
    }
    bool InRoom() const { return state_ == ClientState::Joined; }
    ClientState State() const { return state_; }
    const std::string& CloudRegion() const { return region_; }
    int GetPing() const { return rtt_; }                // round trip, ms, kept current
    int CountOfPlayers() const { return appPlayers_; }  // connected to this app, all regions
    const std::string& AppVersion() const { return settings_.appVersion; }
    const NetworkSettings& Settings() const { return settings_; }

    // Server time: a signed 32-bit millisecond count shared by the room, good to about
    // half a round trip. Take differences with TimestampDiff (it wraps).
    std::int32_t ServerTimestamp() const;
    double ServerTime() const;  // seconds, from the unsigned timestamp
    static std::int32_t TimestampDiff(std::int32_t later, std::int32_t earlier) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(later) -
                                         static_cast<std::uint32_t>(earlier));
    }

    // ---- rooms ------------------------------------------------------------------------
    bool JoinRandomRoom(const NetProperties& expected = {}, std::uint8_t expectedMaxPlayers = 0);
    // An empty name lets the server choose a unique one.
    bool CreateRoom(const std::string& name, const RoomOptions& options);
    bool JoinRoom(const std::string& name);
    bool LeaveRoom(bool becomeInactive = true);
    NetRoom* CurrentRoom() { return room_.get(); }
    const NetRoom* CurrentRoom() const { return room_.get(); }
    NetPlayer& LocalPlayer() { return *local_; }
    NetPlayer* MasterClient() const;
    bool IsMasterClient() const;
    std::vector<NetPlayer*> PlayerList() const;  // ascending actor number
    std::vector<NetPlayer*> PlayerListOthers() const;
    NetPlayer* FindPlayer(std::int32_t actor) const;
    void SetNickName(const std::string& nickname);
    const std::string& NickName() const;

    bool SetRoomProperties(const NetProperties& update);
    bool SetLocalPlayerProperties(const NetProperties& update);
    bool SetRoomOpen(bool open);
    bool SetRoomVisible(bool visible);

    // ---- networked objects, calls, streams -------------------------------------------
    // The game's objects come from NetworkObjectFactory unless another handler is set.
    void SetObjectHandler(NetObjectHandler* handler) { objects_ = handler; }
    // Creates the local copy (its creation runs before this returns) and the others' copies.
    std::shared_ptr<NetView> Instantiate(const std::string& templateName, Vector3 position,
                                         Quaternion rotation, std::uint8_t group = 0,
                                         std::vector<NetValue> data = {});
    // Master client only: owned by the room, survives the master's departure.
    std::shared_ptr<NetView> InstantiateRoomObject(const std::string& templateName,
                                                   Vector3 position, Quaternion rotation,
                                                   std::uint8_t group = 0,
                                                   std::vector<NetValue> data = {});
    // By the owner, or the master for room objects and a departed player's objects.
    bool Destroy(NetView& view);
    // The view's object went on this client alone (a scene unload, a plain Destroy): the
    // view is dropped here without telling anyone; the others keep their copies.
    void ForgetView(const NetView& view);
    std::shared_ptr<NetView> FindView(std::int32_t viewId) const;
    std::vector<std::shared_ptr<NetView>> Views() const;

    bool Rpc(NetView& view, const std::string& method, RpcTarget target,
             std::vector<NetValue> args);
    bool RpcToPlayer(NetView& view, const std::string& method, std::int32_t actor,
                     std::vector<NetValue> args);

    void SetSendRate(int perSecond);
    int SendRate() const { return sendRate_; }

    // For tests of the server's checks only: puts a message on the wire as it is, past every
    // check this client makes, as a tampered client could. Streams go unreliable.
    bool SendAsIs(const ClientMessage& m);

    // While paused, the room's events are held and later delivered in their order.
    void SetMessageQueueRunning(bool running);
    bool IsMessageQueueRunning() const { return queueRunning_; }
    std::size_t HeldEventCount() const { return held_.size(); }
    // Loads a scene with the room's events held until the loader reports that the new
    // scene's objects have started. NetworkLevelLoader loads the engine's scenes unless
    // another loader is set.
    using LevelLoader = std::function<void(int sceneIndex, std::function<void()> started)>;
    void SetLevelLoader(LevelLoader loader) { levelLoader_ = std::move(loader); }
    void LoadLevel(int sceneIndex);

    // ---- callbacks ---------------------------------------------------------------------
    void AddCallbackTarget(NetworkCallbacks* target);
    void RemoveCallbackTarget(NetworkCallbacks* target);

    // Cuts the connection without telling the server, as a lost network does: the server
    // notices only by its timeout. For tests of dropped players.
    void AbandonConnection();

    // Between frames, for a test that steps a room in lockstep: takes in what has arrived,
    // answers the transport (acknowledgements, resends) and sends what is queued. What came
    // in is held, untouched, for the next frame, which handles it before anything newer.
    void Pump();
    // This client's side of the wire (see NetTraffic). What Pump holds for the next frame
    // has left the wire.
    NetTraffic Traffic() const;

    void BeginFrame() override;
    void PostLateUpdate() override;

private:
    friend class NetPlayer;
    friend class NetRoom;
    friend class NetView;

    struct Incoming;

    // Every registered target in registration order; one added during the delivery waits
    // for the next callback, one removed during it is skipped.
    template <class F>
    void Deliver(F&& f) {
        const auto snapshot = listeners_;
        for (NetworkCallbacks* l : snapshot) {
            if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) continue;
            try {
                f(*l);
            } catch (const std::exception& e) {
                LogCallbackError(e.what());
            }
        }
    }
    static void LogCallbackError(const char* what);
    template <class M>
    bool SendReliable(const M& m) {
        return SendBytes(MessageCodec::Encode(m), true,
                         static_cast<std::uint8_t>(NetChannel::Reliable));
    }
    bool SendBytes(std::vector<std::uint8_t> bytes, bool reliable, std::uint8_t channel);

    bool StartConnect(const std::string& region);
    void Poll(std::vector<Incoming>& out);
    void Process(Incoming& in);
    void Dispatch(ServerMessage& m);
    void FinishDisconnect(DisconnectCause cause);
    void SendPings();
    void ClearRoom();
    bool CheckInRoom(const char* what) const;

    void On(Msg::Welcome& m);
    void On(Msg::Refused& m);
    void On(Msg::Pong& m);
    void On(Msg::JoinedRoom& m);
    void On(Msg::OpFailed& m);
    void On(Msg::LeftRoom& m);
    void On(Msg::PlayerJoined& m);
    void On(Msg::PlayerLeft& m);
    void On(Msg::RoomPropsChanged& m);
    void On(Msg::PlayerPropsChanged& m);
    void On(Msg::NicknameChanged& m);
    void On(Msg::RoomFlagsChanged& m);
    void On(Msg::Instantiated& m);
    void On(Msg::Destroyed& m);
    void On(Msg::RpcEvent& m);
    void On(Msg::StreamEvent& m);

    std::shared_ptr<NetView> MakeLocalView(const std::string& templateName, Vector3 position,
                                           Quaternion rotation, std::uint8_t group,
                                           std::vector<NetValue> data, bool roomObject);
    std::shared_ptr<NetView> AddView(const Msg::Instantiate& o, std::int32_t owner,
                                     std::int32_t creator);
    void CreateObject(NetView& view);
    std::int32_t NextViewId();
    void RunRpc(NetView& view, const std::string& method, const std::vector<NetValue>& args,
                NetPlayer* sender);
    void RemoveView(std::int32_t viewId);
    void SendStreams();

    NetworkSettings settings_;
    std::string region_;
    ClientState state_ = ClientState::Disconnected;
    _ENetHost* host_ = nullptr;
    _ENetPeer* peer_ = nullptr;
    std::shared_ptr<RoomServer> embedded_;
    bool disconnectRequested_ = false;
    DisconnectCause refusedCause_ = DisconnectCause::None;
    std::int64_t disconnectDeadline_ = 0;
    std::optional<std::string> pendingRegion_;

    std::shared_ptr<NetPlayer> local_;
    std::unique_ptr<NetRoom> room_;
    std::map<std::int32_t, std::shared_ptr<NetView>> views_;
    std::int32_t nextViewNumber_ = 1;
    NetObjectHandler* objects_ = nullptr;

    std::vector<NetworkCallbacks*> listeners_;
    std::deque<ServerMessage> held_;  // room events held while the queue is paused
    std::vector<Incoming> pumped_;    // taken in by Pump, for the next frame
    bool queueRunning_ = true;
    LevelLoader levelLoader_;

    // Server clock: offset from our clock, taken from the ping with the shortest round trip
    // of the last few; round trip smoothed for display.
    struct ClockSample {
        std::uint32_t rtt;
        std::uint32_t offset;
    };
    std::deque<ClockSample> clockSamples_;
    std::uint32_t clockOffset_ = 0;
    int rtt_ = 0;
    int appPlayers_ = 0;
    std::int64_t nextPing_ = 0;
    int pingsSent_ = 0;

    int sendRate_ = 10;
    double sendAccumulator_ = 0;
};
