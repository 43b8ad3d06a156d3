#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "platform/joystick/OnScreenControls.h"
#include "platform/joystick/OnScreenStick.h"

namespace {

// On a 1280x720 screen: the move stick's drag area is 300 units square, 40 from the lower
// left corner, so its base (200 across) is centred at (190, 190) with a 100 pixel radius;
// the look stick mirrors it on the right.
constexpr Vector2 kLeft{190.f, 190.f};
constexpr Vector2 kRight{1090.f, 190.f};
constexpr float kRadius = 100.f;
// Half a radius past the 0.1 dead zone reads (0.5 - 0.1) / 0.9.
constexpr float kHalf = 0.4f / 0.9f;

class Sticks : public ControlsFixture {
public:
    void SetUp() override {
        ControlsFixture::SetUp();
        move = OnScreenControls::CreateStick(hud, "Move Stick", {0, 0}, {40, 40}, {300, 300}, 200,
                                             "Horizontal", "Vertical");
        look = OnScreenControls::CreateStick(hud, "Look Stick", {1, 0}, {-40, 40}, {300, 300},
                                             200, "Horizontal2", "Vertical2");
        Step();
    }
    static float Axis(const char* name) { return VirtualInput::GetAxis(name); }
    static Vector2 HandleAt(const OnScreenStick* s) { return s->handle->anchoredPosition(); }

    OnScreenStick* move = nullptr;
    OnScreenStick* look = nullptr;
};

TEST_F(Sticks, twoTouchesOnTwoSticksGiveTwoIndependentAxisPairs) {
    Down(1, kLeft + Vector2(kRadius * 0.5f, 0));
    Down(2, kRight + Vector2(0, -kRadius));
    EXPECT_NEAR(Axis("Horizontal"), kHalf, 1e-4f);
    EXPECT_NEAR(Axis("Vertical"), 0.f, 1e-6f);
    EXPECT_NEAR(Axis("Horizontal2"), 0.f, 1e-6f);
    EXPECT_NEAR(Axis("Vertical2"), -1.f, 1e-4f);
    // What the game reads goes through the input layer's named axes.
    EXPECT_NEAR(Input::GetAxis("Vertical2"), -1.f, 1e-4f);

    // Moving one thumb leaves the other stick as it is, frame after frame.
    Move(1, kLeft + Vector2(0, kRadius * 2));
    Step(5);
    EXPECT_NEAR(Axis("Horizontal"), 0.f, 1e-6f);
    EXPECT_NEAR(Axis("Vertical"), 1.f, 1e-4f);
    EXPECT_NEAR(Axis("Vertical2"), -1.f, 1e-4f);

    // Lifting one leaves the other held.
    Up(1, kLeft + Vector2(0, kRadius * 2));
    EXPECT_FALSE(move->isHeld());
    EXPECT_EQ(Axis("Vertical"), 0.f);
    EXPECT_TRUE(look->isHeld());
    EXPECT_NEAR(Axis("Vertical2"), -1.f, 1e-4f);
}

TEST_F(Sticks, followsItsFingerFromTheFirstPixel) {
    move->deadZone = 0;
    Down(1, kLeft);
    // Well under the event system's drag threshold: a stick must not wait for it.
    Move(1, kLeft + Vector2(6, 0));
    EXPECT_NEAR(Axis("Horizontal"), 0.06f, 1e-4f);
    EXPECT_NEAR(HandleAt(move).x, 6.f, 1e-3f);
}

TEST_F(Sticks, theHandleStopsAtTheRimAndSpringsBackWhenTheFingerLifts) {
    Down(1, kLeft);
    Move(1, kLeft + Vector2(-3 * kRadius, 3 * kRadius));
    const Vector2 h = HandleAt(move);
    EXPECT_NEAR(h.magnitude(), kRadius, 1e-2f);
    EXPECT_LT(h.x, 0.f);
    EXPECT_NEAR(move->value().magnitude(), 1.f, 1e-4f);

    Up(1, kLeft + Vector2(-3 * kRadius, 3 * kRadius));
    EXPECT_EQ(HandleAt(move), Vector2::zero);
    EXPECT_EQ(Axis("Horizontal"), 0.f);
    EXPECT_EQ(Axis("Vertical"), 0.f);
}

TEST_F(Sticks, aSecondFingerOnAHeldStickAndAFingerOutsideItChangeNothing) {
    Down(1, kLeft + Vector2(kRadius * 0.5f, 0));
    Down(2, kLeft + Vector2(-kRadius, 0));   // the same stick
    Down(3, {640.f, 500.f});                  // the middle of the screen
    Move(2, kLeft + Vector2(0, -kRadius));
    EXPECT_NEAR(Axis("Horizontal"), kHalf, 1e-4f);
    EXPECT_NEAR(Axis("Vertical"), 0.f, 1e-6f);
    EXPECT_FALSE(look->isHeld());

    // The first finger lifting does not hand the stick to the second.
    Up(1, kLeft);
    Move(2, kLeft + Vector2(kRadius, 0));
    EXPECT_FALSE(move->isHeld());
    EXPECT_EQ(Axis("Horizontal"), 0.f);
}

TEST_F(Sticks, aLostTouchOrASwitchedOffStickLetsGo) {
    Down(1, kLeft + Vector2(kRadius, 0));
    Down(2, kRight + Vector2(kRadius, 0));
    Cancel(1);
    EXPECT_FALSE(move->isHeld());
    EXPECT_EQ(Axis("Horizontal"), 0.f);

    look->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(Axis("Horizontal2"), 0.f);
    // Back on, it waits for a new touch.
    look->gameObject()->SetActive(true);
    Move(2, kRight + Vector2(-kRadius, 0));
    EXPECT_EQ(Axis("Horizontal2"), 0.f);
    EXPECT_EQ(HandleAt(look), Vector2::zero);
}

TEST_F(Sticks, aFloatingStickCentresUnderTheFingerAndGoesBackAfterwards) {
    move->floating = true;
    const Vector2 rest = move->background->anchoredPosition();
    const Vector2 landing = kLeft + Vector2(60, -40);
    Down(1, landing);
    EXPECT_EQ(move->value(), Vector2::zero);
    EXPECT_NEAR(move->background->anchoredPosition().x, rest.x + 60, 1e-3f);
    EXPECT_NEAR(move->background->anchoredPosition().y, rest.y - 40, 1e-3f);
    Move(1, landing + Vector2(0, kRadius));
    EXPECT_NEAR(Axis("Vertical"), 1.f, 1e-4f);
    Up(1, landing + Vector2(0, kRadius));
    EXPECT_EQ(move->background->anchoredPosition(), rest);
}

TEST_F(Sticks, onABiggerScreenTheSameShareOfTheRadiusGivesTheSameValue) {
    // The canvas scales 1280x720 up to 2560x1440: twice the pixels per unit.
    Screen::SetResolution(2560, 1440, false);
    Step();
    Down(1, kLeft * 2 + Vector2(kRadius, 0));  // half of a 200 pixel radius
    EXPECT_NEAR(Axis("Horizontal"), kHalf, 1e-3f);
    EXPECT_NEAR(HandleAt(move).x, kRadius * 0.5f, 1e-2f);  // canvas units
}

}  // namespace
