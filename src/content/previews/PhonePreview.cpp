/*
 * Registers four scenes that put the hero on a street and take the phone to a chosen point: home
 * screen, vehicle app, camera or finished photo. Preferences are set before the world is built,
 * then one behaviour works through timed steps. The later moments pass through the same opening
 * step as the earlier ones.
 */
#include "content/previews/PhonePreview.h"

#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "director/MyPlayerPrefs.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "interface/IVrel.h"
#include "interface/Selfie.h"
#include "interface/UIManager.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "player/Shooter.h"

namespace PhonePreview {
namespace {

// The order matters: PhoneStage stops early for values below Camera, so moments that need the
// camera must come after it.
enum class Moment { Home, CarApp, Camera, Photo };

// Stands the hero on the street facing south and works the phone as a player would.
class PhoneStage final : public Behaviour {
public:
    Moment moment = Moment::Home;

protected:
    void Update() override {
        // Unscaled time keeps the steps coming even if the game's time scale is 0.
        t_ += Time::unscaledDeltaTime();
        UIManager* ui = UIManager::Instance();
        if (GameObject* card = ui ? ui->Tutorial.get() : nullptr; card && card->activeSelf()) ui->ShowTutorial(false);
        GameManager* gm = GameManager::Instance();
        PlayerController* p = gm ? gm->player.get() : nullptr;
        // The true argument includes inactive objects, so the phone is found even while it is put
        // away.
        IVrel* phone = GameObject::FindObjectOfType<IVrel>(true);
        if (!p || !ui || !phone) return;
        if (step_ == 0) {
            p->transform()->SetPosition({40.f, 1.2f, 211.f});
            p->transform()->SetEulerAngles({0.f, 200.f, 0.f});
            if (const Shooter* s = gm->shooter.get(); s && s->look) s->look->SetPitchYaw(0.f, 200.f);
        }
        // step_ lets each action run once. The checks are separate ifs, so if the player or phone
        // appears late, several overdue steps can run in order within one frame.
        if (step_ == 0 && t_ > 0.5f) {
            ++step_;
            ui->ShowMobile(true);
            if (moment == Moment::CarApp) phone->Click_OpenCarApp(true);
        }
        if (moment < Moment::Camera) return;
        if (step_ == 1 && t_ > 1.2f) {
            ++step_;
            ui->ShowMobile(false);
            phone->OpenSelfieCamera(true);
            // Falls back to the player's own selfie object when the phone has no link yet, so the
            // look below has something to act on.
            if (!phone->selfieApp && p->selfieVrel) phone->selfieApp = p->selfieVrel->GetComponent<Selfie>();
            if (Selfie* s = phone->selfieApp.get()) s->RondomiseLook();
            phone->SwitchAperture();
        }
        if (moment == Moment::Photo && step_ == 2 && t_ > 2.5f) {
            ++step_;
            phone->CapturePhoto();
        }
    }

private:
    float t_ = 0.f;
    int step_ = 0;
};

void Stage(Moment moment) {
    // Past the first launch and the story's intro, which would hold the hero.
    PlayerPrefs::SetInt(MyPlayerPrefs::SessionCount, 1);
    // Only raised when below 1, so a story already further on keeps its value.
    if (PlayerPrefs::GetInt(MyPlayerPrefs::Story, 0) < 1) PlayerPrefs::SetInt(MyPlayerPrefs::Story, 1);
    WorldScene::BuildBase();
    // The callback captures by reference, so it must run inside AddComponent, before Stage
    // returns.
    GameObject::Create("Phone Stage")->AddComponent<PhoneStage>([&](PhoneStage& s) { s.moment = moment; });
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kHomeIndex, kHomeName, [] { Stage(Moment::Home); });
    SceneManager::RegisterScene(kCarAppIndex, kCarAppName, [] { Stage(Moment::CarApp); });
    SceneManager::RegisterScene(kCameraIndex, kCameraName, [] { Stage(Moment::Camera); });
    SceneManager::RegisterScene(kPhotoIndex, kPhotoName, [] { Stage(Moment::Photo); });
}

}  // namespace PhonePreview
