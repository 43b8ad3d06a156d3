#include "content/online/VehiclePanelsPreview.h"

#include "content/online/MPPlayerTemplate.h"
#include "content/online/MatchPreviewKit.h"
#include "content/online/MatchWorld.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "interface/MobileInputGet.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "player/Look.h"

namespace VehiclePanelsPreview {
namespace {

constexpr int kStreetMap = 1;
constexpr float kPhase = 1.5f;  // seconds each set shows

// An empty reference is passed over, so a HUD lacking one of the panels can still be staged.
void Show(const Ref<GameObject>& g, bool shown) {
    if (GameObject* o = g.get()) o->SetActive(shown);
}

class Stager final : public Behaviour {
public:
    bool map = false;
    Ref<MPGameManager> director;

protected:
    void Start() override {
        MPUIManager* ui = MPUIManager::Instance();
        MPGameManager* gm = director.get();
        if (!ui || !gm) return;
        const MatchPreviewKit::BoardRow rows[] = {{"Rook", 6, 3}, {"Vrel554", 5, 0}, {"Mira_K", 3, 0}, {"BlueFox", 1, 0}};
        MatchPreviewKit::MidMatchHud(*ui, rows, 2, "5:12");
        const Vector3 at = MatchPreviewKit::Ground(MatchWorld::MapCentre(kStreetMap), 2.5f, 12.f);
        GameObject* root = MPPlayerTemplate::Build();
        root->SetName("Vrel554");
        root->transform()->SetPositionAndRotation(at, Quaternion::Euler(0.f, 35.f, 0.f));
        me_ = root->GetComponent<MPPlayerController>();
        gm->playerAvatar = me_;
        if (Look* l = me_->look.get()) l->SetPitchYaw(4.f, 35.f);
        // A stand-in for the driven car, so the exit docks in the car panel's slot.
        car_ = GameObject::Create("Preview Car")->AddComponent<MobileInputGet>();
        plane_ = GameObject::Create("Preview Plane")->transform();  // and over the plane panel's exit
        // Kept here so that Stage can hide the crosshairs and later show them again without
        // another lookup.
        crosshairs_ = GameObject::Find("Crosshairs");
    }

    void Update() override {
        MPUIManager* ui = MPUIManager::Instance();
        MPGameManager* gm = director.get();
        if (!ui || !gm) return;
        clock_ += Time::deltaTime();
        if (map) {
            // The map opens on the first frame past 0.3 s, and opened_ keeps it from being opened
            // again. The return below keeps the vehicle phases out of this scene.
            if (!opened_ && clock_ > 0.3f) {
                opened_ = true;
                ui->OpenMap(true);
            }
            return;
        }
        // Rounds down to whole phases: at 3.2 s, 3.2 / 1.5 gives 2, the plane. The number goes on
        // rising past 3, so the on-foot set is simply applied again every 1.5 s.
        const int phase = static_cast<int>(clock_ / kPhase);
        if (phase == shown_) return;
        shown_ = phase;
        Stage(*ui, *gm, phase);
    }

private:
    void Stage(MPUIManager& ui, MPGameManager& gm, int phase) {
        // Exactly one of the four is true for any phase from 0 up, which is what keeps two control
        // sets from showing together.
        const bool car = phase == 0, heli = phase == 1, plane = phase == 2, foot = phase >= 3;
        Show(ui.FPSControls, foot);
        Show(crosshairs_, foot);
        Show(ui.CarControls, car);
        Show(ui.HeliControls, heli);
        Show(ui.planeControls, plane);
        // Set for the helicopter and the plane as well; only the on-foot phase clears it.
        gm.InTheCar = !foot;
        // The references are emptied outside their own phase, so the manager does not hold the car
        // while the plane's panel shows, or the other way round.
        gm.carToDrive = car ? car_ : Ref<MobileInputGet>();
        gm.planeToDrive = plane ? plane_ : Ref<Transform>();
        // The helicopter phase is the one that hides this button.
        ui.ShowDriveButton(car || plane || foot);
        if (car) {
            ui.ShowNosButton(true);
            ui.UpdateNos(0.7f);
            ui.UpdateSpeedometer(87.f);
            ui.ShowCarReset();
            Show(ui.carJumpBtn, true);
            Show(ui.carShootBtn, true);
            if (Text* t = ui.stuntTxt.get()) t->SetText("BACKFLIP!");
            if (Text* t = ui.stuntScoreText.get()) t->SetText("Score: 240");
        }
        if (plane) {
            if (Slider* s = ui.planeSpeed.get()) s->SetValue(0.65f);
            if (Slider* s = ui.planeTurn.get()) s->SetValue(0.3f);
            ui.SetPlaneTurnerState(true);
        }
        if (foot) ui.ShowMoneyButton(true);
    }

    float clock_ = 0.f;
    // Matches no phase, so the first Update stages phase 0 at once.
    int shown_ = -1;
    bool opened_ = false;
    Ref<MPPlayerController> me_;
    Ref<MobileInputGet> car_;
    Ref<Transform> plane_;
    Ref<GameObject> crosshairs_;
};

// The flag and the manager pointer are captured by value; the Stager keeps the manager as a Ref
// and checks it before each use.
void Build(bool map) {
    MatchPreviewKit::Scenery(kStreetMap);
    MPGameManager* gm = MatchPreviewKit::RoundDirector();
    GameObject::Create("Vehicle Panels Stager")->AddComponent<Stager>([map, gm](Stager& s) {
        s.map = map;
        s.director = gm;
    });
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kBuildIndex, kName, [] { Build(false); });
    SceneManager::RegisterScene(kMapIndex, kMapName, [] { Build(true); });
}

}  // namespace VehiclePanelsPreview
