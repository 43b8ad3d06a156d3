// Connection, the callbacks of the connection and the ping panel.

#include "online/match/LumoManager.h"

#include "director/Loader.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "online/interface/MPMenuUI.h"
#include "platform/multiplayer/NetworkClient.h"

namespace {
// Both limits are inclusive: 120 ms is still good, 121 to 300 ms is fair, and 301 ms is bad.
constexpr int kPingGoodMs = 120;
constexpr int kPingFairMs = 300;
constexpr float kPingFirst = 1.f, kPingPeriod = 0.5f;
constexpr float kResetPropertiesDelay = 2.f;
}  // namespace

// Methods callable by name. The strings are part of the contract with scene content and other
// callers by name, so they must change together with them.
void LumoManager::Declare(Declarations<LumoManager>& d) {
    d.Method("ConnectToLumo", &LumoManager::ConnectToLumo);
    d.Method("DisconnectFromLumo", &LumoManager::DisconnectFromLumo);
    d.Method("UpdatePing", &LumoManager::UpdatePing);
    d.Method("InitializeMyPlayerProperties", &LumoManager::InitializeMyPlayerProperties);
    d.Method("JoinRandomSelectedMap", &LumoManager::JoinRandomSelectedMap);
    d.Method("JoinRandomMap", &LumoManager::JoinRandomMap);
    d.Method("CreateRoom", &LumoManager::CreateRoom);
    d.Method("CreatePrivateRoom", &LumoManager::CreatePrivateRoom);
    d.Method("SetNickName", &LumoManager::SetNickName);
    d.Method("LoadMpGame", &LumoManager::LoadMpGame);
    d.Method("CloseRoom", &LumoManager::CloseRoom);
    d.Method("DebugProps", &LumoManager::DebugProps);
}

Color LumoManager::PingColor(int pingMs) {
    if (pingMs > kPingFairMs) return kPingBad;
    if (pingMs > kPingGoodMs) return kPingFair;
    return kPingGood;
}

void LumoManager::ConnectToLumo() {
    NetworkClient::Get().ConnectUsingSettings();
    CallMenu("ShowConnectionProgress");
}

void LumoManager::DisconnectFromLumo() { NetworkClient::Get().Disconnect(); }

bool LumoManager::IsConnected() const { return NetworkClient::Get().IsConnected(); }

std::string LumoManager::GetRegion() const { return NetworkClient::Get().CloudRegion(); }

std::string LumoManager::GetPlayerCount() const {
    return std::to_string(NetworkClient::Get().CountOfPlayers());
}

std::string LumoManager::GetLumoAppVersion() const { return NetworkClient::Get().AppVersion(); }

// Takes over the ping text of the current screen and finds its dot by layout: the first child of
// the text's parent. The dot is assigned even when none is found, so a new text never keeps
// colouring the dot of the previous screen. Passing null clears both.
void LumoManager::SetPingText(Text* t) {
    ping = t;
    Transform* parent = t ? t->transform()->parent() : nullptr;
    Image* dot = nullptr;
    if (parent && parent->childCount() > 0) dot = parent->GetChild(0)->gameObject()->GetComponent<Image>();
    pingImg = dot;
}

// Runs on the repeating timer started in OnConnectedToMaster, which is not cancelled on a
// disconnection; the check here makes the ticks idle while there is no text or no connection.
void LumoManager::UpdatePing() {
    Text* t = ping.get();
    if (!t || !IsConnected()) return;
    const int p = NetworkClient::Get().GetPing();
    t->SetText(std::to_string(p) + "ms - " + GetRegion());
    if (Image* dot = pingImg.get()) dot->SetColor(PingColor(p));
}

// The panel is the parent of the registered text, so hiding it hides the text and the dot
// together; null when no text is registered or it has no parent.
GameObject* LumoManager::PingPanel() const {
    Text* t = ping.get();
    Transform* parent = t ? t->transform()->parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}

void LumoManager::ShowPingPanel(bool show) {
    if (GameObject* panel = PingPanel()) panel->SetActive(show);
}

void LumoManager::CallMenu(const char* method) {
    // Whichever menu registered (the main menu, or a test's stand-in) answers the calls it
    // declares; the others are skipped.
    Behaviour* menu = menuUi.get();
    // A menu may have no method table at all, so that is checked before the name is looked up in
    // it.
    if (!menu || !menu->methods() || !menu->methods()->Find(method)) return;
    menu->CallMethod(method);
}

void LumoManager::OnConnectedToMaster() {
    Debug::Log("OnConnectedToMaster() was called by Lumo.");
    if (Loader* loader = Loader::Instance()) loader->StartLoading(kOnlineMenuScene, 0);
    if (Behaviour* menu = menuUi.get()) menu->CancelInvoke("AnimateConnectingText");
    // This callback comes after every match and every region switch: one ping timer, not
    // one more each time.
    CancelInvoke(&LumoManager::UpdatePing);
    InvokeRepeating(&LumoManager::UpdatePing, kPingFirst, kPingPeriod);
    Invoke(&LumoManager::InitializeMyPlayerProperties, kResetPropertiesDelay);
    // Reaching the master server ends a region switch. Both flags are cleared together, since a
    // leftover switchDisconnectSeen_ would make the next switch's own disconnection count as a
    // failure.
    changingServer = false;
    switchDisconnectSeen_ = false;
    ShowPingPanel(true);
}

// Tells the disconnection a region switch causes from a real one. With changingServer set, the
// first call only records itself in switchDisconnectSeen_; a second call before
// OnConnectedToMaster means the reconnection failed, so the flags are cleared and the menu is
// told. With changingServer clear, the first call already goes to the menu.
void LumoManager::OnDisconnected(DisconnectCause cause) {
    Debug::LogF("Disconnected: ", DisconnectCauseName(cause));
    if (changingServer && !switchDisconnectSeen_) {
        // The region switch's own goodbye; the reconnection is already under way.
        switchDisconnectSeen_ = true;
        Debug::Log("Changing server");
    } else {
        if (changingServer) {
            // The reconnection after the switch failed: from here on a disconnection is an
            // ordinary one again, for this handler and the online menu's.
            Debug::Log("Changing server failed");
            changingServer = false;
            switchDisconnectSeen_ = false;
        }
        CallMenu("FailedToConnect");
    }
    // Hidden on either path; OnConnectedToMaster shows the panel again.
    ShowPingPanel(false);
}
