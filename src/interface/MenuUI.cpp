#include "interface/MenuUI.h"

// Sections: registration and start; hero choice and navigation; settings; consent and
// links; online entry and the connection window; camera drift.

#include <array>
#include <cmath>
#include <string>

#include "director/Loader.h"
#include "director/MyPlayerPrefs.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/app/SystemInfo.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "online/match/LumoManager.h"
#include "platform/analytics/RemoteConfigService.h"
#include "platform/multiplayer/NetworkClient.h"
#include "services/AdManager.h"

namespace {

constexpr int kConsentGiven = 1;
constexpr int kConsentNotAsked = 2;

// Engine quality levels 5 to 9 belong to the menu's quality ids 0 to 4.
constexpr int kEngineLevelOffset = 5;
// Quality ids 1 to 4: how far the world draws, and where the highlight sits over the button.
struct QualityRow {
    float drawDistance;
    float highlightX;
};
constexpr std::array<QualityRow, 4> kQuality = {{
    {0.5f, -186.f},
    {1.f, -34.f},
    {3.f, 116.f},
    {4.f, 293.f},
}};
constexpr float kHighlightY = -15.f;

// Fresh-install defaults by the device's memory, MB.
constexpr int kLowMemory = 2100;      // below: quality 1
constexpr int kMiddleMemory = 4200;   // below: quality 2, else 3
constexpr int kShadowMemory = 62999;  // above: shadows on
constexpr int kDefaultResolution = 2;
constexpr float kDefaultSensitivity = 500.f;
constexpr float kLowestSensitivity = 100.f;  // a stored value below reads as the default

// A screen taller than this is first brought down to it, keeping its shape.
constexpr float kBaseHeight = 1080.f;
constexpr Vector2 kSmallestResolution{384.f, 216.f};

constexpr float kConnectingPeriod = 0.3f;  // seconds between two dot steps
constexpr float kFailureShown = 2.f;
constexpr int kMaxDots = 3;

constexpr float kFirstShake = 1.f;
constexpr float kShortestShake = 0.5f;
constexpr float kLongestShake = 3.f;

const Color kMenuAmbient{0.675f, 0.675f, 0.675f, 1.f};

bool IsLoading() {
    const Loader* loader = Loader::Instance();
    return loader && loader->IsLoading;
}

Vector3 RandomOffset() {
    const float x = Random::Range(-1.f, 1.f);
    const float y = Random::Range(-1.f, 1.f);
    const float z = Random::Range(-1.f, 1.f);
    return {x, y, z};
}

void SetShown(const Ref<GameObject>& obj, bool shown) {
    if (GameObject* o = obj.get()) o->SetActive(shown);
}

}  // namespace

// ---- registration and start ------------------------------------------------------------

void MenuUI::Declare(Declarations<MenuUI>& d) {
    // Called by the connection client and by this menu's own timers.
    d.Method("ShowConnectionProgress", &MenuUI::ShowConnectionProgress);
    d.Method("FailedToConnect", &MenuUI::FailedToConnect);
    d.Method("AnimateConnectingText", &MenuUI::AnimateConnectingText);
    d.Method("HideConnectionWindow", &MenuUI::HideConnectionWindow);
    d.Method("ShakeCam", &MenuUI::ShakeCam);
    // The menu's buttons, toggles and sliders, for bindings made by name.
    d.Method("OpenCharSelectionMenu", &MenuUI::OpenCharSelectionMenu);
    d.Method("Play", &MenuUI::Play);
    d.Method("Exit", &MenuUI::Exit);
    d.Method("ShowSettings", &MenuUI::ShowSettings);
    d.Method("SetShadows", &MenuUI::SetShadows);
    d.Method("SetSounds", &MenuUI::SetSounds);
    d.Method("SetGyro", &MenuUI::SetGyro);
    d.Method("SetBlood", &MenuUI::SetBlood);
    d.Method("SetFPS", &MenuUI::SetFPS);
    d.Method("SetSlowMoKills", &MenuUI::SetSlowMoKills);
    d.Method("SetQuality", &MenuUI::SetQuality);
    d.Method("Click_ShowConsent", &MenuUI::Click_ShowConsent);
    d.Method("Click_GiveConsent", &MenuUI::Click_GiveConsent);
    d.Method("OpenTwitter", &MenuUI::OpenTwitter);
    d.Method("OpenYT", &MenuUI::OpenYT);
    d.Method("OpenInstagram", &MenuUI::OpenInstagram);
    d.Method("OpenDiscord", &MenuUI::OpenDiscord);
    d.Method("OpenPrivacy", &MenuUI::OpenPrivacy);
    d.Method("OpenPlayStore", &MenuUI::OpenPlayStore);
    d.Method("ConnectToLumo", &MenuUI::ConnectToLumo);
}

