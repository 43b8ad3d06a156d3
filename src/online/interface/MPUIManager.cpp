#include "online/interface/MPUIManager.h"

#include <algorithm>
#include <cstdio>

#include "director/Loader.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/match/LumoManager.h"
#include "online/match/MPGameManager.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetRoom.h"
#include "platform/multiplayer/NetworkClient.h"

namespace {
// Row children by index.
constexpr int kBackground = 0, kName = 1, kScore = 3, kStreak = 4, kRank = 6;
// The panel's width and the height of one row, canvas units.
constexpr float kPanelWidth = 183.f, kRowHeight = 20.f;

Transform* Child(Transform& t, int i) { return i < t.childCount() ? t.GetChild(i) : nullptr; }
void SetText(Transform& row, int child, const std::string& s) {
    if (Transform* c = Child(row, child)) {
        if (Text* t = c->gameObject()->GetComponent<Text>()) t->text = s;
    }
}
void Tint(Transform& row, int child, Color colour) {
    if (Transform* c = Child(row, child)) {
        if (Graphic* g = c->gameObject()->GetComponent<Graphic>()) g->color = colour;
    }
}
void Show(Transform* t, bool shown) {
    if (t) t->gameObject()->SetActive(shown);
}
bool IsLocalActor(int actorNum) { return NetworkClient::Get().LocalPlayer().ActorNumber() == actorNum; }
int RoomPlayers() {
    const NetRoom* room = NetworkClient::Get().CurrentRoom();
    return room ? room->PlayerCount() : 0;
}
bool TeamMatch() {
    const LumoManager* lumo = LumoManager::Instance();
    return lumo && lumo->selected_game_mode == LumoManager::kTeamDeathMatch;
}
}  // namespace

void MPUIManager::Declare(Declarations<MPUIManager>& d) {
    d.Method("ShowNotification", &MPUIManager::ShowNotification);
    d.Method("ShowMessage", &MPUIManager::ShowMessage);
    d.Method("SelectWeapon", &MPUIManager::SelectWeapon);
    d.Method("GoToMenu", &MPUIManager::GoToMenu);
}

void MPUIManager::Awake() {
    anim = gameObject()->GetComponent<Animator>();
    if (Transform* c = scoreBoardContainer.get(); c && c->parent()) {
        scoreboard = c->parent()->gameObject()->GetComponent<RectTransform>();
    }
    if (LumoManager* lumo = LumoManager::Instance(); lumo && pingtxt) lumo->SetPingText(pingtxt.get());
    // The team switch button: public rooms never show it. Hiding it again after 50 s in a
    // private room (DisableSwitchButton) waits for the respawn screens.
    const NetRoom* room = NetworkClient::Get().CurrentRoom();
    if (GameObject* b = switchBtn.get()) b->SetActive(room && !room->IsVisible());
}

void MPUIManager::Start() {
    const MPGameManager* gm = MPGameManager::Instance();
    if (GameObject* b = switchBtn.get(); b && gm && gm->gameStarted) b->SetActive(false);
    // In free-for-all the statistics panel has no team score block.
    const LumoManager* lumo = LumoManager::Instance();
    GameObject* panel = stats.get();
    if (panel && lumo && lumo->selected_game_mode == LumoManager::kFreeForAll && panel->transform()->childCount() > 3) {
        Object::Destroy(panel->transform()->GetChild(3)->gameObject());
    }
}

void MPUIManager::Update() {
    // The panel grows and shrinks with the room: at most `scoresToShow` rows unless the
    // full list was asked for.
    RectTransform* panel = scoreboard.get();
    if (!panel || !NetworkClient::Get().InRoom()) return;
    const int players = RoomPlayers();
    const int rows = showFullScores ? players : std::min(scoresToShow, players);
    const Vector2 target{kPanelWidth, rows * kRowHeight + kRowHeight};
    panel->SetSizeDelta(Vector2::Lerp(panel->sizeDelta(), target, 10.f * Time::deltaTime()));
}

GameObject* MPUIManager::MakeRow(int actorNum) {
    GameObject* tmpl = playerScoreBlock.get();
    Transform* container = scoreBoardContainer.get();
    if (!tmpl || !container) {
        Debug::LogError("MPUIManager: the scoreboard has no row template or container");
        return nullptr;
    }
    GameObject* row = Object::Instantiate(tmpl, container);
    row->SetName(std::to_string(actorNum));
    row->SetActive(true);
    scoreBlocks.push_back(Ref<Transform>(row->transform()));
    return row;
}

void MPUIManager::TintBackground(Transform& row, int actorNum) {
    if (!TeamMatch()) return;
    auto it = playerColors.find(actorNum);
    if (it != playerColors.end()) Tint(row, kBackground, it->second ? myTeamColor : enemyTeamColor);
}

void MPUIManager::AddScoreBlock(const std::string& playerName, int playerScore, int actorNum) {
    GameObject* go = MakeRow(actorNum);
    if (!go) return;
    Transform& row = *go->transform();
    SetText(row, kName, playerName);
    SetText(row, kScore, std::to_string(playerScore));
    SetText(row, kRank, std::to_string(row.GetSiblingIndex() + 1));
    if (IsLocalActor(actorNum)) Tint(row, kName, myNameColor);
    if (RoomPlayers() > 8) {
        if (GameObject* hint = tapToShow.get()) hint->SetActive(true);
    }
    TintBackground(row, actorNum);
}

