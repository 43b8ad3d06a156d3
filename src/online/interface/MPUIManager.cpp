/*
 * Runs the interface shown during an online match: minimap, weapon bar, kill feed, scoreboard,
 * clock and context keys. Awake gathers components from the scene's hierarchy and builds the kill
 * feed; Start then fits the interface to the map, game mode and saved settings. Update moves the
 * parts that change each frame, while the scoreboard and clock methods take their values as
 * arguments. Scoreboard rows are reached in two ways, by position in scoreBlocks and by object
 * name, which is the actor number, so both must be kept in step. Team membership is kept apart in
 * playerColors, so that it outlasts a row's reuse.
 */
#include "online/interface/MPUIManager.h"

#include <algorithm>
#include <cstdio>

#include "activities/StuntDetect.h"
#include "director/Loader.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "director/ProgressManager.h"
#include "online/player/MPPlayerController.h"
#include "player/Grabber.h"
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
constexpr int kFeedRows = 6;
constexpr float kSwitchButtonSeconds = 50.f;
// Subtracted from the player's x before the minimap is placed; Start applies it on map 0 only.
constexpr int kNoobTownOffset = 1000;
constexpr float kMiniMapScale = 1.285f;  // minimap units per metre
constexpr float kRedDotShrinkRate = 12.f;
constexpr float kRudderReturnRate = 3.f;
constexpr float kStuntNameStays = 2.f;  // seconds a stunt name stays after its stunt

// Gives null past the last child, which the helpers below treat as nothing to do. Negative indices
// are not tested.
Transform* Child(Transform& t, int i) { return i < t.childCount() ? t.GetChild(i) : nullptr; }
void SetText(Transform& row, int child, const std::string& s) {
    if (Transform* c = Child(row, child)) {
        if (Text* t = c->gameObject()->GetComponent<Text>()) t->SetText(s);
    }
}
// Asks for a Graphic instead of a Text or an Image, so the same helper colours both the name and
// the row's background.
void Tint(Transform& row, int child, Color colour) {
    if (Transform* c = Child(row, child)) {
        if (Graphic* g = c->gameObject()->GetComponent<Graphic>()) g->SetColor(colour);
    }
}
void Show(Transform* t, bool shown) {
    if (t) t->gameObject()->SetActive(shown);
}
void Show(GameObject* g, bool shown) {
    if (g) g->SetActive(shown);
}
bool IsLocalActor(int actorNum) { return NetworkClient::Get().LocalPlayer().ActorNumber() == actorNum; }
// Outside a room the count is 0, so tests such as "more than 8 players" fail without a separate
// check.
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
    // The cast picks the overload that takes a string; a bare member pointer would be ambiguous
    // between overloads. The quoted names are plain text, so renaming a method in C++ does not
    // change them.
    d.Method("ShowNotification", static_cast<void (MPUIManager::*)(const std::string&)>(&MPUIManager::ShowNotification));
    d.Method("ShowMessage", &MPUIManager::ShowMessage);
    d.Method("SelectWeapon", &MPUIManager::SelectWeapon);
    d.Method("ChangeWeapon", &MPUIManager::ChangeWeapon);
    d.Method("GoToMenu", &MPUIManager::GoToMenu);
    d.Method("GoToMainMenu", &MPUIManager::GoToMainMenu);
    d.Method("PauseGame", &MPUIManager::PauseGame);
    d.Method("ResumeGame", &MPUIManager::ResumeGame);
    d.Method("ApplySensitivity", &MPUIManager::ApplySensitivity);
    d.Method("Crouch", &MPUIManager::Crouch);
    d.Method("GoProne", &MPUIManager::GoProne);
    d.Method("ReloadGun", &MPUIManager::ReloadGun);
    d.Method("Aim", &MPUIManager::Aim);
    d.Method("SpeakMyQuote", &MPUIManager::SpeakMyQuote);
    d.Method("Dance", &MPUIManager::Dance);
    d.Method("ShowFpsUI", &MPUIManager::ShowFpsUI);
    d.Method("ResetCrosshairColor", &MPUIManager::ResetCrosshairColor);
    d.Method("UpdateFPS", &MPUIManager::UpdateFPS);
    d.Method("DisableSwitchButton", &MPUIManager::DisableSwitchButton);
    d.Method("ShowRespawnMenu", &MPUIManager::ShowRespawnMenu);
    d.Method("RespawnCountdown", &MPUIManager::RespawnCountdown);
    d.Method("RespawnNow", &MPUIManager::RespawnNow);
    d.Method("Switchteam", &MPUIManager::Switchteam);
    d.Method("EnableControlCustomisation", &MPUIManager::EnableControlCustomisation);
    d.Method("SaveControlsLayout", &MPUIManager::SaveControlsLayout);
    d.Method("ResetControls", &MPUIManager::ResetControls);
    d.Method("LoadDefaultLayout", &MPUIManager::LoadDefaultLayout);
    d.Method("LoadMyLayout", &MPUIManager::LoadMyLayout);
    d.Method("SetPos", &MPUIManager::SetPos);
    d.Method("HideKillFeedBlock", &MPUIManager::HideKillFeedBlock);
    d.Method("ShowKillBadge", &MPUIManager::ShowKillBadge);
    d.Method("ResetSB", &MPUIManager::ResetSB);
    d.Method("ShowFinalScoreBoard", &MPUIManager::ShowFinalScoreBoard);
    d.Method("ShowCarReset", &MPUIManager::ShowCarReset);
    d.Method("ResetRewardText", &MPUIManager::ResetRewardText);
}

