/*
 * Chooses the frame rate of this client when it joins a room, from the configured group and
 * whether it is the master client.
 */
#include "online/match/LowFrameRate.h"

#include "engine/app/Application.h"
#include "engine/render/QualitySettings.h"
#include "platform/multiplayer/NetworkClient.h"

namespace {
constexpr int kUncappedRate = 100;
}

bool LowFrameRate::Applies(SlowWhat what, bool isMaster) {
    return what == SlowWhat::Both || (what == SlowWhat::Server && isMaster) ||
           (what == SlowWhat::Client && !isMaster);
}

// The role is read once per join: a client that becomes master later keeps the rate chosen here
// until it joins again.
void LowFrameRate::OnJoinedRoom() {
    if (Applies(slowWhat, NetworkClient::Get().IsMasterClient())) {
        Application::SetTargetFrameRate(targetFrameRate);
        QualitySettings::SetVSyncCount(0);
    } else {
        Application::SetTargetFrameRate(kUncappedRate);
    }
}
