/*
 * Clamps and stores what the touch widgets send, so readers find the pedal values already in
 * range, and fixes the allowed screen orientations once at start. Nothing here pushes a value into
 * a car; the fields simply wait to be read. Only the boost setter reaches further and refreshes
 * the nitro bar of whichever HUD exists.
 */
#include "interface/MobileInput.h"

#include "director/GameManager.h"
#include "engine/core/Declarations.h"
#include "engine/math/Mathf.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPGameManager.h"
#include "vehicles/Motor.h"
#include "vehicles/VehicleParent.h"

void MobileInput::Declare(Declarations<MobileInput>& d) {
    d.Method("SetAccel", &MobileInput::SetAccel);
    d.Method("SetBrake", &MobileInput::SetBrake);
    d.Method("SetSteer", &MobileInput::SetSteer);
    d.Method("SetEbrake", &MobileInput::SetEbrake);
    d.Method("SetBoost", &MobileInput::SetBoost);
}

// Each orientation is allowed when it is the wanted one's own side or auto-rotation is asked
// for; landscape left also lets the phone turn to landscape right.
void MobileInput::Start() {
    const ScreenOrientation r = screenRot;
    const bool autoRot = r == ScreenOrientation::AutoRotation;
    Screen::SetAutorotateToPortrait(r == ScreenOrientation::Portrait || autoRot);
    Screen::SetAutorotateToPortraitUpsideDown(r == ScreenOrientation::PortraitUpsideDown || autoRot);
    Screen::SetAutorotateToLandscapeRight(r == ScreenOrientation::LandscapeLeft ||
                                          r == ScreenOrientation::LandscapeRight || autoRot);
    Screen::SetAutorotateToLandscapeLeft(r == ScreenOrientation::LandscapeLeft || autoRot);
    // Applied last, once the allowed sides are in place; with AutoRotation all four have been
    // allowed by then.
    Screen::SetOrientation(r);
}

void MobileInput::SetAccel(float f) { accel = Mathf::Clamp01(f); }
void MobileInput::SetBrake(float f) { brake = Mathf::Clamp01(f); }
// Steering alone is signed: -1.7 is stored as -1, whereas a pedal given -0.3 becomes 0.
void MobileInput::SetSteer(float f) { steer = Mathf::Clamp(f, -1.f, 1.f); }
void MobileInput::SetEbrake(float f) { ebrake = Mathf::Clamp01(f); }

void MobileInput::SetBoost(bool b) {
    boost = b;
    // The city's director and HUD, or in a match the match's.
    const GameManager* gm = GameManager::Instance();
    const MPGameManager* mgm = MPGameManager::Instance();
    // The match's director counts only when there is no city one. A null at any link from car to
    // engine ends in the return below, with the flag already stored.
    const MobileInputGet* car = gm ? gm->carToDrive.get() : mgm ? mgm->carToDrive.get() : nullptr;
    const VehicleParent* vp = car ? car->vp.get() : nullptr;
    const Motor* engine = vp ? vp->engine.get() : nullptr;
    if (!engine) return;
    if (UIManager* ui = UIManager::Instance()) ui->UpdateNos(engine->boost);
    else if (MPUIManager* mp = MPUIManager::Instance()) mp->UpdateNos(engine->boost);
}
