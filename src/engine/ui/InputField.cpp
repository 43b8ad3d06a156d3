/*
 * Keeps a line or block of text that is edited at its end, and shows it with a caret, a mask or a
 * placeholder. Typed input is split by TypeFromInput into Type, Backspace and Submit, which act
 * only while the field has focus. New text passes through Validate, and a change to text_ is
 * followed by ShowText and then, unless silenced, onValueChanged. Focus begins in
 * ActivateInputField and ends in DeactivateInputField, which reports the final text through
 * onEndEdit.
 */
#include "engine/ui/InputField.h"

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace {

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Changes ASCII letters only; other characters pass through as they are.
char32_t Upper(char32_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
char32_t Lower(char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
bool Contains(const std::vector<char32_t>& s, char32_t c) {
    for (char32_t x : s) {
        if (x == c) return true;
    }
    return false;
}
// The at sign is missing because Validate gives it a rule of its own.
constexpr std::u32string_view kEmailSpecials = U"!#$%&'*+-/=?^_`{|}~.";

}  // namespace

// ---- text ----------------------------------------------------------------------------

std::string InputField::Validate(std::string_view current, std::string_view utf8) const {
    // Returns just the accepted part of utf8; current serves as context for the limit and the
    // rules on position. For an integer field holding "12", typing "-3" gives back "3".
    std::vector<char32_t> text = RichText::Decode(current);
    const std::size_t start = text.size();
    for (char32_t c : RichText::Decode(utf8)) {
        // Counts decoded characters, not bytes, including those already in the field. A limit of 0
        // or less means none.
        if (characterLimit > 0 && static_cast<int>(text.size()) >= characterLimit) break;
        if (c == '\r') c = '\n';
        // Line breaks skip the content rules, and are dropped for the other line types.
        if (c == '\n') {
            if (lineType == LineType::MultiLineNewline) text.push_back(c);
            continue;
        }
        if (c < 0x20 || c == 0x7f || c == 0xfffd) continue;
        const char32_t last = text.empty() ? 0 : text.back();
        switch (contentType) {
            case ContentType::IntegerNumber:
                if (IsDigit(c) || (c == '-' && text.empty())) text.push_back(c);
                break;
            case ContentType::Pin:
                if (IsDigit(c)) text.push_back(c);
                break;
            case ContentType::DecimalNumber:
                // One dot is let in, so "1.2.3" becomes "1.23".
                if (IsDigit(c) || (c == '-' && text.empty()) || (c == '.' && !Contains(text, '.'))) {
                    text.push_back(c);
                }
                break;
            case ContentType::Alphanumeric:
                if (IsDigit(c) || IsAsciiLetter(c)) text.push_back(c);
                break;
            case ContentType::Name:
                // Words start with a capital; single spaces and apostrophes between letters.
                if (IsAsciiLetter(c) || c > 0x7f) {
                    // Turns "jOHN smith" into "John Smith".
                    text.push_back(text.empty() || last == ' ' ? Upper(c) : Lower(c));
                } else if (c == ' ' && !text.empty() && last != ' ' && last != '\'') {
                    text.push_back(c);
                } else if (c == '\'' && !text.empty() && last != ' ' && last != '\'') {
                    text.push_back(c);
                }
                break;
            case ContentType::EmailAddress:
                // Takes one at sign, not in first place, and no leading or doubled dot: "a..b@@c"
                // becomes "a.b@c".
                if (IsDigit(c) || IsAsciiLetter(c) ||
                    (c == '@' && !Contains(text, '@') && !text.empty()) ||
                    (kEmailSpecials.find(c) != std::u32string_view::npos &&
                     !(c == '.' && (last == '.' || text.empty())))) {
                    text.push_back(c);
                }
                break;
            default:
                text.push_back(c);
                break;
        }
    }
    return RichText::Encode(std::vector<char32_t>(text.begin() + static_cast<long>(start), text.end()));
}

void InputField::SetText(std::string_view value) { Set(value, true); }

void InputField::SetTextWithoutNotify(std::string_view value) { Set(value, false); }

void InputField::Set(std::string_view value, bool notify) {
    std::string accepted = Validate("", value);
    // Compares what was accepted, so letters set on an empty integer field change nothing and
    // raise no event.
    if (accepted == text_) return;
    text_ = std::move(accepted);
    ShowText();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::Type(std::string_view utf8) {
    if (!focused_) return;
    const std::string added = Validate(text_, utf8);
    if (added.empty()) return;
    text_ += added;
    ShowText();
    onValueChanged.Invoke(text_);
}

void InputField::Backspace() {
    if (!focused_ || text_.empty()) return;
    // Decoded first so that a whole character goes, not the last byte of a longer UTF-8 sequence.
    std::vector<char32_t> chars = RichText::Decode(text_);
    chars.pop_back();
    text_ = RichText::Encode(chars);
    ShowText();
    onValueChanged.Invoke(text_);
}

void InputField::Submit() {
    if (!focused_) return;
    if (lineType == LineType::MultiLineNewline) {
        Type("\n");
        return;
    }
    DeactivateInputField();
}

// ---- focus ---------------------------------------------------------------------------

void InputField::ActivateInputField() {
    // A second call while focused does nothing, so clicking again does not restart the caret or
    // reopen the keyboard.
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    focusTime_ = Time::unscaledTime();
    Select();
    TouchScreenKeyboard::Open(KeyboardType());
    ShowText();
}

void InputField::DeactivateInputField() {
    // Submit, losing selection and being disabled can all lead here; this check makes onEndEdit
    // fire once per focus.
    if (!focused_) return;
    focused_ = false;
    TouchScreenKeyboard::Hide();
    ShowText();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& /*e*/) { ActivateInputField(); }

void InputField::OnDeselect(BaseEventData& e) {
    DeactivateInputField();
    Selectable::OnDeselect(e);
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

// Redraws without an edit, as the caret blinks with time.
void InputField::LateUpdate() { ShowText(); }

void InputField::ShowText() {
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty() && !focused_);
    Text* t = textComponent.get();
    if (!t) return;
    // Keeps typed markup visible as plain characters.
    t->SetSupportRichText(false);
    std::string shown;
    if (contentType == ContentType::Password || contentType == ContentType::Pin) {
        // One mask character per decoded character, so the byte length does not show.
        shown = RichText::Encode(
            std::vector<char32_t>(RichText::Decode(text_).size(), asteriskChar));
    } else {
        shown = text_;
    }
    if (focused_ && caretBlinkRate > 0.f) {
        // The caret is on for the first half of a cycle, starting at the moment of focus. At a
        // rate of 2, 0.3 seconds gives phase 0.6 and it is hidden; a rate of 0 or less keeps it
        // steady.
        const float phase = (Time::unscaledTime() - focusTime_) * caretBlinkRate;
        if (phase - std::floor(phase) < 0.5f) shown += "|";
    } else if (focused_) {
        shown += "|";
    }
    // Since this runs every frame, the text is set only when it differs.
    if (t->text() != shown) t->SetText(std::move(shown));
}

void InputField::OnUpdateSelected(BaseEventData& /*e*/) {
    if (!focused_) return;
    TypeFromInput(Input::inputString());
}

void InputField::TypeFromInput(std::string_view typed) {
    // Typed text comes with backspace and return folded in as '\b' and '\n', in the order
    // they were pressed; runs of ordinary characters between them go in whole.
    std::size_t run = 0;
    // Runs one step past the end to deliver the last run. Submit may end the focus, which stops
    // the loop: "ab\ncd" in a single-line field enters "ab" and drops "cd".
    for (std::size_t i = 0; i <= typed.size() && focused_; ++i) {
        const bool end = i == typed.size();
        if (!end && typed[i] != '\b' && typed[i] != '\n') continue;
        if (i > run) Type(typed.substr(run, i - run));
        run = i + 1;
        if (end) break;
        if (typed[i] == '\b') {
            Backspace();
        } else {
            Submit();
        }
    }
}

TouchScreenKeyboard::Type InputField::KeyboardType() const {
    switch (contentType) {
        case ContentType::IntegerNumber:
        case ContentType::DecimalNumber:
        case ContentType::Pin:
            return TouchScreenKeyboard::Type::NumberPad;
        case ContentType::EmailAddress:
            return TouchScreenKeyboard::Type::EmailAddress;
        case ContentType::Name:
            return TouchScreenKeyboard::Type::NamePhonePad;
        default:
            return TouchScreenKeyboard::Type::Default;
    }
}
