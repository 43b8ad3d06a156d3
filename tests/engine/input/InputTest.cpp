/*
 * Raw events go in through InputFeed, Step() runs a frame, and the Input queries are then checked
 * against what that frame should report. Fed keys, buttons and text become visible at the next
 * Step, so the order of feeding and stepping is what each case is about. VirtualInput and the
 * gyroscope switch are the exceptions: parts of their state can be read back at once. Cases built
 * on EngineFixture also count the logged messages in errors, since an unknown name is meant to be
 * reported once and not on each query.
 */
#include <gtest/gtest.h>

#include "engine/input/Cursor.h"
#include "engine/input/Gyroscope.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/VirtualInput.h"
#include "support/EngineFixture.h"

namespace {

// At this step an axis that ramps by 3 per second moves 0.05 per frame, which the ramp figures
// below rely on.
constexpr float kDt = 1.f / 60.f;

// Empty subclasses like this one only give a group of cases its own suite name; Step and errors
// come from the base.
class InputKeys : public EngineFixture {};

TEST_F(InputKeys, aKeyPressedForOneFrameIsDownInExactlyThatFrame) {
    InputFeed::Key(KeyCode::Space, true);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));

    InputFeed::Key(KeyCode::Space, false);
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));

    // No event is fed here: the up edge has to clear by itself after one frame.
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(InputKeys, aPressAndReleaseBetweenTwoFramesIsSeenInTwoFrames) {
    // Both events are waiting when the single Step runs. The release is held back a frame, because
    // applying both at once would leave the key up and a polling script would never see the tap.
    InputFeed::Key(KeyCode::T, true);
    InputFeed::Key(KeyCode::T, false);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::T));
    EXPECT_TRUE(Input::GetKey(KeyCode::T));
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::T));
    EXPECT_FALSE(Input::GetKey(KeyCode::T));
}

TEST_F(InputKeys, aHeldKeyIsDownOnlyInItsFirstFrameAndRepeatsAreIgnored) {
    InputFeed::Key(KeyCode::W, true);
    Step();
    InputFeed::Key(KeyCode::W, true);  // auto-repeat slipping through
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
}

TEST_F(InputKeys, namesReadTheSameKeysAndAnUnknownNameLogsOnce) {
    InputFeed::Key(KeyCode::LeftShift, true);
    InputFeed::Key(KeyCode::Keypad4, true);
    Step();
    EXPECT_TRUE(Input::GetKey("left shift"));
    EXPECT_TRUE(Input::GetKeyDown("[4]"));
    // A valid name whose key is up also reads false but logs nothing, so the one error below comes
    // from the unknown name alone.
    EXPECT_FALSE(Input::GetKey("space"));
    EXPECT_FALSE(Input::GetKey("no such key"));
    EXPECT_FALSE(Input::GetKey("no such key"));
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(InputKeys, releaseAllLetsGoOfHeldKeysWithAnUpEdge) {
    InputFeed::Key(KeyCode::A, true);
    Step();
    // Works like an ordinary release: it shows after the next Step and gives the up edge, so code
    // waiting for GetKeyUp still gets it.
    InputFeed::ReleaseAll();
    Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
}

TEST_F(InputKeys, typedTextAndEditingKeysFillInputStringForOneFrame) {
    // Text and editing keys land in one string in the order they were fed, Backspace as \b and
    // Return as \n. The accented letter takes more than one byte in UTF-8 and must come through
    // whole.
    InputFeed::TextInput("hé");
    InputFeed::Key(KeyCode::Backspace, true);
    InputFeed::Key(KeyCode::Return, true);
    Step();
    EXPECT_EQ(Input::inputString(), "hé\b\n");
    Step();
    EXPECT_EQ(Input::inputString(), "");
}

class InputMouse : public EngineFixture {};

TEST_F(InputMouse, buttonsPositionAndMouseAxesFollowTheMouse) {
    // Sets a known starting point, so that the next move is a delta of exactly (30, -10).
    InputFeed::MouseMove({100, 200});
    Step();
    InputFeed::MouseMove({130, 190});
    InputFeed::MouseButton(1, true, {130, 190});
    InputFeed::Wheel(2);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    // Mouse buttons can also be read as key codes, with the same number.
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    EXPECT_EQ(Input::mousePosition(), Vector3(130, 190, 0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.f);   // 30 px at 0.1 per pixel
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.f);
    // Two wheel units at 0.1 each.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    // With no new movement the axis falls straight to zero; a delta belongs to one frame and is
    // not smoothed.
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.f);
}

TEST_F(InputMouse, rawDeltasDriveTheMouseAxesWhenTheCursorIsLocked) {
    Cursor::SetLockState(CursorLockMode::Locked);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    // This absolute move must not reach the axes while the cursor is locked. Only the raw delta
    // below counts: -20 and 10 at 0.1 give -2 and 1.
    InputFeed::MouseMove({640, 360});
    InputFeed::MouseDelta({-20, 10});
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), -2.f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), 1.f);
}

class InputAxesAndButtons : public EngineFixture {};

