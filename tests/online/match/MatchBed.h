#pragma once

// A room of game clients for the match's tests: a room server in this process on a free
// loopback port, its clock started just short of the 32-bit wrap, and game clients on
// threads of their own (each with its own data folder) that connect, pick map, mode and
// room size, make or join a room and wait in the match scene. The match scene is the
// game's stand-in (PlainMatch), which makes each client's room coordinator. Helpers run on
// a client's thread (inside GameThread::Run) to find that client's networked objects.
//
// Not here yet: lockstep stepping of clients and server clock, scripted input per client
// and a filter that drops chosen messages.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "content/online/OnlineTemplates.h"
#include "content/online/PlainMatch.h"
#include "engine/core/Object.h"
#include "online/match/LumoFixture.h"
#include "online/match/LumoPlayerManager.h"
#include "platform/multiplayer/NetRoom.h"
#include "platform/multiplayer/NetworkBehaviour.h"

namespace match_bed {

using lumo_test::Lumo;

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

class MatchBed {
public:
    explicit MatchBed(std::int32_t clockStart = kNearWrap) : server_({"eu", "us"}, clockStart) {
        lumo_test::RegisterScenes();
        OnlineTemplates::Register();
        SceneManager::RegisterScene(LumoManager::kMatchScene, "OnlineMatch",
                                    [] { GameObject::Create("Match")->AddComponent<PlainMatch>(); });
    }
    ~MatchBed() { SceneManager::RegisterScene(LumoManager::kMatchScene, "OnlineMatch", [] {}); }
    MatchBed(const MatchBed&) = delete;
    MatchBed& operator=(const MatchBed&) = delete;

    bool started() const { return server_.started(); }
    LoopbackServer& server() { return server_; }

    // A client connected and in the online menu, its nickname `name`; null when it cannot
    // connect.
    std::unique_ptr<GameThread> Connect(const std::string& name) {
        auto g = lumo_test::StartClient(server_, "bed-" + name);
        if (!lumo_test::ConnectToLobby(*g)) return nullptr;
        g->Run([name] {
            Lumo().SetNickName(name);
            return 0;
        });
        return g;
    }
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
    // In a room, in the match scene, and the room coordinator has read the room's marks.
    static bool WaitForMatch(GameThread& g) {
        return g.WaitFor([] {
            const LumoPlayerManager* c = Own<LumoPlayerManager>();
            return NetworkClient::Get().InRoom() &&
                   SceneManager::GetActiveScene().buildIndex() == LumoManager::kMatchScene && c && c->roomStartTime != 0;
        });
    }

private:
    LoopbackServer server_;
};

}  // namespace match_bed