void MenuUI::Awake() {
    anim = gameObject()->GetComponent<Animator>();
    if (LumoManager* lumo = LumoManager::Instance()) lumo->menuUi = this;
    // From -1: the first menu of a run counts 0, every return to the menu one more.
    if (ProgressManager* pm = ProgressManager::Instance()) pm->menuLoadedCount += 1;
    else Debug::LogError("MenuUI: no ProgressManager; the boot scene did not run");
}

void MenuUI::Start() {
    StartAdverts();

    if (Transform* cam = menuCam.get()) {
        camPos = cam->localPosition();
        camRot = cam->localEulerAngles();
    }
    Invoke(&MenuUI::ShakeCam, kFirstShake);

    RenderSettings& rs = RenderSettings::current();
    rs.ambientLight = kMenuAmbient;
    if (Material* sky = skyMat_ ? skyMat_.get() : rs.skybox.get()) sky->SetColor("_Tint", skyClr);

    if (PlayerPrefs::GetInt(MyPlayerPrefs::Heros, 0) == 1) {
        if (Button* b = mikeButton.get()) {
            b->SetEnabled(true);
            b->interactable = true;
        }
        SetShown(lockedImg, false);
        SetShown(unLockedImg, true);
    }

    LoadSettings();

    Time::SetTimeScale(1.f);
    if (Loader* loader = Loader::Instance()) loader->IsLoading = false;  // the menu has arrived

    discord_url = RemoteConfigService::Instance().GetString("url_discord");
    ApplyEventDecoration();
    // The online menu's advert is owed only after a match, never after the main menu.
    if (ProgressManager* pm = ProgressManager::Instance()) pm->show_menu_ad = false;

    // Headless runs and the online road's tests wait for this line.
    Debug::Log("Main menu ready");
    if (autoStart.get()) {
        autoStart = false;  // once per run, not on every return to the menu
        Play(0);
    }
}

// A later menu of the run puts the top banner back. The first one asks for consent, unless
// it was given: a refusal is asked again at every launch, and the adverts start only once
// the player has answered.
void MenuUI::StartAdverts() {
    const int consent = PlayerPrefs::GetInt(MyPlayerPrefs::Consent, kConsentNotAsked);
    const ProgressManager* pm = ProgressManager::Instance();
    if (pm && pm->menuLoadedCount != 0) {
        Debug::Log("Calling banner top");
        if (AdManager* ads = AdManager::Instance()) ads->ShowBannerTop();
        return;
    }
    // Any answer but a given consent (refused, not asked, or a value no version wrote) asks.
    if (consent == kConsentGiven) {
        if (AdManager* ads = AdManager::Instance()) ads->Initiallize(true);
    } else {
        Click_ShowConsent();
    }
}

// The event decoration takes the place of the normal title art: the first child of this
// object's first child.
void MenuUI::ApplyEventDecoration() {
    const ProgressManager* pm = ProgressManager::Instance();
    if (!pm || !pm->event_zuder_gta) return;
    SetShown(zuderGta, true);
    Transform* t = transform();
    if (t->childCount() == 0) return;
    Transform* first = t->GetChild(0);
    if (first->childCount() > 0) first->GetChild(0)->gameObject()->SetActive(false);
}

// ---- hero choice and navigation ----------------------------------------------------------

void MenuUI::OpenCharSelectionMenu() { SetShown(CharacterScreen, true); }

void MenuUI::Play(int characterId) {
    if (characterId == 2) {
        // The joke button reads out "BINOD IS CHAD" one word a press, then stays.
        Text* t = binod.get();
        if (!t) return;
        if (t->text() == "BINOD") t->SetText("IS");
        else if (t->text() == "IS") t->SetText("CHAD");
        return;
    }
    ProgressManager* pm = ProgressManager::Instance();
    if (!pm) {
        Debug::LogError("MenuUI: no ProgressManager to start the world with");
        return;
    }
    pm->selectedCharacter = characterId;
    pm->LoadGameScene();
    pm->OnlineMode = false;
    if (AdManager* ads = AdManager::Instance()) ads->HideBannerTop();
    if (AudioSource* music = menuMusic.get()) music->SetEnabled(false);
}

void MenuUI::Exit() {
    if (IsLoading()) return;
    Application::Quit();
}