// ---- creation and start ------------------------------------------------------------------

void MPUIManager::Awake() {
    anim = gameObject()->GetComponent<Animator>();
    MakeKillFeed();
    TakeWeaponBar();
    // The chat panel is three levels above its line container; the scoreboard panel is the
    // row container's parent.
    if (Transform* c = chatContainer.get(); c && c->parent() && c->parent()->parent() && c->parent()->parent()->parent()) {
        chatBoxAnim = c->parent()->parent()->parent()->gameObject()->GetComponent<Animator>();
    }
    if (Transform* c = scoreBoardContainer.get(); c && c->parent()) {
        scoreboard = c->parent()->gameObject()->GetComponent<RectTransform>();
    }
    if (LumoManager* lumo = LumoManager::Instance(); lumo && pingtxt) lumo->SetPingText(pingtxt.get());
    // The team switch button: public rooms never show it; a private room hides it after 50 s.
    const NetRoom* room = NetworkClient::Get().CurrentRoom();
    // A room counts as private when it is not visible. Without a room this is false, and the
    // button stays hidden.
    const bool privateRoom = room && !room->IsVisible();
    if (GameObject* b = switchBtn.get()) b->SetActive(privateRoom);
    if (privateRoom) Invoke(&MPUIManager::DisableSwitchButton, kSwitchButtonSeconds);
}

// Makes all the rows up front as copies of one template. Each copy gets its number added to its
// name, 0 to 5, in the order the rows enter killFeedBlocks.
void MPUIManager::MakeKillFeed() {
    GameObject* tmpl = killFeedBlock.get();
    Transform* container = killFeedContainer.get();
    if (!tmpl || !container) return;
    for (int i = 0; i < kFeedRows; ++i) {
        GameObject* row = Object::Instantiate(tmpl, container);
        killFeedBlocks.emplace_back(row->transform());
        row->SetName(row->name() + " " + std::to_string(i));
    }
}

// Finds the icons and ammo counters by position: in each slot, child 1 holds the icon and child 2
// the ammo text. Reordering the bar's children in the scene therefore breaks the link, and a
// missing child leaves its reference as it was.
void MPUIManager::TakeWeaponBar() {
    Transform* bar = InventoryBar.get();
    if (!bar) return;
    auto slot = [bar](int i, Ref<Image>& icon, Ref<Text>& ammo) {
        Transform* s = Child(*bar, i);
        if (!s) return;
        if (Transform* c = Child(*s, 1)) icon = c->gameObject()->GetComponent<Image>();
        if (Transform* c = Child(*s, 2)) ammo = c->gameObject()->GetComponent<Text>();
    };
    slot(kPrimarySlot, pGun, pGunAmmo);
    slot(kSecondarySlot, sGun, sGunAmmo);
    slot(kGrenadeSlot, gGun, gGunAmmo);
}

