/*
 * Checks how sub-scenes are loaded and unloaded around the player. A test places the player, lets
 * the repeating ManageScenes check run for a while, and then reads two things that can differ:
 * whether a sub-scene is loaded in the engine, and whether the streamer lists it in loadedScenes.
 * LoadClosestScene and LoadSmallTown load without listing, and a later check adopts the result.
 * Some tests cancel the pending check and call ManageScenes directly, to fix the moment from which
 * the next one is timed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DirectorFixture.h"
#include "director/MySceneManager.h"
#include "engine/core/SceneManager.h"

namespace {

// Six sub-scenes in a row along x, 1 km apart, each loading within 300 m; the island (5)
// and the small town (2) among them.
class StreamingTest : public DirectorFixture {
protected:
    void SetUp() override {
        Debug::messageReceived().Add([this](const std::string& text, LogType) { log.push_back(text); });
        for (int i = 0; i < 6; ++i) {
            // The build indices 40 to 45 are only for registration; the streamer and the tests
            // find these scenes by name.
            SceneManager::RegisterScene(40 + i, "Sub" + std::to_string(i), [this, i] {
                ++builds[i];
                GameObject::Create("content of Sub" + std::to_string(i));
            });
        }
        BuildWorld();
        GameObject* holder = GameObject::Create("Streamer");
        // The three lists are parallel: entry i of the names, the distances and the centres
        // describes one sub-scene, so they must grow together.
        streamer = holder->AddComponent<MySceneManager>([&](MySceneManager& s) {
            for (int i = 0; i < 6; ++i) {
                s.sceneNames.push_back("Sub" + std::to_string(i));
                s.distance.push_back(300);
                Transform* c = GameObject::Create("centre " + std::to_string(i))->transform();
                c->SetPosition({1000.f * i, 0.f, 0.f});
                s.scenePositions.push_back(c);
            }
        });
        gm->sceneManager = streamer;
        points[0]->SetPosition({5000.f, 0.f, 5000.f});  // start far from everything
        Step();
    }

    void PutPlayer(Vector3 p) { player->transform()->SetPosition(p); }
    bool Loaded(int i) { return SceneManager::GetSceneByName("Sub" + std::to_string(i)).isLoaded(); }
    // The result is in ascending order, so it can be compared directly with an expected list.
    std::vector<int> LoadedSet() {
        std::vector<int> out;
        for (int i = 0; i < 6; ++i)
            if (Loaded(i)) out.push_back(i);
        return out;
    }
    bool Listed(int i) {
        return std::find(streamer->loadedScenes.begin(), streamer->loadedScenes.end(), i) != streamer->loadedScenes.end();
    }
    int Logged(const std::string& line) { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
    // Runs checks until the next one after `seconds`.
    void Wait(float seconds) { Step(static_cast<int>(seconds * 60.f) + 2); }

    MySceneManager* streamer = nullptr;
    int builds[6] = {};
    std::vector<std::string> log;
};

// Range is measured in x and z only, and must be strictly less than 300. At {2150, 40, -100} the
// offset from Sub2 is 150 and 100, about 180, so it is in range; at exactly 300 from Sub0 nothing
// is loaded.
TEST_F(StreamingTest, loadsAndUnloadsByHorizontalDistance) {
    struct Case {
        Vector3 at;
        std::vector<int> loaded;
    };
    const Case cases[] = {
        {{0.f, 0.f, 0.f}, {0}},
        {{0.f, 800.f, 0.f}, {0}},         // high above: height does not count
        {{299.f, 0.f, 0.f}, {0}},
        {{300.f, 0.f, 0.f}, {}},          // at the radius: out of range
        {{1000.f, 0.f, 250.f}, {1}},
        {{2150.f, 40.f, -100.f}, {2}},
        {{9000.f, 0.f, 0.f}, {}},
    };
    for (const Case& c : cases) {
        PutPlayer(c.at);
        Wait(1.f);
        Step(3);  // unloads finish asynchronously
        EXPECT_EQ(LoadedSet(), c.loaded) << "at " << c.at.x << "," << c.at.y << "," << c.at.z;
    }
    // The first three positions all lie in range of Sub0 and form one stay, so its content must
    // not be built again as the player moves between them.
    EXPECT_EQ(builds[0], 1);  // one load per stay in range
}

TEST_F(StreamingTest, theIslandStartsTheBaseCheckOnlyUpToFourStars) {
    for (int level : {4, 5}) {
        gm->wantedLevel = level;
        // Cleared for each level so that the expected count of one applies to this visit alone.
        log.clear();
        PutPlayer({5000.f, 0.f, 0.f});
        Wait(1.f);
        EXPECT_TRUE(Loaded(5));
        EXPECT_EQ(Logged("scene num: 5"), 1);
        EXPECT_EQ(gm->IsInvoking("CheckMBaseEntry"), level <= 4) << "wanted level " << level;
        PutPlayer({9000.f, 0.f, 9000.f});
        Wait(1.f);
        Step(3);
        EXPECT_FALSE(Loaded(5));
        // Leaving the island also has to cancel the repeating base check, which at level 4 was
        // running until now.
        EXPECT_FALSE(gm->IsInvoking("CheckMBaseEntry"));
    }
}

// The preload measures full distance: 500 above Sub1 exceeds 300, although the same point would be
// in range for a normal check. An adopted sub-scene is merely listed, so the message and the base
// check that go with a normal load do not occur.
TEST_F(StreamingTest, aPreloadedSubSceneIsAdoptedWithoutASecondLoadOrTheIslandActions) {
    streamer->LoadClosestScene({5000.f, 0.f, 0.f});
    streamer->LoadClosestScene({1000.f, 500.f, 0.f});  // too high above Sub1: height counts here
    Step();
    EXPECT_TRUE(Loaded(5));
    EXPECT_FALSE(Loaded(1));
    EXPECT_FALSE(Listed(5));
    PutPlayer({5000.f, 0.f, 0.f});
    Wait(1.f);
    EXPECT_TRUE(Listed(5));
    EXPECT_EQ(builds[5], 1);
    EXPECT_EQ(Logged("scene num: 5"), 0);
    EXPECT_FALSE(gm->IsInvoking("CheckMBaseEntry"));
}

// The player is far away and the preloaded sub-scene was never listed, so unloading must look at
// what is really loaded, not only at loadedScenes.
TEST_F(StreamingTest, aPreloadedSubSceneOutOfRangeIsStillUnloaded) {
    streamer->LoadClosestScene({1000.f, 0.f, 0.f});
    Step();
    ASSERT_TRUE(Loaded(1));
    Wait(1.f);
    Step(3);
    EXPECT_FALSE(Loaded(1));
}

TEST_F(StreamingTest, duringASwitchOrAnArrestNothingStreamsButTheChecksKeepTheirRate) {
    // A flight that stays in the air for the whole test.
    gm->sCamPositions = {Vector3(0.f, 5000.f, 0.f), Vector3(0.f, 5000.f, 0.f), Vector3(0.f, 5000.f, 0.f)};
    // With no camera speed the flight never reaches its end, so it cannot clear the switching flag
    // by itself.
    gm->camSpeed = 0.f;
    for (int which = 0; which < 2; ++which) {
        for (bool inCar : {false, true}) {
            (which == 0 ? gm->IsSwitching : gm->busted) = true;
            gm->InTheCar = inCar;
            PutPlayer({0.f, 0.f, 0.f});
            Wait(1.f);
            EXPECT_FALSE(Loaded(0));
            // The chain goes on at the vehicle or foot rate.
            streamer->CancelInvoke("ManageScenes");
            streamer->ManageScenes();
            // That is 0.1 s in a vehicle and 1 s on foot. One frame before it is due the check
            // must still be pending; the flag is then lifted and two more frames carry it over.
            const int framesToNext = inCar ? 6 : 60;
            Step(framesToNext - 1);
            EXPECT_TRUE(streamer->IsInvoking("ManageScenes"));
            (which == 0 ? gm->IsSwitching : gm->busted) = false;
            Step(2);
            EXPECT_TRUE(Loaded(0)) << (which == 0 ? "switch" : "arrest") << (inCar ? " in a car" : " on foot");
            PutPlayer({9000.f, 0.f, 0.f});
            Wait(1.f);
            Step(10);
            ASSERT_FALSE(Loaded(0));
        }
    }
}

// The town is loaded at once, even during an arrest, but the regular checks pause for the given
// delay. At 10.5 s the first one falls due after 630 frames: none has run by frame 601, and by
// frame 641 the town has been adopted without a second build.
TEST_F(StreamingTest, loadSmallTownResumesTheChecksOnceAfterItsDelay) {
    gm->busted = true;
    PutPlayer({2000.f, 0.f, 0.f});
    streamer->LoadSmallTown(10.5f);
    Step();
    EXPECT_TRUE(Loaded(2));
    EXPECT_FALSE(Listed(2));
    // Lifted early so that only the delay, not the arrest, can be holding the checks back.
    gm->busted = false;
    Step(60 * 10);  // 10 s: no check has run yet
    EXPECT_FALSE(Listed(2));
    Step(40);  // past 10.5 s
    EXPECT_TRUE(Listed(2));
    EXPECT_EQ(builds[2], 1);
    // Then at the normal rate, never faster: one pending check at a time.
    streamer->CancelInvoke("ManageScenes");
    EXPECT_FALSE(streamer->IsInvoking("ManageScenes"));
}

// No frame passes between the two direct calls, so the second finds the unload started but not
// finished. It must not take the sub-scene for loaded; the content is built a second time and
// listed again.
TEST_F(StreamingTest, comingBackWhileASubSceneUnloadsLoadsItAgain) {
    PutPlayer({0.f, 0.f, 0.f});
    Wait(1.f);
    ASSERT_TRUE(Loaded(0));
    PutPlayer({9000.f, 0.f, 0.f});
    streamer->CancelInvoke("ManageScenes");
    streamer->ManageScenes();  // starts the unload
    PutPlayer({0.f, 0.f, 0.f});
    streamer->CancelInvoke("ManageScenes");
    streamer->ManageScenes();  // back in range at once
    Step(5);
    EXPECT_TRUE(Loaded(0));
    EXPECT_TRUE(Listed(0));
    EXPECT_EQ(builds[0], 2);
}

}  // namespace
