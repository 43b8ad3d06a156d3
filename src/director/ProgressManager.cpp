/*
 * Keeps the session's death count and player settings, and turns restart and menu requests into
 * loading screen calls. Restart raises the count, which the loader reads to choose its tips and
 * InitScene reads to decide on an advert. The sensitivity setters change the field and the stored
 * preference together.
 */
#include "director/ProgressManager.h"

#include "director/Loader.h"
#include "director/MyPlayerPrefs.h"
#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "platform/analytics/AnalyticsService.h"
#include "services/AdManager.h"

namespace {
void AskLoader(int index, int delay) {
    if (Loader* loader = Loader::Instance()) loader->StartLoading(index, delay);
    else Debug::LogError("ProgressManager: no loading screen to change scenes with");
}
}  // namespace

void ProgressManager::Declare(Declarations<ProgressManager>& d) {
    // Buttons bound in scene data call these by name.
    d.Method("Restart", &ProgressManager::Restart);
    d.Method("LoadGameScene", &ProgressManager::LoadGameScene);
    d.Method("LoadMenuScene", &ProgressManager::LoadMenuScene);
}

void ProgressManager::Start() {
    maxRes = Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    Application::SetTargetFrameRate(60);
    LoadGyro();
}

// Falls back to 1 when no value has been stored.
void ProgressManager::LoadGyro() { gyro_sensitivity = PlayerPrefs::GetFloat(MyPlayerPrefs::Gyro_Sensitivity, 1.f); }

void ProgressManager::InitScene() {
    if (deaths > 0) DeductHospitalBills();
}

// Charges nothing here: its one effect is the restart interstitial, skipped when there is no
// advert manager.
void ProgressManager::DeductHospitalBills() {
    if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitial(AdManager::Restart);
}

void ProgressManager::Restart() {
    // The loading screen fades and waits in game time, so a time scale left at 0 would freeze it.
    Time::SetTimeScale(1.f);
    // Counted before the request, because StartLoading picks the restart tips only when deaths is
    // already above zero.
    ++deaths;
    Debug::LogF("Deaths: ", deaths);
    AskLoader(kWorldScene, 0);
}

// The 2 is the loader's delay in seconds; Restart passes 0 and loads without waiting.
void ProgressManager::LoadGameScene() { AskLoader(kWorldScene, 2); }

void ProgressManager::LoadMenuScene() { AskLoader(kMenuScene, 2); }

void ProgressManager::SetQuality(int id, float drawDist) {
    QualitySettings::SetQualityLevel(id);
    drawDistanceMultiplyer = drawDist;
}

void ProgressManager::ReportFoundCassette() { AnalyticsService::Instance().CustomEvent("Cassette Found"); }

void ProgressManager::ReportGunPurchase(const std::string& gunName) {
    AnalyticsService::Instance().CustomEvent("Bought Gun: " + gunName);
}

void ProgressManager::SetTouchSensitivity(float basicSens) {
    sensitivity = basicSens;
    PlayerPrefs::SetFloat(MyPlayerPrefs::Sensitivity, basicSens);
}

void ProgressManager::SetGyroSensitivity(float value) {
    gyro_sensitivity = value;
    PlayerPrefs::SetFloat(MyPlayerPrefs::Gyro_Sensitivity, value);
}
