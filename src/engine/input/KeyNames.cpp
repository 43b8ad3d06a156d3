/*
 * Translates between KeyCode values and their two spellings through one constant table. Name() and
 * Identifier() go through Row(), which turns the enum value straight into an index, while
 * FromName() searches the rows by text. Indexing works only while the rows follow the enum without
 * gaps, so two compile-time checks stop the build when a key is added or moved without its row.
 * Nothing here changes at run time, so the lookups can be called in any order.
 */
#include "engine/input/KeyNames.h"

#include <array>

namespace {

struct KeyName {
    KeyCode key;
    // Both texts are string literals, so the views that Name() and Identifier() hand out stay
    // valid for the whole run.
    std::string_view identifier;
    std::string_view name;
};

// One row per key, in KeyCode order (checked below), so Name() can index it.
constexpr KeyName kKeys[] = {
    {KeyCode::A, "A", "a"},
    {KeyCode::B, "B", "b"},
    {KeyCode::C, "C", "c"},
    {KeyCode::D, "D", "d"},
    {KeyCode::E, "E", "e"},
    {KeyCode::F, "F", "f"},
    {KeyCode::G, "G", "g"},
    {KeyCode::H, "H", "h"},
    {KeyCode::I, "I", "i"},
    {KeyCode::J, "J", "j"},
    {KeyCode::K, "K", "k"},
    {KeyCode::L, "L", "l"},
    {KeyCode::M, "M", "m"},
    {KeyCode::N, "N", "n"},
    {KeyCode::O, "O", "o"},
    {KeyCode::P, "P", "p"},
    {KeyCode::Q, "Q", "q"},
    {KeyCode::R, "R", "r"},
    {KeyCode::S, "S", "s"},
    {KeyCode::T, "T", "t"},
    {KeyCode::U, "U", "u"},
    {KeyCode::V, "V", "v"},
    {KeyCode::W, "W", "w"},
    {KeyCode::X, "X", "x"},
    {KeyCode::Y, "Y", "y"},
    {KeyCode::Z, "Z", "z"},
    {KeyCode::Alpha0, "Alpha0", "0"},
    {KeyCode::Alpha1, "Alpha1", "1"},
    {KeyCode::Alpha2, "Alpha2", "2"},
    {KeyCode::Alpha3, "Alpha3", "3"},
    {KeyCode::Alpha4, "Alpha4", "4"},
    {KeyCode::Alpha5, "Alpha5", "5"},
    {KeyCode::Alpha6, "Alpha6", "6"},
    {KeyCode::Alpha7, "Alpha7", "7"},
    {KeyCode::Alpha8, "Alpha8", "8"},
    {KeyCode::Alpha9, "Alpha9", "9"},
    {KeyCode::Space, "Space", "space"},
    {KeyCode::Return, "Return", "return"},
    {KeyCode::Escape, "Escape", "escape"},
    {KeyCode::Backspace, "Backspace", "backspace"},
    {KeyCode::Tab, "Tab", "tab"},
    {KeyCode::Delete, "Delete", "delete"},
    {KeyCode::Insert, "Insert", "insert"},
    {KeyCode::Home, "Home", "home"},
    {KeyCode::End, "End", "end"},
    {KeyCode::PageUp, "PageUp", "page up"},
    {KeyCode::PageDown, "PageDown", "page down"},
    {KeyCode::UpArrow, "UpArrow", "up"},
    {KeyCode::DownArrow, "DownArrow", "down"},
    {KeyCode::LeftArrow, "LeftArrow", "left"},
    {KeyCode::RightArrow, "RightArrow", "right"},
    {KeyCode::LeftShift, "LeftShift", "left shift"},
    {KeyCode::RightShift, "RightShift", "right shift"},
    {KeyCode::LeftControl, "LeftControl", "left ctrl"},
    {KeyCode::RightControl, "RightControl", "right ctrl"},
    {KeyCode::LeftAlt, "LeftAlt", "left alt"},
    {KeyCode::RightAlt, "RightAlt", "right alt"},
    {KeyCode::CapsLock, "CapsLock", "caps lock"},
    {KeyCode::Comma, "Comma", ","},
    {KeyCode::Period, "Period", "."},
    {KeyCode::Slash, "Slash", "/"},
    {KeyCode::Backslash, "Backslash", "\\"},
    {KeyCode::Semicolon, "Semicolon", ";"},
    {KeyCode::Quote, "Quote", "'"},
    {KeyCode::BackQuote, "BackQuote", "`"},
    {KeyCode::Minus, "Minus", "-"},
    {KeyCode::Equals, "Equals", "="},
    {KeyCode::LeftBracket, "LeftBracket", "["},
    {KeyCode::RightBracket, "RightBracket", "]"},
    {KeyCode::Keypad0, "Keypad0", "[0]"},
    {KeyCode::Keypad1, "Keypad1", "[1]"},
    {KeyCode::Keypad2, "Keypad2", "[2]"},
    {KeyCode::Keypad3, "Keypad3", "[3]"},
    {KeyCode::Keypad4, "Keypad4", "[4]"},
    {KeyCode::Keypad5, "Keypad5", "[5]"},
    {KeyCode::Keypad6, "Keypad6", "[6]"},
    {KeyCode::Keypad7, "Keypad7", "[7]"},
    {KeyCode::Keypad8, "Keypad8", "[8]"},
    {KeyCode::Keypad9, "Keypad9", "[9]"},
    {KeyCode::KeypadPeriod, "KeypadPeriod", "[.]"},
    {KeyCode::KeypadDivide, "KeypadDivide", "[/]"},
    {KeyCode::KeypadMultiply, "KeypadMultiply", "[*]"},
    {KeyCode::KeypadMinus, "KeypadMinus", "[-]"},
    {KeyCode::KeypadPlus, "KeypadPlus", "[+]"},
    {KeyCode::KeypadEnter, "KeypadEnter", "enter"},
    {KeyCode::F1, "F1", "f1"},
    {KeyCode::F2, "F2", "f2"},
    {KeyCode::F3, "F3", "f3"},
    {KeyCode::F4, "F4", "f4"},
    {KeyCode::F5, "F5", "f5"},
    {KeyCode::F6, "F6", "f6"},
    {KeyCode::F7, "F7", "f7"},
    {KeyCode::F8, "F8", "f8"},
    {KeyCode::F9, "F9", "f9"},
    {KeyCode::F10, "F10", "f10"},
    {KeyCode::F11, "F11", "f11"},
    {KeyCode::F12, "F12", "f12"},
    {KeyCode::Mouse0, "Mouse0", "mouse 0"},
    {KeyCode::Mouse1, "Mouse1", "mouse 1"},
    {KeyCode::Mouse2, "Mouse2", "mouse 2"},
    {KeyCode::Mouse3, "Mouse3", "mouse 3"},
    {KeyCode::Mouse4, "Mouse4", "mouse 4"},
};

// One less than kKeyCodeCount because None takes value 0 and has no row.
static_assert(std::size(kKeys) == kKeyCodeCount - 1, "every key needs a name row");

// Catches what the size check cannot: two swapped rows leave the count right but would make Row()
// return the wrong key's names.
constexpr bool RowsInKeyOrder() {
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        // Row 0 must hold A, whose value is 1, since None is 0; hence the offset of one.
        if (static_cast<std::size_t>(kKeys[i].key) != i + 1) return false;
    }
    return true;
}
static_assert(RowsInKeyOrder(), "name rows must follow KeyCode order");