void MPUIManager::Start() {
    myname = NetworkClient::Get().NickName();
    LoadMyLayout();
    const LumoManager* lumo = LumoManager::Instance();
    // Without a LumoManager the map counts as 1, which takes the last branch below.
    const int map = lumo ? static_cast<int>(lumo->selectedMapId) : 1;
    // Removes the map pictures this match does not use; a reference that is already empty is
    // skipped.
    auto drop = [](Ref<GameObject>& g) {
        if (GameObject* go = g.get()) Object::Destroy(go);
    };
    if (map == 0) {
        Show(noobTownMap.get(), true);
        // StepMiniMap reads this each frame, so the offset must go with the map picture shown
        // here.
        mapOffset = kNoobTownOffset;
        if (RectTransform* a = miniMapRotAnchor.get()) a->transform()->SetLocalScale({2.f, 2.f, 2.f});
        drop(JackStreetMap);  // the playground's picture stays as the scene has it
    } else if (map == 2) {
        Show(ppGroundMap.get(), true);
        if (RectTransform* a = miniMapRotAnchor.get()) a->transform()->SetLocalScale({2.f, 2.f, 2.f});
        drop(noobTownMap);
        drop(JackStreetMap);
    } else {
        // Handles every map id other than 0 and 2, not only 1.
        Show(JackStreetMap.get(), true);
        drop(noobTownMap);
        drop(ppGroundMap);
        // Covers players already in the room at this point; AddScoreBlock repeats the test as rows
        // are added.
        if (RoomPlayers() > 8) Show(tapToShow.get(), true);
    }
    // In free-for-all the statistics panel has no team score block.
    GameObject* panel = stats.get();
    // The child count is tested last because GetChild(3) needs at least four children.
    if (panel && lumo && lumo->selected_game_mode == LumoManager::kFreeForAll && panel->transform()->childCount() > 3) {
        Object::Destroy(panel->transform()->GetChild(3)->gameObject());
    }
    if (Camera* main = Camera::main()) grabber = main->gameObject()->GetComponent<Grabber>();
    if (Slider* zoom = mapZSlider.get()) {
        // The listener holds a Ref instead of a bare pointer and tests it at each call, so a
        // slider that outlives this object calls nothing.
        zoom->onValueChanged.AddListener([self = Ref<MPUIManager>(this)](float) {
            if (MPUIManager* ui = self.get()) ui->OnMapZoomed();
        });
    }
    // The entries stand in a fixed order: 0 dot, 1 spread, 2 zoom. A missing crosshair still adds
    // an empty entry, since skipping it would shift the ones after it.
    crosshairs.clear();
    for (GameObject* g : {ch_dot.get(), ch_spread.get(), ch_zoom.get()}) {
        crosshairs.emplace_back(g ? g->GetComponent<Image>() : nullptr);
    }
    if (const ProgressManager* pm = ProgressManager::Instance(); pm && pm->ShowFps) {
        // The frequency is in updates per second and must not be zero: 2 gives a period of 0.5 s,
        // which is also the delay before the first update.
        const float period = 1.f / fpsUpdateFrequency;
        InvokeRepeating(&MPUIManager::UpdateFPS, period, period);
        if (Text* t = fps.get()) t->gameObject()->SetActive(true);
    }
    cam = Camera::main();
    PlayerPrefs::SetInt("SC", PlayerPrefs::GetInt("SC", 0) + 1);
    if (const ProgressManager* pm = ProgressManager::Instance()) {
        if (Slider* s = touchS.get()) s->SetValue(pm->sensitivity);
        if (Slider* s = gyroS.get()) s->SetValue(pm->gyro_sensitivity);
    }
    const MPGameManager* gm = MPGameManager::Instance();
    // Covers a player who arrives after the match has begun: Awake may have shown the button for a
    // private room, and its 50 s timer would hide it too late.
    if (GameObject* b = switchBtn.get(); b && gm && gm->gameStarted) b->SetActive(false);
}

