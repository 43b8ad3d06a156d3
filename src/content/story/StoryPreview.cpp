/*
 * Registers four preview scenes that open the game world on one story set. Each scene calls Stage,
 * which leaves a StoryStager alive across the load. Its Update then waits for the story to exist
 * and arms the chosen set once.
 */
#include "content/story/StoryPreview.h"

#include <optional>

#include "activities/MissionControl.h"
#include "content/story/StoryCutScene.h"
#include "content/story/StoryWorld.h"
#include "content/world/PosedCamera.h"
#include "content/world/WorldScene.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

void StoryStager::Declare(Declarations<StoryStager>&) {}

void StoryStager::Update() {
    if (staged) return;
    MissionControl* story = MissionControl::Control();
    // Polled each frame, because the story may come up some frames after the stager; nothing is
    // marked staged until the first mission exists.
    if (!story || story->missions.empty() || !story->missions[0]) return;
    staged = true;
    Mission* giver = story->missions[0].get();
    // The intro is the one set that keeps the opening cutscene running, so it returns before
    // EndCutScene below.
    if (set == 3) {
        // Into the intro's last shots, down into the yard.
        if (IntroCamera* k = story->CutScene1 ? story->CutScene1->GetComponent<IntroCamera>() : nullptr) k->time = 54.f;
        return;
    }
    if (story->CutScene1 && story->CutScene1->activeSelf()) story->EndCutScene();
    switch (set) {
        case 0:
            if (Animator* a = giver->TalkerAnim.get()) a->SetTrigger("Talk2");
            break;
        case 1:
            story->currGoal = 6;
            if (GameObject* gang = giver->gangMission1.get()) gang->SetActive(true);
            break;
        // Set 2, the jail, lands here, as would any other unlisted number.
        default:
            story->currGoal = 7;
            if (GameObject* lights = story->policeDepLights.get()) lights->SetActive(true);
            break;
    }
}

namespace StoryPreview {
namespace {

void Stage(int set, std::optional<CameraPose> pose) {
    GameObject* go = GameObject::Create("Story Stager");
    go->AddComponent<StoryStager>([&](StoryStager& s) { s.set = set; });
    // The stager is made before the world loads, so without this the scene change would destroy
    // it.
    Object::DontDestroyOnLoad(go);
    WorldScene::SetCameraPose(pose);
    SceneManager::LoadScene(WorldScene::kName);
}

}  // namespace

void Register() {
    // Kiril seen from his gate; the crew from their gate on the avenue; the jail from its car park.
    SceneManager::RegisterScene(kYardIndex, kYardName, [] { Stage(0, CameraPose{{5.f, 3.f, -638.5f}, 8.f, 221.f}); });
    SceneManager::RegisterScene(kGangIndex, kGangName, [] { Stage(1, CameraPose{{103.f, 4.8f, -617.f}, 11.f, 80.f}); });
    // No fixed pose here, since the intro's shots come from its own camera.
    SceneManager::RegisterScene(kIntroIndex, kIntroName, [] { Stage(3, std::nullopt); });
    SceneManager::RegisterScene(kJailIndex, kJailName, [] { Stage(2, CameraPose{{-46.5f, 2.4f, -256.5f}, -6.f, 344.f}); });
}

}  // namespace StoryPreview