// Undoes the offset of one: Space has value 37 (26 letters and 10 digits come before it), so its
// row is index 36.
const KeyName* Row(KeyCode key) {
    const int i = static_cast<int>(key) - 1;
    // None gives -1 and Count gives the table size, so both fall outside and yield null, which the
    // callers turn into an empty view.
    if (i < 0 || i >= static_cast<int>(std::size(kKeys))) return nullptr;
    return &kKeys[i];
}

}  // namespace

// A linear search that accepts either spelling: "left shift" and "LeftShift" both give LeftShift.
// The match is exact and case-sensitive, so "SPACE" finds nothing. "return" is the main key, while
// "enter" is the one on the keypad.
KeyCode KeyNames::FromName(std::string_view name) {
    for (const KeyName& k : kKeys) {
        if (k.name == name || k.identifier == name) return k.key;
    }
    // An empty name ends up here too, as no row has an empty text.
    return KeyCode::None;
}

// The view is empty for a key without a row, so callers can test it with empty().
std::string_view KeyNames::Name(KeyCode key) {
    const KeyName* row = Row(key);
    return row ? row->name : std::string_view{};
}

std::string_view KeyNames::Identifier(KeyCode key) {
    const KeyName* row = Row(key);
    return row ? row->identifier : std::string_view{};
}
