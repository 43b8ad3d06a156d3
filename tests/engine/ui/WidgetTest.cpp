/*
 * Drives buttons, toggles, sliders, input fields and scroll views with simulated touches, keys and
 * wheel turns, then checks their state and the events they send. Each group has a fixture that
 * builds its widget on the canvas from UiFixture and hooks up listeners that write to counters or
 * logs. Input is queued through InputFeed and takes effect when a frame is stepped, which Down,
 * Move, Up and Tap do themselves; tests that call InputFeed directly must call Step. Positions are
 * screen pixels with y growing upwards, so expected values follow from the rectangles made in
 * SetUp.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/InputFeed.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "EventProbe.h"
#include "UiFixture.h"
#include "support/Probe.h"

namespace {

// The middle of the screen, where a widget made with anchor and pivot {.5, .5} and no offset is
// centred.
const Vector2 kCentre{640.f, 360.f};

// ---- buttons -------------------------------------------------------------------------

class Buttons : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        // Covers x 540..740 and y 320..400, so a tap at kCentre lands on it.
        button = MakeImage("button", {.5f, .5f}, {.5f, .5f}, {}, {200, 80})
                     ->gameObject()
                     ->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(Buttons, aTapClicksOnceAndAHeldPressTintsTheImage) {
    Down(0, kCentre);
    // Held for several frames so the tint has time to reach the pressed colour, and to show that
    // holding does not repeat the click.
    Hold(10);
    EXPECT_EQ(clicks, 0) << "nothing until the finger lifts";
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_NEAR(button->targetGraphic->tint().r, button->colors.pressedColor.r, 1e-4f);
    Up(0, kCentre);
    EXPECT_EQ(clicks, 1);
    Hold(10);
    EXPECT_NE(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_GT(button->targetGraphic->tint().r, button->colors.pressedColor.r + 0.1f);
}

TEST_F(Buttons, notInteractableOrInALockedGroupItIgnoresTaps) {
    button->interactable = false;
    Tap(kCentre);
    EXPECT_EQ(clicks, 0);
    Hold();
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
    // Switched back on first, so the second tap can only be stopped by the CanvasGroup on the
    // parent canvas.
    button->interactable = true;
    canvasObject->AddComponent<CanvasGroup>()->interactable = false;
    Tap(kCentre);
    EXPECT_EQ(clicks, 0);
}

TEST_F(Buttons, aPersistentListenerPassesItsBoundArgument) {
    auto* target = GameObject::Create("hud")->AddComponent<Probe>();
    // The listener is stored as a target, a method name and an argument, unlike the lambda given
    // to AddListener; the probe records the call and the 3 it was passed.
    button->onClick.AddPersistentListener(target, "Take", 3.f);
    Tap(kCentre);
    EXPECT_EQ(target->calls, 1);
    EXPECT_FLOAT_EQ(target->lastArg, 3.f);
}

TEST_F(Buttons, aCopyKeepsPersistentListenersAimedAtTheCopy) {
    // The probe sits on the button's own object, so copying the object copies the listener's
    // target too. The copied listener must then call the copy's probe and leave this one at 0.
    auto* target = button->gameObject()->AddComponent<Probe>();
    button->onClick.AddPersistentListener(target, "Ping");
    GameObject* copy = Object::Instantiate(button->gameObject(), canvasObject->transform());
    // Press() goes straight to the copy's button, so the result does not depend on which of the
    // two a touch would hit.
    copy->GetComponent<Button>()->Press();
    EXPECT_EQ(copy->GetComponent<Probe>()->calls, 1);
    EXPECT_EQ(target->calls, 0);
    EXPECT_EQ(clicks, 0) << "listeners added by code stay with the original";
}

// ---- toggles -------------------------------------------------------------------------

TEST_F(UiFixture, togglesInAGroupKeepExactlyOneOn) {
    auto* group = canvasObject->AddComponent<ToggleGroup>();
    Toggle* toggles[3];
    for (int i = 0; i < 3; ++i) {
        // Centres fall at x 440, 640 and 840, each 100 wide, so a tap at 640 can only reach
        // toggles[1].
        Image* img = MakeImage("t" + std::to_string(i), {.5f, .5f}, {.5f, .5f},
                               {-200.f + 200.f * i, 0}, {100, 100});
        toggles[i] = img->gameObject()->AddComponent<Toggle>([&](Toggle& t) { t.group = group; });
    }
    toggles[0]->SetIsOn(true);
    int changes = 0;
    // Added after the first toggle is already on, and counts only changes to off: the 1 expected
    // below is the group switching it off when the middle one is tapped.
    toggles[0]->onValueChanged.AddListener([&](bool on) { changes += on ? 0 : 1; });
    Tap({640, 360});  // the middle toggle
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(changes, 1);
    Tap({640, 360});  // tapping the one that is on does not leave none on
    EXPECT_TRUE(toggles[1]->isOn());
}

// ---- sliders -------------------------------------------------------------------------

class Sliders : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        // A 400 x 40 slider across the screen centre: x 440..840, a 20 wide handle.
        GameObject* go = MakeRect("slider", {.5f, .5f}, {.5f, .5f}, {}, {400, 40});
        go->AddComponent<Image>();
        GameObject* fillArea = MakeRect("fill area", {}, {.5f, .5f}, {}, {}, go);
        // Anchors at opposite corners with a zero size delta make the area fill the slider's
        // rectangle. They replace the zero anchors MakeRect was given.
        fillArea->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
        fillArea->GetComponent<RectTransform>()->SetSizeDelta({0, 0});
        // No size of its own, so the width it shows comes from the slider placing it to match the
        // value.
        GameObject* fill = MakeRect("fill", {}, {.5f, .5f}, {}, {0, 0}, fillArea);
        fill->AddComponent<Image>();
        GameObject* handleArea = MakeRect("handle area", {}, {.5f, .5f}, {}, {}, go);
        handleArea->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
        handleArea->GetComponent<RectTransform>()->SetSizeDelta({0, 0});
        GameObject* handle = MakeRect("handle", {}, {.5f, .5f}, {}, {20, 0}, handleArea);
        // Anchored along the left edge from bottom to top: the height follows the area, while the
        // width stays the 20 given as its size.
        handle->GetComponent<RectTransform>()->SetAnchors({0, 0}, {0, 1});
        handle->AddComponent<Image>();
        // The 0..10 range over 400 pixels makes one unit 40 pixels, which the positions in the
        // slider tests rely on.
        slider = go->AddComponent<Slider>([&](Slider& s) {
            s.fillRect = fill->GetComponent<RectTransform>();
            s.handleRect = handle->GetComponent<RectTransform>();
            s.minValue = 0;
            s.maxValue = 10;
        });
        // On the same object as the slider, so it logs the drag events that reach the slider.
        drags = go->AddComponent<DragProbe>();
        slider->onValueChanged.AddListener([this](float v) {
            ++changes;
            last = v;
        });
    }
    Slider* slider = nullptr;
    DragProbe* drags = nullptr;
    int changes = 0;
    // Starts outside the 0..10 range, so a notification that never came cannot pass for a real
    // value.
    float last = -1;
};

TEST_F(Sliders, aDragMovesTheValueAndSendsBeginAndEndDrag) {
    Down(0, {440 + 100, 360});  // a quarter along: the value jumps there
    EXPECT_NEAR(slider->value(), 2.5f, 1e-3f);
    // The finger also drifts upwards, which must not affect a horizontal slider: x alone gives 200
    // / 40 = 5, then 300 / 40 = 7.5.
    Move(0, {440 + 200, 365});
    Move(0, {440 + 300, 370});
    EXPECT_NEAR(slider->value(), 7.5f, 1e-3f);
    EXPECT_NEAR(last, 7.5f, 1e-3f);
    Up(0, {440 + 300, 370});
    EXPECT_EQ(drags->log.Count("BeginDrag:0"), 1);
    EXPECT_EQ(drags->log.Count("EndDrag:0"), 1);
    // One change for the press and one for each move; lifting at the last position adds none.
    EXPECT_EQ(changes, 3);
    // Corner 2 is on the right edge of the fill, expected at x 740 for a value of 7.5.
    const auto fill = slider->fillRect->GetWorldCorners();
    EXPECT_NEAR(fill[2].x, 440 + 300, 1e-2f) << "the fill ends at the value";
}

TEST_F(Sliders, wholeNumbersAndLimitsAreKept) {
    slider->wholeNumbers = true;
    Down(0, {440 + 130, 360});  // 3.25 rounds to 3
    EXPECT_FLOAT_EQ(slider->value(), 3.f);
    Move(0, {900, 360});  // past the end
    EXPECT_FLOAT_EQ(slider->value(), 10.f);
    Up(0, {900, 360});
    // Setting the value from code is held to the range as well, so -5 becomes 0.
    slider->SetValueWithoutNotify(-5);
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
}

TEST_F(Sliders, grabbingTheHandleDoesNotJump) {
    slider->SetValue(5);  // handle centred at x 640
    changes = 0;
    // The handle spans x 630..650. A jump to the finger would give (646 - 440) / 40 = 5.15; the
    // grip offset is kept instead, so 40 pixels of travel add exactly 1.
    Down(0, {646, 360});  // on the handle, 6 px right of its centre
    EXPECT_FLOAT_EQ(slider->value(), 5.f);
    Move(0, {686, 360});
    EXPECT_NEAR(slider->value(), 6.f, 1e-3f) << "moves by the finger's travel";
    Up(0, {686, 360});
}

// ---- input fields --------------------------------------------------------------------

struct FieldCase {
    // Becomes part of the GoogleTest name, so it must be unique and made of letters and digits.
    const char* name;
    InputField::ContentType type;
    // Counted in characters, not bytes; 0 means no limit.
    int limit;
    const char* typed;
    const char* expected;
};

class FieldTyping : public UiFixture, public testing::WithParamInterface<FieldCase> {};

TEST_P(FieldTyping, keepsToItsContentTypeAndLimit) {
    GameObject* go = MakeRect("field", {.5f, .5f}, {.5f, .5f}, {}, {300, 40});
    go->AddComponent<Image>();
    auto* field = go->AddComponent<InputField>([&](InputField& f) {
        f.contentType = GetParam().type;
        f.characterLimit = GetParam().limit;
    });
    field->ActivateInputField();
    field->Type(GetParam().typed);
    EXPECT_EQ(field->text(), GetParam().expected);
}

// Typed text is filtered before the limit counts it: the pin row drops a and b from 12ab3456 and
// still keeps four digits, where counting them would leave 12. The number rows drop a second minus
// or point but keep the digits after it, and the name row also squeezes two spaces into one.
const FieldCase kFields[] = {
    {"standardTakesAnything", InputField::ContentType::Standard, 0, "Hi <b>there</b>!",
     "Hi <b>there</b>!"},
    {"limitCountsCharactersNotBytes", InputField::ContentType::Standard, 3, "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
     "\xc3\xa9\xc3\xa9\xc3\xa9"},
    {"integerKeepsDigitsAndALeadingMinus", InputField::ContentType::IntegerNumber, 0, "-12a-3",
     "-123"},
    {"decimalTakesOnePoint", InputField::ContentType::DecimalNumber, 0, "3.1.4", "3.14"},
    {"alphanumericDropsPunctuation", InputField::ContentType::Alphanumeric, 0, "ab-c 1!", "abc1"},
    {"nameCapitalisesWords", InputField::ContentType::Name, 0, "jOHN  o'neil", "John O'neil"},
    {"pinIsDigitsOnly", InputField::ContentType::Pin, 4, "12ab3456", "1234"},
    {"singleLineDropsNewlines", InputField::ContentType::Standard, 0, "a\nb", "ab"},
};

INSTANTIATE_TEST_SUITE_P(Table, FieldTyping, testing::ValuesIn(kFields),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, anInputFieldFocusesOnTapAndEndsEditOnSubmitOrTapElsewhere) {
    GameObject* go = MakeRect("field", {.5f, .5f}, {.5f, .5f}, {}, {300, 40});
    go->AddComponent<Image>();
    GameObject* label = MakeRect("text", {}, {.5f, .5f}, {}, {}, go);
    auto* text = label->AddComponent<Text>();
    auto* field = go->AddComponent<InputField>([&](InputField& f) {
        f.textComponent = text;
        // Keeps the caret from blinking, so the check for the trailing | does not depend on the
        // frame it runs in.
        f.caretBlinkRate = 0;
    });
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });
    Tap(kCentre);
    EXPECT_TRUE(field->isFocused());
    field->Type("<color=red>x");
    Hold();
    EXPECT_EQ(text->text(), "<color=red>x|") << "shown as typed, with the caret";
    EXPECT_FALSE(text->supportRichText());
    field->Submit();
    EXPECT_FALSE(field->isFocused());
    // Comparing the whole list also proves that Submit ended the edit once, not again through the
    // loss of focus.
    EXPECT_EQ(ended, std::vector<std::string>{"<color=red>x"});
    Tap(kCentre);
    // Takes off the x at the end of the text kept from the first edit. The tap at {10, 10} is
    // outside the field and must report this shorter text.
    field->Backspace();
    Tap({10, 10});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.back(), "<color=red>");
}

class Typing : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* go = MakeRect("field", {.5f, .5f}, {.5f, .5f}, {}, {300, 40});
        go->AddComponent<Image>();
        auto* text = MakeRect("text", {}, {.5f, .5f}, {}, {}, go)->AddComponent<Text>();
        field = go->AddComponent<InputField>([&](InputField& f) {
            f.textComponent = text;
            f.caretBlinkRate = 0;
        });
        field->onEndEdit.AddListener([this](std::string s) { ended.push_back(s); });
    }
    // Goes down in one frame and up in the next, so the key is released again before the test goes
    // on.
    void Press(KeyCode key) {
        InputFeed::Key(key, true);
        Step();
        InputFeed::Key(key, false);
        Step();
    }
    InputField* field = nullptr;
    std::vector<std::string> ended;
};

TEST_F(Typing, theFocusedFieldTakesTypedKeysBackspaceAndReturn) {
    InputFeed::TextInput("ignored");
    Step();
    EXPECT_EQ(field->text(), "") << "not focused yet";
    Tap(kCentre);
    InputFeed::TextInput("ab");
    // Order matters here: ab, backspace, c gives ac, whereas handling all text before the keys
    // would give ab.
    InputFeed::Key(KeyCode::Backspace, true);
    InputFeed::TextInput("c");  // all in one frame, kept in the order typed
    Step();
    InputFeed::Key(KeyCode::Backspace, false);
    Step();
    EXPECT_EQ(field->text(), "ac");
    Press(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"ac"});
    InputFeed::TextInput("zz");
    Step();
    EXPECT_EQ(field->text(), "ac") << "typing stops with the edit";
}

TEST_F(Typing, aPhoneShowsItsKeyboardWhileTheFieldIsFocused) {
    std::vector<bool> shown;
    // The first function tells whether the platform has an on-screen keyboard, the second is
    // called to show or hide it.
    TouchScreenKeyboard::SetPlatform({[] { return true; }, [&](bool v) { shown.push_back(v); }});
    field->contentType = InputField::ContentType::Pin;
    Tap(kCentre);
    EXPECT_TRUE(TouchScreenKeyboard::visible());
    EXPECT_EQ(TouchScreenKeyboard::type(), TouchScreenKeyboard::Type::NumberPad);
    Tap({10, 10});
    EXPECT_FALSE(TouchScreenKeyboard::visible());
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

TEST_F(Typing, aDesktopLeavesItsTextInputAlone) {
    std::vector<bool> shown;
    // With the first function returning false, visible() still follows the focus, but the show and
    // hide function must not be called.
    TouchScreenKeyboard::SetPlatform({[] { return false; }, [&](bool v) { shown.push_back(v); }});
    Tap(kCentre);
    EXPECT_TRUE(TouchScreenKeyboard::visible()) << "a field wants text";
    field->DeactivateInputField();
    EXPECT_TRUE(shown.empty());
}

// ---- scroll views --------------------------------------------------------------------

class Scrolling : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        // A 300 x 200 view at the centre with 600 units of content hanging from its top.
        GameObject* view = MakeRect("view", {.5f, .5f}, {.5f, .5f}, {}, {300, 200});
        view->AddComponent<Image>();
        // Anchor and pivot are both at the top edge, so an anchored y of 0 is the top of the list
        // and 600 - 200 = 400 is the bottom.
        GameObject* content = MakeRect("content", {.5f, 1}, {.5f, 1}, {}, {300, 600}, view);
        // The view's top is at y 460, so the row covers y 410..450 before any scrolling.
        row = MakeImage("row", {.5f, 1}, {.5f, 1}, {0, -10}, {300, 40}, content)
                  ->gameObject()
                  ->AddComponent<Button>();
        scroll = view->AddComponent<ScrollRect>([&](ScrollRect& s) {
            s.content = content->GetComponent<RectTransform>();
            s.horizontal = false;
        });
        row->onClick.AddListener([this] { ++clicks; });
    }
    ScrollRect* scroll = nullptr;
    Button* row = nullptr;
    int clicks = 0;
};

TEST_F(Scrolling, dragOnARowScrollsTheViewAndDoesNotClickIt) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-4f) << "starts at the top";
    scroll->inertia = false;  // measured where the finger leaves it, without the glide
    Down(0, {640, 430});  // on the row near the view's top
    Move(0, {640, 480});
    Move(0, {640, 530});
    Up(0, {640, 530});
    EXPECT_EQ(clicks, 0);
    // The finger went up 100 pixels and the content with it. Of the 400 it can scroll, that leaves
    // 1 - 100 / 400 = 0.75, as 1 is the top.
    EXPECT_NEAR(scroll->content->anchoredPosition().y, 100.f, 1.f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 0.01f);
}

TEST_F(Scrolling, contentPulledPastTheEndSpringsBack) {
    Down(0, {640, 400});
    Move(0, {640, 300});  // pulls the top of the content down into the view
    Move(0, {640, 250});
    Up(0, {640, 250});
    // Only a loose bound, since the content need not follow the finger's full 150 pixels past the
    // end.
    EXPECT_LT(scroll->content->anchoredPosition().y, -10.f);
    Hold(90);
    EXPECT_NEAR(scroll->content->anchoredPosition().y, 0.f, 0.5f);
}

TEST_F(Scrolling, theWheelOverTheViewScrollsItAndElsewhereDoesNot) {
    // Without springing past the ends the offset can be compared exactly, as long as two wheel
    // steps stay within the 400 units of scroll.
    scroll->movementType = ScrollRect::MovementType::Clamped;
    InputFeed::MouseMove({20.f, 20.f});
    InputFeed::Wheel(-2.f);
    Step();
    EXPECT_NEAR(scroll->content->anchoredPosition().y, 0.f, 1e-3f) << "not over the view";
    InputFeed::MouseMove({640.f, 360.f});
    InputFeed::Wheel(-2.f);  // towards the user: further down the list
    Step();
    EXPECT_NEAR(scroll->content->anchoredPosition().y, 2.f * scroll->scrollSensitivity, 1e-3f);
}

TEST_F(Scrolling, aTapOnARowStillClicksIt) {
    Tap({640, 430});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Scrolling, rowsOutsideTheViewCannotBeTouched) {
    scroll->content->GetComponent<RectTransform>();
    scroll->viewport = scroll->GetComponent<RectTransform>();
    scroll->gameObject()->AddComponent<RectMask2D>();
    // Position 0 is the bottom of the list, which moves the content up by 600 - 200 = 400.
    scroll->SetVerticalNormalizedPosition(0.f);  // the row is now 400 units above the view
    Step();
    Tap({640, 470 + 40});
    EXPECT_EQ(clicks, 0);
}

}  // namespace
