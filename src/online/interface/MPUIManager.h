#pragma once

// The heads-up display of the match scene, on the match HUD canvas, reached through
// Instance by the director, the room coordinator, the networked player and the shooter. It
// owns the HUD's widgets (all wired by the scene), the HUD animator (its parameters are used
// by name, on unscaled time) and the control-layout editor.
//
// Sources: MPUIManager.cpp (creation, start, the frame, scoreboard, round clock),
// MPUIManagerCombat.cpp (health bar, crosshairs, weapon bar, stance and action buttons),
// MPUIManagerMenu.cpp (pause, leaving, look sensitivity, frame-rate readout),
// MPUIManagerLayout.cpp (the control-layout editor), MPUIManagerRespawn.cpp (the respawn
// panel, its countdown, the spectating view and the team switch), MPUIManagerFeed.cpp (the
// kill feed, badges, kill and death banners, messages, notices, action text, team scores),
// MPUIManagerResults.cpp (the full scoreboard and the match results), MPUIManagerChat.cpp
// (the chat panel), MPUIManagerVehicles.cpp (the car, helicopter and plane controls),
// MPUIManagerMap.cpp (the full map and the waypoint), MPUIManagerWorld.cpp (the context
// buttons and their actions, the phone, earned money, selfie, mini-games and other panels).

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "shared/MatchCatalogue.h"
#include "shared/VehicleType.h"

struct PlayerScore;
class Animator;
class Button;
class Camera;
class GameObject;
class Grabber;
class Image;
class InputField;
class RectTransform;
class Slider;
class Sprite;
class StuntDetect;
class Text;
class TouchControls;
class Transform;
class UI_DamageIndicator;
class UI_EnemyDirection;

class MPUIManager final : public Singleton<MPUIManager> {
public:
    // The layout editor stores at most this many controls ("b0x" .. "b5y").
    static constexpr int kLayoutSlots = 6;
    // The weapon bar's slots by loadout class.
    static constexpr int kMeleeSlot = 0, kPrimarySlot = 1, kSecondarySlot = 2, kGrenadeSlot = 3;

    std::string myname;  // the local nickname, taken at start (own chat lines)

    // ---- texts (content) ----
    Ref<Text> roomName;         // the private room's code, written by the local player at his start
    Ref<Text> actionText, taskCompleteTxt;  // action pop-up; the message banner
    Ref<Text> stuntTxt, stuntScoreText, moneyAddedText, gameOverTxt, speedTxt;
    Ref<Text> notifText;        // the notice line (joins and leaves)
    Ref<Text> respawnText, eliminatedTxt, killerText;
    Ref<Text> matchStatusTxt;   // "Waiting for players", "Starting in" and the seconds
    Ref<Text> timerTxt;         // the round clock, m:ss
    Ref<Text> rankTxt;          // own rank, from 1
    Ref<Text> scoreTxt;         // own kills
    Ref<Text> pingtxt;          // the ping, written by the connection client
    Ref<Text> localTeamScoreTxt, enemyTeamScoreTxt;
    Ref<Text> fps;              // the frame-rate readout, shown when the settings ask for it

    // ---- context buttons (content); F presses the first one shown ----
    Ref<GameObject> moneyButton, weaponBuyButton, ammoButton, driveButton, nosButton, carShootBtn, grabBtn, doorBtn,
        interactBtn, slowMoTxt, carJumpBtn, jumpOutCarBtn, driftBtn, PlayMG_Btn;

    // ---- crosshairs (content) ----
    Ref<GameObject> ch_dot, ch_zoom, ch_spread, ch_rocket;
    std::vector<Ref<Image>> crosshairBars;  // up, down, right, left
    Ref<Image> redDOtCross;                 // the red hit dot
    std::vector<Ref<Image>> crosshairs;     // dot, spread, zoom images, taken at start

    // ---- panels (content) ----
    Ref<GameObject> enemyLocater;  // minimap marker template for other players (it blinks; copies do not)
    Ref<GameObject> respawnMenu, switchBtn;
    Ref<GameObject> FPSControls, CarControls, HeliControls, planeControls;  // control sets
    Ref<GameObject> Map, selfieUi, Hud, heightSlider, carResetBtn;
    Ref<GameObject> noobTownMap, JackStreetMap, ppGroundMap;  // the three minimap pictures
    Ref<GameObject> stats;                 // the statistics panel; child 3 the team score block
    Ref<GameObject> privateMatchSettings;  // make public, start; removed in a public room

    // ---- images and sprites (content) ----
    Ref<Image> healthBarImg, slowMoSlider, stuntImg, killerGun;
    Ref<Image> pGun, sGun, gGun;           // weapon bar icons, found at creation
    Ref<Text> pGunAmmo, sGunAmmo, gGunAmmo;  // weapon bar ammunition, found at creation
    std::vector<std::shared_ptr<Sprite>> gunLogos;  // by gun id
    std::shared_ptr<Sprite> stuntOn, stuntOff;
    std::vector<std::string> actionMsgs, gameOverMsgs;

