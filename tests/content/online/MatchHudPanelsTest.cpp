// The match HUD's context buttons, vehicle controls, full map and world panels on the scene's
// own layout, with a director, a local player and no network: what the pick-ups pay, the gun
// counter and its trial video, the probe's buttons in a match, the drive button with no known vehicle, the car reset, the
// map with and without officers while the match's time runs, the earned-money text, the F
// key, the stunt button, and the control sets' wiring to the driven car's pedals.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "content/online/MatchHud.h"
#include "director/Bank.h"
#include "director/GunId.h"
#include "director/Inventory.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "interface/MobileInput.h"
#include "interface/MobileInputGet.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "platform/ads/AdProvider.h"
#include "player/Grabber.h"
#include "player/Look.h"
#include "population/AIManager.h"
#include "services/AdManager.h"
#include "support/EngineFixture.h"

namespace {

// One frame at 60 a second. Waits are written as seconds divided by this, and a plain Step(30) is
// half a second.
constexpr float kDt = 1.f / 60.f;

// Drives the HUD's buttons and panels and reads the outcome from the bank, the scene objects and
// the HUD's own fields. SetUp makes the director, the player and the bank first, then the HUD, and
// last hands the HUD a probe that looks at one fixed spot. A test puts a tagged object on that
// spot with InView, calls the HUD or invokes a button, and steps frames where the result needs
// time or a destroyed object has to go.
class MatchHudPanels : public EngineFixture {
protected:
    void SetUp() override {
        lumo = GameObject::Create("Boot")->AddComponent<LumoManager>();
        lumo->selectedMapId = 1;
        gm = GameObject::Create("Game Manager")->AddComponent<MPGameManager>();
        GameObject* player = GameObject::Create("Player");
        me = player->AddComponent<MPPlayerController>();
        auto graph = std::make_shared<AnimatorController>("Arms");
        // The player's animator gets a graph made by hand, with ShowFx as its one parameter.
        graph->AddBool("ShowFx");
        Animator* arms = player->AddComponent<Animator>();
        arms->SetRuntimeAnimatorController(graph);
        me->anim = arms;
        GameObject* eye = GameObject::Create("look");
        eye->transform()->SetParent(player->transform(), false);
        me->look = eye->AddComponent<Look>();
        // Makes this player the director's local one; no network spawns one here.
        gm->playerAvatar = me;
        bank = GameObject::Create("Bank")->AddComponent<Bank>();
        ui = MatchHud::Build();
        Step();
        // The probe looks down +z from 1 m up at the world origin.
        GameObject* cam = GameObject::Create("Probe Camera");
        cam->transform()->SetPosition({0.f, 1.f, 0.f});
        probe = cam->AddComponent<Grabber>();
        // Handed over directly, so a pick-up concerns whatever stands in front of this probe.
        ui->grabber = probe;
    }
    void TearDown() override {
        // The handler captures this fixture and writes to its log list, so it must be gone before
        // the fixture is. Zero means that none was added.
        if (listener) Debug::messageReceived().Remove(listener);
        EngineFixture::TearDown();
    }
    // Hides the base Step so that the frames in these tests have a fixed length.
    void Step(int n = 1) { EngineFixture::Step(n, kDt); }
    // An object of `tag` with a collider 3 m in front of the probe.
    GameObject* InView(const char* name, const char* tag) {
        GameObject* g = GameObject::Create(name);
        g->SetTag(tag);
        g->AddComponent<BoxCollider>();
        // Each object lands on the same spot, so an earlier one must be gone or hidden before the
        // next is placed.
        g->transform()->SetPosition({0.f, 1.f, 3.f});
        // One frame with the collider in place before the probe is asked about it. The returned
        // pointer is plain: a test whose object may be destroyed keeps a Ref instead.
        Step();
        return g;
    }
    void Listen() {
        // Only messages logged from here on are kept. A second call would overwrite the id and
        // leave the first handler in place.
        listener = Debug::messageReceived().Add([this](const std::string& text, LogType) { logs.push_back(text); });
    }
    // Compares whole messages, so a part of the text does not count.
    bool Logged(const std::string& text) const { return std::count(logs.begin(), logs.end(), text) > 0; }