void MenuUI::ShowSettings(bool show) {
    if (IsLoading()) return;
    if (Animator* a = anim.get()) a->SetBool("ShowSettings", show);
    if (show) {
        if (AdManager* ads = AdManager::Instance()) ads->HideBannerTop();
        return;
    }
    if (const Slider* s = ResSlider.get()) ApplyResolution(static_cast<int>(s->value()));
    if (const Slider* s = senSlider.get()) ApplySensitivity(s->value());
}

// ---- settings ----------------------------------------------------------------------------

void MenuUI::SetShadows() {
    if (const Toggle* t = shadowTGL.get()) ApplyShadows(t->isOn());
}
void MenuUI::SetSounds() {
    if (const Toggle* t = soundToggle.get()) ApplySounds(t->isOn());
}
void MenuUI::SetGyro() {
    if (const Toggle* t = gyroToggle.get()) ApplyGyro(t->isOn());
}
void MenuUI::SetBlood() {
    if (const Toggle* t = bloodToggle.get()) ApplyBlood(t->isOn());
}
void MenuUI::SetFPS() {
    if (const Toggle* t = fpsToggle.get()) ApplyFPS(t->isOn());
}
void MenuUI::SetSlowMoKills() {
    if (const Toggle* t = SMKToggle.get()) ApplySlowMoKills(t->isOn());
}

void MenuUI::ApplyShadows(bool on) {
    QualitySettings::SetShadows(on ? ShadowQuality::HardOnly : ShadowQuality::Disable);
    PlayerPrefs::SetInt(MyPlayerPrefs::Shadow, on ? 1 : 0);
    if (ProgressManager* pm = ProgressManager::Instance()) pm->shadowStatus = on;
}

void MenuUI::ApplySounds(bool on) { AudioListener::SetVolume(on ? 1.f : 0.f); }

void MenuUI::ApplyGyro(bool on) {
    PlayerPrefs::SetInt(MyPlayerPrefs::GYRO, on ? 1 : 0);
    if (ProgressManager* pm = ProgressManager::Instance()) pm->enableGyro = on;
}

void MenuUI::ApplyBlood(bool on) {
    if (ProgressManager* pm = ProgressManager::Instance()) pm->enableBlood = on;
    PlayerPrefs::SetInt(MyPlayerPrefs::Blood, on ? 1 : 0);
}

void MenuUI::ApplyFPS(bool on) {
    PlayerPrefs::SetInt(MyPlayerPrefs::FPS, on ? 1 : 0);
    if (ProgressManager* pm = ProgressManager::Instance()) pm->ShowFps = on;
}

void MenuUI::ApplySlowMoKills(bool on) {
    PlayerPrefs::SetInt(MyPlayerPrefs::SMK, on ? 1 : 0);
    if (ProgressManager* pm = ProgressManager::Instance()) pm->SMKs = on;
}

void MenuUI::ApplySensitivity(float value) {
    if (ProgressManager* pm = ProgressManager::Instance()) pm->SetTouchSensitivity(value);
}

float MenuUI::DrawDistanceFor(int id) {
    return id >= 1 && id <= static_cast<int>(kQuality.size()) ? kQuality[id - 1].drawDistance : 0.f;
}

float MenuUI::HighlightXFor(int id) {
    return id >= 1 && id <= static_cast<int>(kQuality.size()) ? kQuality[id - 1].highlightX : 0.f;
}

void MenuUI::SetQuality(int id) {
    QualitySettings::SetQualityLevel(id + kEngineLevelOffset);
    const float drawDistance = DrawDistanceFor(id);
    if (RectTransform* h = qualitySelecter.get()) h->SetAnchoredPosition3D({HighlightXFor(id), kHighlightY, 0.f});
    if (ProgressManager* pm = ProgressManager::Instance()) {
        pm->drawDistanceMultiplyer = drawDistance;
        pm->qualityLevel = id;
        pm->lodBias = QualitySettings::lodBias();
    }
    PlayerPrefs::SetInt(MyPlayerPrefs::Quality, id);
    // A level brings its own shadows; the player's switch wins over them.
    const bool shadows = PlayerPrefs::GetInt(MyPlayerPrefs::Shadow, 1) != 0;
    QualitySettings::SetShadows(shadows ? ShadowQuality::HardOnly : ShadowQuality::Disable);
}

