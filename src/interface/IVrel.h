#pragma once

// The phone the player carries on the HUD: a home screen with a vehicle app (18 orders, each
// paid for by a rewarded video), a coin app (free coins, the chair and the formula car bought
// with cash), a cheat app with its text field and a camera app that turns the view into a
// selfie camera with zoom, front/rear switch, focus, photo and share. The HUD owns the
// phone's open state ("ShowMob"), the selfie panel, the watermark and the cheat field.
//
// Sources: IVrel.cpp (apps, orders, money vehicles, cheats), IVrelCamera.cpp (the camera app).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Camera;
class GameManager;
class GameObject;
class Selfie;
class ShareImage;

class IVrel final : public Behaviour {
public:
    // Money vehicles: the chair needs at least kChairNeeds and costs kChairPrice; the formula
    // car needs more than kFormulaNeeds and costs kFormulaPrice.
    static constexpr int kChairNeeds = 400, kChairPrice = 399;
    static constexpr int kFormulaNeeds = 1000, kFormulaPrice = 1000;
    // The camera app: field of view 60 with the zoom slider at 0, 30 at 1.
    static constexpr float kWideFov = 60.f, kZoomRange = 30.f;
    static constexpr float kFrontYaw = 180.f, kRearYaw = 0.f;
    // The controls stay hidden this long before the frame is grabbed; they come back this
    // long after it.
    static constexpr float kHideBeforeShot = 0.05f, kShowAfterShot = 0.1f;
    // The cheat words that carry a number, tested in this order.
    static constexpr const char* kCrowdWord = "plunt";   // 0..100: crowd size
    static constexpr const char* kCashWord = "vebnotir"; // 1 or more: that much cash
    static constexpr const char* kCarWord = "lumpev";    // a garage car's index
    static constexpr int kMaxCrowd = 100;
    static constexpr const char* kWrongCheat = "Wrong Cheat!";
    static constexpr const char* kPhotoDone = "Mission Complete!";

    Ref<GameObject> carApp, coinApp, cheatApp;  // the three app screens
    Ref<GameObject> viewPic;                    // the photo viewer shown after a capture
    // The focus button's faces: 0 while depth of field is off, 1 while it is on.
    std::vector<Ref<GameObject>> apertureBtns;
    Ref<Selfie> selfieApp;                      // the selfie body's pose rig
    Ref<ShareImage> shareImg;                   // on the same object, taken at creation

    // The home screen's apps.
    void Click_OpenCarApp(bool open);
    void Click_OpenCheatsApp(bool open);
    void Click_OpenCoinApp(bool open);

    // The vehicle app: each makes the director's pending order (a later one replaces it) and
    // asks for the rewarded video that pays for it.
    void Click_OrderDrifty();
    void Click_OrderLambo();
    void Click_OrderRampy();
    void Click_OrderBuggati();
    void Click_OrderKart();
    void Click_OrderQuad();
    void Click_OrderSkateBoard();
    void Click_OrderDelorean();
    void Click_OrderSanchez();
    void Click_OrderCycle();
    void Click_OrderThanos();
    void Click_OrderSanta();
    void Click_OrderDaig();
    void Click_OrderSegway();
    void Click_OrderTukTuk();
    void Click_OrderCyberTruck();
    void Click_OrderPlane();
    void Click_OrderTank();

    // The coin app. Without enough money the buttons do nothing and say nothing.
    void GetChair_Coins();
    void SpawnChair();
    void GetFormulaCar_Coins();
    void SpawnFormula();
    void Click_GetFreeCoins();

    // The cheat app's enter button: the field's text against the word list and the words
    // with a number.
    void ProcessEnteredCheat();
    // The cheat id and value a text asks for; nullopt when the text is dropped (a number word
    // with no digits, or digits too long for an int). id −1 is "Wrong Cheat!".
    struct CheatPick {
        int id = -1;
        int value = 0;
    };
    static std::optional<CheatPick> ReadCheat(std::string_view typed, const std::vector<std::string>& words,
                                              int garageCarCount);

    // The camera app.
    void OpenSelfieCamera(bool open);  // always opens facing the player
    void SwitchCameraMode();
    void SetCamZoom();                 // the zoom slider's listener
    void SwitchAperture();
    void CapturePhoto();               // the shutter; taps while a shot is pending are ignored
    void TakePhotoNow();
    void ShowSelfieUI();
    void SharePhoto();
    void ShowShareScreen(bool show);   // the photo viewer; the world stands still while shown

    // The selfie camera faces the player (yaw 180) or away (yaw 0), read back within a
    // hundredth of a degree.
    bool CameraFacesPlayer() const;
    bool CameraFacesAway() const;

    static void Declare(Declarations<IVrel>& d);
    // "TakePhotoNow", "ShowSelfieUI", "ShowShareScreen", "ProcessEnteredCheat", "CapturePhoto"

protected:
    void Awake() override;

private:
    void Order(void (GameManager::*op)());
    Camera* SelfieCamera() const;
};
