/*
 * Checks the camera pose given as "x,y,z,pitch,yaw", first as text and then through a full game
 * start. The table-driven half feeds strings to the parser and compares either the pose or the
 * error. The other half boots the game from a command line, steps a few frames and looks at the
 * camera, the loaded scenes and the player. The pose is static state of the world scene, so it has
 * to be cleared after each booted test or the next world would open with it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/world/PosedCamera.h"
#include "content/world/WorldAnchors.h"
#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "player/PlayerController.h"
#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "support/EngineFixture.h"

namespace {

struct PoseCase {
    const char* name;
    const char* text;
    bool ok;
    // Compared only when ok is true; rejected rows leave it at its defaults.
    CameraPose pose;
};

const PoseCase kPoses[] = {
    {"plainNumbers", "1,2,3,4,5", true, {{1, 2, 3}, 4, 5}},
    {"negativesAndDecimals", "-10.5,150,-175.25,60,-90", true, {{-10.5f, 150, -175.25f}, 60, -90}},
    {"tooFew", "1,2,3,4", false, {}},
    {"tooMany", "1,2,3,4,5,6", false, {}},
    {"emptyField", "1,,3,4,5", false, {}},
    {"notANumber", "1,2,three,4,5", false, {}},
    {"trailingJunk", "1,2,3,4,5deg", false, {}},
    {"notFinite", "1,2,inf,4,5", false, {}},
    {"empty", "", false, {}},
};

class PoseParse : public testing::TestWithParam<PoseCase> {};

TEST_P(PoseParse, readsFiveNumbersOrSaysWhy) {
    std::string error;
    const auto pose = PosedCamera::Parse(GetParam().text, error);
    // Fatal on a mismatch, so the lines below never dereference a missing pose.
    ASSERT_EQ(pose.has_value(), GetParam().ok) << error;
    if (!pose) {
        EXPECT_NE(error.find("x,y,z,pitch,yaw"), std::string::npos);
        return;
    }
    // Coordinates such as -175.25 are exact in a float, so position needs no tolerance.
    EXPECT_EQ(pose->position, GetParam().pose.position);
    EXPECT_FLOAT_EQ(pose->pitch, GetParam().pose.pitch);
    EXPECT_FLOAT_EQ(pose->yaw, GetParam().pose.yaw);
}

INSTANTIATE_TEST_SUITE_P(Table, PoseParse, testing::ValuesIn(kPoses),
                         [](const auto& info) { return std::string(info.param.name); });

class CameraFlag : public EngineFixture {
protected:
    // Boots the game with this command line and opens the scene it names. The world caches
    // its navigation bakes in the data folder: a scratch one.
    void Run(const std::vector<std::string>& args, int frames) {
        // The process id keeps test processes running side by side out of each other's folder;
        // TearDown builds the same path again to delete it.
        const auto data = std::filesystem::temp_directory_path() / ("korvath-camera-test-" + std::to_string(getpid()));
        Application::SetPersistentDataPath(data);
        std::string error;
        const auto options = AppOptions::Parse(args, error, Content::Flags());
        ASSERT_TRUE(options.has_value()) << error;
        Content::Boot(*options);
        SceneManager::LoadScene(options->scene);
        Step(frames);
    }
    void TearDown() override {
        WorldScene::SetCameraPose(std::nullopt);
        EngineFixture::TearDown();
        // Deleted last, once the fixture has finished its own teardown.
        std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                    ("korvath-camera-test-" + std::to_string(getpid())));
    }
};

TEST_F(CameraFlag, theCommandLinePoseHoldsTheWorldsCamera) {
    Run({"korvath", "--scene", "World", "--camera", "0,150,-420,35,10"}, 3);
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    ASSERT_NE(cam, nullptr);
    EXPECT_LT(Vector3::Distance(cam->transform()->position(), {0, 150, -420}), 1e-3f);
    const Vector3 e = cam->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 35, 0.01f);
    EXPECT_NEAR(e.y, 10, 0.01f);
}

TEST_F(CameraFlag, anAerialPoseLeavesThePlayerAtHisPointAndBringsInWhatItLooksAt) {
    // Positive pitch looks down and yaw 0 faces +z: from 250 up at 60 degrees, the view meets
    // height zero about 144 ahead, near z -2356.
    Run({"korvath", "--scene", "World", "--camera", "80,250,-2500,60,0"}, 5);
    EXPECT_TRUE(SceneManager::GetSceneByName("Military_Island").isLoaded()) << "the island under the camera";
    EXPECT_TRUE(SceneManager::GetSceneByName("City_Centre").isLoaded()) << "the player's own district";
    const GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    const Vector3 at = gm->player->transform()->position();
    const Vector3 stand = WorldAnchors::FirstStandingPoint();
    // Height is dropped here so that 0.5 bounds the ground distance alone; the next check allows
    // height a looser 2.
    EXPECT_LT(Vector3::Distance(Vector3(at.x, 0, at.z), Vector3(stand.x, 0, stand.z)), 0.5f);
    EXPECT_LT(std::fabs(at.y - stand.y), 2.f) << "on the ground, not under the camera";
    Transform* cam = GameObject::FindWithTag("MainCamera")->transform();
    EXPECT_LT(Vector3::Distance(cam->position(), {80, 250, -2500}), 1e-3f);
}

TEST_F(CameraFlag, aBadPoseIsLoggedAndTheWorldOpensAsUsual) {
    Run({"korvath", "--scene", "World", "--camera", "up,high"}, 2);
    // Run has already asserted that the options parsed, so a malformed pose doesn't stop the
    // launch: it surfaces as exactly one logged error. The fatal check also guards the errors[0]
    // read.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("--camera ignored"), std::string::npos);
    EXPECT_TRUE(SceneManager::GetSceneByName("City_Centre").isLoaded());
    EXPECT_EQ(GameObject::Find("Posed Camera"), nullptr);
}

}  // namespace
