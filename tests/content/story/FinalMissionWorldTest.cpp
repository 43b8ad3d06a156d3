// The story's last stretch in the world scene: the jail and finale cut scenes as the world
// builds them, a run from "STRY" 8 through the real world to the second hero's unlock, and a
// reload once he is won.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "activities/MissionControl.h"
#include "content/story/StoryCutScene.h"
#include "content/story/StoryFinale.h"
#include "content/story/StoryJailScene.h"
#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "director/MyPlayerPrefs.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "content/story/StoryWorldRun.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 0.02f;

// Adding 0.5 rounds to the nearest step, because the division can land just under a whole number
// and the cast would then drop a step. 24.5 s gives 1225 steps.
int Frames(float seconds) { return static_cast<int>(seconds / kDt + 0.5f); }

class FinalStretch : public StoryWorldRun {
protected:
    void SetUp() override { StartRun("korvath-final-stretch", 42); }

    // Both prefs are stored before the load because the world is built from them: with heros at 1
    // the story's cut scenes are not there at all.
    void LoadWorld(int stry, int heros) {
        PlayerPrefs::SetInt(MyPlayerPrefs::Story, stry);
        PlayerPrefs::SetInt(MyPlayerPrefs::Heros, heros);
        LoadBaseWorld();
    }
    // Walks the body by its controller towards `to` until `done` or `seconds` pass.
    bool WalkTo(Vector3 to, float seconds, const std::function<bool()>& done) {
        CharacterController* cc = player->GetComponent<CharacterController>();
        for (int i = 0; i < Frames(seconds); ++i) {
            if (done()) return true;
            // The direction is flattened so that a height difference neither tilts nor lengthens
            // the walk. A step covers at most 5 * 0.02 = 0.1 m, or just the remaining distance
            // when that is shorter, so the body does not overshoot. The constant 0.2 m downward
            // keeps it on the ground.
            Vector3 d = to - player->transform()->position();
            d.y = 0.f;
            // The body can be switched off along the way, as a cut scene does to the player; then
            // only time goes on.
            if (cc && player->gameObject()->activeInHierarchy()) {
                cc->Move(d.normalized() * std::min(5.f * kDt, d.magnitude()) + Vector3(0.f, -0.2f, 0.f));
            }
            Step(1, kDt);
        }
        // The condition is asked once more, since the last step may have fulfilled it after the
        // loop's own check.
        return done();
    }
    // Passing true includes inactive children, which lets the button be found while its scene is
    // still switched off.
    static Button* Skip(GameObject* scene, const char* name) {
        for (Button* b : scene->GetComponentsInChildren<Button>(true)) {
            if (b->gameObject()->name() == name) return b;
        }
        return nullptr;
    }
    bool Talking() const { return ui->anim && ui->anim->GetBool("ShowDLG"); }
};

struct SceneCase {
    const char* name;
    int which;  // 2 the jail, 3 the finale
    const char* skip;
};

const SceneCase kScenes[] = {
    {"theJail", 2, StoryJailScene::kSkipName},
    {"theFinale", 3, StoryFinale::kSkipName},
};

class BuiltScene : public FinalStretch, public testing::WithParamInterface<SceneCase> {};

// The scene is inspected without being played: it must be inactive after the load, and its length
// is read from the camera component instead of being timed.
TEST_P(BuiltScene, runsThirtySevenSecondsWithItsOwnSkipControl) {
    LoadWorld(8, 0);
    GameObject* scene = (GetParam().which == 2 ? story->CutScene2 : story->CutScene3).get();
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->activeSelf());
    const IntroCamera* cam = scene->GetComponent<IntroCamera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_NEAR(cam->Length(), 37.f, 1e-3f) << "the camera work ends with the story's clock";
    EXPECT_EQ(cam->captions.size(), cam->shots.size());
    ASSERT_NE(scene->GetComponent<CutSceneCast>(), nullptr);
    EXPECT_NE(Skip(scene, GetParam().skip), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, BuiltScene, testing::ValuesIn(kScenes),
                         [](const auto& i) { return std::string(i.param.name); });

