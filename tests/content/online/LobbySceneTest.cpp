// Scene 10 as its components find it: every field of the menu and the rental list set, the
// camera's viewpoints and sway child, the chest and the turntable reachable by a tap from the
// main viewpoint, one tile per gun with its picture, each bool of the panel animator showing
// its panel, and the objects the scripts and road tests press by name.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/online/LobbyScene.h"
#include "content/online/guns/MatchGunRigs.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "online/interface/MPMenuUI.h"
#include "online/interface/TreeOptimizer.h"
#include "online/match/RegionManager.h"
#include "online/player/MPShooter.h"
#include "support/EngineFixture.h"

namespace {

class LobbySceneTest : public EngineFixture {
protected:
    void SetUp() override {
        dir = TempPath("korvath-lobby-scene-test");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);  // the rentals store their expiries at once
        Application::SetPersistentDataPath(dir);
        LobbyScene::Register();
        SceneManager::LoadScene(LobbyScene::kBuildIndex);
        Step(2);
        GameObject* menuObject = GameObject::Find("Online Menu");
        ASSERT_NE(menuObject, nullptr);
        menu = menuObject->GetComponent<MPMenuUI>();
        rentals = menuObject->GetComponent<TreeOptimizer>();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(rentals, nullptr);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        std::filesystem::remove_all(dir);
    }

    // What a tap at the projected point of `world` hits first, through the main camera.
    // The prize chest: the collider of that name (the character has a bone called so too).
    static GameObject* Chest() {
        for (BoxCollider* c : Object::FindObjectsOfType<BoxCollider>()) {
            if (c->gameObject()->name() == "Chest") return c->gameObject();
        }
        return nullptr;
    }

    static std::optional<RaycastHit> TapAt(Vector3 world, float range, int mask) {
        const Camera* cam = Camera::main();
        if (!cam) return std::nullopt;
        const Vector3 screen = cam->WorldToScreenPoint(world);
        return Physics::Raycast(cam->ScreenPointToRay(screen), range, mask);
    }

    std::filesystem::path dir;
    MPMenuUI* menu = nullptr;
    TreeOptimizer* rentals = nullptr;
};

TEST_F(LobbySceneTest, everyFieldTheMenuAndTheRentalsReadIsSet) {
    const std::pair<const char*, bool> refs[] = {
        {"anim", bool(menu->anim)},
        {"namefield", bool(menu->namefield)},
        {"privateRoomName", bool(menu->privateRoomName)},
        {"disconnectWIndow", bool(menu->disconnectWIndow)},
        {"errorWindow", bool(menu->errorWindow)},
        {"privateMatch", bool(menu->privateMatch)},
        {"connectingTxt", bool(menu->connectingTxt)},
        {"primaryGunImg", bool(menu->primaryGunImg)},
        {"secondaryGunImg", bool(menu->secondaryGunImg)},
        {"grenadeImg", bool(menu->grenadeImg)},
        {"mapRing", bool(menu->mapRing)},
        {"leVrel", bool(menu->leVrel)},
        {"myCamera", bool(menu->myCamera)},
        {"camTarget", bool(menu->camTarget)},
        {"camRoot", bool(menu->camRoot)},
        {"aud", bool(menu->aud)},
        {"swoosh", bool(menu->swoosh)},
        {"rays", bool(menu->rays)},
        {"pingTxt", bool(menu->pingTxt)},
        {"gunDetails", bool(menu->gunDetails)},
        {"gunSelect", bool(menu->gunSelect)},
        {"to", bool(menu->to)},
        {"gunRing", bool(menu->gunRing)},
        {"viewRing", bool(menu->viewRing)},
        {"mode_selection_frame", bool(menu->mode_selection_frame)},
        {"serverLoadingBar", bool(menu->serverLoadingBar)},
        {"joinProg", bool(menu->joinProg)},
        {"playerMaker", bool(menu->playerMaker)},
        {"Laalpatti", bool(rentals->Laalpatti)},
        {"temp", bool(rentals->temp)},
    };
    for (const auto& [name, set] : refs) EXPECT_TRUE(set) << name;
    EXPECT_EQ(menu->to.get(), rentals);
    ASSERT_EQ(menu->gunTexts.size(), 6u);
    for (const Ref<Text>& t : menu->gunTexts) EXPECT_TRUE(t);
    // The connecting text is the disconnect window's; the join text the progress panel's first child.
    EXPECT_EQ(menu->connectingTxt->transform()->parent(), menu->disconnectWIndow->transform());
    EXPECT_NE(menu->joinProg->transform()->GetChild(0)->gameObject()->GetComponent<Text>(), nullptr);
    // Each slot picture's parent is the slot button that the active slot enlarges.
    for (const Ref<Image>& slot : {menu->primaryGunImg, menu->secondaryGunImg, menu->grenadeImg}) {
        EXPECT_NE(slot->transform()->parent()->gameObject()->GetComponent<Button>(), nullptr);
    }
    // The countdown template carries its text on its first child and never shows itself.
    GameObject* label = rentals->Laalpatti.get();
    ASSERT_GT(label->transform()->childCount(), 0);
    EXPECT_NE(label->transform()->GetChild(0)->gameObject()->GetComponent<Text>(), nullptr);
    EXPECT_FALSE(label->activeInHierarchy());
}

