/*
 * Registers four preview scenes and drives the story to the moment each one shows. Stage sets the
 * prefs and camera, leaves a FinaleStager object behind and loads the world. The stager's Update
 * then waits for the story, jumps to the wanted goal and freezes a cut scene once its chosen
 * second is reached. Its phase goes 0, 1, 2, so the jump and the freeze each happen once.
 */
#include "content/story/StoryFinalePreview.h"

#include <optional>

#include "activities/MissionControl.h"
#include "content/story/StoryJailScene.h"
#include "content/world/PosedCamera.h"
#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "director/MyPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"

void FinaleStager::Declare(Declarations<FinaleStager>&) {}

void FinaleStager::Update() {
    MissionControl* story = MissionControl::Control();
    // Until the story and its first mission exist nothing is touched and phase stays 0, so the
    // jump is tried again next frame.
    if (!story || story->missions.empty() || !story->missions[0]) return;
    GameObject* scene = (set == 0 ? story->CutScene2 : story->CutScene3).get();
    if (phase == 0) {
        phase = 1;
        if (story->CutScene1 && story->CutScene1->activeSelf()) story->EndCutScene();
        if (set == 0) {
            story->currGoal = 9;
            story->StartCutScene();
        } else {
            story->currGoal = 10;
            story->PoliceDefeated();
            if (set == 1) {
                // As the player walking in at the door reaches the waypoint on the way.
                if (GameManager* gm = GameManager::Instance()) gm->ActivateMarker(false);
                story->StartCutScene();
            }
        }
        if (set != 2) Time::SetTimeScale(8.f);
        return;
    }
    if (phase != 1 || set == 2) return;
    const CutSceneCast* cast = scene ? scene->GetComponent<CutSceneCast>() : nullptr;
    // At eight times speed a frame of 1/60 s moves the scene about 0.13 s, so it stops at `at` or
    // just past it.
    if (cast && cast->time >= at) {
        phase = 2;
        Time::SetTimeScale(0.f);  // held on the moment
    }
}

namespace StoryFinalePreview {
namespace {

void Stage(int set, float at, std::optional<CameraPose> pose) {
    GameObject* go = GameObject::Create("Finale Stager");
    go->AddComponent<FinaleStager>([&](FinaleStager& s) {
        s.set = set;
        s.at = at;
    });
    // The stager must outlive the LoadScene below, or nothing would be left to drive the story.
    Object::DontDestroyOnLoad(go);
    PlayerPrefs::SetInt(MyPlayerPrefs::SessionCount, 1);
    PlayerPrefs::SetInt(MyPlayerPrefs::Story, 8);
    WorldScene::SetCameraPose(pose);
    SceneManager::LoadScene(WorldScene::kName);
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kJailIndex, "Story Jail Break Preview", [] { Stage(0, 27.f, std::nullopt); });
    SceneManager::RegisterScene(kSurpriseIndex, "Story Surprise Preview", [] { Stage(1, 11.5f, std::nullopt); });
    SceneManager::RegisterScene(kPartyIndex, "Story Party Preview", [] { Stage(1, 27.f, std::nullopt); });
    SceneManager::RegisterScene(kHouseIndex, "Story House Preview",
                                [] { Stage(2, 0.f, CameraPose{{-236.f, 3.5f, -384.f}, 6.f, 340.f}); });
}

}  // namespace StoryFinalePreview
