#include "content/menu/PlainMenu.h"

#include "director/Loader.h"
#include "director/MyPlayerPrefs.h"
#include "director/ProgressManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "online/match/LumoManager.h"
#include "platform/multiplayer/NetworkClient.h"
#include "services/AdManager.h"

namespace {
constexpr float kConnectingTextPeriod = 0.3f;
constexpr float kFailureShown = 2.f;
constexpr int kConsentNotAsked = 2;  // "CNST" before the player has answered
}  // namespace

void PlainMenu::Declare(Declarations<PlainMenu>& d) {
    d.Method("ShowConnectionProgress", &PlainMenu::ShowConnectionProgress);
    d.Method("FailedToConnect", &PlainMenu::FailedToConnect);
    d.Method("AnimateConnectingText", &PlainMenu::AnimateConnectingText);
    d.Method("HideConnection", &PlainMenu::HideConnection);
}

void PlainMenu::Awake() {
    if (LumoManager* lumo = LumoManager::Instance()) lumo->menuUi = this;
    // From -1: the first menu of a run counts 0.
    if (ProgressManager* pm = ProgressManager::Instance()) pm->menuLoadedCount += 1;
}

// The first menu of a run starts the adverts; a later one puts the top banner back. This
// menu has no consent dialog yet: a player who was never asked gets non-personalised
// adverts, as one who refused does, until the full menu asks.
void PlainMenu::StartAdverts() {
    AdManager* ads = AdManager::Instance();
    const ProgressManager* pm = ProgressManager::Instance();
    if (!ads || !pm) return;
    if (pm->menuLoadedCount != 0) {
        Debug::Log("Calling banner top");
        ads->ShowBannerTop();
        return;
    }
    const int consent = PlayerPrefs::GetInt(MyPlayerPrefs::Consent, kConsentNotAsked);
    ads->Initiallize(consent == 1);
}

void PlainMenu::Start() {
    if (Loader* loader = Loader::Instance()) loader->IsLoading = false;
    // The online menu's advert is owed only after a match, never after the main menu.
    if (ProgressManager* pm = ProgressManager::Instance()) pm->show_menu_ad = false;
    StartAdverts();
    if (Button* b = playButton.get()) b->onClick.AddListener([this] { Play(); });
    if (Button* b = onlineButton.get()) b->onClick.AddListener([this] { Online(); });
    HideConnection();
    Debug::Log("Main menu ready");
    if (autoStart.get()) {
        autoStart = false;  // once per run, not on every return to the menu
        if (Button* b = playButton.get()) b->Press();
    }
}

void PlainMenu::Play() {
    ProgressManager* pm = ProgressManager::Instance();
    if (!pm) {
        Debug::LogError("PlainMenu: no ProgressManager; the boot scene did not run");
        return;
    }
    pm->selectedCharacter = 0;
    pm->OnlineMode = false;
    pm->LoadGameScene();
    if (AdManager* ads = AdManager::Instance()) ads->HideBannerTop();
}

void PlainMenu::Online() {
    // The online version gate (remote configuration) comes with the full main menu; until
    // then the button connects straight away.
    LumoManager* lumo = LumoManager::Instance();
    if (!lumo) {
        Debug::LogError("PlainMenu: no LumoManager; the boot scene did not run");
        return;
    }
    // One connection at a time: a second press while it is being made does nothing.
    if (NetworkClient::Get().State() != ClientState::Disconnected) return;
    lumo->ConnectToLumo();
}

void PlainMenu::ShowConnectionProgress() {
    if (Text* t = connectionTxt.get()) {
        t->text = "Connecting";
        t->gameObject()->SetActive(true);
    }
    CancelInvoke(&PlainMenu::HideConnection);
    InvokeRepeating(&PlainMenu::AnimateConnectingText, kConnectingTextPeriod, kConnectingTextPeriod);
}

void PlainMenu::AnimateConnectingText() {
    dots = dots % 3 + 1;
    if (Text* t = connectionTxt.get()) t->text = "Connecting" + std::string(static_cast<std::size_t>(dots), '.');
}

void PlainMenu::FailedToConnect() {
    CancelInvoke(&PlainMenu::AnimateConnectingText);
    if (Text* t = connectionTxt.get()) {
        t->text = "Could not Connect to server.\nMake sure you are connected to the internet!";
        t->gameObject()->SetActive(true);
    }
    Invoke(&PlainMenu::HideConnection, kFailureShown);
}

void PlainMenu::HideConnection() {
    if (Text* t = connectionTxt.get()) t->gameObject()->SetActive(false);
}