TEST_F(LobbySceneTest, theCameraHasSixViewpointsAndSwaysOnItsFirstChild) {
    ASSERT_GE(menu->camtargets.size(), 6u);
    for (const Ref<Transform>& v : menu->camtargets) EXPECT_TRUE(v);
    EXPECT_EQ(menu->camTarget.get(), menu->camtargets[0].get());
    Transform* cam = menu->myCamera.get();
    ASSERT_GT(cam->childCount(), 0);
    EXPECT_EQ(menu->camRoot.get(), cam->GetChild(0));
    EXPECT_NE(cam->GetChild(0)->gameObject()->GetComponent<Camera>(), nullptr);
    EXPECT_EQ(Camera::main(), cam->GetChild(0)->gameObject()->GetComponent<Camera>());
    // Customisation and chest views are closer to what they show than the main view.
    const Vector3 main = menu->camtargets[0]->position();
    EXPECT_LT(Vector3::Distance(menu->camtargets[1]->position(), menu->leVrel->position()),
              Vector3::Distance(main, menu->leVrel->position()));
    GameObject* chest = Chest();
    ASSERT_NE(chest, nullptr);
    EXPECT_LT(Vector3::Distance(menu->camtargets[5]->position(), chest->transform()->position()),
              Vector3::Distance(main, chest->transform()->position()));
}

TEST_F(LobbySceneTest, fromTheMainViewATapFindsTheChestAndADragFindsTheTurntable) {
    GameObject* chest = Chest();
    ASSERT_NE(chest, nullptr);
    EXPECT_NE(chest->GetComponent<Collider>(), nullptr);
    auto tap = TapAt(chest->transform()->position() + Vector3(0.f, 0.3f, 0.f), 100.f, Physics::kDefaultRaycastLayers);
    ASSERT_TRUE(tap.has_value());
    EXPECT_EQ(tap->collider->gameObject()->name(), "Chest");
    // The character's middle, on the turntable's layers only.
    auto drag = TapAt(menu->leVrel->position() + Vector3(0.f, 1.f, 0.f), 200.f, menu->vrelmask.value);
    ASSERT_TRUE(drag.has_value());
    EXPECT_TRUE(menu->vrelmask.Contains(drag->collider->gameObject()->layer()));
    // The chest is not on them: a tap on it never turns the character.
    EXPECT_FALSE(menu->vrelmask.Contains(chest->layer()));
}

TEST_F(LobbySceneTest, everyGunHasItsTileWithItsPictureInIdOrder) {
    ASSERT_EQ(rentals->trees.size(), static_cast<std::size_t>(MatchGunRigs::kGunCount));
    const MPShooter* shooter = rentals->trunk ? rentals->trunk.get()
                                              : rentals->temp->transform()->GetChild(0)->GetChild(0)->gameObject()->GetComponent<MPShooter>();
    ASSERT_NE(shooter, nullptr);
    EXPECT_EQ(shooter->Guns.size(), rentals->trees.size());
    const auto icons = MatchGunRigs::Icons();
    for (std::size_t id = 0; id < rentals->trees.size(); ++id) {
        Transform* tile = rentals->trees[id].get();
        ASSERT_NE(tile, nullptr) << id;
        ASSERT_GT(tile->childCount(), 0) << id;
        const Image* picture = tile->GetChild(0)->gameObject()->GetComponent<Image>();
        ASSERT_NE(picture, nullptr) << id;
        EXPECT_EQ(picture->sprite(), icons[id]) << id;
        const Button* b = tile->gameObject()->GetComponent<Button>();
        ASSERT_NE(b, nullptr) << id;
        // The slap is always carried: its tile is never bound; every other gun picks for its slot.
        EXPECT_EQ(b->onClick.GetPersistentEventCount(), id == 0 ? 0 : 1) << id;
    }
}

