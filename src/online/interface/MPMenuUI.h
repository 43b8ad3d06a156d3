#pragma once

// The online menu's lobby (scene 10): nickname, map and mode, the play buttons (a random
// room of the chosen map, any random room, a private room, joining a private room by its
// code), the join progress panel, the connection window with its reconnect button, the
// server loading bar of a region switch, the ping text and the way back to the main menu.
// All matchmaking goes through LumoManager, which hears the service before this menu does.
//
// The menu's 3D stage (camera viewpoints, the turntable, the prize chest, the light rays),
// its panels' animator, the loadout, the customisation and the clothing store come with the
// rest of the online interface; the calls into them wait here as comments.

#include <string>

#include "engine/core/Ref.h"
#include "platform/multiplayer/NetworkBehaviour.h"

class GameObject;
class InputField;
class RectTransform;
class Text;

class MPMenuUI final : public NetworkBehaviour {
public:
    Ref<InputField> namefield;
    Ref<InputField> privateRoomName;
    bool Create_Private = false;         // the main play button creates a private room
    Ref<GameObject> disconnectWIndow;    // "not connected", with the reconnect button
    Ref<GameObject> errorWindow;         // a private room could not be joined or made
    Ref<Text> connectingTxt;
    Ref<RectTransform> mapRing;
    Ref<Text> pingTxt;                   // handed to LumoManager.SetPingText
    int dots = 0;                        // of the connecting text
    int game_mode = 1;                   // 1 free-for-all, 2 team deathmatch
    Ref<RectTransform> mode_selection_frame;
    Ref<GameObject> serverLoadingBar;    // shown by the region switch, hidden when connected
    Ref<GameObject> joinProg;            // join progress; its first child's text says how far

    void SelectMap(int mapId);
    void SelectGameMode(int mode_id);
    void SetLumoName();
    void JoinRoomRandom();
    void JoinRandomMap();
    void CreatePrivateRoom();
    void JoinPrivateRoom();
    void SetPrivateRoomFlag(bool b);
    void TryReconnecting();
    void GoToMainMenu();
    void CheckConnection();
    void AnimateConnectingText();

    // Shows the join progress panel with `message` in its first child's text.
    void SetJoinMessage(const std::string& message);
    void ShowJoinProgress(const std::string& message);

    void OnConnectedToMaster() override;
    void OnDisconnected(DisconnectCause cause) override;
    void OnJoinRoomFailed(int returnCode, const std::string& message) override;
    void OnCreateRoomFailed(int returnCode, const std::string& message) override;

    static void Declare(Declarations<MPMenuUI>& d);

protected:
    void Awake() override;
    void Start() override;
};