Vector2 MenuUI::ResolutionFor(int opt, Vector2 base) {
    // A display taller than 1080 keeps its shape: height 1080, width to match.
    if (base.y > kBaseHeight) base = Vector2(base.x * kBaseHeight / base.y, kBaseHeight);
    Vector2 size = base;
    switch (opt) {
        case 0: size = kSmallestResolution; break;
        case 1: size = Vector2(base.x / 2.f, base.y / 2.f); break;
        case 2: size = Vector2(base.x / 4.f * 3.f, base.y / 4.f * 3.f); break;
        default: break;
    }
    return {std::trunc(size.x), std::trunc(size.y)};
}

void MenuUI::ApplyResolution(int opt) {
    Vector2 base;
    if (const ProgressManager* pm = ProgressManager::Instance()) {
        base = pm->maxRes;
    } else {
        const Resolution r = Screen::currentResolution();
        base = Vector2(static_cast<float>(r.width), static_cast<float>(r.height));
    }
    const Vector2 size = ResolutionFor(opt, base);
    Screen::SetResolution(static_cast<int>(size.x), static_cast<int>(size.y), true);
    PlayerPrefs::SetInt(MyPlayerPrefs::Resolution, opt);
}

void MenuUI::LoadSettings() {
    const int memory = SystemInfo::systemMemorySize();
    const int defaultQuality = memory < kLowMemory ? 1 : memory < kMiddleMemory ? 2 : 3;
    const int defaultShadows = memory > kShadowMemory ? 1 : 0;

    const int quality = PlayerPrefs::GetInt(MyPlayerPrefs::Quality, defaultQuality);
    const int resolution = PlayerPrefs::GetInt(MyPlayerPrefs::Resolution, kDefaultResolution);
    float sensitivity = PlayerPrefs::GetFloat(MyPlayerPrefs::Sensitivity, kDefaultSensitivity);
    const bool shadows = PlayerPrefs::GetInt(MyPlayerPrefs::Shadow, defaultShadows) == 1;
    const bool fps = PlayerPrefs::GetInt(MyPlayerPrefs::FPS, 0) == 1;
    const bool slowMoKills = PlayerPrefs::GetInt(MyPlayerPrefs::SMK, 1) == 1;
    const bool gyro = PlayerPrefs::GetInt(MyPlayerPrefs::GYRO, 0) == 1;
    const bool blood = PlayerPrefs::GetInt(MyPlayerPrefs::Blood, 1) == 1;

    SetQuality(quality);
    ApplyShadows(shadows);
    ApplyResolution(resolution);
    if (sensitivity < kLowestSensitivity) sensitivity = kDefaultSensitivity;
    ApplySensitivity(sensitivity);
    ApplyGyro(gyro);
    ApplyBlood(blood);

    // The switches show the loaded values; their change listeners run only when one flips.
    if (Toggle* t = shadowTGL.get()) t->SetIsOn(shadows);
    if (Toggle* t = fpsToggle.get()) t->SetIsOn(fps);
    if (Toggle* t = SMKToggle.get()) t->SetIsOn(slowMoKills);
    if (Toggle* t = gyroToggle.get()) t->SetIsOn(gyro);
    if (Toggle* t = bloodToggle.get()) t->SetIsOn(blood);
    if (Slider* s = ResSlider.get()) s->SetValue(static_cast<float>(resolution));
    if (Slider* s = senSlider.get()) s->SetValue(sensitivity);

    // The frame-rate readout and slow motion on kills reach the world only through their
    // switches' listeners, which stay quiet when a switch already shows the stored value:
    // the stored values are copied here so they hold either way.
    if (ProgressManager* pm = ProgressManager::Instance()) {
        pm->ShowFps = fps;
        pm->SMKs = slowMoKills;
    }
}

// ---- consent and links -------------------------------------------------------------------

void MenuUI::Click_ShowConsent() {
    if (Animator* a = anim.get()) a->SetBool("showConsent", true);
}

void MenuUI::Click_GiveConsent(bool consent) {
    if (AdManager* ads = AdManager::Instance()) ads->Initiallize(consent);
    else Debug::LogError("MenuUI: no AdManager; the consent answer is not kept");
    if (Animator* a = anim.get()) a->SetBool("showConsent", false);
}

void MenuUI::OpenTwitter() { Application::OpenURL(kTwitterPage); }
void MenuUI::OpenYT() { Application::OpenURL(kYouTubePage); }
void MenuUI::OpenInstagram() { Application::OpenURL(kInstagramPage); }
void MenuUI::OpenPrivacy() { Application::OpenURL(kPrivacyPage); }
void MenuUI::OpenPlayStore() { Application::OpenURL(kStorePage); }