    // ---- sliders (content) ----
    Ref<Slider> mapZSlider, hoverSlider, nosSlider, planeSpeed, planeTurn;
    Ref<Slider> touchS, gyroS;  // look sensitivity on the pause screen

    // ---- rectangles (content) ----
    Ref<RectTransform> mapImage, mapPlayerPos;
    Ref<RectTransform> miniMap;           // the minimap picture the markers sit on
    Ref<RectTransform> miniMapRotAnchor;  // turns with the player
    Ref<RectTransform> marker, speedNeedle;
    Ref<RectTransform> scoreboard;        // the panel, found at creation: the container's parent
    std::vector<Ref<RectTransform>> thumbs;
    // The controls the layout editor moves: 0 fire, 1 aim, 2 jump (it carries the stick
    // package's button), 3 crouch, 4 prone, 5 reload.
    std::vector<Ref<RectTransform>> movableControls;

    // ---- containers and templates (content) ----
    // Scoreboard rows are copies of `playerScoreBlock` under `scoreBoardContainer`. Row
    // children: 0 background (its child 0 the on-fire mark), 1 name, 3 kills, 4 streak block
    // (its child 0 the number), 6 rank; 2 and 5 are decoration.
    Ref<Transform> scoreBoardContainer, killFeedContainer, matchResultContainer, chatContainer;
    Ref<Transform> InventoryBar;  // the weapon bar: one slot per loadout class
    Ref<Transform> KillBadges;
    Ref<GameObject> playerScoreBlock, killFeedBlock, resultScoreBlock, msgBlock, unreadMsg;
    Ref<GameObject> tapToShow;  // the hint that a tap shows every row

    // ---- references ----
    Ref<Grabber> grabber;     // the probe on the main camera, taken at start
    Ref<Camera> cam;          // the main camera, taken at start
    Ref<Animator> anim;       // the HUD animator, found at creation
    Ref<Animator> chatBoxAnim;
    Ref<StuntDetect> stunter;  // the driven car's stunt scorer, null on foot
    Ref<TouchControls> fireButton;
    Ref<UI_DamageIndicator> damageUI;
    std::vector<Ref<UI_EnemyDirection>> enemyDirMarkers;

    // ---- colours ----
    Color myNameColor{1.f, 0.86f, 0.36f, 1.f};
    Color myTeamColor{0.2f, 0.45f, 0.85f, 0.55f};
    Color enemyTeamColor{0.86f, 0.26f, 0.26f, 0.8f};
    Color blue{0.3f, 0.3f, 1.f, 1.f};
    Color red{1.f, 0.3f, 0.3f, 1.f};

    // ---- lists and counters ----
    std::vector<Ref<Transform>> scoreBlocks;     // rows in rank order
    std::vector<Ref<Transform>> killFeedBlocks;  // the six feed rows
    std::map<int, bool> playerColors;            // actor number → on the local player's side
    std::vector<int> badgesToShow;
    int respawnTimer = 3;
    int mapOffset = 0;  // subtracted from the player's x on the minimap (1000 on NoobTown)
    int currbadgeId = 0, currentStreak = 0, kfActiveBlocks = 0;
    int scoresToShow = 8;
    bool showFullScores = false;
    int selectedWeapon = 1;  // the weapon bar's slot in hand (a loadout class)
    int frames = 0;          // frames since the last readout
    float fpsUpdateFrequency = 2.f;  // readouts a second
    float stuntEndTime = -1.f;
    float lastScore = 0.f;
    bool planeSteered = false;
    VehicleType vType = VehicleType::Car;
    bool shootRockets = false, shootBulletsH = false;

    Ref<InputField> chatInput;
    std::vector<Ref<GameObject>> MiniGames;
    Ref<GameObject> currentMiniGame, spawnedIslandMap;
    std::vector<Ref<Transform>> mapPoliceLocations;

    // ---- layout editor ----
    std::vector<Vector2> controlsDefaultPositions;  // anchored positions, same order as movableControls
    std::vector<Vector2> myControlsPositions = std::vector<Vector2>(kLayoutSlots);
    bool settingIsOpen = false;     // the editor is open (read by the shooter's fire input)
    Ref<Transform> buttonToScale;   // the control pressed last in the editor

