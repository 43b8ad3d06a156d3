/*
 * Builds ready-made widgets, plays touches and typed text on them, and checks both the value held
 * and what the widget shows. The tests rely on a 1280 x 720 screen with the widget at its centre,
 * so {640, 360} hits it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "UiFixture.h"

namespace {

using DC = DefaultControls;

// Ready-made widgets work as built, with nothing but placing them.
class Controls : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        hud = DC::CreateCanvas("HUD", {1280, 720});
    }
    GameObject* hud = nullptr;
};

TEST_F(Controls, aSliderFollowsTheFingerAndItsFillEndsAtTheHandle) {
    Slider* slider = DC::CreateSlider(hud, "Zoom");
    DC::Place(slider->gameObject(), {.5f, .5f}, {.5f, .5f}, {}, {428, 36});
    Step();
    // The handle slides over 428 - 28 = 400 units centred on the screen.
    Down(0, {440, 360});
    Move(0, {540, 362});
    // The travel runs from 440 to 740, 300 of the 400 units, so the value is 300 / 400 = 0.75.
    Move(0, {740, 362});
    EXPECT_NEAR(slider->value(), 0.75f, 0.01f);
    Up(0, {740, 362});
    const auto handle = slider->handleRect->GetWorldCorners();
    const auto fill = slider->fillRect->GetWorldCorners();
    EXPECT_NEAR((handle[0].x + handle[2].x) / 2, 740.f, 1.f);
    EXPECT_GT(fill[2].x, (handle[0].x + handle[2].x) / 2) << "the fill ends under the handle";
    // Ending between the handle's centre and its right edge, the fill leaves no gap and does not
    // stick out.
    EXPECT_LT(fill[2].x, handle[2].x);
}

TEST_F(Controls, aToggleFlipsAndShowsItsCheckmark) {
    Toggle* toggle = DC::CreateToggle(hud, "Sound", "Sound");
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    Step();
    EXPECT_EQ(toggle->graphic->tint().a, 0.f) << "starts off";
    Tap({640, 360});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(toggle->graphic->tint().a, 1.f);
    Tap({640, 360});
    EXPECT_EQ(toggle->graphic->tint().a, 0.f);
    // Exactly one call for each tap, carrying the new state.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(Controls, anInputFieldSwapsItsPlaceholderForWhatIsTyped) {
    InputField* field = DC::CreateInputField(hud, "Cheat", "Enter a code");
    // Without blinking the caret stays visible, so the trailing bar in the expected text does not
    // depend on when the frame falls.
    field->caretBlinkRate = 0;
    Step();
    EXPECT_TRUE(field->placeholder->enabled());
    Tap({640, 360});
    InputFeed::TextInput("ROCKET");
    Step();
    EXPECT_FALSE(field->placeholder->enabled());
    EXPECT_EQ(field->textComponent->text(), "ROCKET|");
}

TEST_F(Controls, aScrollViewStacksItsRowsAndScrollsThem) {
    ScrollRect* view = DC::CreateScrollView(hud, "Maps");
    // Without inertia the content stops where the finger leaves it, so the offset equals the drag.
    view->inertia = false;
    GameObject* content = view->content->gameObject();
    for (int i = 0; i < 10; ++i) {
        Button* row = DC::CreateButton(content, "Row", "Map");
        row->gameObject()->AddComponent<LayoutElement>()->preferredHeightValue = 40;
    }
    Step();
    // Ten rows of 40 and nine gaps of 6 between them make 454.
    EXPECT_NEAR(view->content->rect().height, 10 * 40 + 9 * 6, 0.5f);
    Down(0, {640, 300});
    Move(0, {640, 340});
    Move(0, {640, 400});
    Up(0, {640, 400});
    // The finger went from y = 300 to 400, and the content follows it by the same 100 units.
    EXPECT_NEAR(view->content->anchoredPosition().y, 100.f, 1.f);
}

}  // namespace
