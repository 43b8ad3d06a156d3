/*
 * Runs the online lobby from creation to the service's answers. Awake registers the menu with the
 * managers that call back into it, and Start fills the panels from stored choices. The play
 * buttons send a request and raise the join progress panel; the failure callbacks take it down
 * again. LumoManager's Join_Private_Room flag links the two halves: JoinPrivateRoom sets it, and
 * OnJoinRoomFailed reads it to tell whether the player should see the error window. The connection
 * window follows the same pattern, opened by OnDisconnected and closed once the client is
 * connected.
 */
#include "online/interface/MPMenuUI.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "director/Loader.h"
#include "director/MyPlayerPrefs.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "online/interface/TreeOptimizer.h"
#include "online/match/DevTools.h"
#include "online/match/LumoManager.h"
#include "online/match/RegionManager.h"
#include "platform/multiplayer/NetworkClient.h"
#include "services/AdManager.h"
#include "services/BadWordFilter.h"

namespace {
constexpr float kCheckConnectionDelay = 0.75f;
constexpr float kConnectingTextPeriod = 0.3f;
constexpr float kHandCamPeriod = 1.f;  // a new sway target every second
constexpr int kMainMenuScene = 1;

std::string Upper(std::string s) {
    // The parameter is unsigned char because std::toupper is undefined for negative values, which
    // bytes above 0x7F are wherever char is signed.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// White space as the phone's text rules count it, so a name of only no-break or ideographic
// spaces (what some keyboards type for a space) is as blank as one of plain spaces.
bool IsWhiteSpace(char32_t c) {
    // The run 0x2000 to 0x200A ends just before the zero-width space 0x200B, which does not count
    // as white space here.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// The codes LumoManager makes: six letters A to Z, never a W.
bool IsPrivateRoomCode(const std::string& code) {
    // Expects upper case already: "ABCDEF" passes, "abcdef" fails, and so does "ABCDEW" for its W.
    // The size counts bytes, not characters.
    return code.size() == 6 && std::all_of(code.begin(), code.end(), [](char c) {
               return c >= 'A' && c <= 'Z' && c != 'W';
           });
}

bool IsBlank(const std::string& s) {
    // Decoded to code points first, because a no-break space takes more than one byte and a test
    // byte by byte would miss it. An empty string is blank too, since all_of holds for an empty
    // range.
    const std::vector<char32_t> chars = RichText::Decode(s);
    return std::all_of(chars.begin(), chars.end(), IsWhiteSpace);
}
}  // namespace

// Registers the methods under text names. A caller that holds a name instead of a pointer depends
// on the exact spelling, odd capitals as in "UpdateRIng" included.
void MPMenuUI::Declare(Declarations<MPMenuUI>& d) {
    d.Method("SelectMap", &MPMenuUI::SelectMap);
    d.Method("SelectGameMode", &MPMenuUI::SelectGameMode);
    d.Method("SetLumoName", &MPMenuUI::SetLumoName);
    d.Method("JoinRoomRandom", &MPMenuUI::JoinRoomRandom);
    d.Method("JoinRandomMap", &MPMenuUI::JoinRandomMap);
    d.Method("CreatePrivateRoom", &MPMenuUI::CreatePrivateRoom);
    d.Method("JoinPrivateRoom", &MPMenuUI::JoinPrivateRoom);
    d.Method("SetPrivateRoomFlag", &MPMenuUI::SetPrivateRoomFlag);
    d.Method("TryReconnecting", &MPMenuUI::TryReconnecting);
    d.Method("GoToMainMenu", &MPMenuUI::GoToMainMenu);
    d.Method("CheckConnection", &MPMenuUI::CheckConnection);
    d.Method("AnimateConnectingText", &MPMenuUI::AnimateConnectingText);
    // Panels and stage.
    d.Method("ShowPrivateMatchOptions", &MPMenuUI::ShowPrivateMatchOptions);
    d.Method("ShowBasicMenu", &MPMenuUI::ShowBasicMenu);
    d.Method("OpenMorvi", &MPMenuUI::OpenMorvi);
    d.Method("OpenLoadout", &MPMenuUI::OpenLoadout);
    d.Method("CloseMorviChest", &MPMenuUI::CloseMorviChest);
    d.Method("SetCamtarget", &MPMenuUI::SetCamtarget);
    d.Method("MakeStore", &MPMenuUI::MakeStore);
    d.Method("HandCam", &MPMenuUI::HandCam);
    d.Method("OpenChest", &MPMenuUI::OpenChest);
    d.Method("GiveMorviItem", &MPMenuUI::GiveMorviItem);
    // The loadout panel.
    d.Method("SelectPrimaryWeapon", &MPMenuUI::SelectPrimaryWeapon);
    d.Method("SelectSecondaryWeapon", &MPMenuUI::SelectSecondaryWeapon);
    d.Method("SelectGrenadeWeapon", &MPMenuUI::SelectGrenadeWeapon);
    d.Method("ShowGunDetails", &MPMenuUI::ShowGunDetails);
    d.Method("EquipHat", &MPMenuUI::EquipHat);
    d.Method("UpdateUI", &MPMenuUI::UpdateUI);
    d.Method("UpdateRIng", &MPMenuUI::UpdateRIng);
    d.Method("GetNewHat", &MPMenuUI::GetNewHat);
    d.Method("OnGunSelectButton", &MPMenuUI::OnGunSelectButton);
}

void MPMenuUI::Awake() {
    anim = GetComponent<Animator>();
    aud = GetComponent<AudioSource>();
    // front() on an empty vector is undefined, so without viewpoints camTarget is left as it was.
    if (!camtargets.empty()) camTarget = camtargets.front();
    to = GetComponent<TreeOptimizer>();
    if (ProgressManager* pm = ProgressManager::Instance()) pm->multiplayerMenuLoaded += 1;
    if (LumoManager* lumo = LumoManager::Instance()) lumo->mpMenu = this;
    // The rental and chest videos pay this menu.
    if (AdManager* ads = AdManager::Instance()) ads->SetMpM(this);
    // Fetched again because the pm above exists only within its own if statement.
    ProgressManager* pm = ProgressManager::Instance();
    // A developer build (its room tools present) skips the advert.
    if (pm && pm->show_menu_ad && !DevTools::Instance()) {
        if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitial("mp_menu");
    }
}

void MPMenuUI::Start() {
    LumoManager* lumo = LumoManager::Instance();
    std::string name = PlayerPrefs::GetString(MyPlayerPrefs::myName, "");
    // The upper bound is exclusive, so the number runs from 0 to 998, as in "Vrel42". A player who
    // never sets a name gets a new number each time the menu starts.
    if (name.empty()) name = "Vrel" + std::to_string(Random::Range(0, 999));  // not stored
    // Filled without notifying, so the field's listeners do not run for a name the player has not
    // typed.
    if (InputField* f = namefield.get()) f->SetTextWithoutNotify(name);
    if (Transform* cam = myCamera.get(); cam && cam->childCount() > 0) camRoot = cam->GetChild(0);
    InvokeRepeating(&MPMenuUI::HandCam, kHandCamPeriod, kHandCamPeriod);
    // Feeds the manager's own choice back through SelectMap, which moves the ring to it.
    // SelectGameMode below does the same for the mode frame, with mode 1 when there is no manager.
    SelectMap(lumo ? lumo->selectedMapId : 0);
    // Gravity is one global setting, so the menu sets its own value and does not depend on what
    // was there before.
    Physics::SetGravity({0.f, -9.81f, 0.f});
    if (Loader* loader = Loader::Instance()) loader->IsLoading = false;
    // The field's text comes before the local name, so the nickname sent is the one the player
    // sees.
    if (lumo) lumo->SetNickName(namefield ? namefield->text() : name);
    Invoke(&MPMenuUI::CheckConnection, kCheckConnectionDelay);
    RestoreLoadout();  // the slots' pictures and "PGUN", "SGUN", "MPNADE"
    // A flag left over from an earlier private join would make a failed random join open the error
    // window.
    if (lumo) lumo->Join_Private_Room = false;
    MakeStore();
    SelectGameMode(lumo ? lumo->selected_game_mode : 1);
    if (lumo) lumo->SetPingText(pingTxt.get());
    Debug::Log("Online menu ready");
}

void MPMenuUI::SelectMap(int mapId) {
    // Map 0 puts the ring at x 23, map 1 at 252 and every other id at 485; the id is stored as
    // given.
    const float x = mapId == 0 ? 23.f : mapId == 1 ? 252.f : 485.f;
    if (RectTransform* r = mapRing.get()) r->SetAnchoredPosition({x, 132.f});
    if (LumoManager* lumo = LumoManager::Instance()) lumo->selectedMapId = mapId;
}

void MPMenuUI::SelectGameMode(int mode_id) {
    game_mode = mode_id;
    if (LumoManager* lumo = LumoManager::Instance()) lumo->selected_game_mode = mode_id;
    if (RectTransform* r = mode_selection_frame.get()) {
        // The frame moves down 125 units per mode: mode 1 gives y = 250 - 125 = 125, mode 2 gives
        // 0.
        r->SetAnchoredPosition({15.f, 250.f - 125.f * static_cast<float>(mode_id)});
    }
}

void MPMenuUI::SetLumoName() {
    InputField* f = namefield.get();
    if (!f) return;
    // The filter upper-cases the name itself, with non-ASCII letters too.
    std::string name = BadWordFilter::ReplaceBadWords(f->text());
    // Tested after the filter, so a name that the filter leaves blank also gets the default.
    if (IsBlank(name)) name = "Lazy Vrel";
    if (LumoManager* lumo = LumoManager::Instance()) lumo->SetNickName(name);
    // Stores the filtered name, which Start reads back at the next visit. The field itself is not
    // rewritten here.
    PlayerPrefs::SetString(MyPlayerPrefs::myName, name);
}

void MPMenuUI::SetJoinMessage(const std::string& message) {
    GameObject* panel = joinProg.get();
    // GetChild(0) needs a child to return, so a panel without one is left alone.
    if (!panel || panel->transform()->childCount() == 0) return;
    if (Text* t = panel->transform()->GetChild(0)->gameObject()->GetComponent<Text>()) t->SetText(message);
}

void MPMenuUI::ShowJoinProgress(const std::string& message) {
    // The text is set before the panel is activated, so the message of an earlier join does not
    // show first.
    SetJoinMessage(message);
    if (GameObject* panel = joinProg.get()) panel->SetActive(true);
}

void MPMenuUI::JoinRoomRandom() {
    if (Create_Private) {
        CreatePrivateRoom();
    } else if (LumoManager* lumo = LumoManager::Instance()) {
        // Nothing is passed: SelectMap and SelectGameMode have already stored the choices in the
        // manager.
        lumo->JoinRandomSelectedMap();
    }
    ShowJoinProgress("Finding Match...");
}

void MPMenuUI::CreatePrivateRoom() {
    if (LumoManager* lumo = LumoManager::Instance()) lumo->CreatePrivateRoom();
    ShowJoinProgress("Creating Private Room...");
}

void MPMenuUI::JoinRandomMap() {
    if (LumoManager* lumo = LumoManager::Instance()) lumo->JoinRandomMap();
    ShowJoinProgress("Finding Match...");
}

void MPMenuUI::JoinPrivateRoom() {
    InputField* f = privateRoomName.get();
    if (!f || f->text().empty()) return;
    // Upper-cased before the check, so "abcdef" is accepted as "ABCDEF". Spaces are not trimmed:
    // "ABCDEF " has seven characters and is refused.
    const std::string code = Upper(f->text());
    if (!IsPrivateRoomCode(code)) {
        // No room can have this name: the service is not asked, the player sees why at once.
        Debug::LogF("Not a private room code: \"", code, "\"");
        if (GameObject* w = errorWindow.get()) w->SetActive(true);
        return;
    }
    // Set before the request goes out, so that OnJoinRoomFailed finds it whenever the answer
    // comes. It is set here because the join goes straight to the client and not through the
    // manager.
    if (LumoManager* lumo = LumoManager::Instance()) lumo->Join_Private_Room = true;
    NetworkClient::Get().JoinRoom(code);
    ShowJoinProgress("Joining Private Room...");
}

void MPMenuUI::SetPrivateRoomFlag(bool b) { Create_Private = b; }

// Can hide the window but never shows it; that is left to OnDisconnected. Start schedules one call
// after 0.75 seconds, which covers a client that was already connected when the menu opened.
void MPMenuUI::CheckConnection() {
    if (!NetworkClient::Get().IsConnected()) return;
    if (GameObject* w = disconnectWIndow.get()) w->SetActive(false);
}

void MPMenuUI::TryReconnecting() {
    NetworkClient::Get().ConnectUsingSettings();
    // A second press while the first attempt runs keeps one animation, not two at once.
    CancelInvoke(&MPMenuUI::AnimateConnectingText);
    // The first change comes after 0.3 seconds, and the repeats go on until OnConnectedToMaster
    // cancels them.
    InvokeRepeating(&MPMenuUI::AnimateConnectingText, kConnectingTextPeriod, kConnectingTextPeriod);
}

void MPMenuUI::AnimateConnectingText() {
    // Counted up before the text is built and reset after it, so the calls show one, two, three
    // dots and then one again, a cycle of 0.9 seconds.
    dots += 1;
    if (Text* t = connectingTxt.get())
        t->SetText("Connecting To Server" + std::string(static_cast<std::size_t>(dots), '.'));
    if (dots == 3) dots = 0;
}

void MPMenuUI::GoToMainMenu() {
    // The connection is dropped before the scene load is asked for. Without a manager the menu
    // still loads.
    if (LumoManager* lumo = LumoManager::Instance()) lumo->DisconnectFromLumo();
    if (Loader* loader = Loader::Instance()) loader->StartLoading(kMainMenuScene, 0);
}

// Undoes what a lost connection, a reconnect attempt or a region switch put on screen: the window,
// the dots and the loading bar.
void MPMenuUI::OnConnectedToMaster() {
    if (GameObject* w = disconnectWIndow.get()) w->SetActive(false);
    CancelInvoke(&MPMenuUI::AnimateConnectingText);
    // Looked up on this same object; without a RegionManager there the label is simply skipped.
    if (RegionManager* regions = GetComponent<RegionManager>()) regions->SetLabel();
    if (GameObject* bar = serverLoadingBar.get()) bar->SetActive(false);
}

void MPMenuUI::OnDisconnected(DisconnectCause /*cause*/) {
    LumoManager* lumo = LumoManager::Instance();
    // A region switch disconnects on purpose, so no window opens. The loading bar stays up until
    // OnConnectedToMaster hides it.
    if (lumo && lumo->changingServer) {
        Debug::Log("Changing server");
        return;
    }
    // Ignores a notice that arrives when the client is already connected again; otherwise it would
    // close a join panel in use.
    if (NetworkClient::Get().IsConnected()) return;
    // A join under way ends with the connection: its panel goes, and a private join's flag
    // must not make the next failed random join look like a private one.
    if (GameObject* panel = joinProg.get()) panel->SetActive(false);
    if (lumo) lumo->Join_Private_Room = false;
    if (GameObject* w = disconnectWIndow.get()) w->SetActive(true);
    // A region switch whose reconnection failed leaves its bar up otherwise.
    if (GameObject* bar = serverLoadingBar.get()) bar->SetActive(false);
}

void MPMenuUI::OnJoinRoomFailed(int /*returnCode*/, const std::string& /*message*/) {
    Debug::Log("Join room fail");
    LumoManager* lumo = LumoManager::Instance();
    // Only a private join explains its failure with the window; a failed random join just closes
    // the progress panel. The flag is cleared after the test, so one private attempt accounts for
    // one error window.
    if (lumo && lumo->Join_Private_Room) {
        Debug::Log("Could not join private room");
        if (GameObject* w = errorWindow.get()) w->SetActive(true);
        lumo->Join_Private_Room = false;
    }
    if (GameObject* panel = joinProg.get()) panel->SetActive(false);
}

void MPMenuUI::OnCreateRoomFailed(int /*returnCode*/, const std::string& /*message*/) {
    // A room that cannot be made (a private code already taken, the server full) is not
    // tried again: the player sees the error window and can pick again.
    if (GameObject* panel = joinProg.get()) panel->SetActive(false);
    // No flag is tested here, unlike in OnJoinRoomFailed: each failed creation reported to this
    // menu opens the window.
    if (GameObject* w = errorWindow.get()) w->SetActive(true);
}