    // ---- scoreboard and notices ----
    void AddScoreBlock(const std::string& playerName, int playerScore, int actorNum);
    void UpdateScoreBoard(const std::string& playerName, int playerScore, int index, int actorNum, int killStreak_);
    void RemoveOtherPlayerScoreBlock(const std::string& blockName);
    void SetBlockColor(int blockNum, bool myTeam);
    void ShowNotification(const std::string& msg);
    // A literal is a message, never the bool overload's flag.
    void ShowNotification(const char* msg) { ShowNotification(std::string(msg)); }
    void ShowMessage(const std::string& msg);
    // The row named `actorNum` (decimal text), or null.
    Transform* FindScoreBlock(const std::string& name) const;
    // The match clock's phase and time: the waiting and starting seconds in the status
    // text, the round's minutes and seconds in the timer.
    void DisplayRoundTime(double timeLeft);
    // Hides the team switch button (50 s into a private room, and at the countdown).
    void DisableSwitchButton();

    // ---- kill feed, badges, banners and team scores (MPUIManagerFeed.cpp) ----
    // The badge pictures by badge id 0-7 (content): first blood, head shot, revenge, double
    // kill, triple kill, the streak of 4-5, of 6 and more, and the streak badge whose middle
    // shows currentStreak.
    std::vector<std::shared_ptr<Sprite>> badgeSprites;
    // A feed row: `killer` killed `target` with gun `gunId`; `IsKillerTM` colours him a team-mate.
    void ShowKillFeed(const std::string& killer, const std::string& target, int gunId, bool IsKillerTM);
    // Shows the queued badges (badgesToShow) one after another.
    void ShowKillBadge();
    // The eliminated banner over the crosshair.
    void ShowKillUI(const std::string& enemyName);
    // The dead panel: who killed the local player and with what.
    void ShowDeadUI(const std::string& killer, int weaponId);
    // The oldest shown row makes way when all six are in use.
    void HideKillFeedBlock();
    // true pops the notice up; false ends it at once.
    void ShowNotification(bool show);
    void ShowOtherMessage(const std::string& s);
    void ShowActionMessage(bool headShot);
    void Flash();
    void ShowMissionStatus(bool show);
    // The team scores from the match director's score_team_1 and score_team_2.
    void UpdateTDMScore();

    // ---- full scoreboard and match results (MPUIManagerResults.cpp) ----
    // A tap on the hint shows every row for 3 s when the room holds more than scoresToShow.
    void ShowAllScoreBoard();
    void ResetSB();
    // The result table at the match's end, in the given order; the final scoreboard 6 s later.
    void ShowMatchResult(const std::vector<PlayerScore>& playerScores);
    void ShowFinalScoreBoard();

    // ---- chat panel (MPUIManagerChat.cpp) ----
    // A line's text is cut to what the room carries; the panel keeps the newest lines only.
    static constexpr std::size_t kMaxChatLineBytes = MatchCatalogue::kMaxChatLength;
    static constexpr std::size_t kMaxChatLines = 50;
    std::vector<Ref<GameObject>> chatLines;  // the lines shown, oldest first
    // The send button: the input's line, filtered, shown as our own and sent to the others.
    void SendChatMessage();
    // A line under the chat container; `mine` marks our own.
    void AddChatMessage(const std::string& sender, const std::string& msg, bool mine);
    void WobbleChat();
    // The chat button opens and closes the panel.
    void ShowChat();

    // ---- context buttons (MPUIManagerWorld.cpp) ----
    void ShowMoneyButton(bool show);
    void ShowWeaponBuyButton(bool show, bool tmpUnlock);
    void ShowAmmoBuyButton(bool show);
    void ShowGrabButton(bool show);
    void ShowDoorButton(bool show);
    void ShowInteractButton(bool show);
    void ShowDriveButton(bool show);
    void OpenDoor();
    void BuyProperty();
    void SaveGame();

    // ---- world panels (MPUIManagerWorld.cpp) ----
    void ShowMobile(bool show);
    void DigitalButtonSound();
    void GameOver(bool show);
    void ShowEarnedText(int moneyEarned);
    void ResetRewardText();
    void UpdateMoneyText(int amount, bool showCLT);
    void EnableSelfieUI(bool on);
    void TryRevive();
    void Restart();
    void HighlightPowBtn(Image* btn, bool hl);
    void UpdatePowerBar(float t);
    void UpdateMissionCounter(const std::string& s);
    void CheckNearMiniGame();
    void StartMiniGame(bool start);
    void HideUI(float alpha);
    void GoToSleep();

    // ---- vehicle controls (MPUIManagerVehicles.cpp) ----
    void ShowNosButton(bool active);
    void UpdateNos(float n);
    void SetSLiderHeight(int min, int max);
    void OnHoverChanged();
    void MakeCarJump();
    void JumpFromCar();
    void CarShoot();
    void LookBack(bool back);
    void ChangeCamAngle();
    void ShowCarReset();
    // Lifts the driven car 2.5 m and levels it, keeping its heading; the button comes back 3 s later.
    void ResetCar();
    void ShootFromPlane(bool shoot);
    void ShootFromHelicopter(bool shoot);
    void SetShootRockets(bool on);
    void SetShootBulletsH(bool on);
    void SetPlaneTurnerState(bool dragged);
    void ActivateStuntMode();
    void UpdateSpeedometer(float v);
    void UpdateScore(const std::string& score, float currScore);

