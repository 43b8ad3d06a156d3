/*
 * Runs one client's match from scene creation to the podium. Awake builds the map, shifts the
 * waiting area and has the room coordinator spawned; Start sets the clock going and splits the
 * master's work from the other clients'. The match then moves through StartMatch, a countdown and
 * StartGame, or straight to StartGame through SpawnDuringMatch, and finishes in EndMatch. The
 * flags MatchInProgress, gameStarted and gameEnded are shared by these steps and make repeated or
 * late calls harmless, so they must be set before the work they guard.
 */
#include "online/match/MPGameManager.h"

// Sections: declarations; creation and start; per frame; phases; the end and the podium;
// the private room.

#include <algorithm>

#include "director/Loader.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/input/Gyroscope.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/LumoPlayerManager.h"
#include "online/match/MPAudioManager.h"
#include "online/match/WinnerManager.h"
#include "online/player/AvatarIk.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetRoom.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkObjectFactory.h"

namespace {
constexpr float kClockFirst = 2.5f, kClockPeriod = 1.f;  // seconds
constexpr float kResetStartFlagAfter = 5.f;              // seconds after the scene starts
constexpr Color kCountdownRed{1.f, 0.f, 0.f, 1.f};
constexpr int kPingPanelRoomCode = 2;  // the ping panel's child that shows a private code

void Show(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
MPUIManager* Hud() { return MPUIManager::Instance(); }

// The results' winner is found in the room by his actor number; one who has left by now
// has no record, and the podium stays bare.
void DressPodium(GameObject* podium, std::int32_t winner) {
    // A null podium or one without a WinnerManager ends here, before the room is asked for
    // anything.
    WinnerManager* dresser = podium ? podium->GetComponent<WinnerManager>() : nullptr;
    if (!dresser) return;
    const NetRoom* room = NetworkClient::Get().CurrentRoom();
    const NetPlayer* best = room ? room->GetPlayer(winner) : nullptr;
    if (!best) {
        Debug::LogF("The winner (", winner, ") is not in the room: nobody on the podium");
        return;
    }
    dresser->ShowWinner(*best);
}
}  // namespace

// ---- declarations ----------------------------------------------------------------------

void MPGameManager::Declare(Declarations<MPGameManager>& d) {
    d.Method("CalculateRoundTime", &MPGameManager::CalculateRoundTime);
    d.Method("StartMatch", &MPGameManager::StartMatch);
    d.Method("StartGame", &MPGameManager::StartGame);
    d.Method("SpawnDuringMatch", &MPGameManager::SpawnDuringMatch);
    d.Method("MakeTimeRed", &MPGameManager::MakeTimeRed);
    d.Method("EndMatch", &MPGameManager::EndMatch);
    d.Method("ForceEndMatch", &MPGameManager::ForceEndMatch);
    d.Method("CheckTDMWinner", &MPGameManager::CheckTDMWinner);
    d.Method("ShowResult", &MPGameManager::ShowResult);
    d.Method("ShowWinner", &MPGameManager::ShowWinner);
    d.Method("ResetStartMatchFlag", &MPGameManager::ResetStartMatchFlag);
    d.Method("ChangeSpectateCamera", &MPGameManager::ChangeSpectateCamera);
    d.Method("MakeRoomPublic", &MPGameManager::MakeRoomPublic);
    d.Method("StartPrivateMatch", &MPGameManager::StartPrivateMatch);
    d.Method("TryStandUp", &MPGameManager::TryStandUp);
    d.Method("AllowRunMusic", &MPGameManager::AllowRunMusic);
    d.Method("ExplodeOldestGrenade", &MPGameManager::ExplodeOldestGrenade);
    d.Method("EnableLastFence", &MPGameManager::EnableLastFence);
}

// Without a LumoManager the mode reads as free-for-all, so the team branches in Start and EndMatch
// are skipped.
int MPGameManager::RoomMode() const {
    const LumoManager* lumo = LumoManager::Instance();
    return lumo ? lumo->selected_game_mode : LumoManager::kFreeForAll;
}

int MPGameManager::RoomMap() const {
    const LumoManager* lumo = LumoManager::Instance();
    return lumo ? lumo->selectedMapId : 0;
}

// The waiting area sits beside map 1 in the scene; maps 0 and 2 lie elsewhere in the world.
Vector3 MPGameManager::WaitingAreaShift(int mapId) {
    // The result is an offset, not a place: an area root at (10, 0, 5) on map 2 ends at (370, 0,
    // 605). Awake must therefore add it only once.
    if (mapId == 0) return {1000.f, 0.f, 0.f};
    if (mapId == 2) return {360.f, 0.f, 600.f};
    return Vector3::zero;
}

// Other maps get a default PodiumPlace; ShowWinner moves the podium only when its moved flag is
// set.
MPGameManager::PodiumPlace MPGameManager::PodiumPlaceFor(int mapId) {
    if (mapId == 0) return {true, {952.9f, -8.39f, 18.6f}, {0.f, -38.3f, 0.f}};
    if (mapId == 2) return {true, {333.9f, -2.81f, 630.4f}, {0.f, -14.6f, 0.f}};
    return {};
}

// ---- creation and start -----------------------------------------------------------------

void MPGameManager::Awake() {
    LumoManager* lumo = LumoManager::Instance();
    if (lumo) {
        // Both calls come ahead of RoomMap() below, which reads the LumoManager's selectedMapId.
        lumo->GetMapIdFromNetwork();
        lumo->GetGameMode();
    }
    const int map = RoomMap();
    // The index is checked at both ends before use. An id out of range or an empty slot is logged
    // as an error, while a scene with no map templates at all passes without a message.
    if (map >= 0 && map < static_cast<int>(mapPrefabs.size()) && mapPrefabs[static_cast<std::size_t>(map)]) {
        Object::Instantiate(*mapPrefabs[static_cast<std::size_t>(map)], Vector3::zero, Quaternion::identity);
    } else if (!mapPrefabs.empty()) {
        Debug::LogErrorF("MPGameManager: no map template for map ", map);
    }
    if (!waitSpawnPoints.empty() && waitSpawnPoints.front()) {
        // Moving the root carries the other spawn points under the same root along, so their
        // spacing is kept.
        Transform* area = waitSpawnPoints.front()->root();
        area->SetPosition(area->position() + WaitingAreaShift(map));
    }
    // The coordinator is spawned after the map and the waiting area are in place, because the
    // local player comes with it and should not appear before the ground he stands on.
    GameObject* coordinator = lumo ? lumo->SpawnPlayerManager() : nullptr;
    if (coordinator) {
        playerManager = coordinator->GetComponent<LumoPlayerManager>();
        // The avatar is read straight after the spawn. If the coordinator has not made one yet,
        // playerAvatar stays empty here, which is why the later methods test it before use.
        if (GameObject* player = playerManager ? playerManager->playerAvatar.get() : nullptr) {
            playerAvatar = player->GetComponent<MPPlayerController>();
        }
    } else if (lumo) {
        Debug::LogError("MPGameManager: no room coordinator (not in a room?)");
    }
    if (ProgressManager* pm = ProgressManager::Instance()) pm->show_menu_ad = true;
}

void MPGameManager::Start() {
    LumoManager* lumo = LumoManager::Instance();
    // The round length is fetched before the repeating clock is set up, whose first tick comes
    // after 2.5 seconds and the next ones a second apart.
    if (lumo) roundTime = lumo->GetSelectedMapTime();
    InvokeRepeating(&MPGameManager::CalculateRoundTime, kClockFirst, kClockPeriod);
    if (Loader* loader = Loader::Instance()) loader->IsLoading = false;
    ProgressManager* pm = ProgressManager::Instance();
    // The player's setting and the device's support are both needed before the gyroscope is
    // switched on.
    if (pm && pm->enableGyro && Input::supportsGyroscope()) {
        Input::gyro().SetEnabled(true);
        gyroEnabled = true;
    }
    // The shooter hangs on the avatar found in Awake; SetAnims uses it at the end of the match to
    // pick the gun the body holds.
    if (MPPlayerController* me = playerAvatar.get()) shooter = me->GetShooter();
    Invoke(&MPGameManager::ResetStartMatchFlag, kResetStartFlagAfter);

    NetworkClient& net = NetworkClient::Get();
    const NetRoom* room = net.CurrentRoom();
    const bool teams = RoomMode() == LumoManager::kTeamDeathMatch;
    // Only the master keeps the private-match panel past this point. The other clients destroy
    // theirs below, and the master's goes when StartGame runs.
    if (net.IsMasterClient()) {
        if (teams && lumo) lumo->SetTDMScores();
        if (room && !room->IsVisible() && lumo) {
            // The ping panel's third child carries the private room's code for the master.
            Text* ping = lumo->ping.get();
            Transform* panel = ping ? ping->transform()->parent() : nullptr;
            if (panel && panel->childCount() > kPingPanelRoomCode) {
                GameObject* line = panel->GetChild(kPingPanelRoomCode)->gameObject();
                line->SetActive(true);
                if (Text* t = line->GetComponent<Text>()) t->SetText("Room Code: " + room->Name());
            }
        }
    } else {
        if (teams && lumo) lumo->GetTDMScores();
        if (MPUIManager* ui = Hud()) {
            if (GameObject* panel = ui->privateMatchSettings.get()) Object::Destroy(panel);
        }
    }
    if (pm && pm->event_april_fools) {
        const GameObject* interior = airShipInterior.get();
        // The object switched on is the first child of the interior's parent, so the result
        // depends on the order of children in the scene.
        Transform* parent = interior ? interior->transform()->parent() : nullptr;
        if (parent && parent->childCount() > 0) parent->GetChild(0)->gameObject()->SetActive(true);
    }
}

// ---- per frame ---------------------------------------------------------------------------

void MPGameManager::Update() {
    if (Input::GetKeyDown(KeyCode::T)) {
        // Any state other than Locked turns into Locked, so a merely confined cursor is locked by
        // the first press.
        Cursor::SetLockState(Cursor::lockState() == CursorLockMode::Locked ? CursorLockMode::None
                                                                          : CursorLockMode::Locked);
    }
    // Shift may be held for any time, but E counts only in the frame it goes down, so one press
    // asks for one jump.
    if (Input::GetKey(KeyCode::LeftShift) && Input::GetKeyDown(KeyCode::E)) JumpFromVehicle();
    if (deathCamTarget) FollowKiller(Time::deltaTime());
}

// ---- phases ------------------------------------------------------------------------------

void MPGameManager::StartMatch() {
    // A late joiner learns of the running match twice, from "MatchStartTime" and from the
    // buffered "StartMatch", and a "StartMatch" may come again during the countdown:
    // whichever comes second starts nothing more, and an ended match never starts again.
    if (MatchInProgress || gameStarted || gameEnded) return;
    // From here until StartGame runs, MatchInProgress is true and gameStarted is false: that pair
    // marks the countdown. Setting the flags before the delayed call lets the check above turn
    // away a second "StartMatch" in that time.
    waitingForPlayers = false;
    MatchInProgress = true;
    startMatchSent = true;
    Invoke(&MPGameManager::StartGame, countdownTime);
    MakeTimeRed();
    Debug::Log("Starting match");
    if (MPUIManager* ui = Hud()) Show(ui->switchBtn.get(), false);
}

void MPGameManager::MakeTimeRed() {
    MPUIManager* ui = Hud();
    if (Text* t = ui ? ui->matchStatusTxt.get() : nullptr) t->SetColor(kCountdownRed);
}

void MPGameManager::StartGame() {
    if (gameStarted || gameEnded) return;  // once per match
    gameStarted = true;
    // The respawn takes the local player out of the waiting phase, and it comes before the airship
    // interior is destroyed further down.
    if (MPPlayerController* me = playerAvatar.get()) me->Respawn();
    if (MPUIManager* ui = Hud()) {
        if (Text* t = ui->matchStatusTxt.get()) t->SetText("");
        Show(ui->stats.get(), true);
        if (NetworkClient::Get().IsMasterClient()) {
            if (GameObject* panel = ui->privateMatchSettings.get()) Object::Destroy(panel);
        }
    }
    if (GameObject* interior = airShipInterior.get()) Object::Destroy(interior);
}

// The way in for a client that finds the match already running: it skips the countdown. Since
// MatchInProgress is set, a "StartMatch" arriving afterwards does nothing, and if the round has
// already begun here, StartGame returns at its own check.
void MPGameManager::SpawnDuringMatch() {
    if (gameEnded) return;
    MatchInProgress = true;
    waitingForPlayers = false;
    // A countdown begun by the buffered call must not start the round a second time.
    CancelInvoke(&MPGameManager::StartGame);
    StartGame();
}

void MPGameManager::ResetStartMatchFlag() { startMatchSent = false; }

// ---- the end and the podium ----------------------------------------------------------------

void MPGameManager::EndMatch() {
    if (gameEnded) return;
    // Set before the rest so that another end call, such as a team win followed by the forced end,
    // returns at the check above instead of showing the results twice.
    gameEnded = true;
    MatchInProgress = false;
    // An end during the countdown must not be followed by a round start, nor a normal end by the
    // forced one.
    CancelInvoke(&MPGameManager::StartGame);
    CancelInvoke(&MPGameManager::ForceEndMatch);
    // Whichever way the match ends ("EndMatch", the team win, the forced end), the master
    // shuts the door: nobody joins a finished match.
    NetworkClient& net = NetworkClient::Get();
    if (net.IsMasterClient()) {
        if (NetRoom* room = net.CurrentRoom(); room && room->IsOpen()) {
            room->SetIsOpen(false);
            Debug::Log("Room closed to newcomers");
        }
    }
    if (RoomMode() == LumoManager::kTeamDeathMatch) {
        // With 30 to 25 and localTeam_Id 2, the first line sets we_won to false and the second
        // does not apply. On equal scores neither applies and we_won keeps its earlier value.
        if (score_team_1 > score_team_2) we_won = localTeam_Id == 1;
        if (score_team_2 > score_team_1) we_won = localTeam_Id == 2;
    }
    Debug::LogF("We won: ", we_won ? "True" : "False");
    // The seat's camera and panel would stay over the results and the podium.
    LeaveRide();
    // The order matters: ShowResult sorts the scores and thereby sets the winner, which ShowWinner
    // then reads to dress the podium and to decide about the local body.
    ShowResult();
    ShowWinner();
    if (MPAudioManager* audio = MPAudioManager::Instance()) {
        if (AudioSource* music = audio->gangMusic.get()) music->loop = false;  // it plays to its end
    }
    // A pending "StopDancing" means a dance is still going on. Its timer is cancelled, so its
    // camera has to be switched off here or it would stay on over the podium.
    if (MPPlayerController* me = playerAvatar.get(); me && me->IsInvoking("StopDancing")) {
        me->CancelInvoke("StopDancing");
        Show(me->danceCam.get(), false);
    }
}

void MPGameManager::ForceEndMatch() {
    if (!gameEnded) EndMatch();
}

void MPGameManager::CheckTDMWinner() {
    // Reaching the limit is enough, and either team may do it. Calls after the win are harmless,
    // because EndMatch returns once gameEnded is set.
    if (score_team_1 >= kTeamKillsToWin || score_team_2 >= kTeamKillsToWin) EndMatch();
}

void MPGameManager::ShowResult() {
    LumoPlayerManager* pm = playerManager.get();
    // Without a coordinator there are no rows to show, and winner keeps whatever value it had.
    if (!pm) return;
    const std::vector<PlayerScore> scores = pm->GetSortedPlayerScores();  // also names the winner
    Debug::LogF("Results of ", scores.size(), " players");
    if (MPUIManager* ui = Hud()) ui->ShowMatchResult(scores);
}

void MPGameManager::ShowWinner() {
    MPPlayerController* me = playerAvatar.get();
    // This hides the whole player object, including the body under it, which is brought back below
    // if somebody else won.
    if (me) me->gameObject()->SetActive(false);
    GameObject* podium = victoryScene.get();
    Show(podium, true);
    if (const PodiumPlace place = PodiumPlaceFor(RoomMap()); place.moved && podium) {
        podium->transform()->SetPositionAndRotation(place.position, Quaternion::Euler(place.euler));
    }
    if (Transform* cam = deathCam.get(); cam && cam->gameObject()->activeSelf()) cam->gameObject()->SetActive(false);
    DressPodium(podium, winner);
    // The local winner's own body stays hidden, since he is shown on the podium instead.
    if (!me || winner == NetworkClient::Get().LocalPlayer().ActorNumber()) return;
    // Somebody else won: the local player's body stays in the world where he stood.
    if (Transform* body = me->avatar.get()) {
        // The body must leave its switched-off parent first, or activating it would not make it
        // visible. The true argument keeps its world position and rotation.
        body->SetParent(nullptr, true);
        body->gameObject()->SetActive(true);
        if (AvatarIk* rig = me->avik.get()) rig->SetEnabled(false);
        // Called after the body is active again, so that the pose is set on a live animator.
        SetAnims();
    }
}

void MPGameManager::SetAnims() {
    MPPlayerController* me = playerAvatar.get();
    if (!me) return;
    if (Animator* a = me->avatarAnim.get()) {
        a->SetBool("Crouch", me->IsCrouching);
        a->SetBool("Prone", me->IsProne);
        // No shooter or empty hands gives null, and HasRifle then becomes false.
        const MPWeapon* held = shooter ? shooter->CurrentGun.get() : nullptr;
        a->SetBool("HasRifle", held && held->type == WeaponType::Rifle);
        a->SetBool("IsAiming", me->IsAiming);
    }
    const MPShooter* gun = shooter.get();
    // Without a shooter the id falls back to 0, so the first gun model is shown if there is one.
    // The range check covers ids that have no model in the list.
    const int id = gun ? gun->currGunId : 0;
    if (id >= 0 && id < static_cast<int>(me->avatarGuns.size())) {
        if (Transform* model = me->avatarGuns[static_cast<std::size_t>(id)].get()) model->gameObject()->SetActive(true);
    }
}

// ---- the private room ----------------------------------------------------------------------

void MPGameManager::MakeRoomPublic() {
    NetRoom* room = NetworkClient::Get().CurrentRoom();
    if (!room) return;
    // Visible lets the room be listed and open lets players join; both are needed for strangers to
    // come in.
    room->SetIsVisible(true);
    room->SetIsOpen(true);
    Debug::Log("The room is public now");
}

void MPGameManager::StartPrivateMatch() {
    // StartMatchEverywhere leaves the master check to its callers, so this may be called on the
    // master client only. It starts the match with two or more players and restarts the wait with
    // fewer.
    if (LumoPlayerManager* pm = playerManager.get()) pm->StartMatchEverywhere();
}

void MPGameManager::DestroyMyNetworkObject(GameObject* g) {
    // A networked object goes through the factory and not through Object::Destroy, which would
    // remove it on this client alone. Null is ignored.
    if (g) NetworkObjectFactory::Destroy(g);
}