    LumoManager* lumo = nullptr;
    MPGameManager* gm = nullptr;
    MPPlayerController* me = nullptr;
    Bank* bank = nullptr;
    MPUIManager* ui = nullptr;
    Grabber* probe = nullptr;
    std::vector<std::string> logs;
    std::uint64_t listener = 0;
};

// ---- pick-ups ------------------------------------------------------------------------------

TEST_F(MatchHudPanels, aMoneyPickupPaysTenToThirtyFiveNeverThirtySixAndGoes) {
    // A fixed seed gives the same draws on each run.
    Random::InitState(63);
    // Both start outside the possible gains, so the first note replaces them.
    int low = 1 << 30, high = -1;
    for (int i = 0; i < 300; ++i) {
        // A Ref reads as null once its object is destroyed, where a plain pointer would dangle.
        Ref<GameObject> note = InView("Note", "Money");
        // Makes sure that the probe sees this note and not a leftover from the round before.
        ASSERT_EQ(probe->GetObjectInView(), note.get());
        const int before = bank->MyMoney;
        ui->CollectMoney();
        const int gain = bank->MyMoney - before;
        low = std::min(low, gain);
        high = std::max(high, gain);
        // The note goes by the end of a frame, so it is looked for after one.
        Step();
        ASSERT_FALSE(note) << "a collected note goes";
    }
    // From 10 to 35 there are 26 amounts, so 300 notes give each of them about eleven chances.
    // Both ends are checked for equality: a range that is too narrow fails as well as one that is
    // too wide.
    EXPECT_EQ(low, 10);
    EXPECT_EQ(high, 35);
}

TEST_F(MatchHudPanels, aPropPaysOneAndIsHiddenAndAnythingElseIsLeftAlone) {
    Ref<GameObject> prop = InView("Crate", "Phzx");
    int before = bank->MyMoney;
    ui->CollectMoney();
    EXPECT_EQ(bank->MyMoney, before + 1);
    // Gives a pending destruction time to happen, so the next check really shows that the crate
    // was hidden and not destroyed.
    Step();
    ASSERT_TRUE(prop);
    EXPECT_FALSE(prop->activeSelf());
    // The crate is inactive by now, so the wall can take the same spot.
    Ref<GameObject> wall = InView("Wall", "Untagged");
    before = bank->MyMoney;
    ui->CollectMoney();
    EXPECT_EQ(bank->MyMoney, before);
    EXPECT_TRUE(wall && wall->activeSelf());
}

// ---- the gun counter ---------------------------------------------------------------------

TEST_F(MatchHudPanels, buyingAGunAlreadyBoughtDoesNothing) {
    GameObject* gunObj = InView("Shop Gun", "WPN");
    GunId* gun = gunObj->AddComponent<GunId>();
    gun->bought = true;
    // The shop's list holds just this gun, the one in front of the probe.
    Inventory* shop = GameObject::Create("Inventory")->AddComponent<Inventory>([&](Inventory& inv) { inv.guns = {gun}; });
    Step();
    // A known balance, so that a second charge for the gun would show.
    bank->MyMoney = 5000;
    ui->BuyTryWeapon(true);
    EXPECT_EQ(bank->MyMoney, 5000);
    EXPECT_TRUE(gun->bought);
    // Nothing may go on trial either.
    EXPECT_FALSE(shop->gunToTry);
}

TEST_F(MatchHudPanels, theTryHalfAsksForTheTrialVideoAndTheMatchGrantsNothingForIt) {
    AdSettings cfg;
    cfg.appKey = "00112233445566778899aabbccddeeff0011223344556677";
    // The load takes 0.2 s, or 12 frames, and the video 1 s, or 60 frames. The waits of 30 and 90
    // frames below leave room beyond both.
    cfg.loadSeconds = 0.2f;
    cfg.rewardedSeconds = 1.f;
    // The advert ends by itself, so no tap has to be fed to it.
    cfg.autoClose = true;
    AdProvider& ads = AdProvider::Instance();
    ads.SetPresenter(nullptr);
    // The provider is a shared instance, so it gets its settings before the manager starts it.
    ads.Configure(cfg);
    AdManager* manager = GameObject::Create("Ads")->AddComponent<AdManager>();
    Step();
    manager->Initiallize(true);
    Step(30);  // past the load
    GunId* gun = InView("Shop Gun", "WPN")->AddComponent<GunId>();
    gun->bought = false;
    // Added after the start-up, so the list holds messages from the trial onwards.
    Listen();
    // The try half is the weapon button's first child, wired to the trial.
    GameObject* weapon = ui->weaponBuyButton.get();
    ASSERT_TRUE(weapon);
    ui->ShowWeaponBuyButton(true, false);
    GameObject* tryHalf = weapon->transform()->GetChild(0)->gameObject();
    ASSERT_TRUE(tryHalf->activeSelf());
    // Goes through the button's own event, so a missing or wrong wiring in the layout fails here,
    // which a direct call would not show.
    tryHalf->GetComponent<Button>()->onClick.Invoke();
    ASSERT_TRUE(ads.isShowing());
    EXPECT_EQ(ads.showingAd()->placement, "RV_Trying_Weapons");
    EXPECT_EQ(Time::timeScale(), 1.f) << "the match goes on under the advert";
    Step(90);
    EXPECT_FALSE(ads.isShowing());
    // The message shows that the video's end reached the manager; without it the unchanged gun
    // could also mean that nothing had happened.
    EXPECT_TRUE(Logged("AdManager: the weapon-trial video finished in a match; no trial there"));
    EXPECT_FALSE(gun->tempUnlock);
    // A gun on trial offers no try half.
    ui->ShowWeaponBuyButton(true, true);
    EXPECT_FALSE(tryHalf->activeSelf());
}

// ---- the probe in a match ----------------------------------------------------------------

TEST_F(MatchHudPanels, onlyTheLocalViewsProbeOffersButtonsAndNeverAnAmmoCounter) {
    GameObject::Create("Progress")->AddComponent<ProgressManager>()->OnlineMode = true;
    GameObject* eye = GameObject::Create("Local View");
    // The MainCamera tag and the camera make this the local view. The fixture's probe has neither
    // and plays the remote copy. They stand 10 m apart, each with its own object ahead.
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    eye->AddComponent<Grabber>();
    eye->transform()->SetPosition({10.f, 1.f, 0.f});
    // Another player's copy looks at a note; its probe is not the local view.
    InView("Note", "Money");
    GameObject* jukebox = GameObject::Create("Jukebox");
    jukebox->SetTag("Act");
    jukebox->AddComponent<BoxCollider>();
    jukebox->transform()->SetPosition({10.f, 1.f, 4.f});
    // Twelve frames, 0.2 s, give the probes time to look and the HUD time to follow.
    Step(12);
    EXPECT_TRUE(ui->interactBtn->activeSelf());
    EXPECT_FALSE(ui->moneyButton->activeSelf()) << "a remote copy's probe shows nothing";
    // The same object changes its tag in place, so the interact button has to go off without the
    // view having moved.
    jukebox->SetTag("Ammo");
    Step(12);
    EXPECT_FALSE(ui->interactBtn->activeSelf());
    EXPECT_FALSE(ui->ammoButton->activeSelf()) << "the match's ammunition is walked over, not bought";
}

// ---- the drive button and F --------------------------------------------------------------

TEST_F(MatchHudPanels, theDriveButtonClosesThePhoneEvenForNoKnownVehicle) {
    // ShowMob is the animator flag that holds the phone open.
    ui->anim->SetBool("ShowMob", true);
    ui->PlayMG_Btn = GameObject::Create("Play");
    // A value outside the known vehicles, so closing the phone cannot hang on one vehicle's
    // branch.
    ui->vType = static_cast<VehicleType>(7);
    ui->ShowDriveButton(true);
    ui->driveButton->GetComponent<Button>()->onClick.Invoke();
    EXPECT_FALSE(ui->anim->GetBool("ShowMob"));
    EXPECT_FALSE(ui->PlayMG_Btn->activeSelf());
}

TEST_F(MatchHudPanels, fDrivesTheFirstShownContextButton) {
    // The money button pays for what the probe sees, so a note has to be there for F to have an
    // effect.
    InView("Note", "Money");
    // Shown first on purpose: the choice must follow the HUD's fixed order, not the order of
    // showing.
    ui->ShowAmmoBuyButton(true);
    ui->ShowMoneyButton(true);
    const int before = bank->MyMoney;
    // Down for one frame and up for the next, so F counts as a single press.
    InputFeed::Key(KeyCode::F, true);
    Step();
    InputFeed::Key(KeyCode::F, false);
    Step();
    EXPECT_GT(bank->MyMoney, before) << "the money button comes before the ammo button";
    EXPECT_FALSE(GameObject::Find("Note"));
}

// ---- the car -------------------------------------------------------------------------------

TEST_F(MatchHudPanels, theCarResetLiftsTwoAndAHalfMetresKeepsOnlyTheHeadingAndComesBack) {
    GameObject* car = GameObject::Create("Car");
    // Pitch and roll are well away from zero, so the reset has something to level.
    car->transform()->SetPositionAndRotation({5.f, 1.f, -3.f}, Quaternion::Euler(30.f, 70.f, 150.f));
    gm->carToDrive = car->AddComponent<MobileInputGet>();
    // Read back from the transform, so the later comparison is between two readings of the same
    // kind.
    const float heading = car->transform()->eulerAngles().y;
    ui->ShowCarReset();
    ui->ResetCar();
    const Vector3 p = car->transform()->position();
    EXPECT_NEAR(p.x, 5.f, 1e-4f);
    // The car started at a height of 1, and 1 + 2.5 = 3.5.
    EXPECT_NEAR(p.y, 3.5f, 1e-4f);
    EXPECT_NEAR(p.z, -3.f, 1e-4f);
    const Vector3 e = car->transform()->eulerAngles();
    // DeltaAngle wraps around the circle, so a reading of 359.9999 counts as almost level.
    EXPECT_NEAR(Mathf::DeltaAngle(e.x, 0.f), 0.f, 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(e.z, 0.f), 0.f, 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(e.y, heading), 0.f, 1e-3f);
    EXPECT_FALSE(ui->carResetBtn->activeSelf());
    // About 174 frames, just short of the 3 s. The 12 frames after it bring the total to some 3.1
    // s, so the two checks close in on the delay from both sides.
    Step(static_cast<int>(2.9f / kDt));
    EXPECT_FALSE(ui->carResetBtn->activeSelf());
    Step(12);
    EXPECT_TRUE(ui->carResetBtn->activeSelf()) << "back 3 s later";
}

TEST_F(MatchHudPanels, theStuntButtonShowsTheOffPictureAndNoScoreWhenStuntsStayOff) {
    // If both pictures were the same one, the check after the press would prove nothing.
    ASSERT_TRUE(ui->stuntOn && ui->stuntOff && ui->stuntOn != ui->stuntOff);
    // The on picture and an old score are put up first, so the press has to change both.
    ui->stuntImg->SetSprite(ui->stuntOn);
    ui->stuntScoreText->SetText("Score: 40");
    ui->ActivateStuntMode();  // on foot there is no car to stunt with
    EXPECT_EQ(ui->stuntImg->sprite(), ui->stuntOff);
    EXPECT_EQ(ui->stuntScoreText->text(), "");
}

TEST_F(MatchHudPanels, theCarSetsPedalsReachTheDrivenCarsInputBridge) {
    ASSERT_TRUE(ui->CarControls && ui->HeliControls && ui->planeControls);
    EXPECT_FALSE(ui->CarControls->activeSelf());
    for (const auto* field : {&ui->nosSlider, &ui->hoverSlider, &ui->planeTurn, &ui->planeSpeed}) {
        EXPECT_TRUE(*field);
    }
    EXPECT_TRUE(ui->speedNeedle && ui->speedTxt && ui->carResetBtn && ui->jumpOutCarBtn && ui->driftBtn);
    // The pedals' component sits on the HUD's own object.
    MobileInput* pedals = ui->gameObject()->GetComponent<MobileInput>();
    ASSERT_TRUE(pedals);
    GameObject* car = GameObject::Create("Car");
    MobileInputGet* bridge = car->AddComponent<MobileInputGet>();
    // The car came after the HUD and nobody connects the two by hand: within this frame the bridge
    // has to find the pedals itself.
    Step();
    EXPECT_EQ(bridge->setter.get(), pedals);
    ui->UpdateSpeedometer(87.4f);
    // 87.4 is shown as 87, without decimals.
    EXPECT_EQ(ui->speedTxt->text(), "87 kmh");
}

// ---- the full map --------------------------------------------------------------------------

TEST_F(MatchHudPanels, theMapOpensOnThePlayerWithNoPoliceAndTimeRunningThenClosesCleanly) {
    me->transform()->SetPositionAndRotation({100.f, 0.f, -50.f}, Quaternion::Euler(0.f, 30.f, 0.f));
    Step(30);
    // The errors from before the map opens. As a set it lets the same message come again without
    // failing the last check.
    const std::set<std::string> known(errors.begin(), errors.end());
    GameObject* button = GameObject::Find("Map Button");
    ASSERT_TRUE(button);
    // Opened through the scene's own button, which also tests its wiring.
    button->GetComponent<Button>()->onClick.Invoke();
    ASSERT_TRUE(ui->Map->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(ui->mapPoliceLocations.empty());
    const Vector2 at = ui->mapImage->anchoredPosition();
    // For the player at x = 100, z = -50 the picture has to stand at (2082.575, -1330.75) with the
    // opening zoom of 8.
    EXPECT_NEAR(at.x, 2425.f - 340.f - 2.425f, 1e-2f);
    EXPECT_NEAR(at.y, 170.f - 1500.f - 0.75f, 1e-2f);
    EXPECT_NEAR(ui->mapImage->transform()->localScale().x, 8.f, 1e-5f);
    const Vector2 arrow = ui->mapPlayerPos->anchoredPosition();
    // A metre is 0.428 map units: 100 gives 42.8, and z = -50 gives -21.4 on the map's y axis.
    EXPECT_NEAR(arrow.x, 42.8f, 1e-3f);
    EXPECT_NEAR(arrow.y, -21.4f, 1e-3f);
    // Headings grow clockwise and a picture's z angle anticlockwise, so a heading of 30 turns the
    // arrow by -30.
    EXPECT_NEAR(Mathf::DeltaAngle(ui->mapPlayerPos->transform()->localEulerAngles().z, -30.f), 0.f, 1e-3f);
    // The zoom slider scales the picture.
    ui->mapZSlider->SetValue(4.f);
    EXPECT_NEAR(ui->mapImage->transform()->localScale().x, 4.f, 1e-5f);
    const float before = Time::time();
    Step(30);
    EXPECT_GT(Time::time(), before) << "the match's time runs while the map is open";
    ui->OpenMap(false);
    EXPECT_FALSE(ui->Map->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.f);
    // Nothing new is logged as an error (the director and the player complain of having no
    // room from the start: not the map's business).
    for (const std::string& e : errors) EXPECT_TRUE(known.count(e)) << e;
}

TEST_F(MatchHudPanels, officersGetLocatorsAtTheirPlacesAndPoliceCarsNone) {
    AIManager* ai = GameObject::Create("AI")->AddComponent<AIManager>([](AIManager& a) {
        // No people or gang of its own, so the police lists hold just what the test puts there.
        a.manCountAtStart = 0;
        a.gangCount = 0;
    });
    Step();
    ai->popoCars.resize(1);  // a police car listed: it keeps its entry, with no locator
    Transform* officer = GameObject::Create("Officer")->transform();
    officer->SetPosition({20.f, 0.f, 10.f});
    ai->alivePolice = {officer};
    // The count is a field apart from the list, so both have to be set.
    ai->AlivePolice = 1;
    ui->OpenMap(true);
    // Cars come first and officers after them: entry 0 is the car's empty one, entry 1 the
    // officer's.
    ASSERT_EQ(ui->mapPoliceLocations.size(), 2u);
    EXPECT_FALSE(ui->mapPoliceLocations[0]);
    Transform* icon = ui->mapPoliceLocations[1].get();
    ASSERT_TRUE(icon);
    // Under the same parent as the player's arrow, the two icons share one coordinate system.
    EXPECT_EQ(icon->parent(), ui->mapPlayerPos->transform()->parent());
    // The same scale as the arrow's: 20 x 0.428 = 8.56 and 10 x 0.428 = 4.28.
    EXPECT_NEAR(icon->localPosition().x, 8.56f, 1e-3f);
    EXPECT_NEAR(icon->localPosition().y, 4.28f, 1e-3f);
    EXPECT_NEAR(icon->localScale().x, 0.3f, 1e-5f);
    EXPECT_TRUE(icon->gameObject()->activeSelf());
    // Watches the icon itself, since an emptied list alone would not show that the object had
    // gone.
    Ref<Transform> kept = icon;
    ui->OpenMap(false);
    Step();
    EXPECT_FALSE(kept) << "closing takes the locators away";
    EXPECT_TRUE(ui->mapPoliceLocations.empty());
}

// ---- earned money --------------------------------------------------------------------------

struct EarnedCase {
    const char* name;
    int amount;
    const char* shown;
};
// A gain has a space after its sign and a loss has none; zero belongs to neither, so a test for
// "not negative" would wrongly give it a plus.
const EarnedCase kEarned[] = {
    {"nothingShowsZeroWithNoSign", 0, "0"},
    {"aLossShowsItsMinus", -5, "-5"},
    {"aGainShowsAPlus", 7, "+ 7"},
};

class EarnedText : public MatchHudPanels, public testing::WithParamInterface<EarnedCase> {};

TEST_P(EarnedText, showsTheAmountForASecond) {
    ui->ShowEarnedText(GetParam().amount);
    // Read with no step in between: the text is set during the call.
    EXPECT_EQ(ui->moneyAddedText->text(), GetParam().shown);
    // About 66 frames, a little more than the second for which the text stays.
    Step(static_cast<int>(1.1f / kDt));
    EXPECT_EQ(ui->moneyAddedText->text(), "");
}

INSTANTIATE_TEST_SUITE_P(Table, EarnedText, testing::ValuesIn(kEarned),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