    // ---- full map and waypoint (MPUIManagerMap.cpp) ----
    // Opens or closes the full map; the match's time runs on either way.
    void OpenMap(bool open);
    void LocatePlayerOnMap();
    void OnMapZoomed();
    // The waypoint goes (a trigger tagged "Finish" was reached).
    void RemoveMarker();
    void PlaceMarkerOnWorld(Vector2 markerCanvasPos);
    void PlaceMarkerOnWorld(Vector3 position);
    void SpawnIslandonMiniMap(bool spawn);

    // ---- health, crosshairs, weapon bar (MPUIManagerCombat.cpp) ----
    // Health 0-100: fill h / 100, green above 60, yellow above 35, else red; "Hurt" on damage.
    void UpdateHealthBar(float h, int dmg);
    static Color HealthColour(float h);
    static constexpr Color kHealthGreen{0.36f, 0.86f, 0.42f, 1.f};
    static constexpr Color kHealthYellow{1.f, 0.8f, 0.2f, 1.f};
    static constexpr Color kHealthRed{0.93f, 0.27f, 0.24f, 1.f};
    // The four bars rest 22.5 + 45 × spread units from the centre; called every frame.
    void UpdateSpreadCrosshair(float spread);
    void ColorCH(Color c);
    void BlinkCrossHair(Color c);
    void ResetCrosshairColor();
    void InitMyInventory(int pGunId, int mag1, int ammo1, int sGunId, int mag2, int ammo2, int gGunId, int nadeAmmo);
    // The weapon bar's slot `weaponId` (a loadout class) is taken in hand.
    void SelectWeapon(int weaponId);
    void ChangeWeapon(bool next);
    void UpdateBulletCounterText(int weaponId, const std::string& s);
    void SwitchWeaponOnDoubleTap();
    void UpdateSitProneButtons(bool sit, bool prone);
    // Stance and action buttons; each does nothing while the layout editor is open.
    void Crouch();
    void GoProne();
    void ReloadGun();
    void Aim();
    void SpeakMyQuote();
    void Dance();
    void ShowFpsUI(bool show);

    // ---- the enemy arrows (the attacked player's copy of the attacker asks) ----
    // The first arrow not shown, or null when all are.
    UI_EnemyDirection* GetEnemyDirectionMarker() const;

    // ---- pause, leaving, settings (MPUIManagerMenu.cpp) ----
    void ApplySensitivity();
    // Pausing shows the pause screen and blurs the view; the match and time go on.
    void PauseGame();
    void ResumeGame();
    // Back to the online menu: the scene load starts first, then the room is left.
    void GoToMenu();
    // To the main menu; a player still in a room leaves it first.
    void GoToMainMenu();
    void UpdateFPS();
    // F: the first context button shown takes the key. Returns the action's name, or an
    // empty view when no button is shown.
    std::string_view PressContextButton();
    // The context actions F reaches (online vehicles, pick-ups and mini-games).
    void EnterExitCar();
    void CollectMoney();
    void BuyTryWeapon(bool tryIt);
    void BuyAmmo();
    void GrabStuff();
    void Interact();

    // ---- death, respawn and spectating screens (MPUIManagerRespawn.cpp) ----
    static constexpr int kRespawnSeconds = 3;
    // The panel at the local player's death (held back while the layout editor is open):
    // the controls hidden, the button locked, "Respawn in 3" counting down a second at a time.
    void ShowRespawnMenu();
    void RespawnCountdown();
    void RespawnNow();
    // The other side for the local player; every other player's side flips as he sees it.
    void Switchteam();
    // The panel's respawn button (its child 0), or null.
    Button* RespawnButton() const;

    // ---- layout editor (MPUIManagerLayout.cpp) ----
    void EnableControlCustomisation(bool enable);
    void SaveControlsLayout();
    void ResetControls();
    void LoadDefaultLayout();
    void LoadMyLayout();
    void SetPos();
    // How many controls the layout keeps: at most six.
    int LayoutCount() const;

    static void Declare(Declarations<MPUIManager>& d);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    GameObject* MakeRow(int actorNum);
    void TintBackground(Transform& row, int actorNum);
    void ResizeScoreboard(float dt);
    void StepMiniMap(float dt);
    void HandleKeys();
    void StepStuntName(float dt);
    void StepRudder(float dt);
    void TakeWeaponBar();
    void MakeKillFeed();
    bool editorBlocks() const { return settingIsOpen; }
};