// ---- the frame ---------------------------------------------------------------------------

void MPUIManager::Update() {
    const float dt = Time::deltaTime();
    ResizeScoreboard(dt);
    SwitchWeaponOnDoubleTap();
    StepMiniMap(dt);
    ++frames;
    if (Image* dot = redDOtCross.get(); dot && dot->gameObject()->activeInHierarchy()) {
        Transform* t = dot->transform();
        // Each frame closes part of the gap to normal size. At 60 frames a second the step is 12 /
        // 60 = 0.2, so a scale of 2 goes to 1.8, then 1.64.
        t->SetLocalScale(Vector3::Lerp(t->localScale(), Vector3::one, kRedDotShrinkRate * dt));
    }
    HandleKeys();
    StepStuntName(dt);
    StepRudder(dt);
}

// The panel grows and shrinks with the room: at most `scoresToShow` rows unless the full
// list was asked for.
void MPUIManager::ResizeScoreboard(float dt) {
    RectTransform* panel = scoreboard.get();
    if (!panel || !NetworkClient::Get().InRoom()) return;
    const int players = RoomPlayers();
    const int rows = showFullScores ? players : std::min(scoresToShow, players);
    // One row height is added on top of the rows. With 12 players and scoresToShow at 5 the panel
    // is 5 * 20 + 20 = 120 high; the full list makes it 260.
    const Vector2 target{kPanelWidth, rows * kRowHeight + kRowHeight};
    panel->SetSizeDelta(Vector2::Lerp(panel->sizeDelta(), target, 10.f * dt));
}

// Moves the map picture instead of a player marker. While the local player has no avatar, the map
// keeps its last position and angle.
void MPUIManager::StepMiniMap(float dt) {
    const MPGameManager* gm = MPGameManager::Instance();
    const MPPlayerController* me = gm ? gm->playerAvatar.get() : nullptr;
    if (!me) return;
    const Transform* t = me->transform();
    const Vector3 p = t->position();
    if (RectTransform* m = miniMap.get()) {
        // World x and z become the picture's x and y, negated because the map slides against the
        // player's movement. With an offset of 1000, a player at x 1100, z 50 puts the map at
        // (-128.5, -64.25).
        m->SetAnchoredPosition(Vector2(p.x - static_cast<float>(mapOffset), p.z) * -kMiniMapScale);
    }
    if (RectTransform* a = miniMapRotAnchor.get()) {
        Transform* at = a->transform();
        // The player's heading, an angle about the world's vertical axis, becomes a turn about z,
        // the axis that faces out of the flat map.
        const Quaternion to = Quaternion::Euler({0.f, 0.f, t->eulerAngles().y});
        at->SetLocalRotation(Quaternion::Lerp(at->localRotation(), to, 10.f * dt));
    }
}

void MPUIManager::HandleKeys() {
    if (Input::GetKeyDown(KeyCode::F)) {
        PressContextButton();
        return;  // Escape does nothing in a frame F was pressed
    }
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    const MPGameManager* gm = MPGameManager::Instance();
    // The gate covers both directions: while pausing is not allowed, Escape does not resume
    // either.
    if (!gm || !gm->CanPauseGame) return;
    const Animator* a = anim.get();
    // The animator's "Pause" flag is the record of whether the menu is open, so no second flag has
    // to agree with it. Without an animator, Escape always pauses.
    if (a && a->GetBool("Pause")) ResumeGame();
    else PauseGame();
}

