#include "vehicles/EasyAirplaneControls.h"

// The plane's seam to whichever director and HUD run its scene. The city's director and HUD
// come first; in the match, where they are absent, the match director's plane camera and the
// match HUD's plane panel and sliders serve instead (the match HUD has no plane health bar).

#include "director/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Slider.h"
#include "interface/UIManager.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "player/PlayerController.h"
#include "vehicles/CameraControllerPlanes.h"

namespace {
constexpr float kPilotDamage = 50;  // the city's pilot is hurt by a crash
constexpr float kThrowOut = 10.f;   // m/s up the plane's axis
}  // namespace

EasyAirplaneControls::Cockpit EasyAirplaneControls::FindCockpit() const {
    Cockpit c;
    if (const GameManager* gm = GameManager::Instance()) {
        c.cam = gm->planeCam.get();
        c.flown = gm->InTheCar && gm->planeToDrive.get() == transform();
    } else if (const MPGameManager* mp = MPGameManager::Instance()) {
        c.cam = mp->planeCam.get();
        c.flown = mp->InTheCar && mp->planeToDrive.get() == transform();
    }
    if (const UIManager* hud = UIManager::Instance()) {
        c.panel = hud->planeControls.get();
        c.speed = hud->planeSpeed.get();
        c.turn = hud->planeTurn.get();
        c.health = hud->planeHealth.get();
    } else if (const MPUIManager* hud = MPUIManager::Instance()) {
        c.panel = hud->planeControls.get();
        c.speed = hud->planeSpeed.get();
        c.turn = hud->planeTurn.get();
    }
    return c;
}

void EasyAirplaneControls::EjectPilot() {
    const Vector3 throwOut = transform()->up() * kThrowOut;
    if (GameManager* gm = GameManager::Instance()) {
        PlayerController* p = gm->player.get();
        if (p) p->TakeDamage(static_cast<int>(kPilotDamage));
        gm->EnterExitPlane();
        if (p) p->SpawnRagdoll(throwOut, false);
    } else if (MPGameManager* mp = MPGameManager::Instance()) {
        // A match's damage goes through the networked player's own hits; the crash only
        // throws him clear.
        mp->EnterExitPlane();
        if (MPPlayerController* p = mp->playerAvatar.get()) p->SpawnRagdoll(throwOut, false);
    }
}
