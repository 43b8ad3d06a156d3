#pragma once

// A room of game clients for the match's tests: a room server in this process on a free
// loopback port, its clock started just short of the 32-bit wrap, and game clients on
// threads of their own (each with its own data folder) that connect, pick map, mode and
// room size, make or join a room and wait in the match scene. The match scene is the
// game's own (its director makes each client's room coordinator) with the room line. Helpers run on
// a client's thread (inside GameThread::Run) to find that client's networked objects.
//
// The room runs in lockstep: nothing moves on its own. One bed frame moves the test clock
// behind every NowMs (the server's time and every client's) on by one frame, steps every
// client one frame in the order they came, then pumps the network until it is quiet: the
// server serviced, every client's arrivals taken in for its next frame, until no datagram
// is in flight and nothing waits for an acknowledgement. A client's waits (WaitFor, Frames,
// WaitForLog) run bed frames, so a 480 s round takes a few seconds, and the server hears the
// clients' messages of a frame in the same order every run.
//
// Sections: client-side helpers; scripted input; the bed (clients, lockstep, losses).

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <initializer_list>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "content/online/MatchScene.h"
#include "content/online/OnlineTemplates.h"
#include "content/online/PlainMatch.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Vector2.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/interface/QuoteList.h"
#include "online/match/LumoFixture.h"
#include "online/match/LumoPlayerManager.h"
#include "platform/multiplayer/EnetLibrary.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetRoom.h"
#include "platform/multiplayer/NetworkBehaviour.h"