// Does what the first visible context button would do and returns that action's name, or an empty
// view when no button is up.
std::string_view MPUIManager::PressContextButton() {
    struct Action {
        Ref<GameObject> MPUIManager::*button;
        std::string_view name;
        void (*act)(MPUIManager&);
    };
    // The order is the priority: with both the car and the money button up, the car wins. The
    // table holds member pointers and no instance, so a single static copy serves any manager.
    static const Action kActions[] = {
        {&MPUIManager::driveButton, "EnterExitCar", [](MPUIManager& ui) { ui.EnterExitCar(); }},
        {&MPUIManager::moneyButton, "CollectMoney", [](MPUIManager& ui) { ui.CollectMoney(); }},
        {&MPUIManager::weaponBuyButton, "BuyTryWeapon", [](MPUIManager& ui) { ui.BuyTryWeapon(true); }},
        {&MPUIManager::ammoButton, "BuyAmmo", [](MPUIManager& ui) { ui.BuyAmmo(); }},
        {&MPUIManager::grabBtn, "GrabStuff", [](MPUIManager& ui) { ui.GrabStuff(); }},
        {&MPUIManager::interactBtn, "Interact", [](MPUIManager& ui) { ui.Interact(); }},
    };
    for (const Action& a : kActions) {
        const GameObject* b = (this->*a.button).get();
        if (b && b->activeInHierarchy()) {
            a.act(*this);
            // Returning here limits a key press to one action, even if that action makes another
            // button appear.
            return a.name;
        }
    }
    return {};
}

// The driven car's stunt text; a name stays 2 s after its stunt.
void MPUIManager::StepStuntName(float dt) {
    const StuntDetect* s = stunter.get();
    if (!s) return;
    if (!s->stuntString.empty()) {
        // Refilled in each frame the stunt lasts, so the countdown starts only when the stunt text
        // becomes empty.
        stuntEndTime = kStuntNameStays;
        if (Text* t = stuntTxt.get()) t->SetText(s->stuntString);
        return;
    }
    // Clamping at zero is what makes the exact comparison below dependable: from 0.3 with a step
    // of 0.5 the timer lands on 0, not -0.2.
    stuntEndTime = Mathf::Max(0.f, stuntEndTime - dt);
    if (stuntEndTime == 0.f) {
        if (Text* t = stuntTxt.get()) t->SetText("");
    }
}

// Lets the rudder slider drift back to the centre while nobody steers. With planeSteered set it
// must stay out of the way, or it would pull against the player's hand.
void MPUIManager::StepRudder(float dt) {
    const GameObject* controls = planeControls.get();
    Slider* rudder = planeTurn.get();
    if (!controls || !rudder || !controls->activeInHierarchy() || planeSteered) return;
    // The pull is proportional to the deflection: at 0.02 s a frame it takes off 6 percent, so 1
    // becomes 0.94.
    rudder->SetValue(Mathf::Lerp(rudder->value(), 0.f, kRudderReturnRate * dt));
}

void MPUIManager::DisableSwitchButton() { Show(switchBtn.get(), false); }

// ---- scoreboard and round clock ------------------------------------------------------------

GameObject* MPUIManager::MakeRow(int actorNum) {
    GameObject* tmpl = playerScoreBlock.get();
    Transform* container = scoreBoardContainer.get();
    if (!tmpl || !container) {
        Debug::LogError("MPUIManager: the scoreboard has no row template or container");
        return nullptr;
    }
    GameObject* row = Object::Instantiate(tmpl, container);
    // The actor number as a name is the key FindScoreBlock searches by.
    row->SetName(std::to_string(actorNum));
    row->SetActive(true);
    scoreBlocks.push_back(Ref<Transform>(row->transform()));
    return row;
}

void MPUIManager::TintBackground(Transform& row, int actorNum) {
    if (!TeamMatch()) return;
    // Uses find because operator[] would insert false for an unknown player and paint the row in
    // the enemy colour. Until the team is recorded, the background stays as it is.
    auto it = playerColors.find(actorNum);
    if (it != playerColors.end()) Tint(row, kBackground, it->second ? myTeamColor : enemyTeamColor);
}

void MPUIManager::AddScoreBlock(const std::string& playerName, int playerScore, int actorNum) {
    GameObject* go = MakeRow(actorNum);
    if (!go) return;
    Transform& row = *go->transform();
    SetText(row, kName, playerName);
    SetText(row, kScore, std::to_string(playerScore));
    // The rank comes from the row's place in the container, counted from 0, so the first row reads
    // 1.
    SetText(row, kRank, std::to_string(row.GetSiblingIndex() + 1));
    if (IsLocalActor(actorNum)) Tint(row, kName, myNameColor);
    if (RoomPlayers() > 8) {
        if (GameObject* hint = tapToShow.get()) hint->SetActive(true);
    }
    TintBackground(row, actorNum);
}

