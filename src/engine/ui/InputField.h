#pragma once

// A one-line (or multi-line) text entry: cheat codes, the chat line, player names. Tapping it
// focuses it; while focused it opens the phone's on-screen keyboard, takes the frame's typed
// text (a phone's keyboard and a desktop's keys arrive the same way) and shows a blinking
// caret. Characters are checked against
// the content type and the character limit as they arrive; the text shows in its text
// component with markup off, since players typed it. onEndEdit fires when editing ends
// (Return on a single line, or focus moving away).

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

class Text;

class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
public:
    enum class ContentType {
        Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name,
        EmailAddress, Password, Pin,
    };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;    // characters (not bytes); 0 for no limit
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    char32_t asteriskChar = U'*';
    float caretBlinkRate = 0.85f;  // blinks a second
    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Keeps to the limit and the content type; fires onValueChanged when it changes.
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    // Ends editing (fires onEndEdit once).
    void DeactivateInputField();

    // Keyboard input while focused, as the frame delivers it.
    void Type(std::string_view utf8);
    void Backspace();
    // Return: ends a single line (and a submitting multi-line), else starts a new line.
    void Submit();

    void OnPointerClick(PointerEventData& e) override;
    void OnUpdateSelected(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    // The part of `utf8` this field accepts after `current`, character by character.
    std::string Validate(std::string_view current, std::string_view utf8) const;
    // Types the frame's text: characters, '\b' for backspace, '\n' for return.
    void TypeFromInput(std::string_view typed);
    TouchScreenKeyboard::Type KeyboardType() const;
    void Set(std::string_view value, bool notify);
    void ShowText();

    std::string text_;
    bool focused_ = false;
    float focusTime_ = 0.f;
};
