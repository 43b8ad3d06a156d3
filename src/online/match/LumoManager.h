#pragma once

// The game's one client of the room service: connects with the stored settings, hears the
// service's callbacks (it registers on the boot object, before any menu), keeps the ping
// panel, and runs matchmaking: random and private rooms, join failures, the room's map and
// mode, the local player's score properties and each map's settings. It lives for the
// whole run; the main menu, the online menu and the match reach it through Instance.
//
// Sources: LumoManager.cpp (connection, callbacks of the connection, ping panel),
// LumoManagerRooms.cpp (matchmaking, rooms, properties, map settings).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "online/match/MPMapInfo.h"
#include "platform/multiplayer/NetworkBehaviour.h"

class GameObject;
class Image;
class MPMenuUI;
class Text;

class LumoManager final : public Singleton<LumoManager, SingletonPolicy::Replace, NetworkBehaviour> {
public:
    static constexpr const char* MAP_PROP_KEY = "mp";
    static constexpr const char* GAME_MODE_PROP_KEY = "gm";
    static constexpr int kOnlineMenuScene = 10;
    static constexpr int kMatchScene = 9;
    static constexpr int kFreeForAll = 1;
    static constexpr int kTeamDeathMatch = 2;

    // Dot colours of the ping panel by round trip: up to 120 ms, up to 300 ms, above.
    static constexpr Color kPingGood{0.f, 1.f, 0.f, 1.f};
    static constexpr Color kPingFair{1.f, 0.9215686f, 0.0156863f, 1.f};
    static constexpr Color kPingBad{1.f, 0.f, 0.f, 1.f};
    static Color PingColor(int pingMs);

    int selectedMapId = 0;        // a MapName value
    int selected_game_mode = 1;   // 1 free-for-all, 2 team deathmatch
    Ref<GameObject> player;       // not used
    Ref<GameObject> btn;          // not used
    Ref<Text> ping;               // the registered ping text of the current screen
    // The main menu, registered by it when it is created. Reached by name (its
    // "ShowConnectionProgress", "FailedToConnect" and timer "AnimateConnectingText").
    Ref<Behaviour> menuUi;
    Ref<MPMenuUI> mpMenu;         // the online menu, registered by it when it is created
    std::vector<MPMapInfo> mapInfos;  // by map id
    bool Join_Private_Room = false;   // a join of a private room by code is pending
    // From the region switch's own disconnection until the next connection to the master
    // server; a reconnection that fails clears it too.
    bool changingServer = false;
    Ref<Image> pingImg;           // the ping panel's dot
    Vector2 max, min;             // not used

    // ---- connection (LumoManager.cpp) ----
    void ConnectToLumo();
    void DisconnectFromLumo();
    bool IsConnected() const;
    std::string GetRegion() const;
    std::string GetPlayerCount() const;
    std::string GetLumoAppVersion() const;
    void SetPingText(Text* t);
    void UpdatePing();

    // ---- matchmaking and rooms (LumoManagerRooms.cpp) ----
    void JoinRandomSelectedMap();
    void JoinRandomMap();
    void CreateRoom();
    void CreatePrivateRoom();
    void InitializeMyPlayerProperties();
    void SetNickName(const std::string& s);
    void GetMapIdFromNetwork();
    void GetGameMode();
    void SetTDMScores();
    void GetTDMScores();
    std::string GetMapName() const;
    std::uint8_t GetMaxPlayerInMap() const;
    float GetSelectedMapTime() const;
    int GetMapPickupTime() const;
    float GetMapSpawnDistance() const;
    int GetMapAmmoMultiplier() const;
    float GetGunDistanceX() const;
    std::string GetRoomName() const;
    GameObject* SpawnPlayerManager();

    // ---- developer actions (LumoManagerRooms.cpp) ----
    // Loads the match scene through the service's level load, as a joined room does.
    void LoadMpGame();
    void CloseRoom();
    // Logs the local player's "Kills", "Deaths", "KS" and the room's "mp".
    void DebugProps();

    // Six letters A to Z without W, drawn from the game's random generator.
    static std::string MakePrivateRoomCode();
    // "Noob Town", "Jack's Street", "Parkour Playground"; empty for any other id.
    static std::string MapDisplayName(int mapId);

    // ---- service callbacks ----
    void OnConnectedToMaster() override;
    void OnDisconnected(DisconnectCause cause) override;
    void OnCreatedRoom() override;
    void OnCreateRoomFailed(int code, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(int code, const std::string& message) override;
    void OnJoinRandomFailed(int code, const std::string& message) override;
    void OnLeftRoom() override;

    static void Declare(Declarations<LumoManager>& d);

private:
    // The selected map's settings; a default record (logged once) when the id has none.
    const MPMapInfo& SelectedMap() const;
    GameObject* PingPanel() const;
    void ShowPingPanel(bool show);
    // Calls a main-menu method by name when a main menu is registered and declares it.
    void CallMenu(const char* method);

    // The region switch's own disconnection has arrived; the next one is the
    // reconnection failing.
    bool switchDisconnectSeen_ = false;
};
