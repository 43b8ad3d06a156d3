// The phone on the world HUD, worked with real taps: take it out, open the camera app (the
// selfie body comes on and the HUD steps aside), take a photo through the shutter, share it
// from the viewer, close the camera, type a cheat into the cheat app and order a vehicle.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/director/WorldDirector.h"
#include "content/director/WorldProps.h"
#include "content/hud/Hud.h"
#include "content/hud/HudAnimator.h"
#include "content/hud/HudPhone.h"
#include "content/hud/HudScreens.h"
#include "director/Bank.h"
#include "director/GameManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "interface/TouchControls.h"
#include "engine/audio/AudioClip.h"
#include "interface/IVrel.h"
#include "interface/MicInput.h"
#include "interface/UIManager.h"
#include "platform/share/ShareSheet.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "services/ShareImage.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

class HudPhoneScene : public EngineFixture {
protected:
    void SetUp() override {
        const auto dir = TempPath(std::string("korvath-hudphone-") +
                                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        Application::SetPersistentDataPath(dir);
        Screen::ReportSize(1280, 720);
        WorldDirector::Setup setup;
        setup.heroPoints[0] = Vector3(0.f, 0.f, -8.f);
        setup.heroPoints[1] = Vector3(6.f, 0.f, -8.f);
        gm = WorldDirector::Build(setup);
        gm->cheatCodes = WorldProps::CheatWords();  // as the world scene sets them
        ui = Hud::Build();
        Step();
        ui->ShowTutorial(false);
        Step(2);
        phone = GameObject::FindObjectOfType<IVrel>();
        ASSERT_NE(phone, nullptr);
        // Headless there is no drawn frame: the photo is a small picture.
        phone->shareImg->grabScreen = [] {
            auto tex = std::make_shared<Texture2D>(64, 36);
            tex->Apply();
            return tex;
        };
    }

    Transform* Part(const std::string& path) const {
        Transform* t = ui->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
    Vector2 Centre(Transform* t) const {
        const auto c = t->GetComponent<RectTransform>()->GetWorldCorners();
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    void Tap(Transform* t) {
        ASSERT_NE(t, nullptr);
        const Vector2 p = Centre(t);
        InputFeed::PointerDown(0, p);
        Step();
        InputFeed::PointerUp(0, p);
        Step();
    }
    void Tap(const std::string& path) { Tap(Part(path)); }
    void Wait(float seconds) { Step(static_cast<int>(seconds * 60.f) + 1); }
    static constexpr const char* kScreen = "Phone/Body/Screen";
    std::string App(const char* app, const char* part) const { return std::string(kScreen) + "/" + app + "/" + part; }

    int Shared() const {
        std::error_code ec;
        if (!fs::is_directory(ShareSheet::Folder(), ec)) return 0;
        int n = 0;
        for (const auto& e : fs::directory_iterator(ShareSheet::Folder())) n += e.path().extension() == ".json";
        return n;
    }

    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    IVrel* phone = nullptr;
};

TEST_F(HudPhoneScene, aScriptedRunThroughEveryApp) {
    PlayerController* player = gm->player.get();
    ASSERT_NE(player, nullptr);
    Tap(HudScreens::kPhoneButton);
    Wait(0.5f);
    ASSERT_TRUE(Part(HudScreens::kPhone)->gameObject()->activeInHierarchy());

    // The camera app: facing the player, the body on show, the HUD out of the picture.
    Tap(std::string(kScreen) + "/Camera");
    Wait(0.5f);
    EXPECT_TRUE(phone->CameraFacesPlayer());
    EXPECT_TRUE(player->selfieVrel->activeSelf());
    EXPECT_TRUE(ui->selfieUi->activeInHierarchy());
    EXPECT_FALSE(ui->Hud->activeSelf());
    EXPECT_FALSE(ui->FPSControls->activeInHierarchy());
    EXPECT_EQ(Part("Map Button")->GetComponent<CanvasGroup>()->alpha, 0.f);

    // The shutter: the watermark shows for the shot, the viewer opens with the photo.
    Tap(std::string(HudPhone::kSelfiePanel) + "/Shutter");
    Wait(1.f);
    EXPECT_TRUE(phone->viewPic->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(fs::exists(phone->shareImg->url));
    Tap(std::string(HudPhone::kViewer) + "/Share");
    EXPECT_EQ(Shared(), 1);
    Tap(std::string(HudPhone::kViewer) + "/Close");
    EXPECT_FALSE(phone->viewPic->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.f);

    // Closing the camera brings the HUD and the phone back.
    Tap(std::string(HudPhone::kSelfiePanel) + "/Close");
    Wait(0.5f);
    EXPECT_FALSE(ui->selfieUi->activeSelf());
    EXPECT_TRUE(ui->Hud->activeSelf());
    EXPECT_FALSE(player->selfieVrel->activeSelf());
    EXPECT_EQ(Part("Map Button")->GetComponent<CanvasGroup>()->alpha, 1.f);
    ASSERT_TRUE(Part(HudScreens::kPhone)->gameObject()->activeInHierarchy());

    // A cheat: the cash word with its number.
    Bank* bank = Bank::Instance();
    ASSERT_NE(bank, nullptr);
    const int before = bank->MyMoney;
    Tap(std::string(kScreen) + "/Cheats");
    ASSERT_TRUE(phone->cheatApp->activeSelf());
    EXPECT_EQ(Part(std::string(kScreen) + "/Clock")->GetComponent<CanvasGroup>()->alpha, 0.f);  // nothing shows through
    Tap(App("Cheat App", "Code"));
    InputFeed::TextInput("vebnotir 250");
    Step();
    EXPECT_EQ(ui->cheatInput->text(), "vebnotir 250");
    Tap(App("Cheat App", "Enter"));
    EXPECT_EQ(bank->MyMoney, before + 250);
    Tap(App("Cheat App", "Title Bar/Back"));
    EXPECT_FALSE(phone->cheatApp->activeSelf());
    EXPECT_EQ(Part(std::string(kScreen) + "/Clock")->GetComponent<CanvasGroup>()->alpha, 1.f);

    // A vehicle order waits for its video.
    Tap(std::string(kScreen) + "/Garage");
    ASSERT_TRUE(phone->carApp->activeSelf());
    gm->currentOrder = nullptr;
    Tap(App("Car App", "Tank"));
    EXPECT_TRUE(static_cast<bool>(gm->currentOrder));
}

TEST_F(HudPhoneScene, theVehicleAppHasEighteenNamedTilesInsideThePhone) {
    Transform* app = Part(std::string(kScreen) + "/Car App");
    const auto screen = Part(kScreen)->GetComponent<RectTransform>()->GetWorldCorners();
    ASSERT_EQ(HudPhone::VehicleTiles().size(), 18u);
    for (const HudPhone::VehicleTile& tile : HudPhone::VehicleTiles()) {
        Transform* t = app->Find(tile.name);
        ASSERT_NE(t, nullptr) << tile.name;
        const auto c = t->GetComponent<RectTransform>()->GetWorldCorners();
        EXPECT_GE(c[0].x, screen[0].x) << tile.name;
        EXPECT_LE(c[2].x, screen[2].x) << tile.name;
        EXPECT_GE(c[0].y, screen[0].y) << tile.name;
        EXPECT_LE(c[2].y, screen[2].y) << tile.name;
        EXPECT_EQ(t->Find("Name")->GetComponent<Text>()->text(), tile.name);
    }
}

// The open phone leaves the on-foot controls free: none lies under it and the fire button
// still takes a finger while it is out.
TEST_F(HudPhoneScene, theOpenPhoneCoversNoControl) {
    Tap(HudScreens::kPhoneButton);
    Wait(0.5f);
    const auto phoneRect = Part(HudScreens::kPhone)->GetComponent<RectTransform>()->GetWorldCorners();
    for (const char* control : {"FPS Controls/Fire", "FPS Controls/Aim", "FPS Controls/Jump", "FPS Controls/Move Stick",
                                "Readouts/Context Buttons", HudScreens::kPhoneButton, "Map Button"}) {
        const auto c = Part(control)->GetComponent<RectTransform>()->GetWorldCorners();
        const bool apart = c[2].x <= phoneRect[0].x || c[0].x >= phoneRect[2].x || c[2].y <= phoneRect[0].y ||
                           c[0].y >= phoneRect[2].y;
        EXPECT_TRUE(apart) << control << " lies under the open phone";
    }
    const Vector2 fire = Centre(Part("FPS Controls/Fire"));
    InputFeed::PointerDown(0, fire);
    Step();
    EXPECT_TRUE(Part("FPS Controls/Fire")->GetComponent<TouchControls>()->active());
    InputFeed::PointerUp(0, fire);
    Step();
}

// What the cheat app answers ("Cheat Activated!", "Wrong Cheat!") is drawn over the phone.
TEST_F(HudPhoneScene, theMessagesShowOverThePhone) {
    const int phoneAt = Part(HudScreens::kPhone)->GetSiblingIndex();
    for (const char* message : {HudPaths::kBanner, HudPaths::kAction}) {
        Transform* m = Part(message);
        ASSERT_EQ(m->parent(), ui->transform()) << message;
        EXPECT_GT(m->GetSiblingIndex(), phoneAt) << message;
    }
}

// A finger on the zoom slider zooms the selfie camera and leaves the view's pitch alone.
TEST_F(HudPhoneScene, draggingTheZoomSliderZoomsWithoutTurningTheView) {
    Look* look = gm->player->GetComponentInChildren<Look>();
    ASSERT_NE(look, nullptr);
    Tap(HudScreens::kPhoneButton);
    Wait(0.5f);
    Tap(std::string(kScreen) + "/Camera");
    Wait(0.5f);
    const float pitch = look->pitch;
    const auto c = Part(std::string(HudPhone::kSelfiePanel) + "/Zoom/Zoom Slider")
                       ->GetComponent<RectTransform>()
                       ->GetWorldCorners();
    const float x = (c[0].x + c[2].x) * 0.5f;
    const float low = std::min(c[0].y, c[2].y), high = std::max(c[0].y, c[2].y);
    InputFeed::PointerDown(0, {x, low + 2.f});
    Step();
    for (int i = 1; i <= 10; ++i) {
        InputFeed::PointerMove(0, {x, low + 2.f + (high - low + 10.f) * static_cast<float>(i) / 10.f});
        Step();
    }
    InputFeed::PointerUp(0, {x, high + 8.f});
    Step();
    EXPECT_NEAR(ui->camSLider->value(), 1.f, 1e-3f);
    EXPECT_NEAR(gm->player->selfieCam->fieldOfView, 30.f, 1e-3f);
    EXPECT_NEAR(look->pitch, pitch, 1e-3f) << "the drag turned the view";
}

// The camera icon puts the phone down and the face's microphone records once while the camera
// is open; the camera's close stops it and brings the phone back.
class CountingMic final : public MicSampleSource {
public:
    int starts = 0, ends = 0;
    std::vector<std::string> Devices() override { return {"Test Mic"}; }
    std::shared_ptr<AudioClip> Start(const std::string&, bool, int seconds, int frequency) override {
        ++starts;
        return AudioClip::Create("Test Mic", seconds * frequency, 1, frequency);
    }
    void End(const std::string&) override { ++ends; }
    int Position(const std::string&) override { return 0; }
};

TEST_F(HudPhoneScene, theCameraAppPutsThePhoneDownAndRunsTheFaceWhileOpen) {
    PlayerController* player = gm->player.get();
    ASSERT_NE(player, nullptr);
    MicInput* face = player->selfieVrel ? player->selfieVrel->GetComponentInChildren<MicInput>(true) : nullptr;
    ASSERT_NE(face, nullptr);
    auto mic = std::make_shared<CountingMic>();
    face->source = mic;
    Tap(HudScreens::kPhoneButton);
    Wait(0.5f);
    Tap(std::string(kScreen) + "/Camera");
    Wait(0.5f);
    EXPECT_FALSE(ui->anim->GetBool("ShowMob")) << "the phone stays up in the selfie";
    EXPECT_TRUE(face->_isInitialized);
    EXPECT_EQ(mic->starts, 1);
    Tap(std::string(HudPhone::kSelfiePanel) + "/Close");
    Wait(0.5f);
    EXPECT_FALSE(face->_isInitialized);
    EXPECT_EQ(mic->ends, 1);
    EXPECT_TRUE(ui->anim->GetBool("ShowMob"));
}

// The coin app's balance follows the bank.
TEST_F(HudPhoneScene, theCoinAppShowsTheBalanceAsItChanges) {
    Bank* bank = Bank::Instance();
    ASSERT_NE(bank, nullptr);
    Tap(HudScreens::kPhoneButton);
    Wait(0.5f);
    Tap(std::string(kScreen) + "/Coins");
    for (int money : {400, 1}) {
        bank->MyMoney = money;
        Step(2);
        EXPECT_EQ(Part(App("Coin App", "Wallet/Balance"))->GetComponent<Text>()->text(), "$ " + std::to_string(money));
    }
}

}  // namespace