// Writes one place of the ranking. A row belongs to a position and not to a player, so anything
// the previous occupant left on it, such as name, colour or streak marks, has to be set again.
void MPUIManager::UpdateScoreBoard(const std::string& playerName, int playerScore, int index, int actorNum,
                                   int killStreak_) {
    // Destroyed rows go first; left in, they would shift the positions and the size that the index
    // is checked against.
    std::erase_if(scoreBlocks, [](const Ref<Transform>& r) { return !r; });
    if (index < 0 || index > static_cast<int>(scoreBlocks.size())) {
        Debug::LogErrorF("MPUIManager: no scoreboard row ", index, " (", scoreBlocks.size(), " rows)");
        return;
    }
    // An index equal to the size asks for one more row. With 3 rows, 0 to 2 rewrite a row, 3 adds
    // one and 4 is refused above.
    if (index == static_cast<int>(scoreBlocks.size()) && !MakeRow(actorNum)) return;
    Transform& row = *scoreBlocks[static_cast<std::size_t>(index)].get();
    // The row may have belonged to another actor, so the name has to follow or FindScoreBlock
    // would return the wrong row.
    row.gameObject()->SetName(std::to_string(actorNum));
    SetText(row, kRank, std::to_string(index + 1));
    SetText(row, kName, playerName);
    SetText(row, kScore, std::to_string(playerScore));
    if (IsLocalActor(actorNum)) {
        Tint(row, kName, myNameColor);
        if (Text* t = rankTxt.get()) t->SetText(std::to_string(index + 1));
        if (Text* t = scoreTxt.get()) t->SetText(std::to_string(playerScore));
    } else {
        // Clears the local player's colour from a row that player held before.
        Tint(row, kName, Color::white);
    }
    Transform* background = Child(row, kBackground);
    Transform* streak = Child(row, kStreak);
    // Both streak marks are hidden first and then shown again by length: a streak of 2 shows
    // nothing, 3 or 4 shows the number, and 5 or more also shows the background's first child.
    Show(background ? Child(*background, 0) : nullptr, false);
    Show(streak, false);
    if (killStreak_ > 2) {
        Show(streak, true);
        if (streak && streak->childCount() > 0) SetText(*streak, 0, std::to_string(killStreak_));
        if (killStreak_ > 4) Show(background ? Child(*background, 0) : nullptr, true);
    }
    TintBackground(row, actorNum);
}

// The name to pass is the actor number as text, not the player's display name.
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
    // Drops the row from the list before the object is destroyed, together with any references
    // that are already empty, so later positions count only live rows.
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
    // Recorded even when no row was found, so that TintBackground can colour the row once it is
    // made.
    playerColors[blockNum] = myTeam;
}

void MPUIManager::DisplayRoundTime(double timeLeft) {
    const MPGameManager* gm = MPGameManager::Instance();
    if (!gm) return;
    const int s = static_cast<int>(timeLeft);  // towards zero
    const int r = std::max(s, 0) % 60;        // a late tick past the end shows 0, never less
    // Waiting is tested first and so wins over a match in progress. When none of the three states
    // holds, the texts stay as they were.
    if (gm->waitingForPlayers) {
        if (Text* t = matchStatusTxt.get()) t->SetText("Waiting for players\n" + std::to_string(r));
    } else if (gm->MatchInProgress && !gm->gameStarted) {
        if (Text* t = matchStatusTxt.get()) t->SetText("Starting in\n" + std::to_string(r));
    } else if (gm->MatchInProgress && gm->gameStarted) {
        // A client still waiting for "EndMatch" after the time ran out shows 0:00, not less.
        const int left = std::max(s, 0);
        char clock[24];
        // Seconds are padded to two digits: 125 s reads "2:05".
        std::snprintf(clock, sizeof clock, "%d:%02d", left / 60, left % 60);
        if (Text* t = timerTxt.get()) t->SetText(clock);
    }
}

