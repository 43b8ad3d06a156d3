#include "interface/IVrel.h"

// The phone's camera app: the selfie camera faces the player when it opens, the switch turns
// it round, the slider zooms, the focus button works the selfie body's depth of field; the
// shutter hides the controls, shows the watermark, grabs the frame and checks the story's
// photo; the viewer holds the world still while it shows the photo.

#include <cmath>

#include "activities/Mission.h"
#include "activities/MissionControl.h"
#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Slider.h"
#include "interface/Selfie.h"
#include "interface/UIManager.h"
#include "player/FirstPersonController.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "services/ShareImage.h"

namespace {

// The switch writes exactly 0 or 180; reading the rotation back may come out a hair off.
constexpr float kYawTolerance = 0.01f;

void PlaySound(AudioManager::Clip AudioManager::*clip) {
    if (AudioManager* sounds = AudioManager::Instance()) sounds->PlayGlobalAudio(sounds->*clip);
}

void SetInvertPitch(float v) {
    if (const FxManager* fx = FxManager::Instance()) {
        if (Look* look = fx->look.get()) look->invertPitch = v;
    }
}

bool YawIs(const Camera* cam, float yaw) {
    if (!cam) return false;
    return std::fabs(Mathf::DeltaAngle(cam->transform()->localEulerAngles().y, yaw)) <= kYawTolerance;
}

PlayerController* Player() {
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->player.get() : nullptr;
}

}  // namespace

Camera* IVrel::SelfieCamera() const {
    const PlayerController* p = Player();
    return p ? p->selfieCam.get() : nullptr;
}

bool IVrel::CameraFacesPlayer() const { return YawIs(SelfieCamera(), kFrontYaw); }
bool IVrel::CameraFacesAway() const { return YawIs(SelfieCamera(), kRearYaw); }

void IVrel::OpenSelfieCamera(bool open) {
    if (CameraFacesAway()) SwitchCameraMode();
    if (PlayerController* p = Player()) p->EnableSelfieMode(open);
    if (UIManager* hud = UIManager::Instance()) hud->EnableSelfieUI(open);
    SetInvertPitch(open ? -1.f : 1.f);
}

void IVrel::SwitchCameraMode() {
    Camera* cam = SelfieCamera();
    PlayerController* p = Player();
    FirstPersonController* mover = p ? p->controller.get() : nullptr;
    const bool toFront = !CameraFacesPlayer();
    if (mover) mover->inverseDirection = toFront ? -1.f : 1.f;
    if (cam) cam->transform()->SetLocalEulerAngles({0.f, toFront ? kFrontYaw : kRearYaw, 0.f});
    SetInvertPitch(toFront ? -1.f : 1.f);
    if (cam) cam->fieldOfView = kWideFov;
    if (UIManager* hud = UIManager::Instance()) {
        if (Slider* zoom = hud->camSLider.get()) zoom->SetValue(0.f);
    }
}

void IVrel::SetCamZoom() {
    const UIManager* hud = UIManager::Instance();
    const Slider* zoom = hud ? hud->camSLider.get() : nullptr;
    if (Camera* cam = SelfieCamera(); cam && zoom) cam->fieldOfView = kWideFov - kZoomRange * zoom->value();
    PlaySound(&AudioManager::tick);
}

void IVrel::SwitchAperture() {
    Selfie* rig = selfieApp.get();
    if (!rig) return;
    const bool on = rig->SwitchAperture();
    for (std::size_t i = 0; i < apertureBtns.size(); ++i) {
        if (GameObject* face = apertureBtns[i].get()) face->SetActive((i == 1) == on);
    }
}

void IVrel::CapturePhoto() {
    // A second tap before this shot is taken would grab the same frame again.
    if (IsInvoking("TakePhotoNow")) return;
    if (UIManager* hud = UIManager::Instance()) {
        if (GameObject* panel = hud->selfieUi.get()) panel->SetActive(false);
        if (GameObject* mark = hud->logo.get()) mark->SetActive(true);
    }
    Invoke("TakePhotoNow", kHideBeforeShot);
}

void IVrel::TakePhotoNow() {
    if (ShareImage* share = shareImg.get()) share->CaptureScreenShot();
    Invoke("ShowSelfieUI", kShowAfterShot);
    UIManager* hud = UIManager::Instance();
    if (hud) hud->Flash();
    PlaySound(&AudioManager::shutter);

    // The story's photo: what the giver asked for has to be in the picture.
    MissionControl* story = MissionControl::Control();
    const Renderer* wanted = story ? story->photoObj.get() : nullptr;
    if (!wanted || !wanted->isVisible()) return;
    if (Mission* giver = story->missions.empty() ? nullptr : story->missions.front().get()) giver->currDlg += 1;
    story->photoObj = {};
    if (hud) hud->ShowMessage(kPhotoDone);
}

void IVrel::ShowSelfieUI() {
    if (UIManager* hud = UIManager::Instance()) {
        if (GameObject* panel = hud->selfieUi.get()) panel->SetActive(true);
        if (GameObject* mark = hud->logo.get()) mark->SetActive(false);
    }
}

void IVrel::SharePhoto() {
    if (ShareImage* share = shareImg.get()) share->ShareScreenShot();
}

void IVrel::ShowShareScreen(bool show) {
    if (GameObject* viewer = viewPic.get()) viewer->SetActive(show);
    Time::SetTimeScale(show ? 0.f : 1.f);
}