// One continuous run in which each stage starts from the state the previous one left, so the order
// matters. The story goal marks the progress: 9 once the talk opens, 10 after the switch of hero,
// 11 when the stars are gone and 12 after the finale.
TEST_F(FinalStretch, fromTheLastTalkToTheSecondHerosUnlock) {
    LoadWorld(8, 0);
    Mission* giver = story->missions[0].get();
    ASSERT_NE(giver, nullptr);
    // The last talk with Kiril, read to its end, starts the jail scene.
    Teleport(giver->transform()->position() + Vector3(0.f, 1.f, 1.5f));
    Step(2, kDt);
    ASSERT_TRUE(Talking());
    EXPECT_EQ(story->currGoal, 9);
    // The page count is capped at 20, so a talk that does not close fails at the assertion below
    // instead of hanging the test.
    for (int i = 0; i < 20 && Talking(); ++i) ui->NextDialouge();
    GameObject* jail = story->CutScene2.get();
    ASSERT_TRUE(jail && jail->activeSelf());
    EXPECT_FALSE(player->gameObject()->activeSelf());
    Step(Frames(24.5f), kDt);
    EXPECT_TRUE(story->policeDepLights->activeSelf()) << "the alarm at 24.3 s";
    // 24.5 s and 13 s add up to 37.5 s, half a second past the scene's length of 37 s.
    Step(Frames(13.f), kDt);
    EXPECT_FALSE(jail->activeSelf()) << "over by 37 s";
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_TRUE(ui->showingChars) << "the hero selection is open";
    // The player is active again by now, so a further second gives the talk time to reopen if it
    // were going to.
    Step(Frames(1.f), kDt);
    EXPECT_FALSE(Talking()) << "handed back by Kiril, the last talk does not start again";
    EXPECT_FALSE(jail->activeSelf());

    // The switch to the second hero and his flight home.
    ui->SwitchVrel(1);
    ASSERT_TRUE(gm->IsSwitching);
    // Stops as soon as the switch is done, with 30 s (1500 steps) as the upper limit.
    for (int i = 0; i < Frames(30.f) && gm->IsSwitching; ++i) Step(1, kDt);
    ASSERT_FALSE(gm->IsSwitching);
    EXPECT_EQ(story->currGoal, 10);
    EXPECT_FALSE(giver->gameObject()->activeSelf());
    EXPECT_LT(Vector3::Distance(player->transform()->position(), {-242.0449f, 4.867633f, -352.5861f}), 0.5f);
    Step(Frames(2.5f), kDt);
    EXPECT_EQ(gm->wantedLevel, 5);

    // Five stars shaken off a star at a time (a real escape takes minutes).
    for (int i = 0; i < 5; ++i) gm->WantedLevelDown();
    EXPECT_EQ(story->currGoal, 11);
    ui->SwitchVrel(0);
    EXPECT_EQ(ui->actionText->text(), "Go To Richie's House!");

    // Down on his street, walking in at his door.
    Transform* house = story->richieHouseTrigger.get();
    ASSERT_TRUE(house && house->gameObject()->activeSelf());
    // Starts 10 m to the -x side of the trigger. At 5 m/s that is about 2 s of walking, well
    // within the 10 s allowed, and the walk ends as soon as the finale becomes active.
    Teleport(house->position() + Vector3(-10.f, -0.4f, 0.f));
    GameObject* finale = story->CutScene3.get();
    ASSERT_TRUE(WalkTo(house->position(), 10.f, [&] { return finale->activeSelf(); })) << "the house trigger fired";
    EXPECT_FALSE(gm->worldMarker->gameObject()->activeSelf()) << "the waypoint was reached on the way in";
    Step(Frames(5.f), kDt);
    Button* skip = Skip(finale, StoryFinale::kSkipName);
    ASSERT_NE(skip, nullptr);
    // Invoking the click event runs the button's listeners directly, without a pointer. The finale
    // is 5 s in here, so it ends by the skip and not by its own clock.
    skip->onClick.Invoke();
    Step(1, kDt);
    EXPECT_FALSE(finale->activeSelf());
    // This stored value is what the reload test below starts from.
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::Heros, 0), 1);
    EXPECT_EQ(story->currGoal, 12);
    EXPECT_EQ(story->RichieDoor->tag(), "HDoor");
    EXPECT_TRUE(player->gameObject()->activeSelf());
}

// Uses the same story value as the run above and changes only the hero pref, so the missing
// objects come down to that pref alone.
TEST_F(FinalStretch, aReloadWithTheSecondHeroWonHoldsNoStoryObject) {
    LoadWorld(8, 1);
    Step(1, kDt);
    EXPECT_EQ(story->CutScene1.get(), nullptr);
    EXPECT_EQ(story->CutScene2.get(), nullptr);
    EXPECT_EQ(story->CutScene3.get(), nullptr);
    EXPECT_EQ(story->cutSceneTrigger.get(), nullptr);
    EXPECT_EQ(story->prisonMike.get(), nullptr);
    EXPECT_EQ(story->jailDoor.get(), nullptr);
    // Either an empty list or an empty first slot counts as no giver.
    EXPECT_TRUE(story->missions.empty() || story->missions[0].get() == nullptr);
    EXPECT_EQ(GameObject::Find(StoryJailScene::kName), nullptr);
    EXPECT_EQ(GameObject::Find(StoryFinale::kName), nullptr);
    // The door is the exception: it remains in the world and carries the same tag that it has
    // after the finale is played through.
    ASSERT_NE(story->RichieDoor.get(), nullptr);
    EXPECT_EQ(story->RichieDoor->tag(), "HDoor");
}

}  // namespace
