/*
 * Checks how touch drags, the gyroscope and recoil become the player's pitch and yaw, and when
 * those reach the transforms. Script queues input for the coming frames and Step plays it; the
 * look component's fields are then compared with angles worked out from the screen size and the
 * sensitivity. Ready has to come first, since it builds the player and sets the sensitivity of 10
 * on which the drag figures rest. WrittenInNextFrame steps a frame itself, which matters when
 * counting frames against a script.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "PlayerFixture.h"
#include "director/ProgressManager.h"
#include "engine/input/Gyroscope.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"

namespace {

class LookTest : public PlayerFixture {
public:
    // Feeds `lines` ("touch down 0 900 0", ...) into the frames after this one, one per frame.
    void Script(std::initializer_list<std::string> lines) {
        std::string text;
        // Numbering starts at the next frame: at frame 40, three lines get 41, 42 and 43, so a
        // Step of 3 plays them all.
        int frame = Time::frameCount() + 1;
        for (const std::string& l : lines) text += std::to_string(frame++) + " " + l + "\n";
        ScriptedInput::LoadText(text);
    }
    // Whether `t` was written in the next frame (the recent-writes list must cover the frame).
    bool WrittenInNextFrame(const Transform* t) {
        // Taken before the step, so that only writes made during that frame are counted.
        const std::uint64_t since = Transform::latestVersion();
        Step(1, kDt);
        const std::optional<Transform::RecentWrites> w = Transform::WrittenSince(since);
        EXPECT_TRUE(w.has_value()) << "more writes in a frame than the recent list holds";
        // Without a list the answer is unknown; the expectation above has already failed, and this
        // return just avoids reading an empty optional.
        if (!w) return true;
        for (int i = 0; i < w->count; ++i)
            if (w->list[static_cast<std::size_t>(i)] == t) return true;
        return false;
    }
    void Ready() {
        BuildPlayer();
        Settle();
        // With 10, a drag over the whole screen height or width is worth 10 degrees, and a part of
        // it the same part of 10.
        look->sensitivity = 10.f;
    }
};

TEST_F(LookTest, aDragOverTheFullHeightTiltsByTheSensitivity) {
    Ready();
    const int h = Screen::height();
    Script({"touch down 0 900 0", "touch move 0 900 " + std::to_string(h), "touch up 0 900 " + std::to_string(h)});
    Step(3, kDt);
    EXPECT_NEAR(look->pitch, -10.f, 1e-3f);
    EXPECT_NEAR(look->fPitch, -10.f, 1e-3f);
    // The camera shows the pitch at once (60 × the frame time is past 1).
    EXPECT_NEAR(look->transform()->localEulerAngles().x, 350.f, 1e-2f);

    // The same drag again, now inverted, adds 10 to the pitch of -10 and so ends at 0.
    look->invertPitch = -1.f;
    Script({"touch down 1 900 0", "touch move 1 900 " + std::to_string(h), "touch up 1 900 " + std::to_string(h)});
    Step(3, kDt);
    EXPECT_NEAR(look->pitch, 0.f, 1e-3f);
}

TEST_F(LookTest, aDragOverTheFullWidthTurnsTheBody) {
    Ready();
    const int w = Screen::width();
    // The finger starts mid-screen and moves a quarter of the width, which gives 10 / 4 = 2.5
    // degrees.
    Script({"touch down 0 " + std::to_string(w / 2) + " 300", "touch move 0 " + std::to_string(w / 2 + w / 4) + " 300",
            "touch up 0 " + std::to_string(w / 2 + w / 4) + " 300"});
    Step(3, kDt);
    EXPECT_NEAR(look->yaw, 2.5f, 1e-3f);
    EXPECT_NEAR(body->transform()->eulerAngles().y, 2.5f, 1e-2f);
}

TEST_F(LookTest, theLeftThirdBelongsToTheStick) {
    Ready();
    const int third = Screen::width() / 3;
    const std::string at = std::to_string(third);
    // One pixel decides: a touch that begins exactly on the third is left to the stick, the next
    // pixel turns the view.
    const std::string past = std::to_string(third + 1);
    Script({"touch down 0 " + at + " 100", "touch move 0 " + at + " 400", "touch up 0 " + at + " 400"});
    Step(3, kDt);
    EXPECT_EQ(look->pitch, 0.f);
    Script({"touch down 0 " + past + " 100", "touch move 0 " + past + " 400", "touch up 0 " + past + " 400"});
    Step(3, kDt);
    EXPECT_LT(look->pitch, 0.f);
}

TEST_F(LookTest, pitchStopsAtEightyNineButRecoilClimbsPastIt) {
    Ready();
    // Written straight into the field, far past the limit, so the next frame has to bring it back
    // to -89.
    look->pitch = -200.f;
    Step(1, kDt);
    EXPECT_EQ(look->pitch, -89.f);
    look->SetRecoil(1.f);
    Step(1, kDt);
    // The recoil is added after the limit is applied, so the kick can carry the pitch beyond -89.
    EXPECT_LT(look->pitch, -89.f);
    EXPECT_NEAR(look->recoil, 1.f - 2.f * kDt, 1e-4f);
    // 60 frames would take off 2.4 degrees and less than 1 is left, so this also shows that the
    // fade stops at zero and does not go negative.
    Step(60, kDt);
    EXPECT_EQ(look->recoil, 0.f);  // fades at 2° a second
}

TEST_F(LookTest, theGyroscopeIsReadOnlyWhenTheSettingAllowsIt) {
    Ready();
    ProgressManager* pm = GameObject::Create("Boot")->AddComponent<ProgressManager>();
    Input::gyro().SetEnabled(true);
    Script({"gyro available 1", "gyro unbiased 0.5 0.25 0"});
    // Three frames for two script lines: the rate is set and a frame has passed with it, so the
    // zero pitch is due to the setting.
    Step(3, kDt);
    EXPECT_EQ(look->pitch, 0.f);  // the setting is off
    pm->enableGyro = true;
    look->gyroSensitivity = 2.f;
    // Exactly one frame, because the rate is not scaled by frame time: 0.5 × 2 gives a pitch of -1
    // and 0.25 × 2 a yaw of -0.5, both with the sign turned.
    Step(1, kDt);
    EXPECT_NEAR(look->pitch, -1.f, 1e-4f);  // rate × sensitivity, once per frame
    EXPECT_NEAR(look->yaw, -0.5f, 1e-4f);
}

TEST_F(LookTest, aHeroSwitchStopsTheLookButNotTheRecoilFade) {
    Ready();
    GameObject* rig = GameObject::Create("Switch Rig");
    GameObject::Create("Switch Cam")->transform()->SetParent(rig->transform(), false);
    gm->switchCamAnchor = rig->transform();
    // All the positions are the same point.
    gm->sCamPositions = {Vector3(0.f, 500.f, 0.f), Vector3(0.f, 500.f, 0.f), Vector3(0.f, 500.f, 0.f)};
    gm->IsSwitching = true;
    look->pitch = -200.f;
    look->SetRecoil(1.f);
    Step(1, kDt);
    // The pitch keeps its impossible -200, so not even the limit was applied, while the recoil
    // below still went down.
    EXPECT_EQ(look->pitch, -200.f);
    EXPECT_LT(look->recoil, 1.f);
}

TEST_F(LookTest, setPitchYawTakesEffectAtOnce) {
    Ready();
    look->SetPitchYaw(20.f, 90.f);
    // The smoothed values are checked before any frame runs: they must jump to the target with it,
    // or the view would glide there.
    EXPECT_EQ(look->fPitch, 20.f);
    EXPECT_EQ(look->fYaw, 90.f);
    Step(1, kDt);
    EXPECT_NEAR(body->transform()->eulerAngles().y, 90.f, 1e-2f);
    EXPECT_NEAR(look->transform()->localEulerAngles().x, 20.f, 1e-2f);
}

}  // namespace

namespace {

TEST_F(LookTest, theSettingsGiveTheSensitivitiesAndTheAimingOnesFollowFromThem) {
    Ready();
    ProgressManager* pm = GameObject::Create("Boot")->AddComponent<ProgressManager>();
    pm->sensitivity = 300.f;
    pm->sniperSensitivity = 120.f;
    pm->gyro_sensitivity = 1.2f;
    look->InitializeSensitivity();
    EXPECT_EQ(look->sensitivity, 300.f);
    EXPECT_EQ(look->sniperSensitivity, 120.f);
    EXPECT_FLOAT_EQ(look->gyroSensitivity, 1.2f);
    // Derived, not read from the settings: 300 / 2 = 150, and for the gyroscope 1.2 × 0.75 = 0.9.
    EXPECT_EQ(look->aimSensitivity, 150.f);           // half the touch sensitivity
    EXPECT_FLOAT_EQ(look->aimGyroSensitivity, 0.9f);  // three quarters of the gyroscope's
    // Aiming overwrites the live values; a reset brings back what the settings gave.
    look->sensitivity = 40.f;
    look->gyroSensitivity = 0.1f;
    look->ResetSensitivity();
    EXPECT_EQ(look->sensitivity, 300.f);
    EXPECT_FLOAT_EQ(look->gyroSensitivity, 1.2f);
    // A recoil of nothing changes nothing.
    const float before = look->recoil;
    look->SetRecoil(0.f);
    EXPECT_EQ(look->recoil, before);
}

TEST_F(LookTest, aStillViewIsNotRewrittenButATurnStillIs) {
    Ready();
    // Landing, bob and turning still write the camera, so they have to die down before a frame
    // without writes can be expected.
    Step(30, kDt);  // landed, bob and turn settled
    const Transform* cam = look->transform();
    const Quaternion tilt = cam->localRotation();
    const Vector3 at = cam->localPosition();
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(WrittenInNextFrame(cam)) << "frame " << i;
    const Quaternion tiltAfter = cam->localRotation();
    const Vector3 atAfter = cam->localPosition();
    // Compared byte for byte, since a tolerance would hide a tiny drift that adds up over many
    // frames.
    EXPECT_EQ(std::memcmp(&tilt, &tiltAfter, sizeof tilt), 0);
    EXPECT_EQ(std::memcmp(&at, &atAfter, sizeof at), 0);

    // A drag moves it in the frame of the drag, by the same amount as ever.
    const int h = Screen::height();
    Script({"touch down 0 900 0", "touch move 0 900 " + std::to_string(h / 2)});
    // Plays the touch down; the move then falls into the frame that WrittenInNextFrame steps. Half
    // the height gives 5 degrees of tilt, read as 355.
    Step(1, kDt);
    EXPECT_TRUE(WrittenInNextFrame(cam));
    EXPECT_NEAR(cam->localEulerAngles().x, 355.f, 1e-2f);
    // Held still afterwards, it stops being written again.
    Script({"touch up 0 900 " + std::to_string(h / 2)});
    // One frame plays the release and one more passes before the camera must be left alone again.
    Step(2, kDt);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(WrittenInNextFrame(cam)) << "after the drag, frame " << i;
}

}  // namespace