namespace match_bed {

using lumo_test::Lumo;

// The bed's voice-line words: silent, word i lasting 0.2 + 0.05 i seconds, so a test can
// tell them apart by their lengths.
inline constexpr int kBedWords = 24;
inline float BedWordSeconds(int id) { return 0.2f + 0.05f * static_cast<float>(id); }
inline std::vector<QuoteWord> BedWords() {
    constexpr int kRate = 1000;
    std::vector<QuoteWord> words;
    for (int i = 0; i < kBedWords; ++i) {
        words.push_back({"word " + std::to_string(i),
                         AudioClip::Create("bed word", static_cast<int>(std::lround(BedWordSeconds(i) * kRate)), 1, kRate)});
    }
    return words;
}

// Server time at start: a few seconds before the wrap, so a test can cross it.
inline constexpr std::int32_t kNearWrap = std::numeric_limits<std::int32_t>::max() - 3000;

// ---- on a client's thread ----

// This client's own copy of a networked component (the one its player made), or null.
template <class T>
T* Own() {
    for (T* c : Object::FindObjectsOfType<T>()) {
        if (c->IsMine()) return c;
    }
    return nullptr;
}
// Every copy of T on this client, one per player for per-player objects.
template <class T>
int Copies() {
    return static_cast<int>(Object::FindObjectsOfType<T>().size());
}
// An integer property of the current room.
inline std::optional<std::int32_t> RoomInt(const char* key) {
    const NetRoom* room = NetworkClient::Get().CurrentRoom();
    if (!room) return std::nullopt;
    auto it = room->CustomProperties().find(key);
    if (it == room->CustomProperties().end()) return std::nullopt;
    if (auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
    return std::nullopt;
}
inline std::int32_t LocalActor() { return NetworkClient::Get().LocalPlayer().ActorNumber(); }
// The text of a HUD row's child `child` ("?" when it has none).
inline std::string RowText(Transform& row, int child) {
    if (child >= row.childCount()) return "?";
    const Text* t = row.GetChild(child)->gameObject()->GetComponent<Text>();
    return t ? t->text() : "?";
}
// The match HUD's score rows top to bottom as "rank name kills" (none without a HUD).
using Rows = std::vector<std::string>;
inline Rows ScoreRows() {
    Rows out;
    const MPUIManager* ui = MPUIManager::Instance();
    if (!ui) return out;
    for (const Ref<Transform>& r : ui->scoreBlocks) {
        if (Transform* row = r.get()) out.push_back(RowText(*row, 6) + " " + RowText(*row, 1) + " " + RowText(*row, 3));
    }
    return out;
}

// The match HUD's shown kill-feed rows top to bottom as "killer [gun N] victim", the gun
// told by its icon among the HUD's weapon icons ("?" for none of them).
inline Rows FeedRows() {
    Rows out;
    const MPUIManager* ui = MPUIManager::Instance();
    const Transform* feed = ui ? ui->killFeedContainer.get() : nullptr;
    if (!feed) return out;
    for (int i = 0; i < feed->childCount(); ++i) {
        Transform* row = feed->GetChild(i);
        if (!row->gameObject()->activeSelf() || row->childCount() < 3) continue;
        const Image* icon = row->GetChild(1)->gameObject()->GetComponent<Image>();
        std::string gun = "?";
        for (std::size_t g = 0; icon && g < ui->gunLogos.size(); ++g) {
            if (ui->gunLogos[g] && icon->sprite() == ui->gunLogos[g]) gun = std::to_string(g);
        }
        out.push_back(RowText(*row, 0) + " [gun " + gun + "] " + RowText(*row, 2));
    }
    return out;
}

// ---- what the server passed on ----

// The remote calls the room server sends out, one entry per receiver, in the order it sent
// them; nothing is held back. Hand Filter() to the room's message filter.
class CallLog {
public:
    struct Call {
        std::int32_t to = 0, sender = 0, view = 0;
        std::string method;
        std::vector<NetValue> args;
    };
    std::function<bool(std::int32_t, const ServerMessage&)> Filter() {
        return [this](std::int32_t to, const ServerMessage& m) {
            if (const auto* e = std::get_if<Msg::RpcEvent>(&m)) {
                std::lock_guard lock(mutex_);
                calls_.push_back({to, e->sender, e->viewId, e->method, e->args});
            }
            return false;  // only read
        };
    }
    // The calls named `method` so far, to `to` and from `sender` (0: anybody).
    std::vector<Call> Of(const std::string& method, std::int32_t to = 0, std::int32_t sender = 0) {
        std::lock_guard lock(mutex_);
        std::vector<Call> out;
        for (const Call& c : calls_) {
            if (c.method == method && (!to || c.to == to) && (!sender || c.sender == sender)) out.push_back(c);
        }
        return out;
    }

private:
    std::mutex mutex_;
    std::vector<Call> calls_;
};

// ---- scripted input ----

// What one client's player does, fed through the engine's scripted input source at the
// frames named: frame 1 is the client's next frame. Key and button names as Input takes
// them; touch positions in pixels from the bottom-left corner.
class InputScript {
public:
    InputScript& Key(int frame, std::string_view key, bool down) {
        return Line(frame, "key " + Quoted(key) + (down ? " down" : " up"));
    }
    // Down at `frame`, up `frames` frames later: held through `frames` frames.
    InputScript& Hold(int frame, std::string_view key, int frames) {
        Key(frame, key, true);
        return Key(frame + frames, key, false);
    }
    InputScript& Axis(int frame, std::string_view axis, float value) {
        std::ostringstream v;
        v << value;
        return Line(frame, "axis " + Quoted(axis) + " " + v.str());
    }
    InputScript& Button(int frame, std::string_view button, bool down) {
        return Line(frame, "button " + Quoted(button) + (down ? " down" : " up"));
    }
    // `phase`: "down", "move" or "up".
    InputScript& Touch(int frame, std::string_view phase, int finger, Vector2 pos) {
        std::ostringstream l;
        l << "touch " << phase << ' ' << finger << ' ' << pos.x << ' ' << pos.y;
        return Line(frame, l.str());
    }
    // Down at `frame`, up the frame after, in place.
    InputScript& Tap(int frame, int finger, Vector2 pos) {
        Touch(frame, "down", finger, pos);
        return Touch(frame + 1, "up", finger, pos);
    }

    // The script's text with frame 1 at engine frame `first`.
    std::string Text(int first) const {
        std::string out;
        for (const auto& [frame, command] : lines_) {
            out += std::to_string(first + frame - 1) + " " + command + "\n";
        }
        return out;
    }

private:
    static std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }
    InputScript& Line(int frame, std::string command) {
        lines_.emplace_back(frame < 1 ? 1 : frame, std::move(command));
        return *this;
    }
    std::vector<std::pair<int, std::string>> lines_;
};

// ---- the bed ----

class MatchBed {
public:
    // The test clock's reading when the bed starts, ms; any value does, far from 0 keeps
    // the clients' first pings and deadlines ordinary.
    static constexpr std::int64_t kClockOrigin = 1'000'000;
    // How long one frame may pump before it gives up and counts itself unsettled (real time:
    // ENet resends a lost datagram after its round-trip timeout). Generous, so a machine
    // busy with other work does not turn a slow frame into a lost one; a frame that settles
    // never waits for it.
    static constexpr std::chrono::milliseconds kSettleLimit{10000};
    // While datagrams are being lost on purpose: ENet doubles its resend timeout after each
    // loss, so a datagram lost four or five times running waits well past the normal limit.
    static constexpr std::chrono::milliseconds kLossySettleLimit{40000};

