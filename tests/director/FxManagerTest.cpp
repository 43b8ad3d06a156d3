/*
 * Tests the effects manager: slow motion and freeze with their shared power meter, camera shake,
 * explosions, the day's clock, doors, spinners, stars, night noises and start-up settings. The
 * fixture's Build makes a camera, a director with a probe for the freeze, a mixer and a 240 s day,
 * and creates the manager after them so that it can find them. Tests then call the manager or set
 * its fields and let time pass with Step or RunGameTime. Time scale, quality levels and the camera
 * shaker are global, so tests put back or set up what they depend on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "director/ProgressManager.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Shader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "platform/camerashake/CameraShaker.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "support/EngineFixture.h"
#include "vehicles/VehicleParent.h"

namespace {

constexpr float kSens = 400.f;
constexpr float kDayLength = 240.f;  // seconds of clip for the 24 h of the test day

// Stands in for the director's freeze: what it does to the effects manager's meter.
class FreezeProbe final : public Behaviour {
public:
    int freezes = 0, unfreezes = 0;
    void FreezeStuffAround() {
        ++freezes;
        FxManager* fx = FxManager::Instance();
        fx->powerActive = true;
        fx->IsUsingFreezePow = true;
        // Loads the drain time into the field that SLowMo also sets to its own drain time, so the
        // meter runs down at the freeze's slower rate.
        fx->powRefillTime = fx->freezePowDrainTime;
    }
    void UnFreezeRBs() {
        ++unfreezes;
        FxManager* fx = FxManager::Instance();
        fx->powerActive = false;
        fx->IsUsingFreezePow = false;
    }
    // The manager knows nothing of this class and reaches it by method name, so these strings have
    // to match the names it calls.
    static void Declare(Declarations<FreezeProbe>& d) {
        d.Method("FreezeStuffAround", &FreezeProbe::FreezeStuffAround);
        d.Method("UnFreezeRBs", &FreezeProbe::UnFreezeRBs);
    }
};

class FxManagerTest : public EngineFixture {
protected:
    void Build() {
        // The seed makes the random choices the same on each run, which the night noise test
        // relies on.
        Random::InitState(7);
        GameObject* camObj = GameObject::Create("Main Camera");
        camObj->SetTag("MainCamera");
        camObj->AddComponent<Camera>();
        // Both the current and the initial sensitivity are set, so that a return to normal motion
        // has a known value to go back to.
        look = camObj->AddComponent<Look>([](Look& l) { l.sensitivity = l.iniSensitivity = kSens; });
        cam = camObj->transform();

        GameObject* director = GameObject::Create("GameManager");
        gm = director->AddComponent<GameManager>();
        probe = director->AddComponent<FreezeProbe>();

        mixer = AudioMixer::Create("World");
        // The tests read the pitch back under this name, and the manager has to change the same
        // parameter for them to see it.
        mixer->ExposeParameter("MyPitch", mixer->AddGroup("SFX"), AudioMixerProperty::Pitch);

        auto day = AnimationClip::Create("DayNight", kDayLength, true);
        // Time of day rises evenly from 0 to 24 over the clip, so ten game seconds make an hour.
        day->AddCurve<FxManager>("", "MyTime", AnimationCurve::Linear(0.f, 0.f, kDayLength, 24.f));
        auto controller = std::make_shared<AnimatorController>("Sky");
        // The night noise test reads this trigger to see that lightning was asked for.
        controller->AddTrigger("t");
        controller->AddLayer("Base Layer").AddState("DayNight", day);

        GameObject* fxObj = GameObject::Create("FxManager");
        fxObj->AddComponent<Animator>()->SetRuntimeAnimatorController(controller);
        auto explosionObj = GameObject::Create("Explosion");
        explosion = explosionObj->AddComponent<ParticleSystem>([](ParticleSystem& p) {
            // Without looping, 2 s of emission and 1 s of particle life end the blast after about
            // 3 s, before the 5 s that a copy is kept.
            p.loop = false;
            p.playOnAwake = false;
            p.duration = 2.f;
            p.startLifetime = 1.f;
        });
        fx = fxObj->AddComponent<FxManager>([&](FxManager& f) {
            f.myMixer = mixer;
            f.explosionPs = explosion;
        });
        Step();
    }
    // Runs `gameSeconds` of game time in frames of `dt` real seconds at the current scale.
    void RunGameTime(float gameSeconds, float dt = 0.05f) {
        // Each frame covers dt times the time scale: 25 game seconds at scale 0.2 and 0.05 s
        // frames take about 2500 frames. The scale is read once, so a power that ends on the way
        // makes the rest of the run cover more game time than asked for. A paused game, with scale
        // 0, would divide by zero.
        const int frames = static_cast<int>(std::ceil(gameSeconds / (dt * Time::timeScale())));
        Step(frames, dt);
    }
    // A missing parameter reads as -1, which none of the expected pitches equals.
    float Pitch() const { return mixer->GetFloat("MyPitch").value_or(-1.f); }

    Look* look = nullptr;
    Transform* cam = nullptr;
    GameManager* gm = nullptr;
    FreezeProbe* probe = nullptr;
    std::shared_ptr<AudioMixer> mixer;
    ParticleSystem* explosion = nullptr;
    FxManager* fx = nullptr;
};

TEST_F(FxManagerTest, slowMotionScalesTimeStepLookAndPitchAndNormalMotionPutsThemBack) {
    Build();
    EXPECT_EQ(fx->look.get(), look);
    fx->SLowMo(0.2f);
    EXPECT_TRUE(fx->IsSlowMo);
    EXPECT_TRUE(fx->powerActive);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    // The physics step shrinks with the time scale, 0.02 * 0.2 = 0.004, so physics still runs as
    // often per real second.
    EXPECT_NEAR(Time::fixedDeltaTime(), 0.004f, 1e-6f);
    EXPECT_FLOAT_EQ(look->sensitivity, kSens * 2.5f);
    EXPECT_FLOAT_EQ(Pitch(), 0.7f);
    EXPECT_FLOAT_EQ(fx->powRefillTime, fx->slowMoDrainTime);

    // A second call stacks on the first.
    fx->SLowMo(0.5f);
    // The scales multiply, 0.2 * 0.5 = 0.1, and the fixed step follows to 0.002, while the look
    // sensitivity keeps the factor of the first call.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    EXPECT_NEAR(Time::fixedDeltaTime(), 0.002f, 1e-6f);
    EXPECT_FLOAT_EQ(look->sensitivity, kSens * 2.5f);

    fx->NormalMo();
    EXPECT_FALSE(fx->IsSlowMo);
    EXPECT_FALSE(fx->powerActive);
    // One call undoes both stacked slow motions, returning to the full scale and not to the 0.2 of
    // the first.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(look->sensitivity, kSens);
    EXPECT_FLOAT_EQ(Pitch(), 1.f);
}

TEST_F(FxManagerTest, theHudShowsTheMeterAndTheRunningPower) {
    Build();
    GameObject* hudObj = GameObject::Create("UIManager");
    Image* slowBtn = GameObject::Create("Slow Mo")->AddComponent<Image>();
    // Starts nearly transparent, so that the plain white checked at the end must have been set by
    // the refilled meter.
    Image* freezeBtn = GameObject::Create("Freeze")->AddComponent<Image>([](Image& i) { i.SetColor(Color(1, 1, 1, 0.3f)); });
    Image* bar = GameObject::Create("Power Bar")->AddComponent<Image>();
    GameObject* caption = GameObject::Create("Slow Mo Caption");
    caption->SetActive(false);
    Text* clock = GameObject::Create("Clock")->AddComponent<Text>();
    hudObj->AddComponent<UIManager>([&](UIManager& u) {
        u.dateTxt = clock;
        u.SlowMoBTN = slowBtn;
        u.freezeBtn = freezeBtn;
        u.slowMoSlider = bar;
        u.slowMoTxt = caption;
    });
    Step();
    fx->SLowMo(0.2f);
    EXPECT_GT(slowBtn->color().r, 0.9f);
    EXPECT_LT(slowBtn->color().b, 0.1f);  // yellow
    EXPECT_TRUE(caption->activeSelf());
    RunGameTime(25.f);
    // A full meter lasts 50 game seconds, so 25 of them leave the bar half full.
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.01f);
    EXPECT_EQ(clock->text(), "11:30");  // 25 game seconds of a 240 s day are 2.5 hours

    // Resuming from the pause menu puts the power's slow time back.
    UIManager::Instance()->PauseGame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
    UIManager::Instance()->ResumeGame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    fx->NormalMo();
    EXPECT_EQ(slowBtn->color(), Color::white);
    EXPECT_FALSE(caption->activeSelf());

    // Refilled past 100, the freeze button shows it is ready.
    fx->powerTimer = 100.5f;
    // The meter is set just over its full mark by hand, which saves a refill; one frame is enough
    // for the button to follow.
    Step();
    EXPECT_EQ(freezeBtn->color(), Color::white);
}

TEST_F(FxManagerTest, theSlowMotionButtonTogglesAndAShortSlowMotionEndsThroughIt) {
    Build();
    fx->SloMoButton();
    EXPECT_FLOAT_EQ(Time::timeScale(), fx->slowMoScale);
    fx->SloMoButton();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);

    // The first argument is the time scale and the second the length. The power itself is not
    // used, so powerActive stays false.
    fx->SloMoShort(0.25f, 0.25f);
    EXPECT_TRUE(fx->IsSlowMo);
    EXPECT_FALSE(fx->powerActive);  // the meter goes on refilling
    fx->SloMoButton();              // ends it instead of starting the power
    EXPECT_FALSE(fx->IsSlowMo);
    EXPECT_FALSE(fx->powerActive);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

TEST_F(FxManagerTest, aFullMeterGivesFiftyGameSecondsOfSlowMotionAndRefillsInFifty) {
    Build();
    fx->SLowMo(fx->slowMoScale);
    RunGameTime(49.f);
    EXPECT_TRUE(fx->IsSlowMo);
    // The meter falls by 2 units per game second: 49 s use 98 of the 100.
    EXPECT_NEAR(fx->powerTimer, 2.f, 0.3f);
    float more = 0.f;
    // Counted frame by frame because the scale changes when the power ends, which RunGameTime
    // would not notice. The limit of 5 s keeps the loop finite if it never ends.
    while (fx->IsSlowMo && more < 5.f) {
        more += 0.05f * Time::timeScale();
        Step(1, 0.05f);
    }
    // The last 2 units at 2 per second should take one more second.
    EXPECT_NEAR(more, 1.f, 0.25f);
    EXPECT_FALSE(fx->IsSlowMo);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    // The end is noticed after the meter has been lowered, so it comes to rest slightly below
    // zero.
    EXPECT_LT(fx->powerTimer, 0.f);

    // Refilling at the slow motion's own rate: 2 units per game second.
    RunGameTime(25.f);
    EXPECT_NEAR(fx->powerTimer, 50.f, 0.5f);
    RunGameTime(26.f);
    EXPECT_GT(fx->powerTimer, 100.f);
    const float full = fx->powerTimer;
    RunGameTime(5.f);
    // Another 5 s would add 10 units if the refill went on, so an unchanged value proves that it
    // has stopped.
    EXPECT_FLOAT_EQ(fx->powerTimer, full);  // stops just over 100
}

TEST_F(FxManagerTest, theFreezeNeedsAMeterAbove99AndLasts250GameSeconds) {
    Build();
    // Exactly 99 is still too little; the limit itself does not count as enough.
    fx->powerTimer = 99.f;
    fx->FreezePowButton();
    EXPECT_EQ(probe->freezes, 0);

    fx->powerTimer = 99.5f;
    fx->FreezePowButton();
    EXPECT_EQ(probe->freezes, 1);
    EXPECT_TRUE(fx->IsUsingFreezePow);
    // A full meter lasting 250 s loses 0.4 a second, so 99.5 units run out after about 248.75 s,
    // between this check at 245 s and the next at 251 s.
    RunGameTime(245.f, 0.1f);
    EXPECT_EQ(probe->unfreezes, 0);
    RunGameTime(6.f, 0.1f);
    EXPECT_EQ(probe->unfreezes, 1);
    EXPECT_FALSE(fx->powerActive);

    // Pressed again while on, the button ends it.
    fx->powerTimer = 100.5f;
    fx->FreezePowButton();
    fx->FreezePowButton();
    EXPECT_EQ(probe->freezes, 2);
    // The second count of each comes from the two presses, the first starting a freeze and the
    // next ending it without waiting for the meter.
    EXPECT_EQ(probe->unfreezes, 2);
}

TEST_F(FxManagerTest, aShortSlowMotionIsIgnoredWhileSlowMotionIsOnAndEndsByItself) {
    Build();
    fx->SLowMo(0.2f);
    fx->SloMoShort(0.5f, 0.3f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    // The ignored call must not leave its timed end behind either, as that would cut the running
    // slow motion short.
    EXPECT_FALSE(fx->IsInvoking("NormalMoShort"));
    fx->NormalMo();

    fx->SloMoShort(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    // Sensitivity rises as time slows: twice the normal at scale 0.25 here, 2.5 times at 0.2 in
    // the other tests.
    EXPECT_FLOAT_EQ(look->sensitivity, kSens * 2.f);
    // Short frames of 0.01 s give 0.0025 game seconds each, fine enough to run just past the end
    // at 0.25.
    RunGameTime(0.3f, 0.01f);
    EXPECT_FALSE(fx->IsSlowMo);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(look->sensitivity, kSens);
    EXPECT_FLOAT_EQ(Pitch(), 1.f);
}

TEST_F(FxManagerTest, aPendingShortSlowMotionEndDoesNotCutAFullSlowMotionShort) {
    Build();
    fx->SloMoShort(0.2f, 0.3f);
    fx->NormalMo();  // through the button while the short one ran
    fx->SLowMo(0.2f);
    // A full game second goes well past the 0.3 s at which the end of the short slow motion would
    // have struck.
    RunGameTime(1.f);
    EXPECT_TRUE(fx->IsSlowMo);
    EXPECT_TRUE(fx->powerActive);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    // One game second at 2 units per second leaves 98, so the meter has been draining the whole
    // time.
    EXPECT_NEAR(fx->powerTimer, 98.f, 0.2f);

    // The same when the power starts straight over a running short slow motion.
    fx->NormalMo();
    fx->SloMoShort(0.5f, 0.3f);
    fx->SLowMo(0.2f);
    RunGameTime(1.f);
    EXPECT_TRUE(fx->IsSlowMo);
    // The power multiplies the scale of the short one still running, 0.5 * 0.2 = 0.1, and the
    // short one's end must not reset it.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    fx->NormalMo();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

// The strength falls in a straight line from 4 at the blast to 0 at 100 metres, 4 * (1 - dist /
// 100): at 25 metres 3, at 99 metres 0.04.
struct ShakeCase {
    const char* name;
    float dist;
    bool shakes;
    float magnitude;
};

class FxManagerShake : public FxManagerTest, public testing::WithParamInterface<ShakeCase> {};

TEST_P(FxManagerShake, fadesWithDistanceToNothingAt100Metres) {
    const ShakeCase& c = GetParam();
    Build();
    cam->SetPosition(Vector3::zero);
    fx->PlayExplposionPs({0.f, 0.f, c.dist});
    const auto& shakes = CameraShaker::Instance().ShakeInstances();
    // An ASSERT, since the checks below read the first shake and need it to exist. From 100 metres
    // on no shake may be started at all, not even one of zero strength.
    ASSERT_EQ(shakes.size(), c.shakes ? 1u : 0u);
    if (c.shakes) {
        EXPECT_NEAR(shakes[0]->magnitude, c.magnitude, 1e-5f);
        EXPECT_FLOAT_EQ(shakes[0]->roughness, 4.f);
        EXPECT_EQ(CameraShaker::Instance().target(), cam);
    }
}

const ShakeCase kShakes[] = {
    {"atTheBlast", 0.f, true, 4.f},
    {"at25Metres", 25.f, true, 3.f},
    {"justInside100", 99.f, true, 0.04f},
    {"at100Metres", 100.f, false, 0.f},
    {"farAway", 300.f, false, 0.f},
};
INSTANTIATE_TEST_SUITE_P(Table, FxManagerShake, testing::ValuesIn(kShakes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FxManagerTest, theFirstPersonCameraShakesThroughItsParentOthersThemselves) {
    Build();
    GameObject* head = GameObject::Create("Head");
    head->transform()->SetPosition({5.f, 0.f, 0.f});
    GameObject* fps = GameObject::Create(FxManager::kFirstPersonCamName);
    fps->transform()->SetParent(head->transform(), false);
    fx->ShakeCam(fps->transform(), 10.f);
    CameraShaker& shaker = CameraShaker::Instance();
    // The first person camera is recognised by its name, and its parent is shaken in its place,
    // with a fixed rest offset of 0.8 upwards.
    EXPECT_EQ(shaker.target(), head->transform());
    EXPECT_EQ(shaker.RestPositionOffset, Vector3(0.f, 0.8f, 0.f));
    EXPECT_EQ(shaker.RestRotationOffset, Vector3::zero);

    GameObject* chase = GameObject::Create("Chase Camera");
    chase->transform()->SetParent(head->transform(), false);
    chase->transform()->SetLocalPosition({0.f, 2.f, -6.f});
    chase->transform()->SetLocalEulerAngles({10.f, 0.f, 0.f});
    fx->ShakeCam(chase->transform(), 10.f);
    EXPECT_EQ(shaker.target(), chase->transform());
    // Another camera shakes around its own local pose, so the rest offsets have to be its local
    // position and angles for it to return there.
    EXPECT_LT(Vector3::Distance(shaker.RestPositionOffset, {0.f, 2.f, -6.f}), 1e-5f);
    EXPECT_NEAR(shaker.RestRotationOffset.x, 10.f, 1e-3f);
}

TEST_F(FxManagerTest, aSecondBlastWhileTheFirstPlaysGetsACopyThatGoesAfterFiveSeconds) {
    Build();
    fx->PlayExplposionPs({10.f, 0.f, 0.f});
    EXPECT_EQ(explosion->transform()->position(), Vector3(10.f, 0.f, 0.f));
    fx->PlayExplposionPs({-20.f, 0.f, 5.f});
    // The running blast must stay where it is; moving the shared system would drag its particles
    // to the new place.
    EXPECT_EQ(explosion->transform()->position(), Vector3(10.f, 0.f, 0.f));
    Step();
    GameObject* copy = GameObject::Find("Explosion(Clone)");
    // The pointer is used right below, so a missing copy has to end the test here.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->position(), Vector3(-20.f, 0.f, 5.f));
    EXPECT_TRUE(copy->GetComponent<ParticleSystem>()->isPlaying());
    // 300 frames are 5 s on top of the step above, enough for the copy to be removed and for the
    // shared blast to have run out.
    Step(5 * 60);
    EXPECT_EQ(GameObject::Find("Explosion(Clone)"), nullptr);

    // Once the shared system has finished, it is used again.
    fx->PlayExplposionPs({1.f, 2.f, 3.f});
    EXPECT_EQ(explosion->transform()->position(), Vector3(1.f, 2.f, 3.f));
}

TEST_F(FxManagerTest, skippingSixHoursFromNineInTheMorningGivesThreeInTheAfternoon) {
    Build();
    // The day starts at nine: 9 / 24 = 0.375 of the clip.
    EXPECT_NEAR(fx->anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f, 1e-4f);
    Step();
    EXPECT_NEAR(fx->MyTime, 9.f, 0.01f);
    // Sets the clock back to exactly nine, as the frame just run has moved it on a little.
    fx->SetTimeOfDay(0.375f);
    fx->SkipTime(6.f);
    // Six hours are a quarter of the day, 0.375 + 0.25 = 0.625, and 0.625 * 24 = 15.
    EXPECT_NEAR(fx->anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.625f, 1e-4f);
    Step();
    EXPECT_NEAR(fx->MyTime, 15.f, 0.01f);
}

// The hands turn backwards in z from 180 at twelve: the minute hand by 360 an hour, the hour hand
// by 30. At 9.25 the minute hand is at 180 - 90 = 90 and the hour hand at 180 - 277.5 = -97.5,
// which reads back as 262.5.
struct ClockCase {
    const char* name;
    float hours;
    float minuteZ;  // read back in 0..360
    float hourZ;
};

class FxManagerClock : public FxManagerTest, public testing::WithParamInterface<ClockCase> {};

TEST_P(FxManagerClock, handsPointAtTheTimeOfDay) {
    const ClockCase& c = GetParam();
    Build();
    Transform* hour = GameObject::Create("Hour")->transform();
    Transform* minute = GameObject::Create("Minute")->transform();
    fx->HourArms = {hour};
    fx->MinuteArms = {minute};
    fx->anim->speed = 0.f;  // hold the time the test sets
    fx->MyTime = c.hours;
    fx->UpdateEnvironment();
    // DeltaAngle compares around the circle, so 359.99 and 0 count as nearly equal at half past
    // six.
    EXPECT_NEAR(Mathf::DeltaAngle(minute->localEulerAngles().z, c.minuteZ), 0.f, 0.01f);
    EXPECT_NEAR(Mathf::DeltaAngle(hour->localEulerAngles().z, c.hourZ), 0.f, 0.01f);
}

const ClockCase kClocks[] = {
    {"midnight", 0.f, 180.f, 180.f},
    {"threeOClock", 3.f, 180.f, 90.f},
    {"quarterPastNine", 9.25f, 90.f, 262.5f},
    {"halfPastSix", 18.5f, 0.f, 345.f},
};
INSTANTIATE_TEST_SUITE_P(Table, FxManagerClock, testing::ValuesIn(kClocks),
                         [](const auto& info) { return std::string(info.param.name); });

// Within about a degree of 0 a door counts as closed and gets the target 150; as near to 150 it
// counts as open and gets 0. Anywhere between it is still moving and keeps previousTarget.
struct DoorCase {
    const char* name;
    float yaw;
    float previousTarget;
    float target;
};

class FxManagerDoor : public FxManagerTest, public testing::WithParamInterface<DoorCase> {};

TEST_P(FxManagerDoor, opensAClosedDoorClosesAnOpenOneAndLeavesAMovingOneBe) {
    const DoorCase& c = GetParam();
    Build();
    Transform* door = GameObject::Create("Door")->transform();
    door->SetLocalEulerAngles({0.f, c.yaw, 0.f});
    fx->doorTargetRot = c.previousTarget;
    fx->OpenDoor(door);
    EXPECT_EQ(fx->doorToOpen.get(), door);
    EXPECT_FLOAT_EQ(fx->doorTargetRot, c.target);
    // Two seconds are allowed for the swing; the door has to have arrived within half a degree by
    // then.
    Step(120);
    EXPECT_NEAR(Mathf::DeltaAngle(door->localEulerAngles().y, c.target), 0.f, 0.5f);
}

const DoorCase kDoors[] = {
    {"closedOpens", 0.f, 0.f, 150.f},
    {"nearlyClosedOpens", -0.9f, 0.f, 150.f},
    {"openCloses", 150.f, 150.f, 0.f},
    {"nearlyOpenCloses", 150.9f, 150.f, 0.f},
    {"halfWayKeepsItsTarget", 75.f, 150.f, 150.f},
    {"halfWayClosingKeepsItsTarget", 75.f, 0.f, 0.f},
};
INSTANTIATE_TEST_SUITE_P(Table, FxManagerDoor, testing::ValuesIn(kDoors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FxManagerTest, spinnersTurnByTheirSpeedExceptWhileTheWorldIsFrozen) {
    Build();
    Transform* fan = GameObject::Create("Fan")->transform();
    fx->spinners.push_back({fan, Vector3(0.f, 1.f, 0.f), 90.f});
    Step(60);
    // 60 frames of 1/60 s at 90 degrees a second make a quarter turn.
    EXPECT_NEAR(fan->localEulerAngles().y, 90.f, 0.5f);
    // The freeze is switched on by its flags alone, leaving the probe and the meter out of it; the
    // 30 frames would otherwise add 45 degrees.
    fx->IsUsingFreezePow = true;
    fx->powerActive = true;
    Step(30);
    EXPECT_NEAR(fan->localEulerAngles().y, 90.f, 0.5f);
}

}  // namespace

namespace {

class FxManagerStartUp : public FxManagerTest {};

TEST_F(FxManagerStartUp, takesBloodShadowsAndQualityFromTheSettings) {
    GameObject* boot = GameObject::Create("boot");
    // The settings have to exist before a manager starts, because the values checked below are
    // taken over at start-up.
    boot->AddComponent<ProgressManager>([](ProgressManager& p) {
        p.enableBlood = true;
        p.shadowStatus = false;
    });
    GameObject* lamp = GameObject::Create("House Light");
    auto mat = Material::Create("Standard");
    Build();
    // Build's manager has started already; a second one on its own object shows the start-up.
    GameObject* obj = GameObject::Create("FxManager 2");
    FxManager* second = obj->AddComponent<FxManager>([&](FxManager& f) {
        f.houseLight = lamp;
        f.UltraMats = {mat};
        f.hitPs = explosion;
    });
    Step();
    EXPECT_TRUE(second->showblood);
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_EQ(mat->shader()->name, "Mobile/Diffuse");
    // The list is emptied once the shaders are set, so the material is checked through the test's
    // own handle.
    EXPECT_TRUE(second->UltraMats.empty());
    EXPECT_EQ(second->defaultHitColor, explosion->startColor);
    EXPECT_TRUE(second->IsInvoking("SpookySounds"));
    EXPECT_TRUE(second->IsInvoking("UpdateEnvironment"));
}

struct ShaderCase {
    const char* name;
    int engineLevel;  // the engine's current quality level
    int chosen;       // the player's setting, ProgressManager.qualityLevel
    const char* shader;
};

// The first two rows set the two levels against each other and show that the player's choice
// decides, not the engine's level.
const ShaderCase kShaders[] = {
    {"theTopSettingGivesBumpSpecular", 0, 4, "Mobile/Bumped Specular"},
    {"theEnginesTopLevelAloneKeepsDiffuse", 4, 2, "Mobile/Diffuse"},
    {"bothAtTheTop", 4, 4, "Mobile/Bumped Specular"},
    {"bothLow", 1, 1, "Mobile/Diffuse"},
};

class FxManagerShaders : public FxManagerTest, public testing::WithParamInterface<ShaderCase> {
protected:
    void TearDown() override {
        // The quality levels are global and outlive the test, so they are put back before the
        // world is taken down.
        QualitySettings::SetLevels({});
        FxManagerTest::TearDown();
    }
};

TEST_P(FxManagerShaders, theWorldMaterialsFollowTheChosenQuality) {
    // Ten blank levels make index 4 a valid choice for the engine; their contents do not matter
    // here.
    QualitySettings::SetLevels(std::vector<QualityLevel>(10));
    QualitySettings::SetQualityLevel(GetParam().engineLevel);
    const int chosen = GetParam().chosen;
    GameObject::Create("boot")->AddComponent<ProgressManager>([chosen](ProgressManager& p) { p.qualityLevel = chosen; });
    auto mat = Material::Create("Standard");
    // Build is not used, so that this manager starts after the settings and with its material
    // already in the list.
    GameObject::Create("FxManager")->AddComponent<FxManager>([&](FxManager& f) { f.UltraMats = {mat}; });
    Step();
    EXPECT_EQ(mat->shader()->name, GetParam().shader);
}

INSTANTIATE_TEST_SUITE_P(Table, FxManagerShaders, testing::ValuesIn(kShaders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FxManagerTest, theStarsStayAheadOfThePlayerHighInTheSky) {
    Build();
    GameObject* body = GameObject::Create("Player");
    body->transform()->SetPosition({10.f, 2.f, 5.f});
    body->transform()->SetEulerAngles({20.f, 90.f, 0.f});  // looking east and a little down
    gm->player = body->AddComponent<PlayerController>();
    ParticleSystem* stars = GameObject::Create("Stars")->AddComponent<ParticleSystem>();
    fx->starPs = stars;
    fx->UpdateEnvironment();
    // With a yaw of 90 the player faces +x, so the stars stand 30 ahead at x = 40. The height is
    // 120 whatever his own, and his downward pitch does not tilt the direction.
    EXPECT_LT(Vector3::Distance(stars->transform()->position(), {40.f, 120.f, 5.f}), 1e-3f);
}

TEST_F(FxManagerTest, aDrivenCarPushesTheStarsFurtherAheadByItsSpeed) {
    Build();
    GameObject* body = GameObject::Create("Player");
    body->transform()->SetPosition({10.f, 2.f, 5.f});
    body->transform()->SetEulerAngles({0.f, 90.f, 0.f});
    gm->player = body->AddComponent<PlayerController>();
    GameObject* car = GameObject::Create("Car");
    VehicleParent* vp = car->AddComponent<VehicleParent>();
    gm->carToDrive = car->AddComponent<MobileInputGet>();
    ParticleSystem* stars = GameObject::Create("Stars")->AddComponent<ParticleSystem>();
    fx->starPs = stars;
    vp->velMag = 12.f;  // m/s
    fx->UpdateEnvironment();
    // The car has speed and is set as the car to drive, but InTheCar is still false, so its speed
    // must not count.
    EXPECT_LT(Vector3::Distance(stars->transform()->position(), {40.f, 120.f, 5.f}), 1e-3f) << "parked beside it";
    gm->InTheCar = true;
    fx->UpdateEnvironment();
    // The speed is added to the distance ahead: 10 + 30 + 12 = 52.
    EXPECT_LT(Vector3::Distance(stars->transform()->position(), {52.f, 120.f, 5.f}), 1e-3f);
}

TEST_F(FxManagerTest, nightNoisesComeOnlyAtNightAndKeepComing) {
    Build();
    // Clears the call scheduled at start-up, so that the one found pending below must come from
    // SpookySounds scheduling itself again, which it does by day too.
    fx->CancelInvoke("SpookySounds");
    fx->IsDay = true;
    fx->SpookySounds();
    EXPECT_FALSE(fx->anim->GetBool("t"));
    EXPECT_TRUE(fx->IsInvoking("SpookySounds"));
    fx->IsDay = false;
    bool lightning = false;
    // Lightning is one of several outcomes, so it is tried repeatedly. At three in ten, 40 tries
    // would all miss with a chance below one in a million.
    for (int i = 0; i < 40 && !lightning; ++i) {
        fx->SpookySounds();
        lightning = fx->anim->GetBool("t");
    }
    EXPECT_TRUE(lightning);  // about three nights in ten
}

}  // namespace

namespace {

// Pressing the same key gives one hero slow motion and the other the freeze; the columns say which
// effect is expected, and that the other stays away.
struct TabCase {
    const char* name;
    int hero;
    bool slowMo;
    int freezes;
};

class FxManagerTab : public FxManagerTest, public testing::WithParamInterface<TabCase> {};

TEST_P(FxManagerTab, usesTheHerosOwnPower) {
    const TabCase& c = GetParam();
    ProgressManager* pm = GameObject::Create("boot")->AddComponent<ProgressManager>();
    Build();
    pm->selectedCharacter = c.hero;  // after the director's start, which picks the first hero
    const int now = Time::frameCount();
    // The script names frames by number, so the press and the release are placed one and two
    // frames from now; three steps run through both and one frame more.
    ScriptedInput::LoadText(std::to_string(now + 1) + " key tab down\n" + std::to_string(now + 2) + " key tab up\n");
    Step(3);
    EXPECT_EQ(fx->IsSlowMo, c.slowMo);
    EXPECT_EQ(probe->freezes, c.freezes);
}

const TabCase kTabs[] = {
    {"firstHeroSlowsTime", 0, true, 0},
    {"secondHeroFreezes", 1, false, 1},
};
INSTANTIATE_TEST_SUITE_P(Table, FxManagerTab, testing::ValuesIn(kTabs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
