// The menu scene as built: every field of the menu bound to a widget of the canvas, the
// structure the menu reaches by child index, the quality buttons under the highlight's
// places, the animator's two screens, and each button and switch reaching its operation.

#include <gtest/gtest.h>

#include <string>

#include "content/boot/BootScene.h"
#include "content/menu/MenuCanvas.h"
#include "content/menu/MenuScene.h"
#include "director/MyPlayerPrefs.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "interface/MenuUI.h"
#include "platform/ads/AdProvider.h"
#include "services/AdManager.h"
#include "support/EngineFixture.h"

namespace {

class MenuSceneTest : public EngineFixture {
protected:
    void SetUp() override {
        BootScene::Register();
        MenuScene::Register();
    }
    // Boots (the menu needs the boot object's managers) and waits for the menu to start.
    MenuUI* Boot() {
        SceneManager::LoadScene(BootScene::kBuildIndex);
        for (int i = 0; i < 600; ++i) {
            Step();
            if (MenuUI* m = GameObject::FindObjectOfType<MenuUI>(); m && m->hasStarted()) return m;
        }
        return nullptr;
    }
    // Presses the active button of that name; false when there is none.
    static bool Press(const char* name) {
        GameObject* go = GameObject::Find(name);
        Button* b = go ? go->GetComponent<Button>() : nullptr;
        if (b) b->Press();
        return b != nullptr;
    }
};

TEST_F(MenuSceneTest, everyFieldOfTheMenuIsBound) {
    MenuUI* m = Boot();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->shadowTGL && m->fpsToggle && m->SMKToggle && m->soundToggle && m->gyroToggle && m->bloodToggle);
    EXPECT_TRUE(m->ResSlider && m->senSlider && m->qualitySelecter);
    EXPECT_TRUE(m->CharacterScreen && m->lockedImg && m->unLockedImg && m->mikeButton);
    EXPECT_TRUE(m->updateWindow && m->zuderGta && m->connectionWindow && m->connectingTxt && m->binod);
    EXPECT_TRUE(m->menuCam);
    ASSERT_TRUE(m->anim);
    EXPECT_EQ(m->anim.get(), m->GetComponent<Animator>());
    // The sliders' ranges: four resolution options in whole steps, the sensitivity around 500.
    EXPECT_EQ(m->ResSlider->minValue, 0.f);
    EXPECT_EQ(m->ResSlider->maxValue, 3.f);
    EXPECT_TRUE(m->ResSlider->wholeNumbers);
    EXPECT_LT(m->senSlider->minValue, 500.f);
    EXPECT_GT(m->senSlider->maxValue, 500.f);
    // The online road's scripts press the online button by this name.
    EXPECT_NE(GameObject::Find("Online"), nullptr);
    EXPECT_EQ(m->binod->text(), "BINOD");
}

// The menu reaches three things by child index: the title art the event hides, and the
// update window's message.
TEST_F(MenuSceneTest, theMenuFindsTheTitleArtAndTheUpdateMessageByChildIndex) {
    MenuUI* m = Boot();
    ASSERT_NE(m, nullptr);
    Transform* menu = m->transform();
    ASSERT_GT(menu->childCount(), 0);
    ASSERT_GT(menu->GetChild(0)->childCount(), 0);
    GameObject* title = menu->GetChild(0)->GetChild(0)->gameObject();
    EXPECT_EQ(title->name(), MenuCanvas::kTitleArt);
    EXPECT_TRUE(title->activeSelf());  // the event is off in the shipped values
    EXPECT_FALSE(m->zuderGta->activeSelf());
    EXPECT_NE(m->zuderGta.get(), title);

    Transform* w = m->updateWindow->transform();
    ASSERT_GT(w->childCount(), 0);
    ASSERT_GT(w->GetChild(0)->childCount(), 0);
    ASSERT_GT(w->GetChild(0)->GetChild(0)->childCount(), 0);
    EXPECT_NE(w->GetChild(0)->GetChild(0)->GetChild(0)->GetComponent<Text>(), nullptr);
    EXPECT_FALSE(m->updateWindow->activeSelf());
    EXPECT_FALSE(m->connectionWindow->activeSelf());
}

TEST_F(MenuSceneTest, eachQualityButtonSitsWhereTheHighlightGoesForItAndSelectsIt) {
    MenuUI* m = Boot();
    ASSERT_NE(m, nullptr);
    m->ShowSettings(true);
    Step(30);
    for (int id = 1; id <= 4; ++id) {
        SCOPED_TRACE(id);
        Transform* t = m->qualitySelecter->transform()->parent()->Find("Quality " + std::to_string(id));
        ASSERT_NE(t, nullptr);
        Button* b = t->GetComponent<Button>();
        ASSERT_NE(b, nullptr);
        const Vector2 at = b->GetComponent<RectTransform>()->anchoredPosition();
        EXPECT_EQ(at.x, MenuUI::HighlightXFor(id));
        EXPECT_EQ(at.y, MenuCanvas::kQualityY);
        b->Press();
        EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::Quality, 0), id);
        EXPECT_EQ(m->qualitySelecter->anchoredPosition().x, at.x);
    }
}

