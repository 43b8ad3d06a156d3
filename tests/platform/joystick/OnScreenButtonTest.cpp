#include <gtest/gtest.h>

#include <string>

#include "ControlsFixture.h"
#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "platform/joystick/OnScreenButton.h"
#include "platform/joystick/OnScreenControls.h"
#include "platform/joystick/OnScreenStick.h"

namespace {

// Counts, frame by frame, what a game component reading "Jump" sees.
class JumpReader final : public Behaviour {
public:
    int downs = 0;
    int ups = 0;
    int heldFrames = 0;

protected:
    void Update() override {
        downs += Input::GetButtonDown("Jump");
        ups += Input::GetButtonUp("Jump");
        heldFrames += Input::GetButton("Jump");
    }
};

// The jump button, 120 across, centred 100 units in from the lower right corner: at
// (1180, 100) on a 1280x720 screen.
constexpr Vector2 kJump{1180.f, 100.f};

class Buttons : public ControlsFixture {
public:
    void SetUp() override {
        ControlsFixture::SetUp();
        jump = OnScreenControls::CreateButton(hud, "Jump Button", "JUMP", "Jump", {1, 0},
                                              {-100, 100}, 120, Color(0.2f, 0.6f, 1.f, 0.8f));
        reader = GameObject::Create("Reader")->AddComponent<JumpReader>();
        Step();
    }
    OnScreenButton* jump = nullptr;
    JumpReader* reader = nullptr;
};

TEST_F(Buttons, aPressIsHeldUntilTheFingerLiftsAndEachEdgeIsSeenOnce) {
    Down(1, kJump);
    Step(3);
    EXPECT_TRUE(jump->isHeld());
    EXPECT_TRUE(VirtualInput::GetButton("Jump"));
    // The finger sliding off the button still holds it, as a thumb does.
    Move(1, {900.f, 400.f});
    EXPECT_TRUE(VirtualInput::GetButton("Jump"));
    Up(1, {900.f, 400.f});
    Step(3);
    EXPECT_FALSE(VirtualInput::GetButton("Jump"));
    EXPECT_EQ(reader->downs, 1);
    EXPECT_EQ(reader->ups, 1);
    EXPECT_GE(reader->heldFrames, 5);
}

TEST_F(Buttons, twoFingersOnOneButtonMakeOnePressThatEndsWithTheLast) {
    Down(1, kJump);
    Down(2, kJump + Vector2(20, 20));
    Up(1, kJump);
    EXPECT_TRUE(VirtualInput::GetButton("Jump"));
    Up(2, kJump);
    Step(2);
    EXPECT_FALSE(VirtualInput::GetButton("Jump"));
    EXPECT_EQ(reader->downs, 1);
    EXPECT_EQ(reader->ups, 1);
}

TEST_F(Buttons, workWhileAnotherThumbHoldsTheStick) {
    OnScreenControls::CreateStick(hud, "Move Stick", {0, 0}, {40, 40}, {300, 300}, 200,
                                  "Horizontal", "Vertical");
    Step();
    Down(1, {190.f, 290.f});  // the top of the stick's rim
    Down(2, kJump);
    Up(2, kJump);
    Step();
    EXPECT_EQ(reader->downs, 1);
    EXPECT_NEAR(VirtualInput::GetAxis("Vertical"), 1.f, 1e-4f);
}

TEST_F(Buttons, aButtonSwitchedOffWhileHeldIsLetGoAndALostTouchToo) {
    Down(1, kJump);
    jump->gameObject()->SetActive(false);
    Step(2);
    EXPECT_FALSE(VirtualInput::GetButton("Jump"));
    EXPECT_EQ(reader->ups, 1);
    // The finger lifting later does not let go a second time.
    Up(1, kJump);
    Step();
    EXPECT_EQ(reader->ups, 1);

    jump->gameObject()->SetActive(true);
    Down(2, kJump);
    InputFeed::PointerCancel(2);
    Step(2);
    EXPECT_FALSE(VirtualInput::GetButton("Jump"));
    EXPECT_EQ(reader->downs, 2);
    EXPECT_EQ(reader->ups, 2);
}

}  // namespace
