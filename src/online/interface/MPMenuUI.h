#pragma once

// The online menu's lobby (scene 10): nickname, map and mode, the play buttons (a random
// room of the chosen map, any random room, a private room, joining a private room by its
// code), the join progress panel, the connection window with its reconnect button, the
// server loading bar of a region switch, the ping text and the way back to the main menu.
// All matchmaking goes through LumoManager, which hears the service before this menu does.
//
// Behind the panels stands the menu's 3D stage: a camera gliding between viewpoints with a
// hand-held sway, the player's character on a turntable spun by dragging, a prize chest to
// tap and a turning fan of light rays. The loadout panel's operations (the three slots, the
// weapon details, renting) work with the rental list (TreeOptimizer) on the same object.
//
// Sources: MPMenuUI.cpp (creation, first frame, map and mode, nickname, play buttons,
// connection), MPMenuUIStage.cpp (panels, camera, sway, turntable, chest, rays),
// MPMenuUILoadout.cpp (the loadout panel).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/core/LayerMask.h"
#include "platform/multiplayer/NetworkBehaviour.h"

class Animator;
class AudioClip;
class CharacterCustomiser;
class AudioSource;
class GameObject;
class Image;
class InputField;
class RectTransform;
class Text;
class Transform;
class TreeOptimizer;

class MPMenuUI final : public NetworkBehaviour {
public:
    Ref<Animator> anim;  // the panels' animator: "ShowBasic", "ShowCC", "ShowLD", "ShowChest", "ShowPM"
    Ref<CharacterCustomiser> playerMaker;  // the character editor and clothing store
    Ref<InputField> namefield;
    Ref<InputField> privateRoomName;
    bool Create_Private = false;         // the main play button creates a private room
    Ref<GameObject> disconnectWIndow;    // "not connected", with the reconnect button
    Ref<GameObject> errorWindow;         // a private room could not be joined or made
    Ref<GameObject> privateMatch;        // the private-match button, 0.95 while its options are open
    Ref<Text> connectingTxt;
    Ref<Image> primaryGunImg, secondaryGunImg, grenadeImg;  // the loadout slots' pictures
    Ref<RectTransform> mapRing;
    // ---- the stage ----
    Ref<Transform> leVrel;                 // the character on the turntable
    Ref<Transform> myCamera;               // the menu camera
    std::vector<Ref<Transform>> camtargets;  // viewpoints: 0 main, 1 customisation, 5 chest
    Ref<Transform> camTarget;              // the viewpoint the camera glides to
    Ref<Transform> camRoot;                // the camera's first child, which sways
    Vector3 camMotionPos;                  // the sway's local target
    Ref<AudioSource> aud;                  // the menu's own source
    std::shared_ptr<AudioClip> swoosh;     // a panel opens or closes
    Ref<Transform> rays;                   // the fan of light rays
    Ref<Text> pingTxt;                   // handed to LumoManager.SetPingText
    float camdist = 1.f;                 // sway distance
    float camSpeed = 1.f;                // sway smoothing rate
    float rotatespeed = 10.f;            // turntable speed
    float yRot = 0.f;                    // turntable angle, degrees
    float lastXPos = 0.f;                // pointer x at the last turntable step, pixels
    bool vrelTouched = false;            // the turntable is being dragged
    LayerMask vrelmask;                  // what the turntable's ray may hit
    int dots = 0;                        // of the connecting text
    // ---- the loadout panel ----
    Ref<GameObject> gunDetails;          // the weapon details panel
    Ref<Text> gunSelect;                 // the details panel's button text
    std::vector<Ref<Text>> gunTexts;     // name, type, damage, fire interval, magazine, reload time
    Ref<TreeOptimizer> to;               // the rental list on this object
    int gunToSelect = 0;                 // weapon id viewed or being equipped
    int gunClass = 0;                    // slot being edited: 0 primary, 1 secondary, 2 grenade
    Ref<Transform> gunRing;              // marks the equipped weapon's tile
    Ref<Transform> viewRing;             // marks the viewed weapon's tile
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

    // ---- panels and stage (MPMenuUIStage.cpp) ----
    void ShowPrivateMatchOptions();
    void ShowBasicMenu(bool show);
    void OpenMorvi(bool open);
    void OpenLoadout(bool open);
    void CloseMorviChest();
    void SetCamtarget(int camId);
    // Builds the clothing store, reads the costume file and dresses the preview character.
    void MakeStore();
    // The sway's next target (by name, every second).
    void HandCam();
    // The turntable's step (after every frame).
    void RotateVrel();
    // The chest's open button: asks for the chest's rewarded video (gift 6).
    void OpenChest();
    // The chest's video has finished: the prize.
    void GiveMorviItem();

    // ---- the loadout panel (MPMenuUILoadout.cpp) ----
    void SelectPrimaryWeapon(int id);
    void SelectSecondaryWeapon(int id);
    void SelectGrenadeWeapon(int id);
    void ShowGunDetails(int id);
    // The reload time text of a weapon's animator ("clip not found" without a reload clip).
    std::string GetAnimationLength(Animator* anim);
    void EquipHat();
    void UpdateUI();
    void UpdateRIng(int class_);
    // Rents gunToSelect for its unlockTime (the rental video has finished).
    void GetNewHat();
    // The first frame's restore: the slot pictures, then the three stored weapons equipped.
    void RestoreLoadout();
    // The details panel's button: equips an available weapon, asks for the rental video of a
    // locked one.
    void OnGunSelectButton();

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
    void Update() override;
    void LateUpdate() override;
};
