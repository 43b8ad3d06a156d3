/*
 * Supplies the harness for the multiplayer tests: a room server on the local machine, clients that
 * each run an engine loop on their own thread, and a recorder that turns callbacks into lines of
 * text. Tests hand work to a client, whose thread runs it between frames, and they wait by polling
 * a predicate for a limited number of tries. The task queue and the stop flag are shared between
 * threads and guarded by the mutex, while the log is filled and searched on the client's thread.
 */
#include "NetTestSupport.h"

#include <algorithm>
#include <chrono>
#include <sstream>

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"

// Keeps types apart in the text: byte 2 gives b2, int 2 gives 2 and float 2 gives 2f. An array
// shows only its size, so [3] says nothing about its contents.
std::string ToText(const NetValue& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            std::ostringstream s;
            if constexpr (std::is_same_v<T, std::monostate>) {
                s << "null";
            } else if constexpr (std::is_same_v<T, std::uint8_t>) {
                // Without the cast the stream would print the byte as a character.
                s << "b" << int(x);
            } else if constexpr (std::is_same_v<T, bool>) {
                s << (x ? "true" : "false");
            } else if constexpr (std::is_same_v<T, Vector3>) {
                s << "(" << x.x << "," << x.y << "," << x.z << ")";
            } else if constexpr (std::is_same_v<T, std::string>) {
                s << '"' << x << '"';
            } else if constexpr (std::is_same_v<T, float>) {
                s << x << "f";
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                s << x;
            } else {
                s << "[" << x.size() << "]";
            }
            return s.str();
        },
        v);
}

std::string ToText(const NetProperties& p) {
    std::string out = "{";
    // The text is longer than its opening brace only after the first entry, so commas fall between
    // entries, as in {a=1,b=2}.
    for (const auto& [k, v] : p) out += (out.size() > 1 ? "," : "") + k + "=" + ToText(v);
    return out + "}";
}

// All three calls accept every target listed here, buffered ones included, so a test can choose
// the delivery freely.
CallSchema TestSchema() {
    const std::vector<RpcTarget> any = {RpcTarget::All,          RpcTarget::Others,
                                        RpcTarget::MasterClient, RpcTarget::Player,
                                        RpcTarget::AllBuffered,  RpcTarget::OthersBuffered};
    CallSchema s;
    s.Register({"Ping", any, {}, true});
    s.Register({"Note", any, {NetType::Int}, true});
    // Anyone may hit anyone's view: the own-view rule is off for it.
    s.Register({"Hit", any, {NetType::Int}, false});
    return s;
}

// ---- server --------------------------------------------------------------------------

TestServer::TestServer(TestServerOptions options) {
    ServerConfig config;
    config.bindAddress = "127.0.0.1";
    // Port 0 makes the system pick a free port, so servers can run side by side; address() reads
    // the chosen one back.
    config.port = 0;
    config.peerTimeoutMs = options.peerTimeoutMs;
    config.rooms.regions = options.regions;
    config.rooms.clockStart = options.clockStart;
    config.rooms.schema = std::move(options.schema);
    config.rooms.floodRate = options.floodRate;
    config.rooms.floodBurst = options.floodBurst;
    config.rooms.helloDeadlineMs = options.helloDeadlineMs;
    config.rooms.maxWaitingPerAddress = options.maxWaitingPerAddress;
    config.rooms.joinByNameRate = options.joinByNameRate;
    config.rooms.joinByNameBurst = options.joinByNameBurst;
    config.maxClients = options.maxClients;
    config.spareSlots = options.spareSlots;
    server_ = std::make_unique<RoomServer>(std::move(config));
    // A failed start is not reported here; it shows when a client cannot connect.
    if (server_->Start()) server_->StartThread();
}

TestServer::~TestServer() {
    server_->Stop();
}

std::string TestServer::address() const {
    return "127.0.0.1:" + std::to_string(server_->port());
}

NetworkSettings SettingsFor(const TestServer& server, const std::string& region,
                            const std::string& appVersion) {
    NetworkSettings s;
    s.appId = "test";
    s.appVersion = appVersion;
    s.region = region;
    s.serverAddress = server.address();
    s.timeoutMs = 2000;
    return s;
}

// ---- recorder ------------------------------------------------------------------------

void ClientRecorder::OnJoinedRoom() {
    log.push_back("JoinedRoom " + std::to_string(client->LocalPlayer().ActorNumber()));
}

void ClientRecorder::OnPlayerLeftRoom(NetPlayer& p) {
    // What this client believes at the moment it hears of the leave.
    NetPlayer* master = client->MasterClient();
    // A missing master is logged as 0, and listed is 1 only while the leaver can still be found.
    log.push_back("PlayerLeft " + std::to_string(p.ActorNumber()) +
                  " master=" + std::to_string(master ? master->ActorNumber() : 0) +
                  " listed=" + std::to_string(client->FindPlayer(p.ActorNumber()) != nullptr));
}

