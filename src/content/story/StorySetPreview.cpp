/*
 * Registers four preview scenes that show the story's sets as a returning player would find them.
 * Stage makes a stager that outlives the scene change, records an earlier session, passes on the
 * camera pose and loads the world. StorySetStager then waits in Update for the first mission and
 * arms its set a single time.
 */
#include "content/story/StorySetPreview.h"

#include <optional>

#include "activities/MissionControl.h"
#include "content/story/StoryCutScene.h"
#include "content/story/StoryWorld.h"
#include "content/world/PosedCamera.h"
#include "content/world/WorldScene.h"
#include "director/MyPlayerPrefs.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

void StorySetStager::Declare(Declarations<StorySetStager>&) {}

void StorySetStager::Update() {
    if (staged) return;
    MissionControl* story = MissionControl::Control();
    if (!story || story->missions.empty() || !story->missions[0]) return;
    // Set before the work below, so a missing animator, camera or object is passed over and not
    // tried again on later frames.
    staged = true;
    Mission* giver = story->missions[0].get();
    if (set == 3) {
        // Into the intro's last shots, down into the yard.
        if (IntroCamera* k = story->CutScene1 ? story->CutScene1->GetComponent<IntroCamera>() : nullptr) k->time = 55.f;
        return;
    }
    // The other sets need the intro out of the way; it is ended only if it is actually running.
    if (story->CutScene1 && story->CutScene1->activeSelf()) story->EndCutScene();
    switch (set) {
        case 0:
            if (Animator* a = giver->TalkerAnim.get()) a->SetTrigger("Talk2");
            break;
        case 1:
            // The goal number is set along with the objects it goes with: 6 with the gang here, 7
            // with the alarm lights below.
            story->currGoal = 6;
            if (GameObject* gang = giver->gangMission1.get()) gang->SetActive(true);
            break;
        default:
            story->currGoal = 7;
            if (GameObject* lights = story->policeDepLights.get()) lights->SetActive(true);
            break;
    }
}

namespace StorySetPreview {
namespace {

void Stage(int set, std::optional<CameraPose> pose) {
    GameObject* go = GameObject::Create("Story Stager");
    go->AddComponent<StorySetStager>([&](StorySetStager& s) { s.set = set; });
    Object::DontDestroyOnLoad(go);
    // A returning player: the first launch's help would cover the set.
    PlayerPrefs::SetInt(MyPlayerPrefs::SessionCount, 1);
    // The pose is handed over before the load, ready for the world scene that uses it.
    WorldScene::SetCameraPose(pose);
    SceneManager::LoadScene(WorldScene::kName);
}

}  // namespace

void Register() {
    // Kiril seen from his gate; the crew from their gate on the avenue; the jail from its car park.
    SceneManager::RegisterScene(kYardIndex, kYardName, [] { Stage(0, CameraPose{{2.5f, 1.9f, -642.5f}, 4.f, 222.f}); });
    SceneManager::RegisterScene(kGangIndex, kGangName, [] { Stage(1, CameraPose{{100.f, 6.f, -626.f}, 11.f, 63.f}); });
    // The intro passes no pose, because IntroCamera frames its shots.
    SceneManager::RegisterScene(kIntroIndex, kIntroName, [] { Stage(3, std::nullopt); });
    SceneManager::RegisterScene(kJailIndex, kJailName, [] { Stage(2, CameraPose{{-47.5f, 2.4f, -255.f}, -6.f, 354.f}); });
}

}  // namespace StorySetPreview