struct PanelCase {
    const char* name;
    const char* param;
    bool value;
    const char* panel;    // the object that must be on (or off, for "ShowBasic" false)
    bool stageOpen;       // the menu's first child stays on
};

const PanelCase kPanels[] = {
    {"basicHides", "ShowBasic", false, "Basic", true},
    {"customisationShows", "ShowCC", true, "Customise Panel", true},
    {"loadoutShowsAndCoversTheStage", "ShowLD", true, "Loadout Panel", false},
    {"chestShowsAndCoversTheStage", "ShowChest", true, "Chest Panel", false},
};

class LobbyPanelTest : public LobbySceneTest, public testing::WithParamInterface<PanelCase> {};

TEST_P(LobbyPanelTest, eachBoolOfTheAnimatorShowsItsPanel) {
    const PanelCase& c = GetParam();
    Animator* anim = menu->anim.get();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->GetBool("ShowBasic"));
    GameObject* basic = GameObject::Find("Basic");
    ASSERT_NE(basic, nullptr);
    anim->SetBool(c.param, c.value);
    Step(30);
    Transform* stage = menu->transform()->GetChild(0);
    EXPECT_EQ(stage->gameObject()->activeInHierarchy(), c.stageOpen);
    if (c.value) {
        GameObject* panel = GameObject::Find(c.panel);
        ASSERT_NE(panel, nullptr) << c.panel;
        const CanvasGroup* g = panel->GetComponent<CanvasGroup>();
        ASSERT_NE(g, nullptr);
        EXPECT_NEAR(g->alpha, 1.f, 1e-3f);
    } else {
        EXPECT_FALSE(basic->activeSelf());
    }
    // And back.
    anim->SetBool(c.param, !c.value);
    Step(30);
    EXPECT_TRUE(menu->transform()->GetChild(0)->gameObject()->activeInHierarchy());
    EXPECT_TRUE(basic->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Table, LobbyPanelTest, testing::ValuesIn(kPanels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbySceneTest, thePrivateOptionsStayReachableButLetTouchesThroughUntilShown) {
    GameObject* options = GameObject::Find("Private Options");
    ASSERT_NE(options, nullptr);
    const CanvasGroup* g = options->GetComponent<CanvasGroup>();
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->alpha, 0.f);
    EXPECT_FALSE(g->blocksRaycasts);
    menu->anim->SetBool("ShowPM", true);
    Step(30);
    EXPECT_NEAR(g->alpha, 1.f, 1e-3f);
    EXPECT_TRUE(g->blocksRaycasts);
    menu->anim->SetBool("ShowPM", false);
    Step(30);
    EXPECT_NEAR(g->alpha, 0.f, 1e-3f);
    EXPECT_FALSE(g->blocksRaycasts);
}

TEST_F(LobbySceneTest, theObjectsTheScriptsPressAreThereAndLive) {
    for (const char* name : {"Noob Town", "Jack's Street", "Parkour Playground", "Free For All", "Team Deathmatch", "Play",
                             "Any Room", "Private Match", "Create Private", "Join", "Leave Lobby", "Loadout", "Customise",
                             "Prize Chest", "Region"}) {
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        const Button* b = go->GetComponent<Button>();
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->IsInteractable()) << name;
        EXPECT_GT(b->onClick.GetPersistentEventCount(), 0) << name;
    }
    for (const char* name : {"Name", "Room Code"}) {
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        EXPECT_NE(go->GetComponent<InputField>(), nullptr) << name;
    }
    EXPECT_EQ(menu->namefield.get(), GameObject::Find("Name")->GetComponent<InputField>());
    EXPECT_EQ(menu->privateRoomName.get(), GameObject::Find("Room Code")->GetComponent<InputField>());
}

}  // namespace
