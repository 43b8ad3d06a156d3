#pragma once

// The state that lives across scene changes: the chosen hero, deaths this run, the look
// sensitivities, the settings the main menu applies, the online flags and loadout, and the
// costume. It sits on the boot object and lives for the whole run; other components read
// and write its fields through Instance.

#include <memory>
#include <string>

#include "engine/core/Singleton.h"
#include "engine/math/Vector2.h"
#include "shared/Costume.h"

class ProgressManager final : public Singleton<ProgressManager> {
public:
    static constexpr int kWorldScene = 2;
    static constexpr int kMenuScene = 1;

    int deaths = 0;
    int selectedCharacter = 0;
    int menuLoadedCount = -1;
    float drawDistanceMultiplyer = 1.f;
    float sensitivity = 500.f;
    float gyro_sensitivity = 0.8f;
    float sniperSensitivity = 0.f;
    float lodBias = 0.f;
    int qualityLevel = 0;
    int countryId = 0;
    int multiplayerMenuLoaded = 0;
    bool ShowFps = false;
    bool SMKs = false;
    Vector2 maxRes;
    bool shadowStatus = true;
    bool soundOn = true;
    bool enableGyro = false;
    bool enableBlood = false;
    bool OnlineMode = false;
    bool show_menu_ad = false;
    bool event_april_fools = false;
    bool event_zuder_gta = false;
    std::shared_ptr<Costume> myCostume = std::make_shared<Costume>();
    int primaryWeapon = 1;
    int secondaryWeapon = 6;
    int grenadeWeapon = 2;

    void LoadGyro();
    void InitScene();
    void DeductHospitalBills();
    void Restart();
    void LoadGameScene();
    void LoadMenuScene();
    void SetQuality(int id, float drawDist);
    void ReportFoundCassette();
    void ReportGunPurchase(const std::string& gunName);
    void SetTouchSensitivity(float basicSens);
    void SetGyroSensitivity(float value);

    static void Declare(Declarations<ProgressManager>& d);

protected:
    void Start() override;
};
