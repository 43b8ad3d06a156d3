// Room relay load: N rooms of 10 simulated players, each streaming its state 10 times a
// second over loopback, as a match does. Reports the stream updates the players received per
// second, the server thread's CPU use and the p50/p99 relay latency (sender to each
// receiver); then the same load through a bare ENet relay (rooms of 10 by arrival, every
// packet to the other nine as it is: the ceiling of the fan-out alone), run beside the server
// at 500 and 2,000 players, with the ratio of the two.
//
//   build/bench/bench_rooms            (or --benchmark_filter=Rooms/20)

#include <benchmark/benchmark.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "engine/app/Debug.h"
#include "platform/multiplayer/EnetRelayServer.h"
#include "platform/multiplayer/EnetLibrary.h"
#include "platform/multiplayer/MessageCodec.h"
#include "platform/multiplayer/RawConnection.h"
#include "platform/multiplayer/RoomServer.h"

namespace {
constexpr int kPlayersPerRoom = 10;
constexpr int kUpdatesPerSecond = 10;
constexpr double kSeconds = 2.0;

std::int64_t NowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// The server under load runs on its own thread; its CPU time is read there.
template <class Server>
class ServerThread {
public:
    explicit ServerThread(Server& s)
        : server_(s), thread_([this] {
              const double start = ThreadCpuSeconds();
              while (!stop_) server_.Service(1);
              cpu_ = ThreadCpuSeconds() - start;
          }) {}
    double Stop() {
        stop_ = true;
        thread_.join();
        return cpu_;
    }

private:
    Server& server_;
    std::atomic<bool> stop_{false};
    double cpu_ = 0;
    std::thread thread_;
};

struct Player {
    RawConnection conn;
    std::int32_t actor = 0;
    std::uint16_t seq = 0;
    std::int64_t nextSendUs = 0;
    std::vector<ServerMessage> inbox;
};

// The send time rides in the first value (microseconds, wrapped into an int).
Msg::Stream StateUpdate(Player& p) {
    const auto stamp = static_cast<std::int32_t>(NowUs() & 0x7fffffff);
    return Msg::Stream{
        p.actor * NetLimits::kViewsPerActor + 1, ++p.seq, {stamp, 0.5f, -0.5f, 10.f, 100.f, 90.f}};
}

void Record(std::vector<double>& latenciesMs, std::int32_t stamp) {
    const auto now = static_cast<std::int32_t>(NowUs() & 0x7fffffff);
    latenciesMs.push_back(static_cast<std::int32_t>((now - stamp) & 0x7fffffff) / 1000.0);
}

void PumpAll(std::vector<std::unique_ptr<Player>>& players) {
    for (auto& p : players) {
        for (auto& bytes : p->conn.Poll(0)) {
            if (auto m = MessageCodec::DecodeServer(bytes)) p->inbox.push_back(std::move(*m));
        }
    }
}

template <class Pred>
bool PumpUntil(std::vector<std::unique_ptr<Player>>& players, Pred pred) {
    const std::int64_t until = NowUs() + 10'000'000;
    while (NowUs() < until) {
        PumpAll(players);
        if (pred()) return true;
    }
    return false;
}

template <class M>
bool Has(const Player& p) {
    return std::any_of(p.inbox.begin(), p.inbox.end(),
                       [](const ServerMessage& m) { return std::holds_alternative<M>(m); });
}

std::vector<std::unique_ptr<Player>> ConnectPlayers(int count, std::uint16_t port) {
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < count; ++i) {
        players.push_back(std::make_unique<Player>());
        players.back()->conn.Connect("127.0.0.1:" + std::to_string(port));
    }
    PumpUntil(players, [&] {
        return std::all_of(players.begin(), players.end(),
                           [](auto& p) { return p->conn.IsConnected(); });
    });
    return players;
}

