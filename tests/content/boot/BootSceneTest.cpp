/*
 * Loads the boot scene into an engine with a freshly cleared data folder, takes a single step,
 * then checks that the pictures on the first child of the boot object have sprites.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/boot/BootScene.h"
#include "content/menu/MenuScene.h"
#include "director/Loader.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

namespace {

class BootSceneTest : public EngineFixture {
protected:
    void SetUp() override {
        dir = TempPath("korvath-boot-scene-test");
        // Cleared before the path is set, so files left by an interrupted run cannot be read as
        // saved data.
        std::filesystem::remove_all(dir);
        Application::SetPersistentDataPath(dir);
        BootScene::Register();
        MenuScene::Register();
    }
    void TearDown() override {
        // This override replaces the fixture's own teardown, so that is called explicitly, and
        // before the folder is deleted.
        EngineFixture::TearDown();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

// The frame that builds the boot scene is drawn before any of its objects has started: its
// loading screen must already show pictures, not blank boxes.
TEST_F(BootSceneTest, theLoadingScreenHasItsPicturesInTheFrameThatBuildsIt) {
    SceneManager::LoadScene(BootScene::kBuildIndex);
    // Exactly one step: a second could let later code fill the sprites and hide a blank first
    // frame.
    Step();
    GameObject* boot = GameObject::Find(BootScene::kObjectName);
    ASSERT_NE(boot, nullptr);
    Transform* panel = boot->transform()->GetChild(0);
    ASSERT_TRUE(panel->gameObject()->activeSelf());
    for (const char* picture : {"Background", "Character"}) {
        Transform* t = panel->Find(picture);
        ASSERT_NE(t, nullptr) << picture;
        EXPECT_NE(t->gameObject()->GetComponent<Image>()->sprite(), nullptr) << picture;
    }
}

}  // namespace
