// The whole world with its crowd: the player walks 300 m of city pavements while the pool of
// 25 pedestrians is culled and brought back around him.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "player/PlayerController.h"
#include "population/AIManager.h"
#include "support/EngineFixture.h"

namespace {

// The static is worked out once, so SetUp and TearDown get the same folder; the process id keeps
// test processes running side by side out of each other's data.
std::filesystem::path DataFolder() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("korvath-crowd-world-test-" + std::to_string(getpid()));
    return dir;
}

// North along the avenue from the first hero's corner, east along a street, north again.
const Vector3 kRoute[] = {{8.f, 1.15f, -160.f}, {8.f, 1.15f, -67.f}, {108.f, 1.15f, -67.f}, {108.f, 1.15f, 40.f}};
constexpr float kWalk = 5.f;     // m/s, a brisk jog
constexpr float kFrame = 0.02f;  // s

class CrowdWorld : public EngineFixture {
protected:
    void SetUp() override {
        std::filesystem::create_directories(DataFolder());
        Application::SetPersistentDataPath(DataFolder());
        WorldScene::Register();
        WorldScene::SetCameraPose(std::nullopt);
    }
    void TearDown() override {
        // The engine comes down first, so the folder still exists while the world is being torn
        // down.
        EngineFixture::TearDown();
        std::filesystem::remove_all(DataFolder());
    }
};

// Drags the player along the route a frame at a time and compares each pedestrian's shown state
// with the frame before. Somebody who comes back must do so on the ring, and nobody shown may be
// left far behind.
TEST_F(CrowdWorld, walkingThreeHundredMetresKeepsTheShownPoolNearAndBringsPeopleBackOnTheRing) {
    SceneManager::LoadScene(WorldScene::kName);
    Step(3, kFrame);
    AIManager* crowd = AIManager::Instance();
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(crowd, nullptr);
    ASSERT_NE(gm, nullptr);
    PlayerController* p = gm->player.get();
    ASSERT_NE(p, nullptr);
    // 150 frames of 0.02 s are 3 s of game time.
    Step(150, kFrame);  // the director's spawn and the first culling passes
    ASSERT_EQ(crowd->alivePeople.size(), 25u);

    // Matched to the pool by index. Starting from the present state keeps people who are already
    // shown from counting as brought back.
    std::vector<bool> wasOn;
    for (const Ref<Transform>& t : crowd->alivePeople) wasOn.push_back(t->gameObject()->activeSelf());
    int reshown = 0, checks = 0, mostShown = 0;
    float walked = 0.f;
    for (std::size_t leg = 0; leg + 1 < std::size(kRoute); ++leg) {
        const Vector3 a = kRoute[leg], b = kRoute[leg + 1];
        const float length = Vector3::Distance(a, b);
        // Each step is 5 × 0.02 = 0.1 m. The legs measure 93, 100 and 107 m, so the walk takes
        // about 3,000 frames.
        for (float s = 0.f; s < length; s += kWalk * kFrame) {
            const Vector3 at = Vector3::Lerp(a, b, s / length);
            p->transform()->SetPosition(at);
            Step(1, kFrame);
            walked += kWalk * kFrame;
            // Read back after the step, since the player's own update may have shifted him from
            // the point he was put at.
            const Vector3 me = p->transform()->position();
            int shown = 0;
            for (std::size_t i = 0; i < crowd->alivePeople.size(); ++i) {
                const Transform* t = crowd->alivePeople[i].get();
                const bool on = t->gameObject()->activeSelf();
                const float d = Vector3::Distance(t->position(), me);
                // Just the change from hidden to shown is judged: 0.75 × 150 = 112.5 m is the
                // ring's inner edge and 150 m its outer one. With 2 m of slack, a return at 111 m
                // passes and one at 100 m fails.
                if (on && !wasOn[i]) {
                    ++reshown;
                    EXPECT_GT(d, 0.75f * 150.f - 2.f) << "pedestrian " << i << " came back inside the ring";
                    EXPECT_LT(d, 150.f + 2.f) << "pedestrian " << i << " came back outside the ring";
                }
                wasOn[i] = on;
                shown += on;
            }
            // The culling pass runs every 0.1 s: check just after it.
            if (static_cast<int>(walked / (kWalk * kFrame)) % 5 == 0) {
                ++checks;
                for (const Ref<Transform>& t : crowd->alivePeople) {
                    if (t->gameObject()->activeSelf()) {
                        // The walker can gain 5 × 0.1 = 0.5 m on someone between two passes, so
                        // the limit is 150.5 m.
                        EXPECT_LE(Vector3::Distance(t->position(), me), 150.f + kWalk * 0.1f) << t->gameObject()->name();
                    }
                }
                EXPECT_LE(shown, crowd->maxManCount);
            }
            mostShown = std::max(mostShown, shown);
        }
    }
    // A metre short of the full 300 leaves room for rounding in the summed steps.
    EXPECT_GE(walked, 299.f);
    // One frame in five over some 3,000 gives about 600 checks; this and the next line make sure
    // the expectations inside the loop were really put to use.
    EXPECT_GT(checks, 100);
    EXPECT_GE(reshown, 10) << "people keep coming back around the walker";
    RecordProperty("reshown", reshown);
    RecordProperty("mostShown", mostShown);
    std::printf("walked %.0f m: %d re-shown on the ring, at most %d shown, %d checks\n", walked, reshown, mostShown, checks);
}

}  // namespace
