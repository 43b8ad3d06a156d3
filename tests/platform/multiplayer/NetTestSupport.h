#pragma once

// Shared pieces of the multiplayer tests: an in-process room server on a free loopback
// port, and game clients that each run an engine context on a thread of their own,
// recording every callback, object and call in order.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/multiplayer/CallSchema.h"
#include "platform/multiplayer/NetObjectHandler.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetStream.h"
#include "platform/multiplayer/NetView.h"
#include "platform/multiplayer/NetworkCallbacks.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/RoomServer.h"

std::string ToText(const NetValue& v);
std::string ToText(const NetProperties& p);

// The calls the tests relay: every target form allowed, one int (or none).
CallSchema TestSchema();

struct TestServerOptions {
    std::int32_t clockStart = 0;
    std::uint32_t peerTimeoutMs = 10000;
    std::vector<std::string> regions = {"eu", "us"};
    CallSchema schema = TestSchema();
    double floodRate = 200, floodBurst = 400;
    std::int64_t helloDeadlineMs = 5000;
    int maxWaitingPerAddress = 32;
    double joinByNameRate = 1, joinByNameBurst = 5;
    int maxClients = 1024, spareSlots = 32;
};

class TestServer {
public:
    explicit TestServer(TestServerOptions options = {});
    ~TestServer();
    std::string address() const;
    RoomServer& server() { return *server_; }
    const RoomServiceStats& stats() const { return server_->stats(); }

private:
    std::unique_ptr<RoomServer> server_;
};

// Records what one client saw, on that client's thread. Also makes the networked
// objects: each view gets a logging handler for every name in `rpcNames`, and a
// stream handler that writes `streamOut` (when owned) or logs what it reads.
class ClientRecorder final : public NetworkCallbacks, public NetObjectHandler {
public:
    std::vector<std::string> log;
    std::vector<std::string> rpcNames = {"Ping", "Note", "Hit", "Close"};
    std::vector<NetValue> streamOut;
    // Runs inside the local creation of a view (for nested instantiations).
    std::function<void(NetView&)> onCreate;
    NetworkClient* client = nullptr;

    void OnConnectedToMaster() override { log.push_back("ConnectedToMaster"); }
    void OnDisconnected(DisconnectCause c) override {
        log.push_back(std::string("Disconnected ") + DisconnectCauseName(c));
    }
    void OnCreatedRoom() override { log.push_back("CreatedRoom"); }
    void OnCreateRoomFailed(int code, const std::string&) override {
        log.push_back("CreateRoomFailed " + std::to_string(code));
    }
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(int code, const std::string&) override {
        log.push_back("JoinRoomFailed " + std::to_string(code));
    }
    void OnJoinRandomFailed(int code, const std::string&) override {
        log.push_back("JoinRandomFailed " + std::to_string(code));
    }
    void OnLeftRoom() override { log.push_back("LeftRoom"); }
    void OnPlayerEnteredRoom(NetPlayer& p) override {
        log.push_back("PlayerEntered " + std::to_string(p.ActorNumber()));
    }
    void OnPlayerLeftRoom(NetPlayer& p) override;
    void OnRoomPropertiesUpdate(const NetProperties& changed) override {
        log.push_back("RoomProps " + ToText(changed));
    }
    void OnPlayerPropertiesUpdate(NetPlayer& p, const NetProperties& changed) override {
        log.push_back("PlayerProps " + std::to_string(p.ActorNumber()) + " " + ToText(changed));
    }
    void OnMasterClientSwitched(NetPlayer& m) override {
        log.push_back("MasterSwitched " + std::to_string(m.ActorNumber()));
    }
    void OnNetworkInstantiate(NetView& view) override;
    void OnNetworkDestroy(NetView& view) override {
        log.push_back("Destroy " + std::to_string(view.ViewID()) + " " + view.TemplateName());
    }

    bool Saw(const std::string& line) const;
};

class TestClient {
public:
    TestClient(std::string name, NetworkSettings settings);
    ~TestClient();

    // Runs `fn` on the client's thread between two frames and returns its result.
    template <class F>
    auto Run(F&& fn)
        -> decltype(fn(std::declval<NetworkClient&>(), std::declval<ClientRecorder&>())) {
        using R = decltype(fn(std::declval<NetworkClient&>(), std::declval<ClientRecorder&>()));
        // Already on the client's thread (a Run inside a WaitFor predicate): posting would
        // wait on itself.
        if (std::this_thread::get_id() == thread_.get_id()) return fn(*client_, recorder_);
        std::packaged_task<R()> task([&] { return fn(*client_, recorder_); });
        auto result = task.get_future();
        Post([&task] { task(); });
        return result.get();
    }
    // Frames until `pred` holds, at most `maxFrames`; true when it held.
    bool WaitFor(const std::function<bool(NetworkClient&, ClientRecorder&)>& pred,
                 int maxFrames = 4000);
    bool WaitForLog(const std::string& line, int maxFrames = 4000);
    std::vector<std::string> Log();
    void ClearLog();

    // Connects and waits for the master server.
    bool ConnectAndWait();
    // Creates a room (empty name: server chooses) and waits until joined.
    bool CreateAndWait(const std::string& name, const RoomOptions& options);
    bool JoinAndWait(const std::string& name);
    std::string RoomName();
    int Actor();

    const std::string& name() const { return name_; }

private:
    void Post(std::function<void()> task);
    void Loop();

    std::string name_;
    NetworkSettings settings_;
    NetworkClient* client_ = nullptr;
    ClientRecorder recorder_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> tasks_;
    bool stop_ = false;
    std::thread thread_;
};

NetworkSettings SettingsFor(const TestServer& server, const std::string& region = "eu",
                            const std::string& appVersion = "1");

// Lines of `log` that start with `prefix`, in order.
std::vector<std::string> Lines(const std::vector<std::string>& log, const std::string& prefix);
