#pragma once

// The heads-up display of the world scene. It sits on the HUD canvas, publishes itself in
// Instance, owns the widgets (all wired by the HUD content), plays every transition through
// the one HUD animator on its object and fades the whole HUD with the canvas group there.
// Other components update the readouts through its calls and set some fields directly.
//
// Sources: UIManager.cpp (set-up, frame, readouts, messages, timed calls),
// UIManagerButtons.cpp (context buttons, the key actions, the phone's put-away, links),
// UIManagerScreens.cpp (pause, game over, tutorial, heroes, mini-game and sleep prompts),
// UIManagerStory.cpp (dialogue, mission status, stunt money, the taxi rider's countdown),
// UIManagerMap.cpp (minimap, island overlay, waypoint), UIManagerPhone.cpp (the selfie panel).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "shared/VehicleType.h"

class Animator;
class Camera;
class Grabber;
class Image;
class InputField;
class RectTransform;
class Slider;
class Sprite;
class StuntDetect;
class Text;

class UIManager final : public Singleton<UIManager> {
public:
    // What a save tells the player; neither holds "Comp" or "Fail", so no mission path runs.
    static constexpr const char* kGameSaved = "Game Saved!";
    static constexpr const char* kGameNotSaved = "Game Not Saved!";
    // The store pages of our two other games.
    static constexpr const char* kZanthStoreUrl = "https://korvath.example/games/zanth";
    static constexpr const char* kQmftStoreUrl = "https://korvath.example/games/qmft";

    // Readout texts.
    Ref<Text> moneyText, bulletCountText, actionText, taskCompleteTxt, stuntTxt, stuntScoreText,
        moneyAddedText, dateTxt, gameOverTxt, newsText, speedTxt, dlgText, missionText, timerTxt,
        carOfferTxt, riderTimerTxt, zombieTimerTxt, policeStatusTxt;
    // Context buttons; slowMoTxt is the label shown while a power runs.
    Ref<GameObject> moneyButton, weaponBuyButton, ammoButton, driveButton, nosButton, carShootBtn,
        grabBtn, doorBtn, garageBtn, interactBtn, slowMoTxt, backViewCamBtn, carJumpBtn,
        jumpOutCarBtn, driftBtn, PlayMG_Btn, sleepBtn;
    // Crosshairs: centre dot, aiming zoom, spread, rocket lock.
    Ref<GameObject> ch_dot, ch_zoom, ch_spread, ch_rocket;
    // The wanted notice at mini-games; map icon templates of an officer and a police car.
    Ref<GameObject> wanted_msg, policeLocater, popoCarLocator;
    Ref<Image> SlowMoBTN, freezeBtn, healthBarImg, slowMoSlider, stuntImg, RichieBtn;
    Ref<GameObject> FPSControls, CarControls, HeliControls, planeControls, Tutorial, Map, selfieUi,
        logo, Hud, stuntHelp, heightSlider, carResetBtn, islandMap;
    std::vector<Ref<GameObject>> tutPages, powBtns;
    bool showingChars = false;
    std::vector<Ref<Transform>> charButtons;  // 3, by hero number
    std::vector<Ref<Transform>> otherChars;   // 2: the heroes not being played
    std::vector<std::string> actionMsgs, gameOverMsgs;
    std::vector<std::string> dialogues;  // the current dialogue's lines, written by the director
    std::shared_ptr<Sprite> stuntOn, stuntOff;
    bool shootRockets = false, shootBulletsH = false;
    Ref<Slider> mapZSlider, camSLider, hoverSlider, nosSlider, planeSpeed, planeTurn, planeHealth;
    Ref<RectTransform> mapImage, mapPlayerPos, miniMap, miniMapRotAnchor, marker, speedNeedle;
    Ref<InputField> cheatInput;
    int pgid = 0;
    int currDlg = 0;
    Ref<Grabber> grabber;   // the probe on the main camera
    Ref<Camera> cam;
    Ref<Animator> anim;
    Ref<StuntDetect> stunter;  // the driven car's stunt scorer, null on foot
    float stuntEndTime = -1.f;  // seconds the last stunt name still stays
    float lastScore = 0.f;
    float fpsUpdateFrequency = 2.f;
    int frames = 0;
    Ref<Text> fps;
    VehicleType vType = VehicleType::Car;
    std::vector<Ref<GameObject>> MiniGames;
    Ref<GameObject> currentMiniGame;
    Ref<GameObject> spawnedIslandMap;
    std::vector<Ref<Transform>> mapPoliceLocations;
    bool planeSteered = false;
    std::vector<Ref<Image>> stars;              // 5
    std::vector<std::shared_ptr<Sprite>> starSprites;  // 0 empty, 1 full
    Ref<Image> starFill, bustedFill, bustedTimer;
    int riderTimer = 0;
    std::vector<Ref<RectTransform>> thumbs;  // 2
    std::vector<Ref<Image>> crosshairs;      // dot, spread, zoom; built at start

