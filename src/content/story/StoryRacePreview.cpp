#include "content/story/StoryRacePreview.h"

#include <optional>

#include "activities/MissionControl.h"
#include "activities/RaceManager.h"
#include "content/story/StoryRace.h"
#include "content/world/WorldScene.h"
#include "director/MyPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "interface/MobileInput.h"
#include "interface/UIManager.h"

void RacePreviewStager::Declare(Declarations<RacePreviewStager>&) {}

void RacePreviewStager::Update() {
    MissionControl* story = MissionControl::Control();
    Mission* giver = story && !story->missions.empty() ? story->missions[0].get() : nullptr;
    if (!giver || giver->races.empty() || !giver->races[0]) return;
    RaceManager* race = giver->races[0].get();
    if (!started) {
        started = true;
        // As the giver's step-1 talk ends: the goal on screen, then the race.
        story->currGoal = 2;
        if (UIManager* ui = UIManager::Instance()) {
            ui->dialogues.clear();
            ui->NextDialouge();
        }
        return;
    }
    if (!throughGate || rolled || !race->Racing() || !race->car) return;
    rolled = true;
    // 25 m short of the first gate, rolling at it at 15 m/s with the pedal down.
    const StoryRace::Checkpoint& first = StoryRace::kCourse[0];
    Transform* car = race->car.get();
    car->SetPositionAndRotation(first.at + Vector3(0.f, 0.6f, -25.f), Quaternion::Euler(0.f, first.yaw, 0.f));
    if (Rigidbody* rb = car->gameObject()->GetComponent<Rigidbody>()) rb->SetVelocity(Vector3::forward * 15.f);
    if (MobileInput* pedals = Object::FindObjectOfType<MobileInput>()) pedals->SetAccel(1.f);
}

namespace StoryRacePreview {
namespace {

void Stage(bool throughGate) {
    GameObject* go = GameObject::Create("Race Stager");
    go->AddComponent<RacePreviewStager>([&](RacePreviewStager& s) { s.throughGate = throughGate; });
    Object::DontDestroyOnLoad(go);
    // A returning player on a saved game past the delivery: no intro, no first-launch help.
    PlayerPrefs::SetInt(MyPlayerPrefs::SessionCount, 1);
    PlayerPrefs::SetInt(MyPlayerPrefs::Story, 1);
    WorldScene::SetCameraPose(std::nullopt);
    SceneManager::LoadScene(WorldScene::kName);
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kRaceIndex, kRaceName, [] { Stage(false); });
    SceneManager::RegisterScene(kGateIndex, kGateName, [] { Stage(true); });
}

}  // namespace StoryRacePreview
