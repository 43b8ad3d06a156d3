#include "online/match/MPGameManager.h"

// The match clock: once a second, every client works out its phase's time from the room's
// two server-time marks ("RoomStartTime" while waiting, "MatchStartTime" from the countdown
// on), so all clients show the same time whenever they joined. Differences of server
// timestamps are taken across the 32-bit wrap.

#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoPlayerManager.h"
#include "online/match/MPAudioManager.h"
#include "platform/multiplayer/NetRoom.h"
#include "platform/multiplayer/NetworkClient.h"

namespace {
constexpr double kLastMinute = 60.0;  // seconds left when the music starts
constexpr double kEndBelow = 1.0;     // seconds left below which the match ends
constexpr float kForceEndAfter = 8.f;  // seconds a client waits for "EndMatch" before ending itself

void Display(double timeLeft) {
    if (MPUIManager* ui = MPUIManager::Instance()) ui->DisplayRoundTime(timeLeft);
}
}  // namespace

void MPGameManager::CalculateRoundTime() {
    if (!playerManager) return;  // not in a room: no marks to count from
    const std::int32_t ts = NetworkClient::Get().ServerTimestamp();
    if (waitingForPlayers) {
        WaitingTick(ts);
    } else if (MatchInProgress && !gameStarted) {
        CountdownTick(ts);
    } else if (MatchInProgress && gameStarted) {
        RoundTick(ts);
    }
    // Ended: the clock has nothing left to do.
}

void MPGameManager::WaitingTick(std::int32_t ts) {
    startMatchSent = false;
    LumoPlayerManager& pm = *playerManager;
    const double elapsed = LumoPlayerManager::SecondsBetween(ts, pm.roomStartTime);
    incTimer = elapsed;
    decTimer = waitTime - elapsed;
    Display(decTimer);
    // Two or more players start the countdown; a lone player's wait begins again.
    if (NetworkClient::Get().IsMasterClient() && decTimer <= countdownTime) pm.StartMatchEverywhere();
}

void MPGameManager::CountdownTick(std::int32_t ts) {
    decTimer = countdownTime - LumoPlayerManager::SecondsBetween(ts, playerManager->matchStartTime);
    Display(decTimer);
    if (MPAudioManager* audio = MPAudioManager::Instance()) audio->PlayBlip();
}

void MPGameManager::RoundTick(std::int32_t ts) {
    // The round counts from the countdown's start: the fighting lasts roundTime less the
    // countdown.
    const double elapsed = LumoPlayerManager::SecondsBetween(ts, playerManager->matchStartTime);
    incTimer = elapsed;
    decTimer = roundTime - elapsed;
    Display(decTimer);
    if (decTimer <= kLastMinute) {
        MPAudioManager* audio = MPAudioManager::Instance();
        if (AudioSource* music = audio ? audio->gangMusic.get() : nullptr; music && !music->gameObject()->activeSelf()) {
            music->gameObject()->SetActive(true);
            music->Play();
        }
    }
    NetworkClient& net = NetworkClient::Get();
    if (decTimer < kEndBelow) {
        if (net.IsMasterClient()) playerManager->EndMatchEveryWhere();
        // A client that never hears "EndMatch" still ends its match.
        Invoke(&MPGameManager::ForceEndMatch, kForceEndAfter);
    }
    if (decTimer < roomClosingTime && net.IsMasterClient()) {
        if (NetRoom* room = net.CurrentRoom()) room->SetIsOpen(false);
        roomClosingTime = kRoomClosed;
        Debug::Log("Room closed to newcomers");
    }
}
