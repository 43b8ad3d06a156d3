/*
 * Drives the loading screen through whole scene changes, one simulated frame at a time, and checks
 * what the player would see and which scenes get built. SetUp builds a persistent boot object by
 * hand, and the registered scene builders count their runs in builds, so a test can tell a reload
 * from a scene that merely stayed active. The tests request a scene with StartLoading or through
 * ProgressManager, step frames, then compare the panel, music, bar and active scene. The shared
 * state is the IsLoading flag: a request sets it, and it stays set until a FirstLoad component or
 * the test itself clears it. A test that loads twice must therefore clear it in between, or the
 * second request is dropped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "director/DDOL.h"
#include "director/FirstLoad.h"
#include "director/GameManager.h"
#include "director/Loader.h"
#include "director/ProgressManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace {

// A boot object with the loading screen laid out as the game's boot scene has it, and the
// scenes of the build registered with builders that leave a marker object behind.
class LoaderTest : public EngineFixture {
protected:
    void SetUp() override {
        // A fixed seed makes the random picks of tips and pictures the same on every run.
        Random::InitState(7);
        Debug::messageReceived().Add([this](const std::string& text, LogType) { log.push_back(text); });
        // Indices 0 to 10 inclusive, which is why builds has 11 entries.
        for (int i = 0; i <= 10; ++i) {
            SceneManager::RegisterScene(i, "Scene" + std::to_string(i), [this, i] {
                ++builds[i];
                GameObject::Create("marker" + std::to_string(i));
                // The flag is read when the scene is built, not when it is registered, so a test
                // can still set it after SetUp and before it loads scene 2.
                if (i == 2 && worldHasDirector) {
                    GameObject::Create("director")->AddComponent<GameManager>();
                    GameObject::Create("subscene")->AddComponent<FirstLoad>();
                }
            });
        }
        SceneManager::LoadScene(0);
        Step();

        boot = GameObject::Create("boot");
        // The fixture keeps raw pointers into this object and its children. They stay valid across
        // the scene loads in the tests only because the object is exempt from scene unloading.
        Object::DontDestroyOnLoad(boot);
        music = boot->AddComponent<AudioSource>();
        // Starting silent matters: the fade-out lasts as long as the music is audible, so at
        // volume 0 the screen prepared at start is gone after one frame and each test begins with
        // a hidden panel.
        music->volume = 0.f;
        music->loop = true;
        music->clip = AudioClip::Create("music", 22050, 1, 22050);
        GameObject* panel = Child(boot, "panel");
        groupObj = panel->AddComponent<CanvasGroup>();
        GameObject* bgObj = Child(panel, "bg");
        bgObj->AddComponent<RectTransform>();
        bgImage = bgObj->AddComponent<Image>();
        GameObject* vrelObj = Child(panel, "vrel");
        vrelObj->AddComponent<RectTransform>();
        vrelImage = vrelObj->AddComponent<Image>();
        icon = Child(panel, "icon")->transform();
        GameObject* tipObj = Child(panel, "tip");
        tipObj->AddComponent<RectTransform>();
        tip = tipObj->AddComponent<Text>();
        GameObject* barObj = Child(panel, "bar");
        barObj->AddComponent<RectTransform>();
        bar = barObj->AddComponent<Image>();
        // Four pictures are made although only the first three may be chosen; the fourth is there
        // so that a wrong pick can be noticed by its name.
        bgsHolder = Pictures(boot, "bgs", "bg", 4);
        vrelsHolder = Pictures(boot, "vrels", "vrel", 4);

        pm = boot->AddComponent<ProgressManager>();
        loader = boot->AddComponent<Loader>();
        // The references are filled in after AddComponent but before the first Step, so they are
        // in place when the loader's start runs. The group and audio source are not assigned here;
        // the first test checks that the loader holds them anyway.
        loader->bg = bgImage;
        loader->vrelImg = vrelImage;
        loader->bgs = bgsHolder;
        loader->vrels = vrelsHolder;
        loader->loadingIcon = icon;
        loader->tipTxt = tip;
        loader->progressBar = bar;
        loader->backR = Vector3(0.f, 0.f, 5.f);
        // The two lists share no text, so the tip on screen shows which list it was drawn from.
        loader->tips = {"tip A", "tip B"};
        loader->restartTips = {"restart A", "restart B"};
        Step();
    }

    static GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* go = GameObject::Create(name);
        // Passing false keeps the child's local values as they are instead of adjusting them to
        // hold its world position.
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }

    // A holder with `n` children whose images carry sprites named prefix0, prefix1, ...
    Transform* Pictures(GameObject* parent, const std::string& name, const std::string& prefix, int n) {
        GameObject* holder = Child(parent, name);
        for (int i = 0; i < n; ++i) {
            GameObject* c = Child(holder, prefix + std::to_string(i));
            c->AddComponent<RectTransform>();
            auto sprite = std::make_shared<Sprite>();
            // The name is what identifies a picture later, when a test asks which one was put on
            // the screen.
            sprite->name = prefix + std::to_string(i);
            c->AddComponent<Image>()->SetSprite(sprite);
        }
        return holder->transform();
    }

    GameObject* panel() { return loader->panel(); }
    int active() { return SceneManager::GetActiveScene().buildIndex(); }
    // Matches a whole logged line exactly; a line that only contains the text does not count.
    bool Logged(const std::string& line) { return std::find(log.begin(), log.end(), line) != log.end(); }

    // Steps until the active scene is `index` (or gives up after `limit` frames).
    int StepUntilScene(int index, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (active() == index) return i;
            Step();
        }
        return -1;
    }

    std::vector<std::string> log;
    int builds[11] = {};
    bool worldHasDirector = false;
    GameObject* boot = nullptr;
    AudioSource* music = nullptr;
    CanvasGroup* groupObj = nullptr;
    Image* bgImage = nullptr;
    Image* vrelImage = nullptr;
    Transform* icon = nullptr;
    Text* tip = nullptr;
    Image* bar = nullptr;
    Transform* bgsHolder = nullptr;
    Transform* vrelsHolder = nullptr;
    ProgressManager* pm = nullptr;
    Loader* loader = nullptr;
};

// Relies on the single Step at the end of SetUp: the loader's start and the first frame of its
// fade-out have both happened by then. The picture is cleared along with hiding the panel, so a
// null sprite is part of the hidden state.
TEST_F(LoaderTest, theFirstScreenAtStartFadesOutAtOnceAndHidesThePanel) {
    EXPECT_EQ(Loader::Instance(), loader);
    EXPECT_EQ(loader->group.get(), groupObj);
    EXPECT_EQ(loader->aud.get(), music);
    // The start prepared a screen; with the music already silent it went off in its first frame.
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_EQ(bgImage->sprite(), nullptr);
    EXPECT_FALSE(loader->IsLoading);
}

// One row of the same-scene table: which scene is active, which is asked for, and whether the
// request is carried out.
struct RefusalCase {
    const char* name;
    int activeScene;
    int asked;
    bool served;
    const char* logLine;  // nullptr: nothing is logged
};

class LoaderRefusals : public LoaderTest, public testing::WithParamInterface<RefusalCase> {};

// Scenes 3, 8 and 10 refuse to load over themselves, while 1, 2 and 9 reload. The answer is known
// as soon as StartLoading returns, so the flag and panel are checked before any frame is stepped.
TEST_P(LoaderRefusals, followTheSameSceneRules) {
    const RefusalCase& c = GetParam();
    if (c.activeScene != 0) {
        SceneManager::LoadScene(c.activeScene);
        Step();
    }
    ASSERT_EQ(active(), c.activeScene);
    // Getting to the active scene has already built it once, so only the difference counts. For
    // the menu over itself, builds[1] is 1 here and must be 2 at the end; for scene 3 over itself
    // it stays 1.
    const int before = builds[c.asked];
    // Drops the lines logged during set-up so that only this request's messages are judged.
    log.clear();
    loader->StartLoading(c.asked, 0);
    EXPECT_EQ(loader->IsLoading, c.served);
    EXPECT_EQ(panel()->activeSelf(), c.served);
    // The second test is a prefix match, because that message ends with the scene's number.
    const bool refusalLogged = std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l == "same scene" || l.rfind("scene already Loaded scene", 0) == 0;
    });
    if (c.logLine) EXPECT_TRUE(Logged(c.logLine)) << c.logLine;
    else EXPECT_FALSE(refusalLogged);
    Step(8);
    EXPECT_EQ(builds[c.asked], before + (c.served ? 1 : 0));
    EXPECT_EQ(active(), c.served ? c.asked : c.activeScene);
}

const RefusalCase kRefusals[] = {
    {"onlineMenuOverItself", 10, 10, false, "same scene"},
    {"scene3OverItself", 3, 3, false, "scene already Loaded scene3"},
    {"scene8OverItself", 8, 8, false, "scene already Loaded scene8"},
    {"menuOverItselfReloads", 1, 1, true, nullptr},
    {"worldOverItselfReloads", 2, 2, true, nullptr},
    {"matchOverItselfReloads", 9, 9, true, nullptr},
    {"scene3FromTheMenu", 1, 3, true, nullptr},
    {"onlineMenuFromTheMenu", 1, 10, true, nullptr},
};
INSTANTIATE_TEST_SUITE_P(Table, LoaderRefusals, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// The flag outlives the arrival. Scene 1 has no FirstLoad here, so nothing clears it, and the
// third request is dropped although the load it waited on has finished.
TEST_F(LoaderTest, theFirstRequestWinsAndARequestWhileLoadingIsDropped) {
    loader->StartLoading(1, 0);
    loader->StartLoading(9, 0);  // same frame
    ASSERT_GE(StepUntilScene(1), 0);
    loader->StartLoading(9, 0);  // still loading: nobody cleared the flag
    Step(10);
    EXPECT_EQ(builds[1], 1);
    EXPECT_EQ(builds[9], 0);
    EXPECT_EQ(active(), 1);
    EXPECT_TRUE(loader->IsLoading);
    EXPECT_TRUE(panel()->activeSelf());
}

TEST_F(LoaderTest, theDelayCountsGameTimeSoNothingLoadsWhilePaused) {
    Time::SetTimeScale(0.f);
    loader->StartLoading(1, 2);
    Step(300);  // five real seconds
    EXPECT_EQ(builds[1], 0);
    Time::SetTimeScale(0.5f);
    Step(200);  // 3.3 s real is 1.67 s of game time: not yet
    EXPECT_EQ(builds[1], 0);
    Time::SetTimeScale(1.f);
    // About 1.67 s of the 2 s delay has been used, leaving some 20 frames at normal speed; 120
    // leaves ample room.
    EXPECT_GE(StepUntilScene(1, 120), 0);
    EXPECT_EQ(builds[1], 1);
}

TEST_F(LoaderTest, theProgressBarFillsFromTheLoadAndEndsFull) {
    loader->StartLoading(1, 0);
    // The bar is emptied inside StartLoading itself, before a frame is drawn, so it doesn't show
    // the end of an earlier load.
    EXPECT_EQ(bar->fillAmount(), 0.f);
    std::vector<float> fills;
    for (int i = 0; i < 10; ++i) {
        Step();
        fills.push_back(bar->fillAmount());
    }
    // Sorted means the bar never moves backwards from one frame to the next; the following check
    // rules out a bar that jumps straight from empty to full.
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [](float f) { return f > 0.f && f < 1.f; }));
    EXPECT_EQ(fills.back(), 1.f);
}

// A delay of 2 s is 120 frames, so more than 120 samples must exist before the scene is active.
// Samples 20, 60 and 110 all fall inside the delay, and by sample 110, about 1.85 s in, the bar
// may have reached 0.3 at most. The rest of the bar is left for the load.
TEST_F(LoaderTest, theBarMovesThroughTheDelayAsWellAsTheLoad) {
    loader->StartLoading(1, 2);
    std::vector<float> fills;
    for (int i = 0; i < 240 && active() != 1; ++i) {
        Step();
        fills.push_back(bar->fillAmount());
    }
    ASSERT_EQ(active(), 1);
    ASSERT_GT(fills.size(), 120u);
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    for (int frame : {20, 60, 110}) EXPECT_GT(fills[static_cast<std::size_t>(frame)], 0.f) << "frame " << frame;
    EXPECT_GT(fills[60], fills[20]);
    EXPECT_LE(fills[110], 0.3f + 1e-4f) << "the delay fills only the bar's first part";
    // The bar is not required to be full on the very frame the scene becomes active, only two
    // frames later.
    Step(2);
    EXPECT_EQ(bar->fillAmount(), 1.f);
}

// Both conditions are needed: scene 2 and at least one death. One death with scene 1 and three
// with scene 9 still give an ordinary tip, and so does scene 2 with none.
TEST_F(LoaderTest, tipsComeFromTheRestartListOnlyForTheWorldAfterADeath) {
    struct Case {
        int index;
        int deaths;
        bool restart;
    };
    const Case cases[] = {{2, 0, false}, {2, 1, true}, {1, 1, false}, {9, 3, false}, {2, 4, true}};
    for (const Case& c : cases) {
        pm->deaths = c.deaths;
        // Without this the second case onward would be dropped as a request made while loading,
        // and no tip would be chosen.
        loader->IsLoading = false;
        tip->SetText("");
        loader->StartLoading(c.index, 5);
        const auto& pool = c.restart ? loader->restartTips : loader->tips;
        EXPECT_NE(std::find(pool.begin(), pool.end(), tip->text()), pool.end())
            << "scene " << c.index << " deaths " << c.deaths << " got '" << tip->text() << "'";
        // No frame is stepped in this loop, so the 5 s delay is still pending. Stopping it keeps
        // the loads of earlier cases from piling up.
        loader->StopAllCoroutines();
    }
}

// Follows one full cycle. The music rises by 1 per second from silence: about 0.5 after 30 frames
// and full by 90. After the flag is cleared it falls at the same rate, so the panel should go
// after about 60 frames.
TEST_F(LoaderTest, theScreenGoesHiddenLoadingArrivedHiddenAndThePanelGoesWithTheLastOfTheMusic) {
    loader->StartLoading(1, 0);
    // Loading: a fresh screen with pictures from the first three of each holder.
    ASSERT_TRUE(panel()->activeSelf());
    ASSERT_NE(bgImage->sprite(), nullptr);
    ASSERT_NE(vrelImage->sprite(), nullptr);
    EXPECT_NE(bgImage->sprite()->name, "bg3");
    EXPECT_NE(vrelImage->sprite()->name, "vrel3");
    EXPECT_TRUE(music->isPlaying());
    // The starting position is set at once; during loading the picture moves to the right of 125
    // while the background shrinks below full size.
    EXPECT_EQ(loader->vrel->anchoredPosition(), Vector2(125.f, 0.f));
    const float iconAngle = icon->localEulerAngles().z;
    Step(30);
    EXPECT_FLOAT_EQ(groupObj->alpha, 1.f);
    EXPECT_NEAR(music->volume, 0.5f, 0.02f);
    EXPECT_GT(loader->vrel->anchoredPosition().x, 125.f);
    EXPECT_LT(bgImage->transform()->localScale().x, 1.f);
    EXPECT_NE(icon->localEulerAngles().z, iconAngle);
    Step(60);
    EXPECT_FLOAT_EQ(music->volume, 1.f);

    // Arrived: the new scene clears the flag; the screen fades and goes when the music is silent.
    loader->IsLoading = false;
    int frames = 0;
    // The frame limit keeps a screen that never hides from hanging the test; the frame count below
    // then fails instead.
    while (panel()->activeSelf() && frames < 200) {
        const float before = music->volume;
        Step();
        ++frames;
        if (panel()->activeSelf()) {
            EXPECT_GT(music->volume, 0.f) << "the panel outlived the music";
        } else {
            // Together these two checks pin the hiding to the very frame in which the volume
            // reaches 0: audible the frame before, silent now.
            EXPECT_GT(before, 0.f);
            EXPECT_EQ(music->volume, 0.f);
        }
    }
    EXPECT_NEAR(frames, 60, 1);
    EXPECT_FLOAT_EQ(groupObj->alpha, 0.f);
    EXPECT_EQ(bgImage->sprite(), nullptr);
    EXPECT_EQ(vrelImage->sprite(), nullptr);
}

// Touch blocking follows the loading flag, not the panel's visibility. Ten frames into the fade
// the volume is still about 0.83, so the panel is up but must let touches through, until a new
// request makes it block again.
TEST_F(LoaderTest, theScreenTakesTouchesOnlyWhileItLoads) {
    loader->StartLoading(1, 0);
    Step(60);
    EXPECT_TRUE(groupObj->blocksRaycasts);
    loader->IsLoading = false;
    Step(10);
    ASSERT_TRUE(panel()->activeSelf()) << "still fading out with the music";
    EXPECT_FALSE(groupObj->blocksRaycasts) << "the world under it answers already";
    loader->StartLoading(9, 0);
    Step();
    EXPECT_TRUE(groupObj->blocksRaycasts);
}

TEST_F(LoaderTest, aRequestDuringTheFadeOutGetsAFreshScreen) {
    loader->StartLoading(1, 0);
    Step(60);
    loader->IsLoading = false;
    Step(10);
    ASSERT_TRUE(panel()->activeSelf());
    // A scale that differs from full size by a clear margin is forced here, so the reset checked
    // below cannot pass by chance.
    bgImage->transform()->SetLocalScale(Vector3(0.85f, 0.85f, 0.85f));
    loader->StartLoading(9, 0);
    EXPECT_TRUE(loader->IsLoading);
    // No frame has been stepped since the request, so StartLoading itself must have reset the
    // scale and position.
    EXPECT_EQ(bgImage->transform()->localScale(), Vector3::one);
    EXPECT_EQ(loader->vrel->anchoredPosition(), Vector2(125.f, 0.f));
    EXPECT_GE(StepUntilScene(9), 0);
}

// The builder of scene 2 adds a director and one FirstLoad. Each FirstLoad raises the director's
// firstLoad count when it starts, and only the one that brings it to 1 clears IsLoading.
TEST_F(LoaderTest, inTheWorldTheFirstSubSceneToStartEndsTheLoadingScreen) {
    worldHasDirector = true;
    loader->StartLoading(2, 0);
    ASSERT_GE(StepUntilScene(2), 0);
    Step(2);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->firstLoad, 1);
    EXPECT_FALSE(loader->IsLoading);

    // A later sub-scene only counts.
    loader->IsLoading = true;
    GameObject::Create("another")->AddComponent<FirstLoad>();
    Step();
    EXPECT_EQ(GameManager::Instance()->firstLoad, 2);
    EXPECT_TRUE(loader->IsLoading);
}

TEST_F(LoaderTest, aSubSceneWithoutADirectorLogsOneErrorAndLeavesTheScreenUp) {
    std::vector<LogType> kinds;
    // This second listener keeps only messages that mention FirstLoad, so other log output does
    // not disturb the count.
    Debug::messageReceived().Add([&kinds](const std::string& text, LogType type) {
        if (text.find("FirstLoad") != std::string::npos) kinds.push_back(type);
    });
    loader->IsLoading = true;
    GameObject::Create("stray sub-scene")->AddComponent<FirstLoad>();
    Step();
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(kinds[0], LogType::Error);
    EXPECT_TRUE(loader->IsLoading);
}

// The time scale has to be restored because the loader's delay runs on game time and would stand
// still at 0. The second Restart still counts a death, but its load request is dropped, so there
// are two deaths and one build.
TEST_F(LoaderTest, restartSetsTheTimeScaleBackCountsADeathAndLoadsOnce) {
    SceneManager::LoadScene(2);
    Step();
    Time::SetTimeScale(0.f);
    log.clear();
    pm->Restart();
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(pm->deaths, 1);
    EXPECT_TRUE(Logged("Deaths: 1"));
    pm->Restart();
    EXPECT_EQ(pm->deaths, 2);
    EXPECT_TRUE(Logged("Deaths: 2"));
    const int before = builds[2];
    Step(10);
    EXPECT_EQ(builds[2], before + 1);
    // A tip from this list needs a death already on the count when the request chooses its text,
    // so counting must come before asking the loader.
    EXPECT_NE(std::find(loader->restartTips.begin(), loader->restartTips.end(), tip->text()),
              loader->restartTips.end());
}

// Each operation must still be waiting after 100 frames and arrive within 60 more, which puts both
// delays between roughly 1.67 s and 2.67 s.
TEST_F(LoaderTest, theSceneOperationsAskForTheirScenesAfterTheirDelays) {
    pm->LoadGameScene();
    Step(100);  // 1.67 s
    EXPECT_EQ(builds[2], 0);
    EXPECT_GE(StepUntilScene(2, 60), 0);
    // This world was built without a director, so nothing has cleared the flag and the menu
    // request would be dropped.
    loader->IsLoading = false;
    pm->LoadMenuScene();
    Step(100);
    EXPECT_NE(active(), 1);
    EXPECT_GE(StepUntilScene(1, 60), 0);
}

TEST_F(LoaderTest, theBootObjectSurvivesEveryChange) {
    for (int index : {1, 2, 9, 10, 1}) {
        loader->IsLoading = false;
        loader->StartLoading(index, 0);
        ASSERT_GE(StepUntilScene(index), 0);
    }
    EXPECT_EQ(Loader::Instance(), loader);
    EXPECT_EQ(ProgressManager::Instance(), pm);
    // The marker shows that scene changes really do destroy ordinary objects; otherwise the
    // survival of the boot object would prove nothing.
    EXPECT_EQ(GameObject::Find("marker10"), nullptr);
}

class DdolTest : public EngineFixture {};

// The child is never marked as persistent itself; it survives because it hangs under an object
// that is. DDOL needs no call from the test: two frames after scene 0 is asked for, the menu has
// been built exactly once.
TEST_F(DdolTest, keepsItsObjectAndOpensTheMenuAtOnce) {
    int menuBuilds = 0;
    SceneManager::RegisterScene(0, "Boot", [] {
        GameObject* boot = GameObject::Create("boot");
        boot->AddComponent<DDOL>();
        GameObject::Create("child")->transform()->SetParent(boot->transform(), false);
    });
    SceneManager::RegisterScene(1, "Menu", [&] { ++menuBuilds; });
    SceneManager::LoadScene(0);
    Step(2);
    EXPECT_EQ(menuBuilds, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    ASSERT_NE(GameObject::Find("boot"), nullptr);
    EXPECT_NE(GameObject::Find("child"), nullptr);
}

}  // namespace