// The community address comes from remote configuration, so from outside the game: only a
// secure web address is handed to the browser.
void MenuUI::OpenDiscord() {
    if (!discord_url.starts_with("https://")) {
        Debug::LogErrorF("MenuUI: the community link is not an https address, not opened: \"",
                         discord_url.substr(0, 80), "\"");
        return;
    }
    Application::OpenURL(discord_url);
}

// ---- online entry and the connection window ----------------------------------------------

void MenuUI::ConnectToLumo() {
    const RemoteConfigService& remote = RemoteConfigService::Instance();
    const bool force = remote.GetBoolean("force_update");
    const std::string current = remote.GetString("current_version");
    const std::string previous = remote.GetString("previous_version");
    const std::string tag = kVersionTag;

    bool admitted = false;
    if (force) {
        admitted = tag == current;
        Debug::Log(admitted ? "Latest" : "Not Latest");
    } else if (tag == current) {
        admitted = true;
        Debug::Log("latest");
    } else if (tag == previous) {
        admitted = true;
        Debug::Log("previous");
    } else {
        Debug::Log("Old");
    }
    Debug::LogF(force ? "True" : "False", " my ", tag, " c ", current, " p ", previous);

    if (!admitted) {
        SetShown(updateWindow, true);
        if (Text* t = UpdateText()) t->SetText(kUpdateText);
        return;
    }
    LumoManager* lumo = LumoManager::Instance();
    if (!lumo) {
        Debug::LogError("MenuUI: no LumoManager; the boot scene did not run");
        FailedToConnect();
        return;
    }
    if (lumo->IsConnected()) {
        if (Loader* loader = Loader::Instance()) loader->StartLoading(kOnlineMenuScene, 0);
        return;
    }
    // One connection at a time: a second press while it is being made does nothing.
    if (NetworkClient::Get().State() == ClientState::Connecting) return;
    lumo->ConnectToLumo();
    // An attempt refused before it starts (no socket, an unusable server address) never
    // calls back: the player gets the failure text instead of dots that run for ever.
    if (NetworkClient::Get().State() == ClientState::Disconnected) FailedToConnect();
}

Text* MenuUI::UpdateText() const {
    const GameObject* w = updateWindow.get();
    Transform* t = w ? w->transform() : nullptr;
    for (int depth = 0; t && depth < 3; ++depth) t = t->childCount() > 0 ? t->GetChild(0) : nullptr;
    return t ? t->gameObject()->GetComponent<Text>() : nullptr;
}

void MenuUI::ShowConnectionProgress() {
    SetShown(connectionWindow, true);
    // A new attempt within the last failure's two seconds keeps its window, and the dots run
    // on one timer however often the client asks.
    CancelInvoke(&MenuUI::HideConnectionWindow);
    CancelInvoke(&MenuUI::AnimateConnectingText);
    InvokeRepeating(&MenuUI::AnimateConnectingText, kConnectingPeriod, kConnectingPeriod);
}

void MenuUI::AnimateConnectingText() {
    dots += 1;
    if (Text* t = connectingTxt.get()) t->SetText(kConnectingText + std::string(static_cast<std::size_t>(dots), '.'));
    if (dots >= kMaxDots) dots = 0;
}

void MenuUI::FailedToConnect() {
    Debug::Log("hmmmmmmmm");
    CancelInvoke(&MenuUI::AnimateConnectingText);
    if (Text* t = connectingTxt.get()) t->SetText(kFailedText);
    Invoke(&MenuUI::HideConnectionWindow, kFailureShown);
}

void MenuUI::HideConnectionWindow() {
    SetShown(connectionWindow, false);
    if (Text* t = connectingTxt.get()) t->SetText(kConnectingText);
}

// ---- camera drift ------------------------------------------------------------------------

void MenuUI::ShakeCam() {
    tPos = RandomOffset();
    tRot = RandomOffset();
    Invoke(&MenuUI::ShakeCam, Random::Range(kShortestShake, kLongestShake));
}

void MenuUI::Update() {
    DriftCamera();
    if (Input::GetKeyDown(KeyCode::Escape)) {
        if (GameObject* screen = CharacterScreen.get(); screen && screen->activeSelf()) screen->SetActive(false);
    }
}

void MenuUI::DriftCamera() {
    Transform* cam = menuCam.get();
    if (!cam) return;
    const float step = Time::deltaTime() * camSpeed;
    cam->SetLocalPosition(Vector3::MoveTowards(cam->localPosition(), camPos + tPos * camShakeIntensity, step));
    const Quaternion target = Quaternion::Euler(camRot + tRot * camShakeIntensity);
    cam->SetLocalRotation(Quaternion::Slerp(cam->localRotation(), target, step));
}