struct ScreenRow {
    const char* param;
    const char* path;
};
const ScreenRow kScreens[] = {{"ShowSettings", MenuCanvas::kSettings}, {"showConsent", MenuCanvas::kConsent}};

TEST_F(MenuSceneTest, theAnimatorsBoolsShowAndHideTheirScreens) {
    MenuUI* m = Boot();
    ASSERT_NE(m, nullptr);
    for (const ScreenRow& row : kScreens) {
        SCOPED_TRACE(row.param);
        Transform* screen = m->transform()->Find(row.path);
        ASSERT_NE(screen, nullptr);
        m->anim->SetBool(row.param, false);
        Step(30);
        EXPECT_FALSE(screen->gameObject()->activeSelf());
        m->anim->SetBool(row.param, true);
        Step(30);
        EXPECT_TRUE(screen->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(screen->GetComponent<CanvasGroup>()->alpha, 1.f);
        m->anim->SetBool(row.param, false);
        Step(30);
        EXPECT_FALSE(screen->gameObject()->activeSelf());
    }
}

// Each switch's change reaches its setter, which stores the switch's state.
struct SwitchRow {
    Ref<Toggle> MenuUI::*toggle;
    const std::string* key;
};
const SwitchRow kSwitches[] = {
    {&MenuUI::shadowTGL, &MyPlayerPrefs::Shadow}, {&MenuUI::fpsToggle, &MyPlayerPrefs::FPS},
    {&MenuUI::SMKToggle, &MyPlayerPrefs::SMK}, {&MenuUI::gyroToggle, &MyPlayerPrefs::GYRO},
    {&MenuUI::bloodToggle, &MyPlayerPrefs::Blood},
};

TEST_F(MenuSceneTest, eachSwitchStoresItsStateThroughItsSetter) {
    MenuUI* m = Boot();
    ASSERT_NE(m, nullptr);
    for (const SwitchRow& row : kSwitches) {
        SCOPED_TRACE(*row.key);
        Toggle* t = (m->*row.toggle).get();
        ASSERT_NE(t, nullptr);
        for (bool on : {!t->isOn(), t->isOn()}) {
            t->SetIsOn(on);
            EXPECT_EQ(PlayerPrefs::GetInt(*row.key, -1), on ? 1 : 0);
        }
    }
    // Sound is not stored: it is the listener's volume.
    m->soundToggle->SetIsOn(false);
    EXPECT_EQ(AudioListener::volume(), 0.f);
    m->soundToggle->SetIsOn(true);
    EXPECT_EQ(AudioListener::volume(), 1.f);
}

TEST_F(MenuSceneTest, theButtonsReachTheirOperations) {
    MenuUI* m = Boot();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(Press("Play"));
    EXPECT_TRUE(m->CharacterScreen->activeSelf());
    ASSERT_TRUE(Press("Hero Back"));
    EXPECT_FALSE(m->CharacterScreen->activeSelf());

    ASSERT_TRUE(Press("Play"));
    ASSERT_TRUE(Press("Binod"));
    EXPECT_EQ(m->binod->text(), "IS");
    EXPECT_FALSE(m->mikeButton->interactable);  // "HEROS" not set

    ASSERT_TRUE(Press("Settings Button"));
    EXPECT_TRUE(m->anim->GetBool("ShowSettings"));
    Step(30);
    ASSERT_TRUE(Press("Close Settings"));
    EXPECT_FALSE(m->anim->GetBool("ShowSettings"));

    Step(30);  // the first menu of the run asks for consent
    ASSERT_TRUE(Press("Give Consent"));
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::Consent, 2), 1);
    EXPECT_FALSE(m->anim->GetBool("showConsent"));

    m->updateWindow->SetActive(true);
    ASSERT_TRUE(Press("Close Update"));
    EXPECT_FALSE(m->updateWindow->activeSelf());

    ASSERT_TRUE(Press("Hero 0"));
    EXPECT_EQ(ProgressManager::Instance()->selectedCharacter, 0);
    EXPECT_FALSE(ProgressManager::Instance()->OnlineMode);
}

TEST_F(MenuSceneTest, theSecondHeroUnlockedShowsHisPictureAndPlays) {
    PlayerPrefs::SetInt(MyPlayerPrefs::Heros, 1);
    MenuUI* m = Boot();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->mikeButton->interactable);
    EXPECT_FALSE(m->lockedImg->activeSelf());
    EXPECT_TRUE(m->unLockedImg->activeSelf());
    m->OpenCharSelectionMenu();
    ASSERT_TRUE(Press("Hero 1"));
    EXPECT_EQ(ProgressManager::Instance()->selectedCharacter, 1);
}

// The boot object carries the advert wrapper, with the provider's test mode off unless the
// account's setting allows it.
TEST_F(MenuSceneTest, theBootObjectCarriesTheAdvertWrapperWithTheTestModeOff) {
    AdSettings cfg;
    cfg.appKey = "ffeeddccbbaa99887766554433221100ffeeddccbbaa9988";
    cfg.loadSeconds = 0.2f;
    AdProvider::Instance().Configure(cfg);
    AdProvider::Instance().SetPresenter(nullptr);
    ASSERT_NE(Boot(), nullptr);
    AdManager* manager = AdManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->testing);
    EXPECT_FALSE(AdProvider::Instance().isTestMode());
}

}  // namespace