// Hooks the recorder up to a new object's calls and stream. rpcNames has to be filled before the
// object appears, as names added later are not applied to existing views.
void ClientRecorder::OnNetworkInstantiate(NetView& view) {
    log.push_back("Create " + std::to_string(view.ViewID()) + " " + view.TemplateName() +
                  " owner=" + std::to_string(view.OwnerActorNr()));
    for (const std::string& name : rpcNames) {
        // The handler keeps its own copy of the name, so it does not depend on rpcNames staying
        // unchanged.
        view.SetRpcHandler(
            name, [this, name](const std::vector<NetValue>& args, const RpcInfo& info) {
                std::string line =
                    "Rpc " + name + " view=" + std::to_string(info.view->ViewID()) +
                    " from=" + std::to_string(info.sender ? info.sender->ActorNumber() : 0);
                for (const NetValue& a : args) line += " " + ToText(a);
                log.push_back(line);
            });
    }
    // One handler serves both directions: it sends the values of streamOut when writing and logs
    // the received ones otherwise.
    view.SetStreamHandler([this, id = view.ViewID()](NetStream& s, NetPlayer* sender) {
        if (s.IsWriting()) {
            for (const NetValue& v : streamOut) s.SendNext(v);
            return;
        }
        std::string line = "Stream view=" + std::to_string(id) +
                           " from=" + std::to_string(sender ? sender->ActorNumber() : 0);
        for (const NetValue& v : s.values()) line += " " + ToText(v);
        log.push_back(line);
    });
    // Runs last, when the Create line is logged and the handlers are in place.
    if (onCreate) onCreate(view);
}

// Matches whole lines and also finds old ones, so a test that expects the same line twice needs
// ClearLog in between.
bool ClientRecorder::Saw(const std::string& line) const {
    return std::find(log.begin(), log.end(), line) != log.end();
}

// ---- client --------------------------------------------------------------------------

TestClient::TestClient(std::string name, NetworkSettings settings)
    : name_(std::move(name)), settings_(std::move(settings)) {
    settings_.nickname = name_;
    std::promise<void> ready;
    auto started = ready.get_future();
    // The engine is created on the thread that steps it, and lives until this lambda ends.
    thread_ = std::thread([this, &ready] {
        Engine engine;
        client_ = &engine.Service<NetworkClient>();
        recorder_.client = client_;
        client_->AddCallbackTarget(&recorder_);
        client_->SetObjectHandler(&recorder_);
        client_->SetNickName(name_);
        ready.set_value();
        Loop();
        // Both registrations are undone while the engine still exists.
        client_->RemoveCallbackTarget(&recorder_);
        client_->SetObjectHandler(nullptr);
    });
    // The caller may use client_ only after this point. The wait also keeps the promise alive,
    // which the thread holds by reference.
    started.wait();
}

// Tasks still queued when the flag is seen are dropped. The join must finish before the members
// go, since the thread uses them.
TestClient::~TestClient() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

void TestClient::Post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    cv_.notify_all();
}

// Each turn takes the tasks queued so far, runs them in posting order and then steps one frame.
// They are swapped out under the lock but run without it, so a task may itself post another, which
// then runs in the next turn.
void TestClient::Loop() {
    for (;;) {
        std::deque<std::function<void()>> now;
        {
            std::lock_guard lock(mutex_);
            if (stop_) return;
            now.swap(tasks_);
        }
        for (auto& t : now) t();
        Engine::Current()->Step(1.f / 60.f);
        // Frames run all the time so the connection stays alive; the pause only paces
        // them, so a bound given in frames is also a bound in real time (about 1 ms each).
        std::unique_lock lock(mutex_);
        // A new task also wakes this wait, but the predicate looks only at the stop flag, so the
        // task runs after the pause.
        cv_.wait_for(lock, std::chrono::milliseconds(1), [this] { return stop_; });
    }
}

// Stops at the first success and returns false once the tries are used up, so callers must check
// the result. The predicate can run many times and should have no side effects.
bool TestClient::WaitFor(const std::function<bool(NetworkClient&, ClientRecorder&)>& pred,
                         int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (Run([&](NetworkClient& c, ClientRecorder& r) { return pred(c, r); })) return true;
    }
    return false;
}

bool TestClient::WaitForLog(const std::string& line, int maxFrames) {
    return WaitFor([&](NetworkClient&, ClientRecorder& r) { return r.Saw(line); }, maxFrames);
}

// Returns a copy, because the client's thread goes on adding lines.
std::vector<std::string> TestClient::Log() {
    return Run([](NetworkClient&, ClientRecorder& r) { return r.log; });
}

void TestClient::ClearLog() {
    Run([](NetworkClient&, ClientRecorder& r) {
        r.log.clear();
        return 0;
    });
}

bool TestClient::ConnectAndWait() {
    // The result is dropped on purpose of the wait below, which returns false if the connection is
    // not reached.
    Run([this](NetworkClient& c, ClientRecorder&) { return c.Connect(settings_); });
    return WaitFor([](NetworkClient& c, ClientRecorder&) {
        return c.State() == ClientState::ConnectedToMaster;
    });
}

bool TestClient::CreateAndWait(const std::string& name, const RoomOptions& options) {
    // A request refused on the spot returns without waiting, while a refusal by the server shows
    // as false only after the full wait.
    if (!Run([&](NetworkClient& c, ClientRecorder&) { return c.CreateRoom(name, options); }))
        return false;
    return WaitFor([](NetworkClient& c, ClientRecorder&) { return c.InRoom(); });
}

bool TestClient::JoinAndWait(const std::string& name) {
    if (!Run([&](NetworkClient& c, ClientRecorder&) { return c.JoinRoom(name); })) return false;
    return WaitFor([](NetworkClient& c, ClientRecorder&) { return c.InRoom(); });
}

// Gives an empty string outside a room.
std::string TestClient::RoomName() {
    return Run([](NetworkClient& c, ClientRecorder&) {
        return c.CurrentRoom() ? c.CurrentRoom()->Name() : std::string();
    });
}

int TestClient::Actor() {
    return Run([](NetworkClient& c, ClientRecorder&) {
        return static_cast<int>(c.LocalPlayer().ActorNumber());
    });
}

std::vector<std::string> Lines(const std::vector<std::string>& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : log) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix; an empty prefix keeps every line.
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    }
    return out;
}