    // `frameSeconds`: the game time of one bed frame on every client.
    explicit MatchBed(std::int32_t clockStart = kNearWrap, float frameSeconds = GameThread::kFrameSeconds)
        : frameSeconds_(frameSeconds), clockHook_(&clockMs_), server_({"eu", "us"}, clockStart, false) {
        lumo_test::RegisterScenes();
        OnlineTemplates::Register();
        SceneManager::RegisterScene(LumoManager::kMatchScene, "OnlineMatch",
                                    [] {
                                        MatchScene::BuildMatch();
                                        GameObject::Create("Match")->AddComponent<PlainMatch>();
                                    });
    }
    ~MatchBed() {
        clients_.clear();  // before the server and the clock they read
        SceneManager::RegisterScene(LumoManager::kMatchScene, "OnlineMatch", [] {});
    }
    MatchBed(const MatchBed&) = delete;
    MatchBed& operator=(const MatchBed&) = delete;

    bool started() const { return server_.started(); }
    LoopbackServer& server() { return server_; }
    RoomServer& room() { return server_.server(); }

    // ---- clients ----

    // A client connected and in the online menu, its nickname `name`; null when it cannot
    // connect. The bed keeps every client it made (one that failed too: the server's side of
    // the wire still counts what it sent it) until the bed goes.
    GameThread* Connect(const std::string& name) {
        lumo_test::ClientOptions o;
        o.stepping = GameThread::Stepping::Manual;
        // ENet counts its timeouts in real time: on a busy machine with datagrams lost on
        // purpose, a resend can wait longer than 2 s, so the bed's clients wait as long as the
        // game's default before they call the connection lost.
        o.timeoutMs = 10000;
        clients_.push_back(lumo_test::StartClient(server_, "bed-" + name, o));
        GameThread* g = clients_.back().get();
        g->SetStepper([this] { Frame(); });
        // The voice line beside the cross-scene state, as the game's boot object has it.
        g->Run([] {
            if (GameObject* boot = GameObject::Find("Boot"); boot && !boot->GetComponent<QuoteList>()) {
                boot->AddComponent<QuoteList>([](QuoteList& q) { q.allWords = BedWords(); });
            }
            return 0;
        });
        if (!lumo_test::ConnectToLobby(*g)) return nullptr;
        g->Run([name] {
            Lumo().SetNickName(name);
            return 0;
        });
        return g;
    }
    const std::vector<std::unique_ptr<GameThread>>& clients() const { return clients_; }

    // The map, the mode and (when not 0) the room size this client asks for.
    static void Pick(GameThread& g, int map, int mode, std::uint8_t roomSize = 0) {
        g.Run([=] {
            Lumo().selectedMapId = map;
            Lumo().selected_game_mode = mode;
            if (roomSize) Lumo().mapInfos[static_cast<std::size_t>(map)].maxPlayers = roomSize;
            return 0;
        });
    }
    // Makes a room of the picked map and mode and waits in the match scene.
    static bool Create(GameThread& g) {
        g.Run([] {
            Lumo().CreateRoom();
            return 0;
        });
        return WaitForMatch(g);
    }
    // Joins a random room of the picked map and waits in the match scene.
    static bool Join(GameThread& g) {
        g.Run([] {
            Lumo().JoinRandomSelectedMap();
            return 0;
        });
        return WaitForMatch(g);
    }
    // Clients named `names`, in that order, in one room of `map` and `mode` in the match scene:
    // the first makes it, the others join. Empty when one could not connect or get in.
    std::vector<GameThread*> Room(std::initializer_list<const char*> names, int map, int mode) {
        std::vector<GameThread*> room;
        for (const char* name : names) {
            GameThread* g = Connect(name);
            if (!g) return {};
            Pick(*g, map, mode);
            if (!(room.empty() ? Create(*g) : Join(*g))) return {};
            room.push_back(g);
        }
        return room;
    }
    // In a room, in the match scene, and the room coordinator has read the room's marks.
    static bool WaitForMatch(GameThread& g) {
        return g.WaitFor([] {
            const LumoPlayerManager* c = Own<LumoPlayerManager>();
            return NetworkClient::Get().InRoom() &&
                   SceneManager::GetActiveScene().buildIndex() == LumoManager::kMatchScene && c && c->roomStartTime != 0;
        });
    }
    // This client's actor number in its room.
    static std::int32_t ActorOf(GameThread& g) {
        return g.Run([] { return LocalActor(); });
    }

    // Plays `script` on this client from its next frame (replacing what is left of the last
    // one it was given).
    static void Play(GameThread& g, const InputScript& script) {
        g.Run([text = script, name = g.name()] {
            ScriptedInput::LoadText(text.Text(Time::frameCount() + 1), "bed input of " + name);
            return 0;
        });
    }

    // ---- lockstep ----

