#include "online/match/MPGameManager.h"

#include "director/Loader.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "online/match/LumoManager.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetworkClient.h"

void MPGameManager::Declare(Declarations<MPGameManager>& d) {
    d.Method("StartMatch", &MPGameManager::StartMatch);
    d.Method("StartGame", &MPGameManager::StartGame);
    d.Method("SpawnDuringMatch", &MPGameManager::SpawnDuringMatch);
    d.Method("EndMatch", &MPGameManager::EndMatch);
}

void MPGameManager::StartMatch() {
    // A late joiner learns of the running match twice, from "MatchStartTime" and from the
    // buffered "StartMatch": whichever comes second starts nothing more, and an ended match
    // never starts a countdown again.
    if (MatchInProgress || gameStarted || gameEnded) return;
    waitingForPlayers = false;
    MatchInProgress = true;
    startMatchSent = true;
    Invoke(&MPGameManager::StartGame, countdownTime);
    // Colouring the status text red (MakeTimeRed) waits for the match HUD's round timer.
    Debug::Log("Starting match");
    // Hiding the team switch button (switchBtn) waits for the match HUD's respawn screens.
}

void MPGameManager::StartGame() {
    if (gameStarted || gameEnded) return;
    gameStarted = true;
    // Respawn tells the others; moving to a match spawn point comes with respawning.
    if (MPPlayerController* me = playerAvatar.get()) me->Respawn();
    // Clearing the status text, showing the stats panel and removing the private-match
    // panel and the waiting area wait for the match HUD and the map content.
}

void MPGameManager::SpawnDuringMatch() {
    if (gameEnded) return;
    MatchInProgress = true;
    waitingForPlayers = false;
    // A countdown begun by the buffered call must not start the round a second time.
    CancelInvoke("StartGame");
    StartGame();
}

void MPGameManager::EndMatch() {
    if (gameEnded) return;
    gameEnded = true;
    MatchInProgress = false;
    CancelInvoke("StartGame");
    const LumoManager* lumo = LumoManager::Instance();
    if (lumo && lumo->selected_game_mode == LumoManager::kTeamDeathMatch) {
        if (score_team_1 > score_team_2) we_won = localTeam_Id == 1;
        if (score_team_2 > score_team_1) we_won = localTeam_Id == 2;
    }
    Debug::LogF("We won: ", we_won ? "True" : "False");
    // The result table (ShowResult) waits for the match HUD's results; the podium (ShowWinner) for the victory podium.
    // Letting the last-minute music play out waits for the match director's clock.
    // Cancelling a dance in progress waits for the networked player's emotes.
}

Transform* MPGameManager::GetSpawnPoint() {
    // Choosing among the map's spawn points, away from the other players, waits for the spawn
    // manager (SpawnManager); until then each player waits at his own point of the waiting area.
    std::vector<Transform*> points;
    for (const Ref<Transform>& t : waitSpawnPoints) {
        if (Transform* p = t.get()) points.push_back(p);
    }
    if (points.empty()) return nullptr;
    const std::int32_t actor = NetworkClient::Get().LocalPlayer().ActorNumber();
    const std::size_t n = points.size();
    return points[static_cast<std::size_t>(actor > 0 ? actor - 1 : 0) % n];
}

void MPGameManager::HandleDisconnection(Transform* t) {
    if (const Loader* loader = Loader::Instance(); loader && loader->IsLoading) return;
    const GameObject* camera = disconnectionCamera.get();
    if (!t || !camera) return;
    Object::Instantiate(camera, t->position(), t->rotation());
}