    // Readouts and messages.
    void UpdateHealthBar(int h, int dmg);
    // The power meter: fill = t / 100; a power's button turns yellow while its power runs and
    // the slow-motion caption shows exactly then.
    void UpdatePowerBar(float t);
    void HighlightPowBtn(Image* btn, bool hl);
    void UpdateMoneyText(int amount, bool showCLT);
    void ShowEarnedText(int moneyEarned);
    void ResetRewardText();
    void UpdateWantedText(int wantedLvl, float escapeTimer);
    void UpdateBulletCounterText(const std::string& s);
    void UpdateNos(float n);
    void UpdateSpeedometer(float v);
    void ColorCH(Color c);
    void BlinkCrossHair(Color c);
    void ResetCrosshairColor();
    void ShowMessage(const std::string& msg);
    void ShowOtherMessage(const std::string& s);
    void ShowActionMessage(bool headShot);
    void ShowNotification(bool show);
    void Flash();
    void HideUI(float alpha);
    void ShowFpsUI(bool show);
    void UpdateFPS();
    void GetNews();
    // The clock's text for a time of day in hours: 13.5 → "13:30".
    static std::string ClockText(float hours);

    // Context buttons.
    void ShowMoneyButton(bool show);
    void ShowWeaponBuyButton(bool show, bool tmpUnlock);
    void ShowAmmoBuyButton(bool show);
    void ShowGrabButton(bool show);
    void ShowDoorButton(bool show);
    void ShowGarageButton(bool show);
    void ShowInteractButton(bool show);
    void ShowNosButton(bool active);
    void ShowDriveButton(bool show);
    void ShowCarReset();
    // What the F and C keys act on.
    void EnterExitCar();
    void Aim();                     // the aim button
    void ChangeWeapon(bool next);   // the weapon arrows
    void CollectMoney();
    void BuyTryWeapon(bool buy);
    void BuyAmmo();
    void BuyProperty();
    // Writes the save files; the banner says whether every one of them was written.
    void SaveGame();
    void GrabStuff();
    void Interact();
    // Opens the door the player's own probe looks at.
    void OpenDoor();
    void ChangeCamAngle();

    // The car panel's buttons and widgets.
    void LookBack(bool back);
    void MakeCarJump();
    void JumpFromCar();
    void CarShoot();
    void OnHoverChanged();
    void SetSLiderHeight(int min, int max);
    // Sets the driven car upright 2.5 m up with its heading; the button comes back after 3 s.
    void ResetCar();
    void ActivateStuntMode();

    // The helicopter panel: fire pressed shoots at once and then at the helicopter's rate
    // of fire until released; the gun and rocket buttons set their held flags.
    void ShootFromHelicopter(bool shoot);
    void SetShootRockets(bool on);
    void SetShootBulletsH(bool on);
    // The plane panel: the fire button held (true) and let go; the rudder slider dragged
    // (true) and let go, when it springs back.
    void ShootFromPlane(bool shoot);
    void SetPlaneTurnerState(bool dragged);

    // The phone: shown or put away with its woosh; the clock on it is written at once.
    void ShowMobile(bool show);
    void DigitalButtonSound();
    void OpenZanth();
    void OpenQmft();
    // The selfie camera's panel in place of the on-foot controls, the map and the HUD.
    void EnableSelfieUI(bool on);

    // Pause and game over. Restart runs the reload 0.1 s later with the world running again.
    void PauseGame();
    void ResumeGame();
    void GoToMenu();
    void Restart();
    void GameOver(bool show);
    void TryRevive();

    // Tutorial: a step of +1 or -1 pages, kept within the pages.
    void ShowTutorial(bool show);
    void NavTutorial(int next);

    // Stunt mode's one-time help holds the world still until it is closed.
    void HideStuntHelp();
    // A scored stunt: the score text and the money paid for it (whole tenths of the score,
    // full up to 150, then a random bonus band; halved under low gravity).
    void UpdateScore(const std::string& score, float currScore);

    // Dialogue and mission status.
    void ShowDialogue(bool show);
    void NextDialouge();
    void ShowMissionStatus(bool show);
    void UpdateMissionCounter(const std::string& s);

    // The taxi rider's countdown in whole seconds; at 0 the ride ends unhappily.
    void SetRiderTimerTxt(GameObject* txt, int time);
    void UpdateRiderTimer();

    // Mini-games and sleep.
    void CheckNearMiniGame();
    void StartMiniGame(bool start);
    void GoToSleep();

    // Hero selection: the first tap opens it, the next picks a hero (unless refused).
    void SwitchVrel(int vrelID);
    void ChangeVrelUI(int vrelID);
    void ShowVrelSelection();
    void DisableOtherChars();
    void ShowVrelName();
    void EnableRichieButton();

    // Map, minimap and waypoint.
    void OpenMap(bool open);
    void LocatePlayerOnMap();
    // A tap on the full map (screen pixels) becomes the waypoint; or one set from code.
    void PlaceMarkerOnWorld(Vector2 markerCanvasPos);
    void PlaceMarkerOnWorld(Vector3 position);
    void UpdateMiniMap();
    void SpawnIslandonMiniMap(bool spawn);
    void RemoveMarker();
    void OnMapZoomed();

    static void Declare(Declarations<UIManager>& d);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void TakeGrabber();
    void HandleKeys();
    // The driven car's stunt text under the speedometer; a name stays 2 s after its stunt.
    void StepStuntName(float dt);
    void StepHeroButtons(float dt);
    void StepRudder(float dt);
    // Closes the full map: its island overlay and police icons go, the world runs again.
    void CloseMap();
    // The full map's island overlay and police icons go.
    void DropMapExtras();
    void SetCrosshairColour(Color c);
    void SetThumbs(float s);
    std::string HeroName() const;
};
