#pragma once

// The keys and mouse buttons the game can ask about. The window back end maps its own key
// symbols onto these; KeyNames translates them to and from the lower-case names
// ("space", "left shift", "[4]") that string-based key queries use.

#include <cstdint>

enum class KeyCode : std::uint16_t {
    None = 0,

    // Letters and the digit row.
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,

    // Editing and whitespace.
    Space, Return, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,

    // Arrows.
    UpArrow, DownArrow, LeftArrow, RightArrow,

    // Modifiers.
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, CapsLock,

    // Punctuation on a US layout.
    Comma, Period, Slash, Backslash, Semicolon, Quote, BackQuote, Minus, Equals,
    LeftBracket, RightBracket,

    // Numeric keypad (the plane's tilt keys are 2, 4, 6 and 8 here).
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter,

    // Function keys.
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,

    // Mouse buttons: 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    Mouse0, Mouse1, Mouse2, Mouse3, Mouse4,

    Count  // not a key: the size of per-key tables
};

constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);