    // One frame of the room: the clock moves on a frame, every client steps it, the network
    // is pumped until quiet. False when the network would not settle in kSettleLimit.
    bool Frame() {
        ++frames_;
        clockMs_.store(kClockOrigin + static_cast<std::int64_t>(std::llround(frames_ * frameMs())));
        NetTraffic clients;
        for (auto& c : clients_) {
            clients += c->Run([this] {
                Engine::Get().Step(frameSeconds_);
                return NetworkClient::Get().Traffic();
            });
        }
        const bool settled = Settle(clients);
        if (!settled) ++unsettled_;
        return settled;
    }
    // `frames` frames; false when one of them did not settle.
    bool Frames(int frames) {
        bool settled = true;
        for (int i = 0; i < frames; ++i) settled = Frame() && settled;
        return settled;
    }
    // Frames enough to cover `seconds` of game time.
    bool Seconds(double seconds) { return Frames(static_cast<int>(std::ceil(seconds * 1000.0 / frameMs() - 1e-9))); }

    // Pumps the network until nothing is in flight: the server serviced and every client's
    // arrivals taken in (held for its next frame), round after round, until every datagram
    // sent has been received, no host has anything queued or unacknowledged, and no arrival
    // waits in ENet. The clients are pumped only while the server has sent them something
    // they have not taken in, or they wait for something themselves. Rounds with nothing to
    // do wait a little real time for ENet's resends.
    bool Settle() { return Settle(PumpClients()); }

    // Whether the server's and the clients' sides of the wire agree that nothing is in
    // flight: what one side sent the other has received, and neither side waits for anything.
    static bool Quiet(const NetTraffic& server, const NetTraffic& clients) {
        return server.idle && clients.idle && server.datagramsSent == clients.datagramsReceived &&
               clients.datagramsSent == server.datagramsReceived;
    }

    int frames() const { return frames_; }
    int unsettledFrames() const { return unsettled_; }
    float frameSeconds() const { return frameSeconds_; }
    // The test clock, ms since the bed started.
    std::int64_t ElapsedMs() const { return clockMs_.load() - kClockOrigin; }

    // ---- losses on the server's way out ----

    // Loses every message to `actor` that `pick` chooses; it never arrives.
    void DropTo(std::int32_t actor, std::function<bool(const ServerMessage&)> pick) {
        room().SetMessageFilter(
            [actor, pick = std::move(pick)](std::int32_t to, const ServerMessage& m) { return to == actor && pick(m); });
    }
    // Loses every remote call of that name to `actor`.
    void DropCallTo(std::int32_t actor, std::string method) {
        DropTo(actor, [method = std::move(method)](const ServerMessage& m) {
            const auto* call = std::get_if<Msg::RpcEvent>(&m);
            return call && call->method == method;
        });
    }
    void StopDropping() { room().SetMessageFilter({}); }
    // Loses `share` of every datagram the server sends, picked from `seed`; 0 stops it.
    void LoseDatagrams(double share, std::uint32_t seed) {
        room().SetDatagramLoss(share, seed);
        settleLimit_ = share > 0 ? kLossySettleLimit : kSettleLimit;
    }

private:
    // `clients`: the clients' side of the wire as last read.
    bool Settle(NetTraffic clients) {
        const auto giveUp = std::chrono::steady_clock::now() + settleLimit_;
        for (int round = 0;; ++round) {
            room().Service(0);
            const NetTraffic server = room().Traffic();
            if (Quiet(server, clients)) return true;
            if (server.datagramsSent != clients.datagramsReceived || !clients.idle) {
                clients = PumpClients();
                if (Quiet(room().Traffic(), clients)) return true;
            }
            if (std::chrono::steady_clock::now() > giveUp) return false;
            if (round > 4) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    // Every client at once. Within a frame a pump sends only what the transport owes
    // (acknowledgements, resends, pings): the game's messages went out with each client's
    // step, one client after another. So the order the server hears the pumps in changes
    // nothing.
    NetTraffic PumpClients() {
        std::vector<std::future<NetTraffic>> pumps;
        pumps.reserve(clients_.size());
        for (auto& c : clients_) {
            pumps.push_back(c->Post([] {
                NetworkClient::Get().Pump();
                return NetworkClient::Get().Traffic();
            }));
        }
        NetTraffic t;
        for (auto& p : pumps) t += p.get();
        return t;
    }

    // Points NowMs at the bed's clock for the bed's life.
    struct ClockHook {
        explicit ClockHook(const std::atomic<std::int64_t>* clock) { EnetLibrary::SetTestClock(clock); }
        ~ClockHook() { EnetLibrary::SetTestClock(nullptr); }
    };
    double frameMs() const { return static_cast<double>(frameSeconds_) * 1000.0; }

    const float frameSeconds_;
    std::atomic<std::int64_t> clockMs_{kClockOrigin};
    ClockHook clockHook_;  // after the clock, before the server that reads it
    LoopbackServer server_;
    std::vector<std::unique_ptr<GameThread>> clients_;
    int frames_ = 0;
    int unsettled_ = 0;
    std::chrono::milliseconds settleLimit_ = kSettleLimit;
};

}  // namespace match_bed
