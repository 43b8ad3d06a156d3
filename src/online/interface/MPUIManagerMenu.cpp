// The match HUD's pause screen, the ways out of the match, the look-sensitivity sliders,
// the frame-rate readout and the context actions the F key reaches.

#include <sstream>

#include "director/Loader.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetworkClient.h"
#include "player/Look.h"
#include "services/AdManager.h"

namespace {
constexpr int kMainMenuScene = 1;
}

void MPUIManager::ApplySensitivity() {
    ProgressManager* pm = ProgressManager::Instance();
    const Slider* touch = touchS.get();
    const Slider* gyro = gyroS.get();
    if (pm && touch) pm->SetTouchSensitivity(touch->value());
    if (pm && gyro) pm->SetGyroSensitivity(gyro->value());
    const MPGameManager* gm = MPGameManager::Instance();
    const MPPlayerController* me = gm ? gm->playerAvatar.get() : nullptr;
    Look* look = me ? me->look.get() : nullptr;
    if (!look) return;
    if (gyro) look->gyroSensitivity = gyro->value();
    look->InitializeSensitivity();
}

void MPUIManager::PauseGame() {
    if (Animator* a = anim.get()) a->SetBool("Pause", true);
    if (MPGameManager* gm = MPGameManager::Instance()) gm->BlurCams(true);
}

void MPUIManager::ResumeGame() {
    if (Animator* a = anim.get()) a->SetBool("Pause", false);
    if (MPGameManager* gm = MPGameManager::Instance()) gm->BlurCams(false);
    if (AdManager* ads = AdManager::Instance()) ads->HideBannerBottom();
}

void MPUIManager::GoToMenu() {
    // The load and the leave run side by side; the load does not wait for the room.
    if (Loader* loader = Loader::Instance()) loader->StartLoading(LumoManager::kOnlineMenuScene, 0);
    NetworkClient::Get().LeaveRoom();
}

void MPUIManager::GoToMainMenu() {
    // A player heading for the main menu must not stay behind in the room as a ghost.
    if (NetworkClient::Get().InRoom()) NetworkClient::Get().LeaveRoom();
    if (Loader* loader = Loader::Instance()) loader->StartLoading(kMainMenuScene, 0);
}

void MPUIManager::UpdateFPS() {
    std::ostringstream s;
    s << fpsUpdateFrequency * static_cast<float>(frames);
    if (Text* t = fps.get()) t->SetText(s.str());
    frames = 0;
}

// The context buttons' actions are with the world panels (MPUIManagerWorld.cpp).