void Report(benchmark::State& state, double delivered, double cpu, std::vector<double>& lat) {
    std::sort(lat.begin(), lat.end());
    auto pct = [&](double q) {
        return lat.empty() ? 0.0 : lat[static_cast<std::size_t>(q * (lat.size() - 1))];
    };
    state.counters["relayed_per_s"] = delivered / kSeconds;
    state.counters["server_cpu_pct"] = 100.0 * cpu / kSeconds;
    state.counters["p50_ms"] = pct(0.50);
    state.counters["p99_ms"] = pct(0.99);
}

// Sends every player's update when it is due and takes in whatever arrived, for kSeconds.
template <class OnPacket>
void Drive(std::vector<std::unique_ptr<Player>>& players, bool reliable, OnPacket onPacket) {
    const std::int64_t start = NowUs();
    const std::int64_t period = 1'000'000 / kUpdatesPerSecond;
    for (std::size_t i = 0; i < players.size(); ++i) {
        players[i]->nextSendUs = start + static_cast<std::int64_t>(i) * period /
                                             static_cast<std::int64_t>(players.size());
    }
    while (NowUs() - start < static_cast<std::int64_t>(kSeconds * 1e6)) {
        const std::int64_t now = NowUs();
        for (auto& p : players) {
            if (now >= p->nextSendUs) {
                p->conn.Send(MessageCodec::Encode(StateUpdate(*p)),
                             static_cast<std::uint8_t>(NetChannel::Stream), reliable);
                p->conn.Flush();
                p->nextSendUs += period;
            }
            for (auto& bytes : p->conn.Poll(0)) onPacket(bytes);
        }
    }
}

struct Load {
    double streams = 0;  // stream updates the players received
    double cpu = 0;      // server thread, seconds
    std::vector<double> latencies;
    bool ok = true;
};

// The room server with `rooms` rooms of ten, each player streaming one object.
Load RunRooms(int rooms) {
    Load load;
    ServerConfig config;
    config.bindAddress = "127.0.0.1";
    config.port = 0;
    config.maxClients = std::max(config.maxClients, rooms * kPlayersPerRoom);
    config.rooms.logTraffic = false;
    // Every simulated player connects from loopback before any joins a room; a real
    // server sees one address per device. The hello deadline and the slot rules stay on.
    config.rooms.maxWaitingPerAddress = rooms * kPlayersPerRoom;
    RoomServer server(config);
    if (!server.Start()) {
        load.ok = false;
        return load;
    }
    ServerThread<RoomServer> thread(server);
    auto players = ConnectPlayers(rooms * kPlayersPerRoom, server.port());
    for (auto& p : players)
        p->conn.Send(MessageCodec::Encode(Msg::Hello{NetLimits::kProtocolVersion, "bench", "1", "eu", "sim"}));
    PumpUntil(players, [&] {
        return std::all_of(players.begin(), players.end(), [](auto& p) { return Has<Msg::Welcome>(*p); });
    });
    for (int r = 0; r < rooms; ++r) {
        const std::string name = "R" + std::to_string(r);
        Player& host = *players[static_cast<std::size_t>(r * kPlayersPerRoom)];
        host.conn.Send(MessageCodec::Encode(Msg::CreateRoom{name, true, true, kPlayersPerRoom, {}, {}, {}}));
        host.conn.Flush();
        PumpUntil(players, [&] { return Has<Msg::JoinedRoom>(host); });
        for (int k = 1; k < kPlayersPerRoom; ++k) {
            players[static_cast<std::size_t>(r * kPlayersPerRoom + k)]->conn.Send(
                MessageCodec::Encode(Msg::JoinRoom{name, {}}));
        }
    }
    PumpUntil(players, [&] {
        return std::all_of(players.begin(), players.end(), [](auto& p) { return Has<Msg::JoinedRoom>(*p); });
    });
    for (auto& p : players) {
        for (auto& m : p->inbox) {
            if (auto* j = std::get_if<Msg::JoinedRoom>(&m)) p->actor = j->localActor;
        }
        p->conn.Send(MessageCodec::Encode(
            Msg::Instantiate{p->actor * NetLimits::kViewsPerActor + 1, "MP_Player_Controller", {}, {}, 0, false, {}}));
    }
    PumpAll(players);
    Drive(players, false, [&](const std::vector<std::uint8_t>& bytes) {
        if (auto m = MessageCodec::DecodeServer(bytes)) {
            if (auto* s = std::get_if<Msg::StreamEvent>(&*m)) {
                Record(load.latencies, AsInt(s->values[0]));
                ++load.streams;
            }
        }
    });
    load.cpu = thread.Stop();
    players.clear();
    server.Stop();
    return load;
}

