#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "vehicles/MobileInputPlanes.h"

namespace {

// A 1000 x 500 screen with the pad's corner at (0.1, 0.5) of it and its side 0.4 of the
// height: pixels 100..300 across and 250..450 down from the top, centre (200, 350) down, which
// is (200, 150) up from the bottom where touches are measured.
constexpr float kSens = 2.f;

class MobileInputPlanesTest : public EngineFixture {
protected:
    void SetUp() override { Screen::ReportSize(1000, 500); }
    // A frame with the finger where the test puts it, then the owner's per-frame call.
    void Frame() {
        Step(1, 0.02f);
        pad.UpdateGamePad();
    }
    MobileInputPlanes pad{0.1f, 0.5f, 0.4f, kSens, nullptr, nullptr};
};

struct PadCase {
    const char* name;
    Vector2 down;       // where the finger comes down, from the bottom-left
    Vector2 movedTo;    // where it is a frame later
    bool moving;
    Vector2 vector;     // divided by the sensitivity
};

const PadCase kPad[] = {
    {"centreIsZero", {200, 150}, {200, 150}, true, {0, 0}},
    {"rightEdgeIsAlmostPlusOne", {200, 150}, {299, 150}, true, {0.99f, 0}},
    {"leftEdgeIsMinusOne", {200, 150}, {100, 150}, true, {-1.f, 0}},
    {"nearTheTopIsMinusOneForYGrowsDownward", {200, 150}, {200, 249}, true, {0, -0.99f}},
    {"nearTheBottomIsPlusOne", {200, 150}, {200, 51}, true, {0, 0.99f}},
    {"aFingerDownOutsideThePadDoesNotMoveIt", {600, 150}, {200, 150}, false, {0, 0}},
    {"slidingOffThePadLetsItGo", {200, 150}, {400, 150}, false, {0, 0}},
};

class MobileInputPlanesPad : public MobileInputPlanesTest, public testing::WithParamInterface<PadCase> {};

TEST_P(MobileInputPlanesPad, givesTheStickVectorScaledBySensitivity) {
    InputFeed::PointerDown(3, GetParam().down);
    Frame();
    InputFeed::PointerMove(3, GetParam().movedTo);
    Frame();
    EXPECT_EQ(pad.isMovingGamepad, GetParam().moving);
    const Vector2 v = pad.GetGamepadVector();
    EXPECT_NEAR(v.x, GetParam().vector.x * kSens, 1e-4f);
    EXPECT_NEAR(v.y, GetParam().vector.y * kSens, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, MobileInputPlanesPad, testing::ValuesIn(kPad),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MobileInputPlanesTest, untouchedThePadGivesZeroAndSizesItselfToTheScreen) {
    Frame();
    EXPECT_FALSE(pad.isMovingGamepad);
    EXPECT_EQ(pad.GetGamepadVector(), Vector2::zero);
    EXPECT_FLOAT_EQ(pad.actualGamePadSize, 200.f);
    EXPECT_EQ(pad.actualGamePadPosition, Vector2(100.f, 250.f));
    EXPECT_FLOAT_EQ(pad.gamePadThumbSize, 0.3f);
}

TEST_F(MobileInputPlanesTest, theFingerThatCameDownLastTakesThePad) {
    InputFeed::PointerDown(1, {700, 300});  // another finger elsewhere on the screen
    Frame();
    InputFeed::PointerDown(6, {250, 150});
    Frame();
    EXPECT_EQ(pad.fingerId, 6);
    EXPECT_NEAR(pad.GetGamepadVector().x, 0.5f * kSens, 1e-4f);
    // The pointer is the first touch, whichever finger holds the pad.
    EXPECT_EQ(MobileInputPlanes::GetMousePosition(), Vector2(700.f, 200.f));
    // The other finger moving does not steer.
    InputFeed::PointerMove(1, {720, 320});
    Frame();
    EXPECT_NEAR(pad.GetGamepadVector().x, 0.5f * kSens, 1e-4f);
    InputFeed::PointerUp(6, {250, 150});
    Frame();
    Frame();
    EXPECT_FALSE(pad.isMovingGamepad);
    EXPECT_EQ(pad.GetGamepadVector(), Vector2::zero);
}

TEST_F(MobileInputPlanesTest, withoutRealTouchesTheMouseSteers) {
    InputFeed::MouseMove({200, 150});
    InputFeed::MouseButton(0, true, {200, 150});
    Frame();
    ASSERT_TRUE(pad.isMovingGamepad);
    InputFeed::MouseMove({150, 200});
    Frame();
    const Vector2 v = pad.GetGamepadVector();
    EXPECT_NEAR(v.x, -0.5f * kSens, 1e-4f);
    EXPECT_NEAR(v.y, -0.5f * kSens, 1e-4f);
    EXPECT_EQ(MobileInputPlanes::GetMousePosition(), Vector2(150.f, 300.f));
}

TEST_F(MobileInputPlanesTest, drawingPlacesThePadAndShowsTheThumbOnlyWhileTouched) {
    GameObject* layer = DefaultControls::CreateCanvas("Pad Layer", {1000.f, 500.f});
    layer->GetComponent<Canvas>()->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    Frame();
    pad.DrawGamePad(layer);
    Step(1, 0.02f);
    Transform* padImg = layer->transform()->Find("Game Pad");
    Transform* thumbImg = layer->transform()->Find("Game Pad Thumb");
    ASSERT_NE(padImg, nullptr);
    ASSERT_NE(thumbImg, nullptr);
    auto* rt = padImg->gameObject()->GetComponent<RectTransform>();
    EXPECT_EQ(rt->anchoredPosition(), Vector2(100.f, 50.f));  // 250 down from the top of 500, 200 tall
    EXPECT_EQ(rt->sizeDelta(), Vector2(200.f, 200.f));
    EXPECT_FALSE(thumbImg->gameObject()->activeSelf());

    InputFeed::PointerDown(2, {230, 170});
    Frame();
    pad.DrawGamePad(layer);
    EXPECT_TRUE(thumbImg->gameObject()->activeSelf());
    auto* thumb = thumbImg->gameObject()->GetComponent<RectTransform>();
    // A 60-pixel thumb centred on the finger.
    EXPECT_EQ(thumb->sizeDelta(), Vector2(60.f, 60.f));
    EXPECT_NEAR(thumb->anchoredPosition().x, 200.f, 1e-3f);
    EXPECT_NEAR(thumb->anchoredPosition().y, 140.f, 1e-3f);

    // The thumb's side is its share of the pad's.
    pad.gamePadThumbSize = 0.25f;
    pad.DrawGamePad(layer);
    EXPECT_EQ(thumb->sizeDelta(), Vector2(50.f, 50.f));
}

}  // namespace
