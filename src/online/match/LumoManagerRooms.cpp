// Matchmaking, rooms, the room's map and mode, the local player's score properties and the
// per-map settings.

#include <algorithm>
#include <cctype>

#include "director/Loader.h"
#include "director/ProgressManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/ui/Text.h"
#include "online/interface/MPMenuUI.h"
#include "online/match/LumoManager.h"
#include "online/match/MPGameManager.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetRoom.h"
#include "platform/multiplayer/NetTeams.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkObjectFactory.h"
#include "services/AdManager.h"
#include "services/PyrelManager.h"

namespace {
// 25 letters: the codes never hold a W.
constexpr const char* kCodeLetters = "abcdefghijklmnopqrstuvxyz";
// MakePrivateRoomCode cuts its placeholder at this index, so the length and the cut stay in step.
// Six draws from 25 letters give 25^6 = 244,140,625 possible codes.
constexpr int kCodeLength = 6;

// Room and player properties are ints on the wire; a byte (or anything numeric) from another
// client reads as the same number.
std::optional<int> IntOf(const NetProperties& props, const char* key) {
    auto it = props.find(key);
    // A missing key and a value of an unsupported type both give nullopt, so callers can keep what
    // they already have.
    if (it == props.end()) return std::nullopt;
    if (auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
    if (auto* b = std::get_if<std::uint8_t>(&it->second)) return *b;
    // The cast drops the fraction: 2.9 reads as 2.
    if (auto* f = std::get_if<float>(&it->second)) return static_cast<int>(*f);
    return std::nullopt;
}

// Builds the options shared by public and private rooms, which differ only in visibility. The map,
// the mode and the player limit all come from the current selection, so it must be set before a
// room is created.
RoomOptions MatchRoomOptions(const LumoManager& lumo, bool visible) {
    RoomOptions o;
    o.isVisible = visible;
    o.isOpen = true;
    o.maxPlayers = lumo.GetMaxPlayerInMap();
    o.customRoomProperties = {{LumoManager::MAP_PROP_KEY, std::int32_t{lumo.selectedMapId}},
                              {LumoManager::GAME_MODE_PROP_KEY, std::int32_t{lumo.selected_game_mode}}};
    // The map key is listed for the lobby because JoinRandomSelectedMap filters rooms by it.
    o.customRoomPropertiesForLobby = {LumoManager::MAP_PROP_KEY, LumoManager::GAME_MODE_PROP_KEY};
    return o;
}
}  // namespace

// ---- matchmaking ---------------------------------------------------------------------

void LumoManager::JoinRandomSelectedMap() {
    // The mode is not filtered: a player may land in a room of the other mode and plays it.
    NetworkClient::Get().JoinRandomRoom({{MAP_PROP_KEY, std::int32_t{selectedMapId}}},
                                        GetMaxPlayerInMap());
}

// Joins without a map filter, so the room's map can differ from the local selection; OnJoinedRoom
// then adopts the room's.
void LumoManager::JoinRandomMap() { NetworkClient::Get().JoinRandomRoom(); }

// Also the fallback when a random join fails or a join that is not a private one fails, so a
// player who finds no room opens a public one with his own selection.
void LumoManager::CreateRoom() {
    NetworkClient::Get().CreateRoom("", MatchRoomOptions(*this, true));
    Debug::Log("Trying to Join a room");
}

std::string LumoManager::MakePrivateRoomCode() {
    // Each letter is drawn and inserted in turn before a placeholder space, which is then cut.
    std::string name = " ";
    for (int i = 0; i < kCodeLength; ++i) {
        // Valid indices are 0 to 24; index 25 is the string's terminating zero, so the upper bound
        // must be exclusive.
        const int k = Random::Range(0, 25);
        // Inserting at position i keeps the letters in the order drawn and pushes the space right:
        // " " becomes "k ", then "kb ", until the space stands at index 6.
        name.insert(name.begin() + i, kCodeLetters[k]);
    }
    // The lambda takes an unsigned char because toupper is undefined for negative values other
    // than EOF. The space passes through unchanged.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Removes the placeholder at index 6, leaving exactly the six letters.
    name.erase(kCodeLength, 1);
    return name;
}

// The code is used as the room's name and is not kept here; once in the room, GetRoomName returns
// it. The room is created invisible, so others need the code to join.
void LumoManager::CreatePrivateRoom() {
    const std::string code = MakePrivateRoomCode();
    NetworkClient::Get().CreateRoom(code, MatchRoomOptions(*this, false));
    Debug::Log("Trying to Join a room");
}

// ---- callbacks -----------------------------------------------------------------------

void LumoManager::OnJoinRandomFailed(int /*code*/, const std::string& /*message*/) { CreateRoom(); }

// A failed join by code must not drop the player into a new public room, so it stops here; other
// failed joins go on to CreateRoom.
void LumoManager::OnJoinRoomFailed(int /*code*/, const std::string& /*message*/) {
    // Read before the online menu's own handler clears the flag: this one registered first.
    if (Join_Private_Room) {
        Debug::Log("Could not join private room");
        return;
    }
    CreateRoom();
}

void LumoManager::OnCreateRoomFailed(int code, const std::string& message) {
    // Not retried, a taken private code included: the online menu shows its error window.
    Debug::LogF("Could not create room (", code, "): ", message);
}

// The logged map name comes from selectedMapId, the same field MatchRoomOptions writes into the
// room's properties.
void LumoManager::OnCreatedRoom() {
    if (!NetworkClient::Get().IsMasterClient()) return;
    Debug::LogF("Created room ", GetRoomName(), " on ", GetMapName());
    if (PyrelManager* analytics = PyrelManager::Instance()) analytics->LogLoadedLevel();
}

void LumoManager::OnJoinedRoom() {
    // Comes first because a random join or a join by code can land on another map than the one
    // selected. The map getters read selectedMapId, so without this they would give settings for
    // the wrong map. The mode is not read here; GetGameMode does that separately.
    GetMapIdFromNetwork();
    if (MPMenuUI* menu = mpMenu.get()) menu->SetJoinMessage("Match Found!");
    if (ProgressManager* pm = ProgressManager::Instance()) pm->OnlineMode = true;
    Debug::LogF("Joined room ", GetRoomName());
    NetworkClient::Get().LoadLevel(kMatchScene);
    if (Loader* loader = Loader::Instance()) loader->IsLoading = true;
    if (AdManager* ads = AdManager::Instance()) ads->HideBannerTop();
}

// The reset does nothing while InRoom is true, so it relies on the client having already left when
// this callback arrives.
void LumoManager::OnLeftRoom() { InitializeMyPlayerProperties(); }

// ---- properties ----------------------------------------------------------------------

void LumoManager::InitializeMyPlayerProperties() {
    // The reset 2 s after reaching the master server is for the lobby: a player who is in a
    // room by then (a quick join) keeps his team and his score there.
    if (NetworkClient::Get().InRoom()) return;
    // The three counters are the keys LumoPlayerManager reads for its ranking and results. They
    // are reset together with the team in one call, so the score of one room is not carried into
    // the next.
    NetworkClient::Get().LocalPlayer().SetCustomProperties({{"Kills", std::int32_t{0}},
                                                             {"Deaths", std::int32_t{0}},
                                                             {"KS", std::int32_t{0}},
                                                             {NetTeams::kTeamKey, NetValue{}}});
}

void LumoManager::SetNickName(const std::string& s) { NetworkClient::Get().SetNickName(s); }

// Adopts the room's map; outside a room, or when the key is missing, the local selection stays.
// The id is stored unchecked, and SelectedMap deals with one that has no settings.
void LumoManager::GetMapIdFromNetwork() {
    const NetRoom* room = NetworkClient::Get().CurrentRoom();
    if (!room) return;
    if (auto mp = IntOf(room->CustomProperties(), MAP_PROP_KEY)) selectedMapId = *mp;
}

// Works like GetMapIdFromNetwork, for the mode: without a room or a readable value, the locally
// selected mode stays.
void LumoManager::GetGameMode() {
    const NetRoom* room = NetworkClient::Get().CurrentRoom();
    if (!room) return;
    if (auto gm = IntOf(room->CustomProperties(), GAME_MODE_PROP_KEY)) {
        selected_game_mode = *gm;
        Debug::LogF("got mode ", selected_game_mode);
    }
}

// Publishes the director's team scores as room properties, where GetTDMScores picks them up on
// another client. Both scores go in one update.
void LumoManager::SetTDMScores() {
    NetRoom* room = NetworkClient::Get().CurrentRoom();
    const MPGameManager* gm = MPGameManager::Instance();
    if (!room || !gm) return;
    room->SetCustomProperties({{"t1s", std::int32_t{gm->score_team_1}}, {"t2s", std::int32_t{gm->score_team_2}}});
}

// The counterpart of SetTDMScores. Each score is read on its own, so a missing one leaves the
// director's value for that team as it is.
void LumoManager::GetTDMScores() {
    const NetRoom* room = NetworkClient::Get().CurrentRoom();
    MPGameManager* gm = MPGameManager::Instance();
    if (!room || !gm) return;
    if (auto t = IntOf(room->CustomProperties(), "t1s")) gm->score_team_1 = *t;
    if (auto t = IntOf(room->CustomProperties(), "t2s")) gm->score_team_2 = *t;
}

// ---- map settings --------------------------------------------------------------------

std::string LumoManager::MapDisplayName(int mapId) {
    switch (mapId) {
        case static_cast<int>(MapName::NoobTown): return "Noob Town";
        case static_cast<int>(MapName::JackStreet): return "Jack's Street";
        case static_cast<int>(MapName::ParkourPlayGround): return "Parkour Playground";
        default: return "";
    }
}

std::string LumoManager::GetMapName() const { return MapDisplayName(selectedMapId); }

// Returns a reference into mapInfos, or to a static default record that outlives the call. With
// three entries, ids 0 to 2 are found, while -1 or 3 gives the defaults and logs an error on each
// call. A reference from the list must not be kept across a change to it.
const MPMapInfo& LumoManager::SelectedMap() const {
    static const MPMapInfo kFallback;
    if (selectedMapId >= 0 && selectedMapId < static_cast<int>(mapInfos.size())) {
        return mapInfos[static_cast<std::size_t>(selectedMapId)];
    }
    Debug::LogErrorF("LumoManager: no settings for map ", selectedMapId, "; using defaults");
    return kFallback;
}

// These getters all go through SelectedMap, so they follow the selection at the moment of the call
// and fall back to the default record for an unknown id.
std::uint8_t LumoManager::GetMaxPlayerInMap() const { return SelectedMap().maxPlayers; }
float LumoManager::GetSelectedMapTime() const { return static_cast<float>(SelectedMap().matchTime); }
int LumoManager::GetMapPickupTime() const { return SelectedMap().pickUpLifetime; }
float LumoManager::GetMapSpawnDistance() const { return SelectedMap().spawnPointDistance; }
int LumoManager::GetMapAmmoMultiplier() const { return SelectedMap().ammoMultiplier; }
float LumoManager::GetGunDistanceX() const { return SelectedMap().gunDistanceX; }

// Gives an empty string outside a room, so callers can log it without a check.
std::string LumoManager::GetRoomName() const {
    const NetRoom* room = NetworkClient::Get().CurrentRoom();
    return room ? room->Name() : std::string();
}

GameObject* LumoManager::SpawnPlayerManager() {
    return NetworkObjectFactory::Instantiate("LUMO_PLAYER_MANAGER", Vector3::zero, Quaternion::identity);
}

// ---- developer actions ---------------------------------------------------------------

void LumoManager::LoadMpGame() {
    // The match scene reads the room when it is built: outside a room there is nothing to load.
    if (!NetworkClient::Get().CurrentRoom()) {
        Debug::LogError("LumoManager: the match scene loads only inside a room");
        return;
    }
    // The same pair of steps as in OnJoinedRoom: the loader's flag is set by hand because the
    // service, not the loader, starts this scene load.
    NetworkClient::Get().LoadLevel(kMatchScene);
    if (Loader* loader = Loader::Instance()) loader->IsLoading = true;
}

void LumoManager::CloseRoom() {
    NetRoom* room = NetworkClient::Get().CurrentRoom();
    if (!room) {
        Debug::LogError("LumoManager: no room to close");
        return;
    }
    // Only the open flag changes: the room's properties and its visibility stay as they were.
    room->SetIsOpen(false);
}

void LumoManager::DebugProps() {
    const NetProperties& mine = NetworkClient::Get().LocalPlayer().CustomProperties();
    auto show = [](const NetProperties& props, const char* key) {
        auto v = IntOf(props, key);
        // A missing property prints "none", so it can be told from a counter that is really 0.
        return v ? std::to_string(*v) : std::string("none");
    };
    Debug::LogF("Kills : ", show(mine, "Kills"), " Deaths : ", show(mine, "Deaths"), " KS : ", show(mine, "KS"));
    const NetRoom* room = NetworkClient::Get().CurrentRoom();
    Debug::LogF("Map : ", room ? show(room->CustomProperties(), MAP_PROP_KEY) : std::string("no room"));
}