// The bare relay with the same players and updates.
Load RunRawRelay(int rooms) {
    Load load;
    EnetRelayServer server(kPlayersPerRoom);
    if (!server.Start(0, rooms * kPlayersPerRoom + 32)) {
        load.ok = false;
        return load;
    }
    ServerThread<EnetRelayServer> thread(server);
    auto players = ConnectPlayers(rooms * kPlayersPerRoom, server.port());
    for (std::size_t i = 0; i < players.size(); ++i) players[i]->actor = static_cast<std::int32_t>(i) + 1;
    Drive(players, false, [&](const std::vector<std::uint8_t>& bytes) {
        if (auto m = MessageCodec::DecodeClient(bytes)) {
            if (auto* s = std::get_if<Msg::Stream>(&*m)) {
                Record(load.latencies, AsInt(s->values[0]));
                ++load.streams;
            }
        }
    });
    load.cpu = thread.Stop();
    return load;
}

void Rooms(benchmark::State& state) {
    Debug::SetEcho(false);
    const int rooms = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Load load = RunRooms(rooms);
        if (!load.ok) {
            state.SkipWithError("server did not start");
            return;
        }
        Report(state, load.streams, load.cpu, load.latencies);
    }
}

// The server and the bare relay under one load, one after the other (the relay first in
// even rounds), and the ratio of the stream updates each got through.
void RoomsBesideRawRelay(benchmark::State& state) {
    Debug::SetEcho(false);
    const int rooms = static_cast<int>(state.range(0));
    Load server, raw;
    int round = 0;
    for (auto _ : state) {
        if (round % 2 == 0) raw = RunRawRelay(rooms);
        server = RunRooms(rooms);
        if (round++ % 2 == 1) raw = RunRawRelay(rooms);
        if (!server.ok || !raw.ok) {
            state.SkipWithError("a server did not start");
            return;
        }
    }
    const double expected = rooms * kPlayersPerRoom * (kPlayersPerRoom - 1) * kUpdatesPerSecond * kSeconds;
    Report(state, server.streams, server.cpu, server.latencies);
    state.counters["raw_relayed_per_s"] = raw.streams / kSeconds;
    state.counters["raw_cpu_pct"] = 100.0 * raw.cpu / kSeconds;
    state.counters["ratio"] = raw.streams > 0 ? server.streams / raw.streams : 0;
    std::printf("rooms: %d players: server %.0f stream updates/s (CPU %.0f %%), raw relay %.0f/s (CPU %.0f %%), "
                "%.2fx of the raw relay; %.0f/s offered\n",
                rooms * kPlayersPerRoom, server.streams / kSeconds, 100.0 * server.cpu / kSeconds,
                raw.streams / kSeconds, 100.0 * raw.cpu / kSeconds, raw.streams > 0 ? server.streams / raw.streams : 0,
                expected / kSeconds);
}
}  // namespace

// Each size runs once for a fixed two seconds of load; the counters are the result.
#define KORVATH_LOAD_SIZES ->Arg(1)->Arg(5)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(Rooms) KORVATH_LOAD_SIZES;
BENCHMARK(RoomsBesideRawRelay)->Arg(50)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