void MPUIManager::UpdateScoreBoard(const std::string& playerName, int playerScore, int index, int actorNum,
                                   int killStreak_) {
    std::erase_if(scoreBlocks, [](const Ref<Transform>& r) { return !r; });
    if (index < 0 || index > static_cast<int>(scoreBlocks.size())) {
        Debug::LogErrorF("MPUIManager: no scoreboard row ", index, " (", scoreBlocks.size(), " rows)");
        return;
    }
    if (index == static_cast<int>(scoreBlocks.size()) && !MakeRow(actorNum)) return;
    Transform& row = *scoreBlocks[static_cast<std::size_t>(index)].get();
    row.gameObject()->SetName(std::to_string(actorNum));
    SetText(row, kRank, std::to_string(index + 1));
    SetText(row, kName, playerName);
    SetText(row, kScore, std::to_string(playerScore));
    if (IsLocalActor(actorNum)) {
        Tint(row, kName, myNameColor);
        if (Text* t = rankTxt.get()) t->text = std::to_string(index + 1);
        if (Text* t = scoreTxt.get()) t->text = std::to_string(playerScore);
    } else {
        Tint(row, kName, Color::white);
    }
    Transform* background = Child(row, kBackground);
    Transform* streak = Child(row, kStreak);
    Show(background ? Child(*background, 0) : nullptr, false);
    Show(streak, false);
    if (killStreak_ > 2) {
        Show(streak, true);
        if (streak && streak->childCount() > 0) SetText(*streak, 0, std::to_string(killStreak_));
        if (killStreak_ > 4) Show(background ? Child(*background, 0) : nullptr, true);
    }
    TintBackground(row, actorNum);
}

Transform* MPUIManager::FindScoreBlock(const std::string& name) const {
    const Transform* container = scoreBoardContainer.get();
    return container ? container->Find(name) : nullptr;
}

void MPUIManager::RemoveOtherPlayerScoreBlock(const std::string& blockName) {
    Transform* row = FindScoreBlock(blockName);
    if (!row) {
        Debug::LogErrorF("MPUIManager: no scoreboard row named ", blockName);
        return;
    }
    std::erase_if(scoreBlocks, [row](const Ref<Transform>& r) { return !r || r.get() == row; });
    // Out of the container at once, so the next pass and the next count see it gone.
    row->SetParent(nullptr);
    Object::Destroy(row->gameObject());
}

void MPUIManager::SetBlockColor(int blockNum, bool myTeam) {
    if (Transform* row = FindScoreBlock(std::to_string(blockNum))) {
        Tint(*row, kBackground, myTeam ? myTeamColor : enemyTeamColor);
    } else {
        Debug::LogErrorF("MPUIManager: no scoreboard row named ", blockNum);
    }
    playerColors[blockNum] = myTeam;
}

void MPUIManager::ShowNotification(const std::string& msg) {
    if (Text* t = notifText.get()) t->text = msg;
    if (Animator* a = anim.get()) a->SetTrigger("ShowNtf");
}

void MPUIManager::ShowMessage(const std::string& msg) {
    if (Text* t = taskCompleteTxt.get()) t->text = msg;
    if (Animator* a = anim.get()) a->SetTrigger("ShowMsg");
    // The flourishes of a message holding "Comp" or "Fail" (sound, flash, thumbs) wait for
    // the match HUD's kill feed and messages; the match sends neither.
}

void MPUIManager::DisplayRoundTime(double timeLeft) {
    const MPGameManager* gm = MPGameManager::Instance();
    if (!gm) return;
    const int s = static_cast<int>(timeLeft);  // towards zero
    const int r = s % 60;
    if (gm->waitingForPlayers) {
        if (Text* t = matchStatusTxt.get()) t->text = "Waiting for players\n" + std::to_string(r);
    } else if (gm->MatchInProgress && !gm->gameStarted) {
        if (Text* t = matchStatusTxt.get()) t->text = "Starting in\n" + std::to_string(r);
    } else if (gm->MatchInProgress && gm->gameStarted) {
        // A client still waiting for "EndMatch" after the time ran out shows 0:00, not less.
        const int left = std::max(s, 0);
        char clock[24];
        std::snprintf(clock, sizeof clock, "%d:%02d", left / 60, left % 60);
        if (Text* t = timerTxt.get()) t->text = clock;
    }
}

void MPUIManager::GoToMenu() {
    if (Loader* loader = Loader::Instance()) loader->StartLoading(LumoManager::kOnlineMenuScene, 0);
    NetworkClient::Get().LeaveRoom();
}

void MPUIManager::SelectWeapon(int weaponId) {
    // Moving the slot highlight waits for the weapon bar; taking the gun in hand
    // (MPPlayerController.SwitchWeapon) waits for the weapon relay.
    selectedWeapon = weaponId;
}