TEST_F(InputAxesAndButtons, keyAxesRampAtTheirSensitivityAndSnapBackAcrossZero) {
    InputFeed::Key(KeyCode::D, true);
    // The raw axis jumps to 1 at once, while the smoothed one has gained 10 * 3 / 60 = 0.5.
    Step(10, kDt);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);  // 3 per second for 1/6 s
    // Thirty frames would add up to 1.5, so this also checks that the axis stops at 1.
    Step(20, kDt);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.f);

    InputFeed::Key(KeyCode::D, false);
    InputFeed::Key(KeyCode::LeftArrow, true);
    // One frame covers both the snap from 1 to 0 and the first 0.05 of the new direction. Without
    // the snap the value would still be near 0.95.
    Step(1, kDt);
    // Reversing snaps to zero first, then ramps the other way.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-4f);
    InputFeed::Key(KeyCode::LeftArrow, false);
    // Long enough to return to rest, and the result must be exactly 0, with no overshoot to the
    // other side.
    Step(30, kDt);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.f);
}

TEST_F(InputAxesAndButtons, aButtonGoesDownWithItsFirstKeyAndUpWithItsLast) {
    InputFeed::Key(KeyCode::LeftControl, true);
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    // Fire1 answers to this mouse button as well as to left control. A second source joining a
    // held button makes no new down edge, and letting go of one of the two makes no up edge.
    InputFeed::MouseButton(0, true, {10, 10});
    Step();
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    InputFeed::Key(KeyCode::LeftControl, false);
    Step();
    EXPECT_FALSE(Input::GetButtonUp("Fire1"));
    InputFeed::MouseButton(0, false, {10, 10});
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_FALSE(Input::GetButton("Fire1"));
}

TEST_F(InputAxesAndButtons, anUnknownAxisReadsZeroAndLogsOneError) {
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal9"), 0.f);
    // Asking again in a later frame must not log again, so the memory of reported names outlasts a
    // frame.
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal9"), 0.f);
    EXPECT_FALSE(Input::GetButton("Horizontal9"));
    EXPECT_EQ(errors.size(), 2u);  // once as an axis, once as a button
}

TEST_F(InputAxesAndButtons, theOnScreenStickAndTheKeyboardShareAnAxisFurthestWins) {
    // The stick value is passed on without a ramp, so it reads -0.4 after one Step. The key then
    // wins because 1 is further from zero than 0.4.
    VirtualInput::SetAxis("Horizontal", -0.4f);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.4f);
    InputFeed::Key(KeyCode::D, true);
    Step(30);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.f);
    VirtualInput::SetAxis("Horizontal3", 0.7f);  // a widget-only name
    // Read without a Step: a virtual axis takes its value at once, and setting it makes the name
    // known, so no error is logged.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal3"), 0.7f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(InputAxesAndButtons, aWidgetPressIsHeldAtOnceAndDownForTheWholeNextFrame) {
    Step();
    VirtualInput::SetButtonDown("Jump");  // as a widget does during an Update
    EXPECT_TRUE(Input::GetButton("Jump"));
    // The down edge waits for the next frame. If it showed now, behaviours that had already run
    // their Update in this frame would miss it.
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(VirtualInput::GetButtonDown("Jump"));
    Step();
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    VirtualInput::SetButtonUp("Jump");
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_FALSE(Input::GetButton("Jump"));
}

class InputSensors : public EngineFixture {};

TEST_F(InputSensors, aDesktopHasNoGyroscopeAndReadsZeroEvenWhenSwitchedOn) {
    Input::gyro().SetEnabled(true);
    InputFeed::GyroRotationRate({1, 2, 3});  // stray readings without the sensor
    Step();
    EXPECT_FALSE(Input::supportsGyroscope());
    EXPECT_EQ(Input::gyro().rotationRateUnbiased(), Vector3::zero);
    EXPECT_EQ(Input::acceleration(), Vector3::zero);
}

TEST_F(InputSensors, aGyroscopeIsReadOnlyWhileEnabled) {
    InputFeed::GyroAvailable(true);
    InputFeed::GyroRotationRate({0.5f, -1.f, 0});
    InputFeed::GyroGravity({0, -1, 0});
    Step();
    EXPECT_TRUE(Input::supportsGyroscope());
    EXPECT_EQ(Input::gyro().rotationRate(), Vector3::zero);
    // No Step follows: enabling exposes the reading that was fed earlier.
    Input::gyro().SetEnabled(true);
    EXPECT_EQ(Input::gyro().rotationRate(), Vector3(0.5f, -1.f, 0));
    // Without a separate unbiased reading the plain rate stands in for it.
    EXPECT_EQ(Input::gyro().rotationRateUnbiased(), Vector3(0.5f, -1.f, 0));
    // Once a separate unbiased reading has come in, it replaces the plain rate.
    InputFeed::GyroRotationRateUnbiased({0.4f, -1.f, 0});
    InputFeed::AccelerometerAvailable(true);
    InputFeed::Accelerometer({0, 0, -1});
    Step();
    EXPECT_EQ(Input::gyro().rotationRateUnbiased(), Vector3(0.4f, -1.f, 0));
    EXPECT_EQ(Input::gyro().gravity(), Vector3(0, -1, 0));
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));
}

// A plain TEST without the fixture, so no engine is running when the event is fed. Returning from
// the call is the whole check.
TEST(InputWithoutContext, feedingWithNoEngineDropsTheEvent) {
    InputFeed::Key(KeyCode::A, true);  // must not crash or abort
    SUCCEED();
}

}  // namespace
